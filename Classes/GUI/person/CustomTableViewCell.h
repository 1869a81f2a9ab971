#pragma once
// The plain cell of the game's table views: an engine cell that draws nothing of its own.
// Data sources take a dequeued cell or create one, then empty it and add the row's content
// again, so nothing survives reuse (see clearedCell).
#include "extensions/GUI/CCScrollView/CCTableView.h"
#include "extensions/GUI/CCScrollView/CCTableViewCell.h"

class CustomTableViewCell : public cocos2d::extension::CCTableViewCell {
public:
    CustomTableViewCell() = default;
    ~CustomTableViewCell() override = default;
    void draw() override;

    // A free cell of the table, or a new autoreleased one, with every child removed.
    static cocos2d::extension::CCTableViewCell* clearedCell(cocos2d::extension::CCTableView* table);
};
