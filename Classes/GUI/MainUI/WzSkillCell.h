#pragma once
// One prop card of the skills screen's list: the prop's icon, level, name, descriptions, its
// consume number, the battle button and, while the prop can still be upgraded, the upgrade
// area (material button, gold cost, upgrade button). The screen fills it (WzSkillLayer::
// updateCell) and handles its buttons; the card only holds the nodes and what it was filled
// with. Cards are short-lived: the table asks for a new one whenever it shows an index, so
// nothing lasting lives here (the material-placed flag is the screen's).
//
// Without "ccb/skill_item.ccbi" the card builds a plain body with the same tags, so every
// button still works. Main thread only.
#include "extensions/GUI/CCScrollView/CCTableViewCell.h"
#include "mesk.pb.h"

class WzSkillCell : public cocos2d::extension::CCTableViewCell {
public:
    static constexpr const char* kSceneFile = "ccb/skill_item.ccbi";
    // The card body is child kBodyTag of cellRoot; every other tag is a child of the body.
    static constexpr int kBodyTag = 1;
    enum NodeTag {
        kIcon = 1,
        kLevelPlace = 2,
        kName = 3,
        kDescription = 4,
        kNextDescription = 5,
        kGoldCost = 6,
        kMaterialButton = 7,
        kUpgradeButton = 8,
        kUpgradeArea1 = 10,
        kUpgradeArea2 = 11,
        kUpgradeArea3 = 12,
        kLockSign = 20,
        kMaterialHolder = 50,
        kPlacedShown = 51,
        kPlacedHidden = 52,
        kPlacedCount = 53,
        kLevelNumber = 60,
        kLastLevelSign1 = 70,
        kLastLevelSign2 = 71,
        kGreyWhenLocked1 = 100,
        kBattleMark = 101,
        kBattleButton = 102,
        kGreyWhenLocked2 = 103,
        kConsumeNumber = 104,
    };

    static WzSkillCell* create();
    ~WzSkillCell() override;
    // Reads the card's scene with the card as owner (or builds the plain body) and adds it.
    bool initCell();
    void draw() override { cocos2d::CCNode::draw(); }

    cocos2d::CCNode* body() const;
    // A child of the body; null when the scene has no such node.
    cocos2d::CCNode* node(int tag) const;

    cocos2d::CCNode* cellRoot = nullptr;  // child
    int materialItemId = 0;               // items_items id of the material (evoItemId)
    int materialCount = 0;                // material per upgrade (evoItemNum)
    int propXmlId = 0;                    // the props_props row shown
    bool materialPlaced = false;
    int goldCost = 0;                            // gold per upgrade (evoNeedGold)
    const CharPropsStatus* listEntry = nullptr;  // the screen's list entry, borrowed
    int index = -1;                              // the entry's index in the screen's list

private:
    cocos2d::CCNode* plainBody();
};
