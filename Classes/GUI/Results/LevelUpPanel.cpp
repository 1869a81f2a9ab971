/*
 * Builds the level-up display on an owner layer in one pass: glows first, then the scene file's
 * root, then digits, texts and sprites that fill or replace tagged placeholders inside the panel.
 * Nodes are looked up by tag, and a missing row or placeholder skips only its own part. Each row's
 * content must be complete before its fade is set up, because the fade acts on the children the
 * row has at that moment. The caller gets the panel and its continue button, both null when the
 * scene did not load.
 */
#include "LevelUpPanel.h"

#include "SoundUtil.h"
#include "WzLayer.h"
#include "missingart.h"
#include "props_props.h"
#include "userLevels_userLevels.h"
#include "actions/CCActionInstant.h"
#include "actions/CCActionInterval.h"
#include "extensions/CCBReader/CCBReader.h"
#include "extensions/CCBReader/CCNodeLoaderLibrary.h"
#include "extensions/GUI/CCControlExtension/CCControlButton.h"
#include "include/CCProtocols.h"
#include "label_nodes/CCLabelAtlas.h"
#include "label_nodes/CCLabelTTF.h"
#include "sprite_nodes/CCSprite.h"
#include "sprite_nodes/CCSpriteFrameCache.h"

#include <cstdio>
#include <vector>

using namespace cocos2d;
using namespace cocos2d::extension;

namespace {

// Distance of each glow from the centre, to the left and to the right, so the two stand 220 apart.
constexpr float kGlowSpread = 110;
constexpr float kGlowTurnSeconds = 4.0f;
constexpr float kFadeSeconds = 0.4f;
const ccColor3B kGrowthColour = {151, 216, 47};

// 24 bytes are ample: a 32-bit int takes at most 11 characters with its sign, plus the terminator.
std::string decimal(int value) {
    char text[24];
    std::snprintf(text, sizeof text, "%d", value);
    return text;
}

// Copies the child pointers without retaining them. A null row or one without children gives an
// empty list, so callers need no check of their own.
std::vector<CCNode*> children(CCNode* row) {
    std::vector<CCNode*> found;
    if (!row || row->getChildrenCount() == 0) return found;
    for (CCObject* child : row->getChildren()->data()) found.push_back(static_cast<CCNode*>(child));
    return found;
}

// Every child hidden, then shown and faded in after the delay.
void fadeInRow(CCNode* row, float delay) {
    for (CCNode* child : children(row)) {
        child->setVisible(false);
        CCArray* steps = CCArray::create();
        if (delay > 0) steps->addObject(CCDelayTime::create(delay));
        // The show must come before the fade: fading changes only the opacity, and a hidden node
        // would stay unseen.
        steps->addObject(CCShow::create());
        steps->addObject(CCFadeIn::create(kFadeSeconds));
        child->runAction(CCSequence::create(steps));
    }
}

}  // namespace

