#pragma once
// One row of the mailbox: the scene file "ccb/notice.ccbi" with its read group (1) and
// unread group (2), each holding the sender (1), deletion (2), subject (3) and date (14)
// labels. Main thread only.
#include "extensions/GUI/CCScrollView/CCTableViewCell.h"

class WzSystemMessageItemCell : public cocos2d::extension::CCTableViewCell {
public:
    static constexpr const char* kSceneFile = "ccb/notice.ccbi";
    static constexpr int kReadGroup = 1;
    static constexpr int kUnreadGroup = 2;

    // A new, autoreleased cell with its scene built.
    static WzSystemMessageItemCell* create();
    // Reads the scene file (an empty root when it is missing) and centres both groups.
    bool initCell();
    cocos2d::CCNode* getSceneRoot() const { return sceneRoot; }

private:
    cocos2d::CCNode* sceneRoot = nullptr;  // child of the cell
};
