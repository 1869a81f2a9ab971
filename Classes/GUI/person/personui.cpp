/*
 * Builds the sprites, buttons and material boxes of the hero screens and decides whether a hero
 * record from a reply may go into the login data. Art that cannot be loaded is noted through
 * missingart, and a name already known there is not tried again, so a missing picture costs one
 * sprite and not the node around it. For replies the order matters: acceptHeroRecord first, then
 * storeHeroRecord on the pointer storedHero returns, because the storing step does not compare ids
 * itself and writes straight into the login data.
 */
#include "personui.h"

#include "StringUtil.h"
#include "WzLayer.h"
#include "WzModel.h"
#include "WzModelCenter.h"
#include "items_items.h"
#include "missingart.h"
#include "recordRules.h"
#include "extensions/GUI/CCControlExtension/CCControlButton.h"
#include "actions/CCActionInstant.h"
#include "actions/CCActionInterval.h"
#include "label_nodes/CCLabelTTF.h"
#include "sprite_nodes/CCAnimate.h"
#include "sprite_nodes/CCAnimation.h"
#include "platform/CCFileUtils.h"
#include "sprite_nodes/CCScale9Sprite.h"
#include "sprite_nodes/CCSprite.h"
#include "sprite_nodes/CCSpriteFrame.h"
#include "sprite_nodes/CCSpriteFrameCache.h"
#include "support/CCNotificationCenter.h"

#include <cstdio>

using namespace cocos2d;
using namespace cocos2d::extension;

