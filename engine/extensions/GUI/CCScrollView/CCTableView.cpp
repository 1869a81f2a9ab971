/*
 * Shows a long row or column of cells while keeping only those in the visible window in the
 * container. The table is its own scroll delegate: an offset change reaches scrollViewDidScroll,
 * and updateVisibleCells then frees cells that left the window and asks the data source for those
 * that entered. m_vCellsPositions holds the cell starts plus the total length and drives both
 * placement and hit lookup. Shown cells sit in m_pCellsUsed, sorted by index, with their indices
 * in m_indices; cells that leave wait in m_pCellsFreed for dequeueCell. Positions must be rebuilt
 * before the content size, which is read from them.
 */
#include "extensions/GUI/CCScrollView/CCTableView.h"

#include <algorithm>
#include <cstdio>

#include "platform/CCCommon.h"
#include "touch_dispatcher/CCTouch.h"

namespace cocos2d {
namespace extension {

CCTableView::CCTableView() : m_pCellsUsed(new CCArray()), m_pCellsFreed(new CCArray()) {}

CCTableView::~CCTableView() {
    CC_SAFE_RELEASE(m_pCellsUsed);
    CC_SAFE_RELEASE(m_pCellsFreed);
}

CCTableView* CCTableView::create(CCTableViewDataSource* dataSource, CCSize size) {
    return create(dataSource, size, nullptr);
}

CCTableView* CCTableView::create(CCTableViewDataSource* dataSource, CCSize size, CCNode* container) {
    CCTableView* table = new CCTableView();
    if (!table->initWithViewSize(size, container)) {
        delete table;
        return nullptr;
    }
    table->autorelease();
    if (!dataSource) CCLog("CCTableView::create: no data source; the table stays empty");
    table->setDataSource(dataSource);
    table->_updateCellPositions();
    table->_updateContentSize();
    return table;
}

bool CCTableView::initWithViewSize(CCSize size, CCNode* container) {
    if (!CCScrollView::initWithViewSize(size, container)) return false;
    m_eVordering = kCCTableViewFillBottomUp;
    // None matches no real direction, so the first _updateContentSize sees a change and places the
    // content at its starting offset.
    m_eOldDirection = kCCScrollViewDirectionNone;
    setDirection(kCCScrollViewDirectionVertical);
    // The qualified call fills the scroll view's own delegate slot, through which offset and zoom
    // changes come back to this object.
    CCScrollView::setDelegate(this);
    return true;
}

void CCTableView::setVerticalFillOrder(CCTableViewVerticalFillOrder order) {
    if (m_eVordering == order) return;
    m_eVordering = order;
    if (m_pCellsUsed->count() > 0) reloadData();
}

// Replaces the cell at one index. The old cell is freed before the source is asked, so the source
// can get it back from dequeueCell. An index at or past the current count is ignored.
void CCTableView::updateCellAtIndex(unsigned int idx) {
    syncWithDataSource();
    unsigned int count = cellCount();
    if (idx == CC_INVALID_INDEX || idx >= count) return;
    if (CCTableViewCell* shown = cellAtIndex(idx)) _moveCellOutOfSight(shown);
    CCTableViewCell* cell = m_pDataSource->tableCellAtIndex(this, idx);
    if (!cell) {
        CCLog("CCTableView: the data source gave no cell for index %u", idx);
        return;
    }
    // A source that hands out a cell still shown elsewhere moves it here.
    if (m_pCellsUsed->containsObject(cell)) {
        m_indices.erase(cell->getIdx());
        m_pCellsUsed->removeObject(cell, false);
        cell->release();
    }
    _setIndexForCell(idx, cell);
    _addCellIfNecessary(cell);
}

// Call this after the data source counts the new cell, since idx is checked against the new count.
// Inserting at 2 renumbers shown cells 1, 2, 3 to 1, 3, 4, and relayOut then fetches 2 if it is in
// the window.
void CCTableView::insertCellAtIndex(unsigned int idx) {
    unsigned int count = cellCount();
    if (idx == CC_INVALID_INDEX || idx >= count) return;
    for (CCObject* o : m_pCellsUsed->data()) {
        CCTableViewCell* cell = static_cast<CCTableViewCell*>(o);
        if (cell->getIdx() >= idx) cell->setIdx(cell->getIdx() + 1);
    }
    relayOut();
}

// The check uses the count from the last layout, since the source may already have dropped the
// cell. Removing 2 from shown cells 1, 2, 3, 4 frees cell 2 and renumbers 3 and 4 to 2 and 3;
// m_indices is stale until relayOut rebuilds it.
void CCTableView::removeCellAtIndex(unsigned int idx) {
    unsigned int oldCount =
        m_vCellsPositions.empty() ? 0 : static_cast<unsigned int>(m_vCellsPositions.size() - 1);
    if (idx == CC_INVALID_INDEX || idx >= oldCount) return;
    if (CCTableViewCell* shown = cellAtIndex(idx)) _moveCellOutOfSight(shown);
    for (CCObject* o : m_pCellsUsed->data()) {
        CCTableViewCell* cell = static_cast<CCTableViewCell*>(o);
        if (cell->getIdx() > idx) cell->setIdx(cell->getIdx() - 1);
    }
    relayOut();
}

void CCTableView::reloadData() {
    // Forgetting the direction makes _updateContentSize reset the scroll offset even though the
    // axis is the same.
    m_eOldDirection = kCCScrollViewDirectionNone;
    releaseTouchedCell();
    // Oldest first into the free list, in index order.
    while (m_pCellsUsed->count() > 0) {
        _moveCellOutOfSight(static_cast<CCTableViewCell*>(m_pCellsUsed->objectAtIndex(0)));
    }
    m_indices.clear();
    if (!m_pDataSource) CCLog("CCTableView::reloadData: no data source; the table stays empty");
    _updateCellPositions();
    _updateContentSize();
    unsigned int count = cellCount();
    if (m_bFirstScroll && count > 0) {
        m_bFirstScroll = false;
        CCPoint min = minContainerOffset();
        CCPoint max = maxContainerOffset();
        // The clamps nest differently because min exceeds max when the content is smaller than the
        // view. For 100 by 100 content in a 200 by 200 view at scale 1, min is (100, 100) and max
        // (0, 0): x becomes 0, flush left, and y becomes 100, flush with the top.
        CCPoint offset(std::min(std::max(m_tFirstScrollOffset.x, min.x), max.x),
                       std::max(std::min(m_tFirstScrollOffset.y, max.y), min.y));
        setContentOffset(offset);
    }
    didReloadData(count);
    if (count > 0) scrollViewDidScroll(this);
}

// Takes the cell that has waited longest, or returns null when none is free. The retain keeps it
// alive while the array lets go; the autorelease leaves the caller without ownership.
CCTableViewCell* CCTableView::dequeueCell() {
    if (m_pCellsFreed->count() == 0) return nullptr;
    CCTableViewCell* cell = static_cast<CCTableViewCell*>(m_pCellsFreed->objectAtIndex(0));
    cell->retain();
    m_pCellsFreed->removeObjectAtIndex(0);
    cell->autorelease();
    return cell;
}

CCTableViewCell* CCTableView::cellAtIndex(unsigned int idx) {
    // A miss is answered here without scanning the list.
    if (m_indices.find(idx) == m_indices.end()) return nullptr;
    for (CCObject* o : m_pCellsUsed->data()) {
        CCTableViewCell* cell = static_cast<CCTableViewCell*>(o);
        if (cell->getIdx() == idx) return cell;
    }
    return nullptr;
}

// The table's delegate hears of the scroll before the cells are brought in line with it; an empty
// table reports nothing.
void CCTableView::scrollViewDidScroll(CCScrollView*) {
    if (cellCount() == 0) return;
    if (m_pTableViewDelegate) m_pTableViewDelegate->scrollViewDidScroll(this);
    updateVisibleCells();
}

void CCTableView::scrollViewDidZoom(CCScrollView*) {
    if (m_pTableViewDelegate) m_pTableViewDelegate->scrollViewDidZoom(this);
}

bool CCTableView::ccTouchBegan(CCTouch* pTouch, CCEvent* pEvent) {
    if (!isVisible()) return false;
    if (!CCScrollView::ccTouchBegan(pTouch, pEvent)) return false;
    // The base class has tracked this touch by now, so a count of 1 means the first finger. The
    // point is taken in container space, which already accounts for scrolling and zoom.
    if (m_pTouches->count() == 1) {
        unsigned int idx = _indexFromOffset(m_pContainer->convertTouchToNodeSpace(pTouch));
        m_pTouchedCell = idx == CC_INVALID_INDEX ? nullptr : cellAtIndex(idx);
        if (m_pTouchedCell && m_pTableViewDelegate)
            m_pTableViewDelegate->tableCellHighlight(this, m_pTouchedCell);
    } else {
        // A second finger makes it a pinch, not a tap.
        releaseTouchedCell();
    }
    return true;
}

void CCTableView::ccTouchMoved(CCTouch* pTouch, CCEvent* pEvent) {
    CCScrollView::ccTouchMoved(pTouch, pEvent);
    // Once a drag starts the touched cell is let go, so lifting the finger later is no tap.
    if (m_pTouchedCell && isTouchMoved()) releaseTouchedCell();
}

void CCTableView::ccTouchEnded(CCTouch* pTouch, CCEvent* pEvent) {
    // The delegate may close the screen that holds the table.
    retain();
    if (m_pTouchedCell) {
        CCTableViewCell* cell = m_pTouchedCell;
        // Cleared before the callbacks, so a reload made from one of them does not unhighlight the
        // cell again.
        m_pTouchedCell = nullptr;
        if (m_pTableViewDelegate) {
            m_pTableViewDelegate->tableCellUnhighlight(this, cell);
            if (isVisible() && pTouch && getViewRect().containsPoint(pTouch->getLocation())) {
                m_pTableViewDelegate->tableCellTouched(this, cell);
            }
        }
    }
    CCScrollView::ccTouchEnded(pTouch, pEvent);
    release();
}

void CCTableView::ccTouchCancelled(CCTouch* pTouch, CCEvent* pEvent) {
    CCScrollView::ccTouchCancelled(pTouch, pEvent);
    releaseTouchedCell();
}

std::string CCTableView::describe() {
    char buf[48];
    std::snprintf(buf, sizeof buf, " cells=%u free=%u", m_pCellsUsed->count(), m_pCellsFreed->count());
    return CCScrollView::describe() + buf;
}

CCPoint CCTableView::cellPositionForIndex(unsigned int idx, CCTableViewCell*) {
    return _offsetFromIndex(idx);
}

// With its anchor at the lower-left corner, the cell sits at its computed offset plus its own
// extra shift. The index must be set before insertUsedCell, which sorts by it.
void CCTableView::_setIndexForCell(unsigned int index, CCTableViewCell* cell) {
    cell->setAnchorPoint(CCPointZero);
    cell->setPosition(cellPositionForIndex(index, cell) + cell->getAddPoint());
    cell->setIdx(index);
}

// Asked afresh on each call; the count at the last layout is m_vCellsPositions.size() - 1, and a
// difference between the two reveals a change in the source.
unsigned int CCTableView::cellCount() {
    return m_pDataSource ? m_pDataSource->numberOfCellsInTableView(this) : 0;
}

// Top-down tables flip the start into y measured from the bottom: in 300 points of content, a
// 100-point cell starting at 0 gets y = 300 - 0 - 100 = 200.
CCPoint CCTableView::_offsetFromIndex(unsigned int index) {
    CCPoint offset = __offsetFromIndex(index);
    if (m_eVordering == kCCTableViewFillTopDown && m_pDataSource) {
        CCSize cellSize = m_pDataSource->tableCellSizeForIndex(this, index);
        offset.y = m_pContainer->getContentSize().height - offset.y - cellSize.height;
    }
    return offset;
}

CCPoint CCTableView::__offsetFromIndex(unsigned int index) {
    float start = index < m_vCellsPositions.size() ? m_vCellsPositions[index] : 0;
    return isVertical() ? CCPoint(0, start) : CCPoint(start, 0);
}

// Finds the cell under a point in container space. With positions 0, 100, 200, 300, a point at 100
// gives cell 1, and one at 300 gives 3, cut back to the last cell, 2. Points outside the content,
// or a table without cells, give CC_INVALID_INDEX.
unsigned int CCTableView::_indexFromOffset(CCPoint offset) {
    if (m_vCellsPositions.size() < 2) return CC_INVALID_INDEX;
    float along = isVertical() ? offset.y : offset.x;
    if (isVertical() && m_eVordering == kCCTableViewFillTopDown) {
        along = m_pContainer->getContentSize().height - along;
    }
    float total = m_vCellsPositions.back();
    if (along < 0 || along > total) return CC_INVALID_INDEX;
    unsigned int count = static_cast<unsigned int>(m_vCellsPositions.size() - 1);
    // The cell whose [start, end) holds the point; the far edge belongs to the last cell.
    auto after = std::upper_bound(m_vCellsPositions.begin(), m_vCellsPositions.end(), along);
    unsigned int idx = static_cast<unsigned int>(after - m_vCellsPositions.begin()) - 1;
    return std::min(idx, count - 1);
}

// The delegate is told first, while the cell still has its index and parent. The retain carries
// the cell through the change of lists and the removal from the container, and its index is erased
// before reset() can alter it.
void CCTableView::_moveCellOutOfSight(CCTableViewCell* cell) {
    if (m_pTableViewDelegate) m_pTableViewDelegate->tableCellWillRecycle(this, cell);
    if (cell == m_pTouchedCell) releaseTouchedCell();
    cell->retain();
    m_pCellsFreed->addObject(cell);
    m_pCellsUsed->removeObject(cell);
    m_indices.erase(cell->getIdx());
    cell->reset();
    if (cell->getParent() == m_pContainer) m_pContainer->removeChild(cell, true);
    cell->release();
}

void CCTableView::_addCellIfNecessary(CCTableViewCell* cell) {
    // A cell taken from the free list without dequeueCell leaves it now.
    if (m_pCellsFreed->containsObject(cell)) m_pCellsFreed->removeObject(cell);
    if (cell->getParent() != m_pContainer) {
        if (cell->getParent()) {
            CCLog("CCTableView: the cell for index %u belonged to another node; moved into the table",
                  cell->getIdx());
            // The old parent may hold the last reference, so the cell is retained until the
            // container has it.
            cell->retain();
            cell->removeFromParentAndCleanup(true);
            m_pContainer->addChild(cell);
            cell->release();
        } else {
            m_pContainer->addChild(cell);
        }
    }
    insertUsedCell(cell);
    m_indices.insert(cell->getIdx());
}

// Stores running sums with one extra entry for the total: sizes 40, 60, 50 give 0, 40, 100, 150.
// An empty table still has the single entry 0.
void CCTableView::_updateCellPositions() {
    unsigned int count = cellCount();
    m_vCellsPositions.assign(count + 1, 0.0f);
    float position = 0;
    for (unsigned int i = 0; i < count; ++i) {
        m_vCellsPositions[i] = position;
        CCSize size = m_pDataSource->tableCellSizeForIndex(this, i);
        position += isVertical() ? size.height : size.width;
    }
    m_vCellsPositions[count] = position;
}

void CCTableView::_updateContentSize() {
    unsigned int count = cellCount();
    CCSize size;
    if (count > 0 && m_vCellsPositions.size() == count + 1) {
        float length = m_vCellsPositions[count];
        size = isVertical() ? CCSize(m_tViewSize.width, length) : CCSize(length, m_tViewSize.height);
    }
    setContentSize(size);
    if (m_eOldDirection != m_eDirection) {
        m_eOldDirection = m_eDirection;
        if (isVertical()) {
            // The minimum offset lines up the top edges: 1000 points of content in a 200-point
            // view at scale 1 start at y = -800.
            setContentOffset(CCPoint(0, minContainerOffset().y));
        } else {
            setContentOffset(CCPointZero);
        }
    }
}

// Works out the range of cells to show. With ten 100-point cells, a top-down 200-point view at
// offset y -150 and scale 1 spans 150 to 350 from the bottom, which flips to 650 to 850 from the
// top, so start is 6 and end is 8.
void CCTableView::updateVisibleCells() {
    syncWithDataSource();
    unsigned int count = cellCount();
    if (count == 0 || m_vCellsPositions.size() != count + 1) {
        while (m_pCellsUsed->count() > 0) {
            _moveCellOutOfSight(static_cast<CCTableViewCell*>(m_pCellsUsed->lastObject()));
        }
        return;
    }
    // The visible window along the axis, in the table's position space.
    CCPoint offset = -getContentOffset();
    float scale = isVertical() ? m_pContainer->getScaleY() : m_pContainer->getScaleX();
    // No window can be computed at zero scale, so the shown cells stay as they are.
    if (scale == 0) return;
    float low = (isVertical() ? offset.y : offset.x) / scale;
    float high = low + (isVertical() ? m_tViewSize.height : m_tViewSize.width) / scale;
    if (isVertical() && m_eVordering == kCCTableViewFillTopDown) {
        float height = m_pContainer->getContentSize().height;
        float flippedLow = height - high;
        high = height - low;
        low = flippedLow;
    }
    // Visible: cells that end after the window's start and start before its end.
    auto first = std::upper_bound(m_vCellsPositions.begin() + 1, m_vCellsPositions.end(), low);
    auto pastLast = std::lower_bound(m_vCellsPositions.begin(), m_vCellsPositions.end() - 1, high);
    // Signed, because end is -1 when the window lies wholly before the first cell; wholly past the
    // last cell, start equals the count. Either way no index fits the range and the shown cells
    // are all freed.
    long start = first - (m_vCellsPositions.begin() + 1);
    long end = (pastLast - m_vCellsPositions.begin()) - 1;
    // Free what is out of range, from both ends of the sorted list.
    while (m_pCellsUsed->count() > 0) {
        CCTableViewCell* cell = static_cast<CCTableViewCell*>(m_pCellsUsed->objectAtIndex(0));
        if (static_cast<long>(cell->getIdx()) >= start && static_cast<long>(cell->getIdx()) <= end) break;
        _moveCellOutOfSight(cell);
    }
    while (m_pCellsUsed->count() > 0) {
        CCTableViewCell* cell = static_cast<CCTableViewCell*>(m_pCellsUsed->lastObject());
        if (static_cast<long>(cell->getIdx()) >= start && static_cast<long>(cell->getIdx()) <= end) break;
        _moveCellOutOfSight(cell);
    }
    // Cells already shown are skipped, so the source is asked only for the missing ones.
    for (long i = start; i <= end; ++i) {
        if (m_indices.find(static_cast<unsigned int>(i)) == m_indices.end())
            updateCellAtIndex(static_cast<unsigned int>(i));
    }
}

// Only a changed count triggers a new layout; new sizes under the same count need reloadData.
// relayOut leads back here through updateVisibleCells, and that ends because the positions have
// been rebuilt to the new count by then.
void CCTableView::syncWithDataSource() {
    unsigned int count = cellCount();
    if (m_vCellsPositions.size() == count + 1) return;
    relayOut();
}

// Lays the table out again without giving up the shown cells: they are placed anew under their
// current indices, and updateVisibleCells then trims and fills the window.
void CCTableView::relayOut() {
    _updateCellPositions();
    _updateContentSize();
    m_indices.clear();
    // Every cell moves: a top-down table measures from the content's top edge.
    for (CCObject* o : m_pCellsUsed->data()) {
        CCTableViewCell* cell = static_cast<CCTableViewCell*>(o);
        _setIndexForCell(cell->getIdx(), cell);
        m_indices.insert(cell->getIdx());
    }
    updateVisibleCells();
}

// Keeps the list sorted, which trimming from both ends relies on: index 4 goes between 3 and 5.
void CCTableView::insertUsedCell(CCTableViewCell* cell) {
    const std::vector<CCObject*>& used = m_pCellsUsed->data();
    auto at = std::upper_bound(used.begin(), used.end(), cell->getIdx(), [](unsigned int idx, CCObject* o) {
        return idx < static_cast<CCTableViewCell*>(o)->getIdx();
    });
    m_pCellsUsed->insertObject(cell, static_cast<unsigned int>(at - used.begin()));
}

void CCTableView::releaseTouchedCell() {
    if (!m_pTouchedCell) return;
    CCTableViewCell* cell = m_pTouchedCell;
    // Cleared before the callback, so a nested call finds nothing left to release.
    m_pTouchedCell = nullptr;
    if (m_pTableViewDelegate) m_pTableViewDelegate->tableCellUnhighlight(this, cell);
}

}  // namespace extension
}  // namespace cocos2d
