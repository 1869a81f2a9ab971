#pragma once
// A scroll view that shows a list of cells from a data source, one row (vertical) or one
// column (horizontal) each, laid end to end in index order. Cells of a vertical table fill
// from the bottom up unless told to fill from the top down (index 0 at the top); top-down
// also puts the cells of a horizontal table against the view's top edge.
//
// Stock behaviour (pinned by the widget tests):
// - create asks the data source for the count and the sizes and fills the visible cells;
//   reloadData drops every cell to the free list, asks again and scrolls back to the start
//   (offset (0, 0) for a horizontal table, the top for a vertical one);
// - only cells that overlap the view are children of the container; a cell that leaves the
//   visible range is reset and kept in a free list, and dequeueCell hands out the cell that
//   was freed first (oldest first);
// - a touch that begins on a cell highlights it; the cell is touched (tableCellTouched,
//   after the unhighlight) when the finger lifts inside the view without having dragged
//   (moved less than kCCScrollViewDragThreshold); a drag unhighlights it and touches
//   nothing;
// - insertCellAtIndex and removeCellAtIndex are called after the data source has changed:
//   the cells after the index move one index on or back, positions and content size follow,
//   and the visible range is filled again.
//
// The table is its own scroll-view delegate; its table delegate hears the scroll reports
// too. Data source and delegate are borrowed.
//
// Game additions: a cell stands at its index's place plus its add point; and a first-scroll
// offset: with the first-scroll status on, the next reloadData that finds at least one cell
// turns the status off and sets the content offset (not animated) to the stored offset,
// clamped into the bounds the way a relocation clamps (content smaller than the view rests
// at the left and the top). The offset starts at (0, 0) and is kept after use.
#include <set>
#include <vector>

#include "extensions/GUI/CCScrollView/CCScrollView.h"
#include "extensions/GUI/CCScrollView/CCTableViewCell.h"
#include "extensions/GUI/CCScrollView/CCTableViewDataSource.h"
#include "extensions/GUI/CCScrollView/CCTableViewDelegate.h"

namespace cocos2d {
namespace extension {

enum CCTableViewVerticalFillOrder {
    kCCTableViewFillTopDown,
    kCCTableViewFillBottomUp,
};

class CCTableView : public CCScrollView, public CCScrollViewDelegate {
public:
    CCTableView();
    ~CCTableView() override;

    // A vertical, bottom-up table of the view size. A null data source gives an empty table
    // and a log line.
    static CCTableView* create(CCTableViewDataSource* dataSource, CCSize size);
    static CCTableView* create(CCTableViewDataSource* dataSource, CCSize size, CCNode* container);
    bool initWithViewSize(CCSize size, CCNode* container = nullptr) override;

    CCTableViewDataSource* getDataSource() { return m_pDataSource; }
    void setDataSource(CCTableViewDataSource* source) { m_pDataSource = source; }
    CCTableViewDelegate* getDelegate() { return m_pTableViewDelegate; }
    void setDelegate(CCTableViewDelegate* pDelegate) { m_pTableViewDelegate = pDelegate; }

    // Changing the order reloads a table that shows cells.
    void setVerticalFillOrder(CCTableViewVerticalFillOrder order);
    CCTableViewVerticalFillOrder getVerticalFillOrder() const { return m_eVordering; }

    // Asks the data source again for the cell at a valid index (the old one is freed).
    void updateCellAtIndex(unsigned int idx);
    // After the data source gained a row at idx.
    void insertCellAtIndex(unsigned int idx);
    // After the data source lost the row at idx.
    void removeCellAtIndex(unsigned int idx);
    void reloadData();
    // A free cell for reuse (autoreleased), or null when none is free.
    CCTableViewCell* dequeueCell();
    // The cell shown for the index, or null when it is not shown.
    CCTableViewCell* cellAtIndex(unsigned int idx);
    // Arms (or disarms) the one-time first-scroll offset of the next reloadData with cells.
    // (The name is the one the screens call.)
    void setFistScrollStatus(bool status) { m_bFirstScroll = status; }
    bool getFistScrollStatus() const { return m_bFirstScroll; }
    void setFirstScrollOffset(CCPoint offset) { m_tFirstScrollOffset = offset; }
    CCPoint getFirstScrollOffset() const { return m_tFirstScrollOffset; }

