/*
 * Supplies event screens with reward icons, sprites and buttons that survive missing art, and
 * tests of whether a screen is still on display. The sprite builders ask missingart about a name
 * before trying to load it and note a failure there. They differ in what a failure gives: reward
 * icons come back null, so callers must check, while the other helpers return a usable blank node.
 * The display tests read the root layer's current state, so a reply handler has to call them when
 * the reply arrives.
 */
#include "EventsCommon.h"

#include "DataBaseTable.h"
#include "RootLayer.h"
#include "WzHeroSprite.h"
#include "WzMaterialSrpite.h"
#include "WzWeaponSrpite.h"
#include "equips_equips.h"
#include "heros_heros.h"
#include "items_items.h"
#include "missingart.h"
#include "extensions/GUI/CCControlExtension/CCControlButton.h"
#include "sprite_nodes/CCScale9Sprite.h"
#include "sprite_nodes/CCSprite.h"

#include <algorithm>

using namespace cocos2d;
using namespace cocos2d::extension;

namespace EventsCommon {

namespace {

constexpr float kIconScale = 0.7f;

// A name missingart already knows returns null without another lookup.
CCSprite* frame(const char* name) {
    if (missingart::known(name)) return nullptr;
    CCSprite* sprite = CCSprite::createWithSpriteFrameName(name);
    if (!sprite) missingart::note(name, "event screens", "the reward shows no picture");
    return sprite;
}

}  // namespace

// Kinds 1 and 2 read the item table, 3 the equipment table and 10 the hero table. The plain
// currency pictures return from inside the switch, so they skip the scaling at the end and stay at
// full size.
CCSprite* rewardIcon(int kind, int id, bool grey, bool heroIcon) {
    CCSprite* icon = nullptr;
    switch (kind) {
        case 1:
        case 2: {
            items_items row = DataBaseTable<items_items>::findDataById(id);
            if (row.id == kRecordNotFound) {
                CCLog("reward icon: no item %d", id);
                return nullptr;
            }
            // The casts give both branches one pointer type, which the conditional operator needs.
            // The row is a local of this case, and the factory gets its address.
            icon = kind == 1 ? static_cast<CCSprite*>(WzHeroSprite::createFragmentHeroIcon(&row, 0, grey))
                             : static_cast<CCSprite*>(WzMaterialSrpite::createMaterialIcon(&row, grey));
            break;
        }
        case 3: {
            equips_equips row = DataBaseTable<equips_equips>::findDataById(id);
            if (row.id == kRecordNotFound) {
                CCLog("reward icon: no equipment %d", id);
                return nullptr;
            }
            icon = WzWeaponSrpite::createWeaponIcon(&row, grey);
            break;
        }
        case 4:
            return frame("gold.png");
        case 10:
            if (heroIcon) {
                heros_heros row = DataBaseTable<heros_heros>::findDataById(id);
                if (row._id == kRecordNotFound) {
                    CCLog("reward icon: no hero %d", id);
                    return nullptr;
                }
                icon = WzHeroSprite::createHeroIcon(&row, grey, 0, false);
                // Leaves the switch, so a hero icon is scaled like the item icons; with heroIcon
                // false, kind 10 falls through to the plain picture.
                break;
            }
            return frame("blue.png");
        default:
            return frame("blue.png");
    }
    if (icon) icon->setScale(kIconScale);
    return icon;
}

CCSprite* frameOrBlank(const char* name, const CCSize& blank, const char* who) {
    CCSprite* sprite = missingart::known(name) ? nullptr : CCSprite::createWithSpriteFrameName(name);
    if (sprite) return sprite;
    missingart::note(name, who, "an empty node of its size stands in");
    sprite = CCSprite::create();
    // Callers place children by the content size. CheckLayer centres an icon in a day frame this
    // way, so a 108 by 150 blank still puts it at (54, 75).
    sprite->setContentSize(blank);
    return sprite;
}

CCSprite* imageOrBlank(const char* file, const CCSize& blank, const char* who) {
    CCSprite* sprite = missingart::known(file) ? nullptr : CCSprite::create(file);
    if (sprite) return sprite;
    missingart::note(file, who, "an empty node of its size stands in");
    sprite = CCSprite::create();
    sprite->setContentSize(blank);
    return sprite;
}

// The preferred size applies to a blank background too, so the button keeps its touch area without
// art. The action fires when a touch is released inside. The control does not retain the target,
// which must therefore outlive the button or be detached from it.
CCControlButton* button(const char* frameName, const CCSize& size, int priority, CCObject* target,
                        SEL_CCControlHandler action) {
    CCScale9Sprite* background =
        missingart::known(frameName) ? nullptr : CCScale9Sprite::createWithSpriteFrameName(frameName);
    if (!background) {
        missingart::note(frameName, "event screens", "the button works without its picture");
        background = CCScale9Sprite::create();
    }
    CCControlButton* b = CCControlButton::create(background);
    b->setPreferredSize(size);
    b->setTouchPriority(priority);
    if (target && action) b->addTargetWithActionForControlEvents(target, action, CCControlEventTouchUpInside);
    return b;
}

bool inDialogs(CCNode* node) {
    const auto& dialogs = RootLayer::getInstance()->getDialogStack();
    if (std::find(dialogs.begin(), dialogs.end(), node) != dialogs.end()) return true;
    // A framed screen is listed through its frame.
    CCNode* frame = node && node->getParent() ? node->getParent()->getParent() : nullptr;
    return frame && std::find(dialogs.begin(), dialogs.end(), frame) != dialogs.end();
}

bool inTips(CCNode* node) {
    // Matches direct children of the container only; a node nested deeper gives false.
    return node && node->getParent() && node->getParent() == RootLayer::getInstance()->getTipContainer();
}

}  // namespace EventsCommon
