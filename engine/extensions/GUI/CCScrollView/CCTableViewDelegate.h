#pragma once
// What a table view tells its owner, besides the scroll reports of CCScrollViewDelegate: a
// tap on a cell (a touch that did not drag), the highlight of the cell under a finger, and
// a cell about to be recycled. Borrowed by the table.
#include "extensions/GUI/CCScrollView/CCScrollViewDelegate.h"

namespace cocos2d {
namespace extension {

class CCTableView;
class CCTableViewCell;

class CCTableViewDelegate : public CCScrollViewDelegate {
public:
    virtual void tableCellTouched(CCTableView* table, CCTableViewCell* cell) = 0;
    virtual void tableCellHighlight(CCTableView* table, CCTableViewCell* cell) {
        (void)table;
        (void)cell;
    }
    virtual void tableCellUnhighlight(CCTableView* table, CCTableViewCell* cell) {
        (void)table;
        (void)cell;
    }
    virtual void tableCellWillRecycle(CCTableView* table, CCTableViewCell* cell) {
        (void)table;
        (void)cell;
    }
};

}  // namespace extension
}  // namespace cocos2d
