/*
 * Hands out emptied table cells, reused from the table or, with none free or a null table, newly
 * made.
 */
#include "CustomTableViewCell.h"

using namespace cocos2d::extension;

void CustomTableViewCell::draw() {
    CCTableViewCell::draw();
}

CCTableViewCell* CustomTableViewCell::clearedCell(CCTableView* table) {
    CCTableViewCell* cell = table ? table->dequeueCell() : nullptr;
    if (!cell) {
        cell = new CustomTableViewCell();
        cell->autorelease();
    }
    cell->removeAllChildren();
    return cell;
}
