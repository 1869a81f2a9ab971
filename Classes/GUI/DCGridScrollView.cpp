/*
 * Lays out items in a grid on top of CCScrollView and keeps track of the selected one. Data comes
 * from the delegate if there is one and otherwise from callbacks. Init sets the shape and must
 * come before reloadData, which drops the current cells and lets scrollUpdata fetch and place new
 * ones. Touches reach the items through the grid, and an accepted tap comes back through click,
 * which moves the selection and tells the owner.
 */
#include "DCGridScrollView.h"

#include <algorithm>
#include <vector>

#include "CCDirector.h"
#include "actions/CCActionInterval.h"
#include "platform/CCCommon.h"
#include "touch_dispatcher/CCTouchDispatcher.h"

using namespace cocos2d;
using namespace cocos2d::extension;

namespace {

// a / b rounded up; 0 for an empty count or a grid without columns or rows (an empty
// single row has no columns).
int roundedUpQuotient(int a, int b) {
    if (a <= 0 || b <= 0) return 0;
    return (a + b - 1) / b;
}

// A side split into parts; 0 without parts.
float share(float side, int parts) {
    return parts > 0 ? side / parts : 0.0f;
}

}  // namespace

// The array starts with the one reference from new, which the destructor gives back. It retains
// the cells in it, so they outlive their removal from the container.
DCGridScrollView::DCGridScrollView() : m_visibleItems(new CCArray()) {}

DCGridScrollView::~DCGridScrollView() {
    CC_SAFE_RELEASE(m_visibleItems);
}

DCGridScrollView* DCGridScrollView::create(DCGridScrollViewDelegate* delegate, CCSize viewSize) {
    return create(delegate, viewSize, nullptr);
}

DCGridScrollView* DCGridScrollView::create(DCGridScrollViewDelegate* delegate, CCSize viewSize,
                                           CCNode* container) {
    DCGridScrollView* grid = new DCGridScrollView();
    if (!grid->initWithViewSize(viewSize, container)) {
        delete grid;
        return nullptr;
    }
    grid->autorelease();
    grid->m_pDelegate = delegate;
    grid->setTouchEnabled(true);
    return grid;
}

void DCGridScrollView::Init(_DCGridScrollViewScrollType type, int rowsPerPage, int columns) {
    m_scrollType = type;
    m_rowsPerPage = rowsPerPage;
    m_columns = columns;
    // A single row has as many columns as items, whatever the caller passed. This has to happen
    // before the content size is worked out.
    if (m_scrollType == DCGridScrollViewScrollSingleRow) m_columns = ownerCount();
    ReLoadContenSize();
    m_scrollDidScroll = newDelegate(this, &DCGridScrollView::didScroll);
    m_scrollEnded = newDelegate(this, &DCGridScrollView::DidEndScroll);
    m_bClickLocked = false;
    if (m_scrollType == DCGridScrollViewScrollHorizontalPages) setPagingEnabled(true);
}

void DCGridScrollView::reloadData() {
    ReLoadContenSize();
    if (m_scrollType == DCGridScrollViewScrollVertical) {
        setDirection(kCCScrollViewDirectionVertical);
        // Shows the top of the list: with a view 400 high and content of 1000, the offset is 400 -
        // 1000 = -600. The content size must be up to date by then, since the minimum offset is
        // derived from it.
        setContentOffset(CCPoint(0, minContainerOffset().y), false);
    } else {
        setDirection(kCCScrollViewDirectionHorizontal);
        setContentOffset(CCPointZero, false);
    }
    // scrollUpdata keeps cells whose index is still wanted, so without this step the owner would
    // not be asked again for those and they would show old data.
    CleanVisible();
    scrollUpdata(this);
    m_scrollEnded = newDelegate(this, &DCGridScrollView::DidEndScroll);
}

void DCGridScrollView::setScrollOffset(CCPoint offset) {
    setContentOffset(offset, false);
}

// Null when the slot has no cell, for instance because the owner gave none.
GridScrollViewItem* DCGridScrollView::GetItemInCell(int index) {
    for (CCObject* o : m_visibleItems->data()) {
        GridScrollViewItem* item = static_cast<GridScrollViewItem*>(o);
        if (item->m_index == index) return item;
    }
    return nullptr;
}

