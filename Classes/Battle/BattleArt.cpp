/*
 * Builds the sprites, effects and numbers of a fight from files, cached frames and atlases. Each
 * builder asks missingart first, so art already noted as missing is not looked up again, and notes
 * a new gap before it returns null. The effects and numbers carry their own removal as the last
 * step of their action, so a caller can start one and forget it.
 */
#include "BattleArt.h"

#include "actions/CCActionInstant.h"
#include "actions/CCActionInterval.h"
#include "label_nodes/CCLabelAtlas.h"
#include "sprite_nodes/CCAnimate.h"
#include "missingart.h"
#include "sprite_nodes/CCAnimation.h"
#include "sprite_nodes/CCSprite.h"
#include "sprite_nodes/CCSpriteFrame.h"
#include "sprite_nodes/CCSpriteFrameCache.h"

#include <cstdio>

using namespace cocos2d;

namespace {

// The format must hold a single int conversion. Names are cut at 127 characters to fit the buffer.
std::string frameName(const char* format, int i) {
    char name[128];
    std::snprintf(name, sizeof name, format, i);
    return name;
}

}  // namespace

CCSprite* BattleArt::image(const std::string& path) {
    if (path.empty() || missingart::known(path)) return nullptr;
    CCSprite* sprite = CCSprite::create(path.c_str());
    if (!sprite) missingart::note(path, "battle", "that picture is left out");
    return sprite;
}

CCSprite* BattleArt::frame(const std::string& name) {
    if (missingart::known(name)) return nullptr;
    CCSpriteFrame* f = CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(name.c_str());
    if (!f) {
        missingart::note(name, "battle", "that picture is left out");
        return nullptr;
    }
    return CCSprite::createWithSpriteFrame(f);
}

CCFiniteTimeAction* BattleArt::animate(const char* format, int count, float delay) {
    CCArray* frames = CCArray::create();
    // Frames count from 1. One missing frame gives up the whole animation, so an effect never
    // plays with a gap.
    for (int i = 1; i <= count; ++i) {
        std::string name = frameName(format, i);
        if (missingart::known(name)) return nullptr;
        CCSpriteFrame* f = CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(name.c_str());
        if (!f) {
            missingart::note(name, "battle", "that effect is left out");
            return nullptr;
        }
        frames->addObject(f);
    }
    return CCAnimate::create(CCAnimation::createWithSpriteFrames(frames, delay));
}

CCSprite* BattleArt::playOnce(CCNode* parent, const char* format, int count, float delay,
                              const CCPoint& position, float scale, int z) {
    // Sprite and animation are both made before anything joins the parent, so a failure leaves
    // nothing to take back. Six frames at 1/15 s play for 0.4 s.
    CCSprite* sprite = frame(frameName(format, 1));
    CCFiniteTimeAction* run = sprite ? animate(format, count, delay) : nullptr;
    if (!run) return nullptr;
    sprite->setPosition(position);
    sprite->setScale(scale);
    parent->addChild(sprite, z);
    sprite->runAction(CCSequence::create(run, CCRemoveSelf::create(true), nullptr));
    return sprite;
}

CCNode* BattleArt::number(CCNode* parent, const char* atlas, int glyphWidth, int glyphHeight, int value,
                          const CCPoint& position, float seconds) {
    if (missingart::known(atlas)) return nullptr;
    // The atlas starts at '0', and ':' follows '9' in ASCII, so it picks the eleventh glyph. A
    // value of 25 becomes ":25" and draws glyphs 10, 2 and 5.
    std::string text = ":" + std::to_string(value);
    CCLabelAtlas* label = CCLabelAtlas::create(text.c_str(), atlas, static_cast<unsigned>(glyphWidth),
                                               static_cast<unsigned>(glyphHeight), '0');
    if (!label) {
        missingart::note(atlas, "battle", "numbers are not shown");
        return nullptr;
    }
    // Anchored at its top centre, the text hangs below the given point and then climbs 50.
    label->setAnchorPoint(CCPoint(0.5f, 1.0f));
    label->setPosition(position);
    parent->addChild(label);
    // The rise and the fade run together; the removal follows, so the returned pointer must not be
    // kept longer than `seconds`.
    label->runAction(CCSequence::create(
        CCSpawn::create(CCMoveBy::create(seconds, CCPoint(0, 50)), CCFadeOut::create(seconds), nullptr),
        CCRemoveSelf::create(true), nullptr));
    return label;
}