namespace personui {

CCSprite* frameSprite(const char* frame, const char* who) {
    if (!frame || missingart::known(frame)) return nullptr;
    CCSprite* sprite = nullptr;
    // The cache is asked first because cocos2d-x asserts when a sprite is created from a frame
    // name it does not hold.
    if (CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(frame))
        sprite = CCSprite::createWithSpriteFrameName(frame);
    if (!sprite) missingart::note(frame, who, "shown without it");
    return sprite;
}

CCSprite* fileSprite(const std::string& path, const char* who) {
    if (path.empty() || missingart::known(path)) return nullptr;
    CCSprite* sprite = CCSprite::create(path.c_str());
    if (!sprite) missingart::note(path, who, "shown without it");
    return sprite;
}

CCScale9Sprite* frameScale9(const char* frame, const char* who) {
    CCScale9Sprite* sprite = nullptr;
    if (frame && !missingart::known(frame)) {
        if (CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(frame))
            sprite = CCScale9Sprite::createWithSpriteFrameName(frame);
        if (!sprite) missingart::note(frame, who, "shown without it");
    }
    // Never null, so frameButton and materialBox use the result unchecked; an empty nine-slice
    // keeps the button or box working without its picture.
    return sprite ? sprite : CCScale9Sprite::create();
}

CCLabelTTF* label(const std::string& text, const char* font, float size) {
    return CCLabelTTF::create(text.c_str(), font, size);
}

CCControlButton* frameButton(const char* frame, const CCSize& size, int priority, CCObject* target,
                             SEL_CCControlHandler handler, const char* who) {
    CCControlButton* button = CCControlButton::create(frameScale9(frame, who));
    button->setPreferredSize(size);
    // In cocos2d-x lower numbers receive a touch earlier, so a button needs a lower value than a
    // layer that swallows touches around it.
    button->setTouchPriority(priority);
    if (target && handler)
        button->addTargetWithActionForControlEvents(target, handler, CCControlEventTouchUpInside);
    return button;
}

void setNormalFrame(CCControlButton* button, const char* frame, const char* who) {
    if (!button) return;
    // The size is read before the swap and set again afterwards, so the new frame is stretched to
    // the button instead of the button taking the frame's own size.
    const CCSize size = button->getPreferredSize();
    button->setBackgroundSpriteForState(frameScale9(frame, who), CCControlStateNormal);
    button->setPreferredSize(size);
}

void wire(CCNode* node, CCObject* target, SEL_CCControlHandler handler, int priority) {
    // A null node or one that is not a control fails the cast and is left alone, so the result of
    // a tag lookup can be passed directly.
    auto* control = dynamic_cast<CCControl*>(node);
    if (!control) return;
    control->setTouchPriority(priority);
    control->removeTargetWithActionForControlEvents(target, handler, CCControlEventTouchUpInside);
    control->addTargetWithActionForControlEvents(target, handler, CCControlEventTouchUpInside);
}

void playFrames(CCSprite* sprite, const char* format, const std::vector<int>& frames, float delay,
                CCObject* target, SEL_CallFuncN done) {
    if (!sprite) return;
    CCAnimation* animation = CCAnimation::create();
    animation->setDelayPerUnit(delay);
    CCSpriteFrameCache* cache = CCSpriteFrameCache::sharedSpriteFrameCache();
    char name[128];
    for (int n : frames) {
        std::snprintf(name, sizeof name, format, n);
        if (CCSpriteFrame* frame = cache->spriteFrameByName(name)) animation->addSpriteFrame(frame);
    }
    // The animation runs only when every requested frame was found. With 5 frames at 0.1 seconds
    // and one missing, 4 is not 5, so the sprite waits 0.5 seconds and `done` still comes at the
    // usual time.
    CCFiniteTimeAction* run = animation->getFrames() && animation->getFrames()->count() == frames.size()
                                  ? static_cast<CCFiniteTimeAction*>(CCAnimate::create(animation))
                                  : CCDelayTime::create(delay * frames.size());
    if (target && done)
        sprite->runAction(CCSequence::create(run, CCCallFuncN::create(target, done), nullptr));
    else
        sprite->runAction(run);
}

namespace {
// Colours the node and everything below it, depth first. A node without a colour of its own is
// passed over, but its children are still visited.
void tintTree(CCNode* node, const ccColor3B& colour) {
    if (!node) return;
    if (auto* rgba = dynamic_cast<CCRGBAProtocol*>(node)) rgba->setColor(colour);
    // A cocos2d-x node has no child array until its first child is added, so getChildren may be
    // null here.
    if (node->getChildrenCount() == 0) return;
    for (CCObject* child : node->getChildren()->data()) tintTree(static_cast<CCNode*>(child), colour);
}
}  // namespace

CCScale9Sprite* materialBox(int itemId, int count, bool grey, bool usedMark, const char* who) {
    CCScale9Sprite* base = frameScale9("fragment.png", who);
    const CCSize b = base->getContentSize();
    const items_items item = items_items::findDataById(itemId);
    if (CCSprite* portrait = fileSprite("rolesmall/" + item.icon, who)) {
        // A negative scale mirrors the picture around its anchor, the centre by default, so it
        // stays in place.
        portrait->setScaleX(-1);
        portrait->setPosition(CCPoint(b.width / 2, b.height / 2));
        base->addChild(portrait, -1);
    }
    if (CCSprite* frame = frameSprite(starFrameName(item.star), who)) {
        frame->setPosition(CCPoint(b.width / 2, b.height / 2 - 2));
        if (const char* race = raceBadgeName(item.race)) {
            if (CCSprite* mark = frameSprite(race, who)) {
                // Anchored at its lower right corner, the badge ends 4 units inside the frame's
                // right edge whatever its own width: at x 84 on a frame 88 wide.
                mark->setAnchorPoint(CCPoint(1, 0));
                mark->setPosition(CCPoint(frame->getContentSize().width - 4, 12));
                mark->setTag(1);
                frame->addChild(mark, 0);
            }
        }
        base->addChild(frame);
    }
    if (usedMark) {
        // This frame is only measured, not shown: the mark's centre lies 18 units below its
        // height, at y 72 for a height of 90.
        CCSpriteFrame* small =
            CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName("box_smallbg.png");
        const float h = small ? small->getOriginalSize().height : 0;
        if (CCSprite* used = frameSprite("person_used.png", who)) {
            used->setPosition(CCPoint(18, h - 18));
            base->addChild(used);
        }
    }
    // The count label exists only as a child of the badge, so it stays null when the badge image
    // is missing; the last step checks for that.
    CCLabelTTF* text = nullptr;
    if (CCSprite* badge = fileSprite("public/bag_num_bg.png", who)) {
        badge->setAnchorPoint(CCPoint(1, 1));
        badge->setPosition(CCPoint(88, 90));
        text = label(StringUtil::Format("%d", count), kNumberFont, 14);
        text->setPosition(CCPoint(badge->getContentSize().width / 2, badge->getContentSize().height / 2));
        badge->addChild(text);
        base->addChild(badge);
    }
    if (grey) tintTree(base, ccGRAY);
    // Must follow the tinting, which reaches the label through the badge and would turn the number
    // grey.
    if (text) text->setColor(ccBLACK);
    return base;
}

void guideClickBack() {
    // Observers run inside postNotification, before this function returns.
    if (WzModelCenter::getSingleton()->guideEnabled)
        CCNotificationCenter::sharedNotificationCenter()->postNotification("ClickGuideBack");
}

void storeHeroRecord(RobotF* stored, const RobotF& reply) {
    if (!stored) return;
    // The record stays the stored hero's: callers have checked that the reply names it.
    const int id = stored->robot().id();
    // A protobuf merge overwrites the single fields the reply has set and leaves the others as
    // stored.
    stored->mutable_robot()->MergeFrom(reply.robot());
    stored->mutable_robot()->set_id(id);
    if (reply.has_fightpower()) stored->set_fightpower(reply.fightpower());
    // Assigned and not merged, because merging appends to a repeated field: 4 stored pieces and 4
    // sent ones would become 8.
    if (reply.equips_size() > 0) *stored->mutable_equips() = reply.equips();
}

// Checks from the general to the particular: is there a record, is it the right hero, is it the
// right kind. The first failure reports and returns false; nothing is stored here, which is left
// to the caller.
bool acceptHeroRecord(const char* action, int sentId, bool carried, const RobotF& reply, int kind,
                      bool kindRequired) {
    const float x = WzLayer::kDesignCenterX;
    const float y = WzLayer::kDesignCenterY;
    const Robot& r = reply.robot();
    // An id of 0 counts as missing, the same as an unset one.
    if (!carried || !r.has_id() || r.id() == 0) {
        WzModel::incompleteReply(action, "hero record", nullptr, x, y);
        return false;
    }
    // The hero is looked up again now because the stored list may have changed since the request
    // was sent.
    if (r.id() != sentId || !storedHero(sentId)) {
        WzModel::otherRecordReply(action, "robot", sentId, r.id(), nullptr, x, y);
        return false;
    }
    if (kindRequired && !r.has_robotid()) {
        WzModel::incompleteReply(action, "robotId", nullptr, x, y);
        return false;
    }
    // With kind 7 expected, a reply naming 8 is refused, while one naming no kind passes unless
    // the caller required it.
    if (r.has_robotid() && r.robotid() != kind) {
        WzModel::otherRecordReply(action, "hero kind", kind, r.robotid(), nullptr, x, y);
        return false;
    }
    return true;
}

RobotF* storedHero(int robotId) {
    LoginResp* login = WzModelCenter::getSingleton()->getLoginInfo();
    if (!login) return nullptr;
    // The list is walked by mutable reference because callers write through the result. The
    // pointer leads into the login data, so look the hero up again instead of keeping it.
    for (RobotF& hero : *login->mutable_robotfs())
        if (hero.robot().id() == robotId) return &hero;
    return nullptr;
}

std::string textOf(CCNode* node) {
    auto* l = dynamic_cast<CCLabelTTF*>(node);
    return l ? l->getString() : "";
}

}  // namespace personui
