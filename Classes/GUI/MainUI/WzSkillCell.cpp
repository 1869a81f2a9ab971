/*
 * Builds the node tree of one prop card, either from its scene file or in code, so that callers
 * can find nodes by tag the same way in both cases. create only allocates the card; initCell has
 * to follow before body or node find anything. The card decides nothing about its content:
 * plainBody sets starting places and visibility, and the screen changes them when it fills the
 * card.
 */
#include "WzSkillCell.h"

#include "missingart.h"
#include "personui.h"
#include "extensions/GUI/CCControlExtension/CCControlButton.h"
#include "label_nodes/CCLabelTTF.h"
#include "sprite_nodes/CCSprite.h"

using namespace cocos2d;
using namespace cocos2d::extension;

namespace {
const char* const kWho = "skill card";
constexpr float kWidth = 331;
constexpr float kHeight = 438;
}  // namespace

WzSkillCell* WzSkillCell::create() {
    auto* card = new WzSkillCell();
    card->autorelease();
    return card;
}

WzSkillCell::~WzSkillCell() = default;

// Falls back when the scene cannot be read and also when it was read but has no body. After either
// path, body() finds a child with kBodyTag.
bool WzSkillCell::initCell() {
    cellRoot = missingart::readScene(kSceneFile, this, kWho, "the card shows a plain body");
    if (!cellRoot || !cellRoot->getChildByTag(kBodyTag)) {
        if (cellRoot)
            CCLog("%s: %s has no card body %d; the card shows a plain body", kWho, kSceneFile, kBodyTag);
        cellRoot = CCNode::create();
        cellRoot->setContentSize(CCSize(kWidth, kHeight));
        cellRoot->addChild(plainBody(), 0, kBodyTag);
    }
    addChild(cellRoot);
    return true;
}

// Null until initCell has run; node() passes that null on.
CCNode* WzSkillCell::body() const {
    return cellRoot ? cellRoot->getChildByTag(kBodyTag) : nullptr;
}

CCNode* WzSkillCell::node(int tag) const {
    CCNode* b = body();
    return b ? b->getChildByTag(tag) : nullptr;
}

// The card's nodes without its art: plain labels and buttons at their places.
CCNode* WzSkillCell::plainBody() {
    // Places are measured in the 331 by 438 card from its lower left corner, so x 165 is about the
    // middle.
    CCNode* b = CCNode::create();
    b->setContentSize(CCSize(kWidth, kHeight));
    auto place = [b](CCNode* n, int tag, float x, float y, bool visible = true) {
        n->setPosition(CCPoint(x, y));
        n->setVisible(visible);
        b->addChild(n, 1, tag);
    };
    auto text = [&](int tag, float x, float y, float size) {
        place(personui::label("", personui::kFont, size), tag, x, y);
    };
    auto button = [&](int tag, const char* frame, const CCSize& size, float x, float y) {
        place(personui::frameButton(frame, size, 0, nullptr, nullptr, kWho), tag, x, y);
    };
    place(CCSprite::create(), kIcon, 165, 330);
    place(CCNode::create(), kLevelPlace, 40, 400);
    text(kName, 165, 400, 24);
    text(kDescription, 165, 250, 18);
    text(kNextDescription, 165, 220, 18);
    text(kGoldCost, 230, 120, 20);
    button(kMaterialButton, "box_smallbg.png", CCSize(94, 98), 80, 130);
    button(kUpgradeButton, "up_btn.png", CCSize(148, 75), 240, 60);
    // The lock and last-level signs start hidden because the screen's updateCell only ever turns
    // them on.
    for (int tag : {kUpgradeArea1, kUpgradeArea2, kUpgradeArea3, kLockSign, kPlacedShown, kPlacedHidden,
                    kLastLevelSign1, kLastLevelSign2, kGreyWhenLocked1, kGreyWhenLocked2})
        place(CCNode::create(), tag, 165, 165,
              tag != kLockSign && tag != kLastLevelSign1 && tag != kLastLevelSign2);
    place(CCNode::create(), kMaterialHolder, 33, 81, false);
    text(kPlacedCount, 110, 90, 16);
    CCNode* mark = personui::frameSprite("skill_inbattle.png", kWho);
    // An empty node stands in when the mark's picture is missing, so the tag still resolves.
    place(mark ? mark : CCNode::create(), kBattleMark, 165, 290, false);
    button(kBattleButton, "skill_battle_btn.png", CCSize(148, 75), 90, 60);
    text(kConsumeNumber, 290, 400, 20);
    return b;
}
