#pragma once
// A chapter marker of the campaign map: a sprite that knows its chapter status, may carry a
// star badge (stars won, a yellow slash and the maximum) hanging below it, answers hit tests
// for the map's touch routing and plays a short click animation when tapped. It registers
// with no touch dispatcher: the map forwards its touches. Owned by the map node.
#include "sprite_nodes/CCSprite.h"

namespace cocos2d {
class CCLabelAtlas;
class CCSpriteFrame;
class CCTouch;
class CCEvent;
}  // namespace cocos2d

// A ChapterStatusType value: 0 locked, 1 unlocked, 2 normal stages passed, 3 elite passed.
enum _pass { kPassLocked = 0, kPassUnlocked = 1, kPassCommon = 2, kPassDifficulty = 3 };

class WzTouchSprite : public cocos2d::CCSprite {
public:
    static constexpr const char* kBadgeFrame = "map_star_bg.png";
    static constexpr const char* kStarFrame = "star.png";
    static constexpr const char* kDigits = "public/levelNumber.png";
    static constexpr int kDigitWidth = 19;
    static constexpr int kDigitHeight = 25;
    static constexpr const char* kSlashFont = "Arial-BoldMT";
    static constexpr float kSlashSize = 24;
    static constexpr int kClickZ = 12;
    static constexpr int kClickFrames = 8;
    static constexpr float kClickDelay = 0.1f;

    // The marker on `normal`, touch-enabled and autoreleased; null when the sprite cannot
    // be made. The highlight frame is only stored.
    static WzTouchSprite* createWithSpriteFrame(cocos2d::CCSpriteFrame* normal,
                                                cocos2d::CCSpriteFrame* highlight);

    void draw() override;

    virtual cocos2d::CCSpriteFrame* getNormalSpriteFrame() { return mNormalSpriteFrame; }
    virtual void setNormalSpriteFrame(cocos2d::CCSpriteFrame* frame) { mNormalSpriteFrame = frame; }
    virtual cocos2d::CCSpriteFrame* getHighlightSpriteFrame() { return mHighlightSpriteFrame; }
    virtual void setHighlightSpriteFrame(cocos2d::CCSpriteFrame* frame) { mHighlightSpriteFrame = frame; }

    void setPass(_pass pass) { mPass = pass; }
    _pass getPass() const { return mPass; }
    void setTouchEnable(bool enable) { mTouchEnable = enable; }
    bool getTouchEnable() const { return mTouchEnable; }

    // Builds a star badge; each call adds one, so callers make one and then ChangeStar.
    void setStarInfo(const char* count, const char* max);
    // New numbers on the badge; nothing without one.
    void ChangeStar(const char* count, const char* max);
    cocos2d::CCLabelAtlas* starLabel() const { return mStarLabel; }
    cocos2d::CCLabelAtlas* maxStarLabel() const { return mMaxStarLabel; }

    // Whether the world point lies on the marker's texture rectangle, edges included.
    bool isEventInSprite(const cocos2d::CCPoint& p);

    // Each reports the hit test of the touch; a hit release also plays the button sound and
    // the click animation, a hit cancel puts the scale back to 1.
    bool ccTouchBegan(cocos2d::CCTouch* touch, cocos2d::CCEvent* event);
    bool ccTouchMoved(cocos2d::CCTouch* touch, cocos2d::CCEvent* event);
    bool ccTouchEnded(cocos2d::CCTouch* touch, cocos2d::CCEvent* event);
    bool ccTouchCancelled(cocos2d::CCTouch* touch, cocos2d::CCEvent* event);

    void ClickPassAni();
    void RemoveNode(cocos2d::CCNode* node);

private:
    bool mTouchEnable = false;
    _pass mPass = kPassLocked;
    cocos2d::CCSpriteFrame* mNormalSpriteFrame = nullptr;     // not retained
    cocos2d::CCSpriteFrame* mHighlightSpriteFrame = nullptr;  // not retained
    cocos2d::CCLabelAtlas* mStarLabel = nullptr;              // children of the badge
    cocos2d::CCLabelAtlas* mMaxStarLabel = nullptr;
};