    // Cells kept for reuse (tests and diagnostics).
    unsigned int freeCellCount() const { return m_pCellsFreed->count(); }

    // The table as its own scroll delegate: reports to the table delegate, then shows the
    // cells of the visible range.
    void scrollViewDidScroll(CCScrollView* view) override;
    void scrollViewDidZoom(CCScrollView* view) override;

    bool ccTouchBegan(CCTouch* pTouch, CCEvent* pEvent) override;
    void ccTouchMoved(CCTouch* pTouch, CCEvent* pEvent) override;
    void ccTouchEnded(CCTouch* pTouch, CCEvent* pEvent) override;
    void ccTouchCancelled(CCTouch* pTouch, CCEvent* pEvent) override;

    std::string describe() override;

protected:
    // Where a cell showing the index stands in the container. Stock: the index's offset.
    virtual CCPoint cellPositionForIndex(unsigned int idx, CCTableViewCell* cell);
    // Anchors the cell at (0, 0), places it for the index (plus its add point) and gives it
    // the index.
    virtual void _setIndexForCell(unsigned int index, CCTableViewCell* cell);
    // Called by reloadData once the content size is known and the offset is back at the
    // start (or at the first-scroll offset), before the visible cells are shown.
    virtual void didReloadData(unsigned int cellCount) { (void)cellCount; }

    // Number of cells the data source has (0 without one).
    unsigned int cellCount();
    // Lower-left corner of the index's cell in the container.
    CCPoint _offsetFromIndex(unsigned int index);
    // Start of the index's cell along the table's axis, counted from the first cell.
    CCPoint __offsetFromIndex(unsigned int index);
    // The cell under a point of the container, or CC_INVALID_INDEX.
    unsigned int _indexFromOffset(CCPoint offset);
    void _moveCellOutOfSight(CCTableViewCell* cell);
    void _addCellIfNecessary(CCTableViewCell* cell);
    void _updateCellPositions();
    void _updateContentSize();
    // Frees the cells outside the visible range and fills the visible indices that have none.
    void updateVisibleCells();
    // Brings the cell positions up to date when the data source's count changed unseen.
    void syncWithDataSource();
    // Recomputes positions and content size, moves the shown cells to their (new) indices
    // and fills the visible range again.
    void relayOut();
    // Puts a cell into the used list, kept sorted by index.
    void insertUsedCell(CCTableViewCell* cell);
    // Forgets the touched cell, unhighlighting it.
    void releaseTouchedCell();
    bool isVertical() const { return m_eDirection != kCCScrollViewDirectionHorizontal; }

    CCTableViewCell* m_pTouchedCell = nullptr;  // borrowed: a cell in use
    CCTableViewVerticalFillOrder m_eVordering = kCCTableViewFillBottomUp;
    std::set<unsigned int> m_indices;                // indices of the cells in use
    std::vector<float> m_vCellsPositions;            // count + 1 starts along the axis; the last is the total
    CCArray* m_pCellsUsed = nullptr;                 // shown cells by index, retained
    CCArray* m_pCellsFreed = nullptr;                // cells kept for reuse, oldest first, retained
    CCTableViewDataSource* m_pDataSource = nullptr;  // borrowed
    CCTableViewDelegate* m_pTableViewDelegate = nullptr;  // borrowed
    CCScrollViewDirection m_eOldDirection = kCCScrollViewDirectionNone;
    bool m_bFirstScroll = false;
    CCPoint m_tFirstScrollOffset;
};

}  // namespace extension
}  // namespace cocos2d
