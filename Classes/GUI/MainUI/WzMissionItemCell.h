#pragma once
// One row of the missions screen, read from "ccb/task_item.ccbi": the story panel (tag 1)
// or the daily panel (tag 2), with the mission's record id, progress, target and, for a
// daily mission, the go-to kind its button uses. Made fresh for every row; the table owns it.
#include "extensions/GUI/CCScrollView/CCTableViewCell.h"

class WzMissionItemCell : public cocos2d::extension::CCTableViewCell {
public:
    static constexpr const char* kSceneFile = "ccb/task_item.ccbi";
    static constexpr int kStoryPanel = 1;
    static constexpr int kDailyPanel = 2;

    WzMissionItemCell();
    ~WzMissionItemCell() override;
    // Reads the scene (an empty root without it) and centres both panels in it.
    void initCell();
    void draw() override;

    cocos2d::CCNode* root = nullptr;
    cocos2d::CCNode* panel(int tag) const { return root ? root->getChildByTag(tag) : nullptr; }
    int recordId = 0;
    int progress = 0;
    int target = 0;
    int dailyType = 0;
};
