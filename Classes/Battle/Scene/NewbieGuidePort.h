#pragma once
// How the battle scene and the formation screen make the newbie guide's overlay for one
// of their steps: the guide (the guide's own layer) installs the maker; without one the
// step is logged and skipped, and its end runs at once so the fight never waits on a guide
// that cannot show. The overlay is returned autoreleased for the caller to add; onEnd is
// called with the overlay when its conversation ends.
#include <functional>

namespace cocos2d {
class CCNode;
}

class NewbieGuidePort {
public:
    using OnEnd = std::function<void(cocos2d::CCNode* guide)>;
    struct Maker {
        std::function<cocos2d::CCNode*(int guide, int subStep, OnEnd onEnd)> create;
        std::function<void(cocos2d::CCNode* guide, float x, float y)> point;
    };
    static void install(Maker maker);
    static bool installed();
    // Null when no maker is installed or it fails.
    static cocos2d::CCNode* create(int guide, int subStep, OnEnd onEnd);
    static void point(cocos2d::CCNode* guide, float x, float y);
};
