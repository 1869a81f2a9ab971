#pragma once
// A grid of equal cells inside a scroll view: a vertical list of rows, a sequence of
// horizontal pages, or a single row (_DCGridScrollViewScrollType). Every cell slot is
// (view width / columns) x (view height / rowsPerPage); each cell is centred in its slot.
// The owner (DCGridScrollViewDelegate, borrowed; or, without one, the three callbacks)
// supplies the count and a cell per index, and hears which cell the player tapped. All cells
// of all rows exist at once (also those past the count that fill the last row); every
// reloadData lets go of them and asks the owner again. The grid marks one index as selected
// (0 before the first tap, kept across reloads by index, back to 0 when a reload leaves it
// past the count) and pulses a tapped cell.
//
// Touches: one targeted handler at priority 1 that does not swallow; the grid hands a touch
// that begins on a cell to that cell, and any movement cancels the tap. A paged grid snaps
// to whole pages. Made by create, configured once by Init, filled by reloadData. Main thread.
#include "DCGridScrollViewDelegate.h"
#include "GridScrollViewItem.h"
#include "cocoa/CCArray.h"
#include "extensions/GUI/CCScrollView/CCScrollView.h"
#include "support/CDelegate.h"

class DCGridScrollView : public cocos2d::extension::CCScrollView {
public:
    // The grid's touch priority.
    static constexpr int kTouchPriority = 1;
    // The tap pulse: up to this scale and back, each half over kPulseSeconds.
    static constexpr float kPulseScale = 1.1f;
    static constexpr float kPulseSeconds = 0.15f;
    // Action tag of the pulse on a cell.
    static constexpr int kPulseActionTag = 0x6d1d;

    DCGridScrollView();
    ~DCGridScrollView() override;

    // A grid of the view size asking the delegate (borrowed; may be null, then the callbacks
    // below serve); the container is the scroll view's own when null. Autoreleased, touches on.
    static DCGridScrollView* create(DCGridScrollViewDelegate* delegate, cocos2d::CCSize viewSize);
    static DCGridScrollView* create(DCGridScrollViewDelegate* delegate, cocos2d::CCSize viewSize,
                                    cocos2d::CCNode* container);

    // Once after create, before reloadData. Type 2 takes its columns from the owner's count;
    // type 0 turns paging on.
    void Init(_DCGridScrollViewScrollType type, int rowsPerPage, int columns);
    // Rebuilds every cell and scrolls to the start (the top row, or the first page).
    void reloadData();
    // The content offset, not animated.
    void setScrollOffset(cocos2d::CCPoint offset);
    // The cell with the index among the cells in the grid, or null.
    GridScrollViewItem* GetItemInCell(int index);

    // Used inside the grid: bring the cells up to date, let go of them, size the content,
    // and the cells' tap callback.
    void scrollUpdata(cocos2d::extension::CCScrollView* view);
    void CleanVisible();
    void ReLoadContenSize();
    void click(cocos2d::CCNode* cell);

    void registerWithTouchDispatcher() override;
    bool ccTouchBegan(cocos2d::CCTouch* pTouch, cocos2d::CCEvent* pEvent) override;
    void ccTouchMoved(cocos2d::CCTouch* pTouch, cocos2d::CCEvent* pEvent) override;
    void ccTouchEnded(cocos2d::CCTouch* pTouch, cocos2d::CCEvent* pEvent) override;
    void ccTouchCancelled(cocos2d::CCTouch* pTouch, cocos2d::CCEvent* pEvent) override;

    // Bound to the scroll view's did-scroll and scroll-ended callbacks.
    virtual void didScroll(cocos2d::extension::CCScrollView* view);
    virtual void DidEndScroll(cocos2d::extension::CCScrollView* view);
    // Rows of cells: 1 for a single row; otherwise the owner's count over the columns,
    // rounded up (the count is refreshed).
    virtual int tableViewNumberOfRowsInSection(cocos2d::CCObject* table, int section);

    // While locked the grid ignores touches and every scroll is pulled back to the offset.
    void setOffsetLocked(bool locked, cocos2d::CCPoint offset);
    bool isOffsetLocked() const { return m_bOffsetLocked; }
    // While locked taps select nothing and new cells keep their selection mark (Init unlocks).
    void setClickLocked(bool locked) { m_bClickLocked = locked; }
    bool isClickLocked() const { return m_bClickLocked; }

    int getSelectedIndex() const { return m_selectedIndex; }
    int getItemCount() const { return m_itemCount; }
    int getColumns() const { return m_columns; }
    int getRowsPerPage() const { return m_rowsPerPage; }
    _DCGridScrollViewScrollType getScrollType() const { return m_scrollType; }
    // The cells in the grid, in the order they were added.
    cocos2d::CCArray* getVisibleItems() { return m_visibleItems; }

    // Without a delegate: the count callback stores the count in m_itemCount; the cell
    // callback fills the plain cell it is given; the selection callback hears (grid, index,
    // action type).
    cocos2d::CDelegate1<DCGridScrollView*> m_numberOfItems;
    cocos2d::CDelegate3<DCGridScrollView*, int, GridScrollViewItem*> m_itemAtIndex;
    cocos2d::CDelegate3<DCGridScrollView*, int, int> m_didSelectItem;
    // Whenever the grid's scrolling comes to rest.
    cocos2d::CDelegate1<DCGridScrollView*> m_didEndScroll;

    // Set by the count callback (and refreshed from the owner).
    int m_itemCount = 0;

protected:
    // Refreshes m_itemCount from the owner.
    int ownerCount();

    // The owner (hides the scroll view's own delegate, which the grid does not use).
    DCGridScrollViewDelegate* m_pDelegate = nullptr;
    GridScrollViewItem* m_pressedItem = nullptr;  // borrowed: a cell in m_visibleItems
    int m_rowsPerPage = 1;
    int m_columns = 1;
    _DCGridScrollViewScrollType m_scrollType = DCGridScrollViewScrollVertical;
    cocos2d::CCArray* m_visibleItems = nullptr;  // retained, and the cells in it
    int m_selectedIndex = 0;
    bool m_bDoubleClickAble = true;
    bool m_bOffsetLocked = false;
    cocos2d::CCPoint m_lockedOffset;
    bool m_bClickLocked = false;
    // Set while didScroll pulls the offset back, which reports a scroll itself.
    bool m_bRestoringOffset = false;
};
