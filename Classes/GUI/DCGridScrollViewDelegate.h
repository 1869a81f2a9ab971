#pragma once
// The owner's side of a grid scroll view (DCGridScrollView): the item count, one cell per
// index asked, and the tapped index. An interface without data; the grid borrows its owner.
// The defaults give an empty grid.
#include "cocoa/CCGeometry.h"

class DCGridScrollView;
class GridScrollViewItem;

// How the cells are laid out.
enum _DCGridScrollViewScrollType {
    // Sequence of horizontal pages of rowsPerPage x columns cells, snapping to whole pages.
    DCGridScrollViewScrollHorizontalPages = 0,
    // Vertical list of rows, the first at the top.
    DCGridScrollViewScrollVertical = 1,
    // All items in one row; the owner places the cells.
    DCGridScrollViewScrollSingleRow = 2,
};

// What the player did to a cell; the grid reports single taps only.
enum DCGirdScrollViewActionType {
    DCGirdScrollViewActionClick = 0,
};

class DCGridScrollViewDelegate {
public:
    // The number of items.
    virtual int NumberOfGridScrollView(DCGridScrollView* view) {
        (void)view;
        return 0;
    }
    // Stores the cell for the index through item (null beforehand); the grid adds a cell
    // without a parent to itself and ignores the result.
    virtual int GridScrollViewAtIndex(DCGridScrollView* view, int index, GridScrollViewItem** item) {
        (void)view;
        (void)index;
        (void)item;
        return 0;
    }
    // The cell at the index was tapped.
    virtual void GridScrollViewDidSelectedItem(DCGridScrollView* view, int index,
                                               DCGirdScrollViewActionType action) {
        (void)view;
        (void)index;
        (void)action;
    }
    // Never called by the grid.
    virtual void GirdScrollViewRefresh(DCGridScrollView* view, int index) {
        (void)view;
        (void)index;
    }
    // Never called by the grid: its cell slots come from the view size.
    virtual cocos2d::CCSize GridScrollViewItemSize(DCGridScrollView* view) {
        (void)view;
        return cocos2d::CCSize();
    }
};
