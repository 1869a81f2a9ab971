#include "personui.h"

#include "WzModelCenter.h"
#include "missingart.h"
#include "extensions/GUI/CCControlExtension/CCControlButton.h"
#include "actions/CCActionInstant.h"
#include "actions/CCActionInterval.h"
#include "label_nodes/CCLabelTTF.h"
#include "sprite_nodes/CCAnimate.h"
#include "sprite_nodes/CCAnimation.h"
#include "platform/CCFileUtils.h"
#include "sprite_nodes/CCScale9Sprite.h"
#include "sprite_nodes/CCSprite.h"
#include "sprite_nodes/CCSpriteFrameCache.h"
#include "support/CCNotificationCenter.h"

#include <cstdio>

using namespace cocos2d;
using namespace cocos2d::extension;

namespace personui {

CCSprite* frameSprite(const char* frame, const char* who) {
    if (!frame || missingart::known(frame)) return nullptr;
    CCSprite* sprite = nullptr;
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
    return sprite ? sprite : CCScale9Sprite::create();
}

CCLabelTTF* label(const std::string& text, const char* font, float size) {
    return CCLabelTTF::create(text.c_str(), font, size);
}

CCControlButton* frameButton(const char* frame, const CCSize& size, int priority, CCObject* target,
                             SEL_CCControlHandler handler, const char* who) {
    CCControlButton* button = CCControlButton::create(frameScale9(frame, who));
    button->setPreferredSize(size);
    button->setTouchPriority(priority);
    if (target && handler)
        button->addTargetWithActionForControlEvents(target, handler, CCControlEventTouchUpInside);
    return button;
}

void setNormalFrame(CCControlButton* button, const char* frame, const char* who) {
    if (!button) return;
    const CCSize size = button->getPreferredSize();
    button->setBackgroundSpriteForState(frameScale9(frame, who), CCControlStateNormal);
    button->setPreferredSize(size);
}

void wire(CCNode* node, CCObject* target, SEL_CCControlHandler handler, int priority) {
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
    CCFiniteTimeAction* run = animation->getFrames() && animation->getFrames()->count() == frames.size()
                                  ? static_cast<CCFiniteTimeAction*>(CCAnimate::create(animation))
                                  : CCDelayTime::create(delay * frames.size());
    if (target && done)
        sprite->runAction(CCSequence::create(run, CCCallFuncN::create(target, done), nullptr));
    else
        sprite->runAction(run);
}

void guideClickBack() {
    if (WzModelCenter::getSingleton()->guideEnabled)
        CCNotificationCenter::sharedNotificationCenter()->postNotification("ClickGuideBack");
}

std::string textOf(CCNode* node) {
    auto* l = dynamic_cast<CCLabelTTF*>(node);
    return l ? l->getString() : "";
}

}  // namespace personui
