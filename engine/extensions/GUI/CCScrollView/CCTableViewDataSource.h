#pragma once
// What a table view asks of its owner: how many cells, how big each is, and the cell for an
// index. Borrowed by the table. tableCellAtIndex should first ask the table for a free cell
// (CCTableView::dequeueCell) and make a new, autoreleased one only when none comes back.
#include "cocoa/CCGeometry.h"

namespace cocos2d {
namespace extension {

class CCTableView;
class CCTableViewCell;

class CCTableViewDataSource {
public:
    virtual ~CCTableViewDataSource() = default;
    // Size of the cell at an index; by default every cell has cellSizeForTable's size.
    virtual CCSize tableCellSizeForIndex(CCTableView* table, unsigned int idx) {
        (void)idx;
        return cellSizeForTable(table);
    }
    // Size of every cell, for sources whose cells are all alike; zero by default.
    virtual CCSize cellSizeForTable(CCTableView* table) {
        (void)table;
        return CCSizeZero;
    }
    virtual CCTableViewCell* tableCellAtIndex(CCTableView* table, unsigned int idx) = 0;
    virtual unsigned int numberOfCellsInTableView(CCTableView* table) = 0;
};

}  // namespace extension
}  // namespace cocos2d