void DCGridScrollView::scrollUpdata(CCScrollView*) {
    if (m_scrollType == DCGridScrollViewScrollSingleRow) m_columns = ownerCount();
    int rows = tableViewNumberOfRowsInSection(this, 0);
    float cellWidth = share(m_tViewSize.width, m_columns);
    float cellHeight = share(m_tViewSize.height, m_rowsPerPage);
    ownerCount();
    // A selection the list no longer reaches goes back to the first item.
    if (m_selectedIndex >= m_itemCount || m_selectedIndex < 0) m_selectedIndex = 0;

    std::vector<int> wanted;
    for (int row = 0; row < rows; ++row) {
        // Whole rows are requested, so the owner is also asked for slots past the end: 7 items in
        // 3 columns make 3 rows and indices 0 to 8. A delegate can leave 7 and 8 empty by giving
        // no cell.
        for (int column = 0; column < m_columns; ++column) wanted.push_back(row * m_columns + column);
    }
    // Cells whose index is still wanted stay where they are; the others leave.
    for (unsigned int i = m_visibleItems->count(); i-- > 0;) {
        GridScrollViewItem* item = static_cast<GridScrollViewItem*>(m_visibleItems->objectAtIndex(i));
        auto found = std::find(wanted.begin(), wanted.end(), item->m_index);
        if (found != wanted.end()) {
            // What remains in the list afterwards is just the indices that need a new cell.
            wanted.erase(found);
            continue;
        }
        // The pressed item is a plain pointer, so it is cleared before the array lets go of the
        // cell and possibly destroys it.
        if (item == m_pressedItem) m_pressedItem = nullptr;
        // Without cleanup the cell keeps its actions and timers, so an owner that still holds it
        // can hand it in again.
        if (item->getParent()) item->removeFromParentAndCleanup(false);
        m_visibleItems->removeObjectAtIndex(i);
    }

    for (int index : wanted) {
        int column = m_columns > 0 ? index % m_columns : 0;
        int row = m_columns > 0 ? index / m_columns : 0;
        ReLoadContenSize();
        setDirection(m_scrollType == DCGridScrollViewScrollVertical ? kCCScrollViewDirectionVertical
                                                                    : kCCScrollViewDirectionHorizontal);
        GridScrollViewItem* cell = nullptr;
        if (m_pDelegate) {
            m_pDelegate->GridScrollViewAtIndex(this, index, &cell);
            if (!cell) {
                CCLog("DCGridScrollView: the owner gave no cell for index %d; the slot stays empty", index);
                continue;
            }
        } else {
            cell = GridScrollViewItem::create();
            m_itemAtIndex(this, index, cell);
        }
        cell->m_clickDelegate = newDelegate(this, &DCGridScrollView::click);
        cell->setDoubleClickAble(m_bDoubleClickAble);

        float contentHeight = getContentSize().height;
        if (m_scrollType == DCGridScrollViewScrollVertical) {
            // Rows count down from the top while y grows upwards. With 200 by 100 cells, 3 columns
            // and content 300 high, index 7 is column 1, row 2, and its centre is (300, 300 - 250)
            // = (300, 50).
            CCPoint centre(column * cellWidth + cellWidth / 2,
                           contentHeight - (row * cellHeight + cellHeight / 2));
            cell->setCenter(centre, cell->getContentSize());
        } else if (m_scrollType == DCGridScrollViewScrollHorizontalPages) {
            // Rows fill one page before moving on to the next. With 2 rows per page, 3 columns and
            // a 600 by 400 view, index 7 is in row 2, so page 1, row 0 there, with its centre at
            // (600 + 200 + 100, 400 - 100) = (900, 300). The single row type has no branch here
            // and leaves the cell's position as the owner set it.
            int page = m_rowsPerPage > 0 ? row / m_rowsPerPage : 0;
            int rowInPage = m_rowsPerPage > 0 ? row % m_rowsPerPage : 0;
            CCPoint centre(page * m_tViewSize.width + column * cellWidth + cellWidth / 2,
                           contentHeight - (rowInPage * cellHeight + cellHeight / 2));
            cell->setCenter(centre, cell->getContentSize());
        }
        if (!cell->getParent()) addChild(cell);
        cell->m_index = index;
        m_visibleItems->addObject(cell);
        if (!m_bClickLocked) cell->setIsSelected(index == m_selectedIndex);
    }
}

void DCGridScrollView::CleanVisible() {
    m_pressedItem = nullptr;
    for (CCObject* o : m_visibleItems->data()) {
        CCNode* item = static_cast<CCNode*>(o);
        if (item->getParent()) item->removeFromParentAndCleanup(false);
    }
    m_visibleItems->removeAllObjects();
}

void DCGridScrollView::ReLoadContenSize() {
    int rows = tableViewNumberOfRowsInSection(this, 0);
    float rowHeight = share(m_tViewSize.height, m_rowsPerPage);
    if (m_scrollType == DCGridScrollViewScrollVertical) {
        setContentSize(CCSize(m_tViewSize.width, rows * rowHeight));
    } else {
        // A started page counts as a full one: 3 rows at 2 per page make 2 pages, so the content
        // is twice the view's width.
        int pages = roundedUpQuotient(rows, m_rowsPerPage);
        setContentSize(CCSize(m_tViewSize.width * pages, m_tViewSize.height));
    }
}

