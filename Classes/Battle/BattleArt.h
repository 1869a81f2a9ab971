#pragma once
// The pictures of a fight, each made only when its art is there: a missing image, frame or
// number atlas is noted once (missingart) and gives null, so the caller skips that picture
// and keeps the rule. Stateless; main thread.
#include "base_nodes/CCNode.h"

#include <string>

namespace cocos2d {
class CCSprite;
class CCFiniteTimeAction;
}  // namespace cocos2d

class BattleArt {
public:
    // An image file, or null.
    static cocos2d::CCSprite* image(const std::string& path);
    // A sprite of a cached frame, or null.
    static cocos2d::CCSprite* frame(const std::string& name);
    // A one-shot effect of frames "<format % i>" for i = 1 to count at `delay` per frame, added
    // to `parent`, removed after one run; null when the first frame is missing.
    static cocos2d::CCSprite* playOnce(cocos2d::CCNode* parent, const char* format, int count, float delay,
                                       const cocos2d::CCPoint& position, float scale, int z = 0);
    // The animation of those frames, or null when one is missing.
    static cocos2d::CCFiniteTimeAction* animate(const char* format, int count, float delay);
    // A rising, fading number ":<value>" of an atlas, removed after `seconds`; null without art.
    static cocos2d::CCNode* number(cocos2d::CCNode* parent, const char* atlas, int glyphWidth,
                                   int glyphHeight, int value, const cocos2d::CCPoint& position,
                                   float seconds);
};