LevelUpPanel::Built LevelUpPanel::build(WzLayer* owner, const UserUpgradeInfo& upgrade,
                                        SEL_CCControlHandler onContinue) {
    Built built;
    const float x = owner->visibleOrigin.x + owner->winSize.width / 2;
    const float y = owner->winSize.height / 2;
    for (float dx : {-kGlowSpread, kGlowSpread}) {
        if (CCSprite* glow = CCSprite::create(kGlow)) {
            glow->setPosition(CCPoint(x + dx, y));
            // A full turn in 4 seconds is 90 degrees per second, repeated until the glow is
            // removed with clean-up.
            glow->runAction(CCRepeatForever::create(CCRotateBy::create(kGlowTurnSeconds, 360)));
            // Added before the scene root, so the glows are drawn beneath the panel.
            owner->addChild(glow);
        }
    }

    CCNode* root = nullptr;
    if (!missingart::known(kSceneFile)) {
        CCBReader* reader = new CCBReader(CCNodeLoaderLibrary::newDefaultCCNodeLoaderLibrary());
        root = reader->readNodeGraphFromFile(kSceneFile, owner);
        reader->release();
        if (!root) missingart::note(kSceneFile, "level-up panel", "only the glows show");
    }
    CCNode* panel = root ? root->getChildByTag(kPanelTag) : nullptr;
    if (root) {
        root->setPosition(owner->designOffset);
        owner->addChild(root);
    }
    if (panel) {
        built.panel = panel;
        if (auto* button = dynamic_cast<CCControlButton*>(panel->getChildByTag(kContinueTag))) {
            // A lower number is served first, so the button gets a touch before the owner layer
            // does.
            button->setTouchPriority(owner->touchPriority - 1);
            button->addTargetWithActionForControlEvents(owner, onContinue, CCControlEventTouchUpInside);
            built.continueButton = button;
        }
        if (CCNode* levels = panel->getChildByTag(kLevelRowTag)) {
            // In the order of the placeholder tags: tag 1 takes the old level, tag 2 the new one.
            const int values[2] = {upgrade.previouslv(), upgrade.upgradedlv()};
            for (int i = 0; i < 2; ++i) {
                CCNode* place = levels->getChildByTag(i + 1);
                if (!place) continue;
                // Each digit is a 19 by 25 cell of the image and the first cell is '0', so "12"
                // draws the second and third cells.
                CCLabelAtlas* digits = CCLabelAtlas::create(decimal(values[i]).c_str(), kDigits, 19, 25, '0');
                if (!digits) continue;
                digits->setAnchorPoint(CCPoint(0, 0.5f));
                // Read the position before the placeholder is removed, as removal may free it.
                digits->setPosition(place->getPosition());
                levels->removeChild(place, true);
                levels->addChild(digits);
            }
            fadeInRow(levels, 0);
        }
        const userLevels_userLevels before = userLevels_userLevels::findDataById(upgrade.previouslv());
        const userLevels_userLevels after = userLevels_userLevels::findDataById(upgrade.upgradedlv());
        if (CCNode* propRow = panel->getChildByTag(kPropRowTag)) {
            // A level with no prop loses the whole row; the later rows keep their delays.
            if (after.props_xml_id == 0) {
                panel->removeChild(propRow, true);
            } else {
                const props_props prop = props_props::findDataById(after.props_xml_id);
                if (CCNode* place = propRow->getChildByTag(4)) {
                    // The cache is asked first because creating a sprite from an unknown frame
                    // name asserts. Without the frame the placeholder stays.
                    if (CCSprite* icon = CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(
                                             prop._img_file.c_str())
                                             ? CCSprite::createWithSpriteFrameName(prop._img_file.c_str())
                                             : nullptr) {
                        icon->setPosition(place->getPosition());
                        propRow->addChild(icon);
                        propRow->removeChild(place, true);
                    }
                }
                if (auto* name = dynamic_cast<CCLabelProtocol*>(propRow->getChildByTag(5)))
                    name->setString(prop._name.c_str());
                fadeInRow(propRow, 0.4f);
            }
        }
        // Label tags are the row tag plus 3. The delays step by 0.4, the length of a fade, so each
        // row starts as the one before it ends: the last starts at 2.4 s and is done at 2.8 s.
        struct Limit {
            int rowTag, labelTag, before, after;
            float delay;
        } limits[] = {
            {3, 6, before.energy_max, after.energy_max, 0.8f},
            {4, 7, before.rob_energy_max, after.rob_energy_max, 1.2f},
            {5, 8, before.friends_max, after.friends_max, 1.6f},
            {6, 9, before.robots_max, after.robots_max, 2.0f},
            {7, 10, before.fightq_max, after.fightq_max, 2.4f},
        };
        for (const Limit& limit : limits) {
            CCNode* row = panel->getChildByTag(limit.rowTag);
            if (!row) continue;
            CCNode* label = row->getChildByTag(limit.labelTag);
            if (auto* text = dynamic_cast<CCLabelProtocol*>(label)) {
                text->setString(decimal(limit.before).c_str());
                // A limit going from 50 to 55 shows 50, the arrow and a coloured 55; one staying
                // at 50 shows only 50.
                CCSprite* arrow =
                    limit.before < limit.after &&
                            CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(kArrowFrame)
                        ? CCSprite::createWithSpriteFrameName(kArrowFrame)
                        : nullptr;
                if (arrow) {
                    const CCSize size = arrow->getContentSize();
                    CCLabelTTF* grown = CCLabelTTF::create(decimal(limit.after).c_str(), "Arial-BoldMT", 24);
                    grown->setColor(kGrowthColour);
                    grown->setAnchorPoint(CCPoint(0, 0.5f));
                    grown->setPosition(CCPoint(size.width + 5, size.height / 2));
                    // As a child of the arrow the new value moves with it and stays hidden until
                    // the arrow is shown.
                    arrow->addChild(grown);
                    arrow->setAnchorPoint(CCPoint(0, 0.5f));
                    // Half the width reaches the label's right edge only if its anchor is in the
                    // middle: at x 100 with width 40 the arrow starts at 125.
                    arrow->setPosition(CCPoint(label->getPositionX() + label->getContentSize().width / 2 + 5,
                                               label->getPositionY()));
                    row->addChild(arrow);
                }
            }
            // Called after the arrow is added, so that the arrow fades in with its row.
            fadeInRow(row, limit.delay);
        }
    }
    playSound(kSound, false);
    return built;
}