void DCGridScrollView::click(CCNode* node) {
    if (m_bClickLocked) return;
    GridScrollViewItem* cell = dynamic_cast<GridScrollViewItem*>(node);
    if (!cell) return;
    // The old cell is switched off before the new one is switched on, so tapping the selected cell
    // again leaves it selected.
    if (GridScrollViewItem* selected = GetItemInCell(m_selectedIndex)) selected->setIsSelected(false);
    cell->setIsSelected(true);
    m_selectedIndex = cell->m_index;
    if (m_pDelegate) {
        // Ends a pulse that is still running, so quick taps do not stack scale actions.
        cell->stopActionByTag(kPulseActionTag);
        CCAction* pulse = CCSequence::create(CCScaleTo::create(kPulseSeconds, kPulseScale),
                                             CCScaleTo::create(kPulseSeconds, 1.0f), nullptr);
        pulse->setTag(kPulseActionTag);
        cell->runAction(pulse);
        // The owner is told last, when the selection is already up to date, because it may reload
        // the grid from within this call.
        m_pDelegate->GridScrollViewDidSelectedItem(this, cell->m_index, DCGirdScrollViewActionClick);
    } else {
        m_didSelectItem(this, cell->m_index, DCGirdScrollViewActionClick);
    }
}

void DCGridScrollView::registerWithTouchDispatcher() {
    CCDirector::sharedDirector()->getTouchDispatcher()->addTargetedDelegate(this, kTouchPriority, false);
}

bool DCGridScrollView::ccTouchBegan(CCTouch* pTouch, CCEvent* pEvent) {
    if (!isVisible() || m_bOffsetLocked) return false;
    if (!CCScrollView::ccTouchBegan(pTouch, pEvent)) return false;
    m_pressedItem = nullptr;
    for (CCObject* o : getContainer()->getChildren()->data()) {
        GridScrollViewItem* item = dynamic_cast<GridScrollViewItem*>(o);
        // The first child that accepts the touch becomes the pressed item; children of other types
        // are skipped.
        if (item && item->ccTouchBegan(pTouch, pEvent)) {
            m_pressedItem = item;
            break;
        }
    }
    return true;
}

void DCGridScrollView::ccTouchMoved(CCTouch* pTouch, CCEvent* pEvent) {
    if (m_bOffsetLocked) return;
    CCScrollView::ccTouchMoved(pTouch, pEvent);
    // One reported move is enough to give up the press, so a drag does not end as a click.
    m_pressedItem = nullptr;
}

void DCGridScrollView::ccTouchEnded(CCTouch* pTouch, CCEvent* pEvent) {
    // The owner may reload the grid or close the screen that holds it.
    retain();
    if (!m_bOffsetLocked && m_pressedItem) {
        GridScrollViewItem* item = m_pressedItem;
        m_pressedItem = nullptr;
        // The click may lead to a reload that drops this cell, so it is held until its own handler
        // has returned.
        item->retain();
        item->ccTouchEnded(pTouch, pEvent);
        item->release();
    }
    CCScrollView::ccTouchEnded(pTouch, pEvent);
    release();
}

void DCGridScrollView::ccTouchCancelled(CCTouch* pTouch, CCEvent* pEvent) {
    CCScrollView::ccTouchCancelled(pTouch, pEvent);
}

void DCGridScrollView::didScroll(CCScrollView*) {
    // While locked, a reported scroll is undone by putting the stored offset back without
    // animation.
    if (!m_bOffsetLocked || m_bRestoringOffset) return;
    if (getContentOffset().equals(m_lockedOffset)) return;
    // Setting the offset reports a scroll of its own.
    m_bRestoringOffset = true;
    setContentOffset(m_lockedOffset, false);
    m_bRestoringOffset = false;
}

void DCGridScrollView::DidEndScroll(CCScrollView*) {
    m_didEndScroll(this);
}

int DCGridScrollView::tableViewNumberOfRowsInSection(CCObject*, int) {
    if (m_scrollType == DCGridScrollViewScrollSingleRow) return 1;
    return roundedUpQuotient(ownerCount(), m_columns);
}

// Only records the lock and the offset; the container is moved to that offset at the next scroll
// report. Locking also drops a press in progress, so its release does not click.
void DCGridScrollView::setOffsetLocked(bool locked, CCPoint offset) {
    m_bOffsetLocked = locked;
    m_lockedOffset = offset;
    if (locked) m_pressedItem = nullptr;
}

int DCGridScrollView::ownerCount() {
    if (m_pDelegate) {
        m_itemCount = m_pDelegate->NumberOfGridScrollView(this);
    } else {
        // The callback's result is not used. The count returned is whatever m_itemCount holds
        // afterwards, so the callback has to store it there.
        m_numberOfItems(this);
    }
    return m_itemCount;
}
