#pragma once
// Engine-wide helper macros: assertions for programmer mistakes, angle conversion,
// random numbers and the repeat-forever marker of the scheduler.
#include <cassert>
#include <climits>
#include <cstdlib>

#include "platform/CCCommon.h"

// A programmer's mistake: logged, then asserted in debug builds.
#define CCAssert(cond, msg)                                                         \
    do {                                                                            \
        if (!(cond)) {                                                              \
            cocos2d::CCLog("Assert failed: %s (%s:%d)", (msg), __FILE__, __LINE__); \
            assert(cond);                                                           \
        }                                                                           \
    } while (0)

#define CC_UNUSED_PARAM(unusedparam) (void)(unusedparam)

#define CC_DEGREES_TO_RADIANS(__ANGLE__) ((__ANGLE__)*0.01745329252f)
#define CC_RADIANS_TO_DEGREES(__ANGLE__) ((__ANGLE__)*57.29577951f)

#define CC_SWAP(x, y, type) \
    do {                    \
        type temp = (x);    \
        (x) = (y);          \
        (y) = temp;         \
    } while (0)

// Random float in [-1, 1] and [0, 1], from the C library generator as the game expects.
#define CCRANDOM_MINUS1_1() ((2.0f * ((float)std::rand() / (float)RAND_MAX)) - 1.0f)
#define CCRANDOM_0_1() ((float)std::rand() / (float)RAND_MAX)

// Scheduler: a timer that repeats until it is unscheduled.
#define kCCRepeatForever (UINT_MAX - 1)

// Priority of the scheduler's system updates (the action manager): before any node update.
#define kCCPrioritySystem INT_MIN
// Lowest priority a node update may use.
#define kCCPriorityNonSystemMin (kCCPrioritySystem + 1)

#define CCLOG(...) cocos2d::CCLog(__VA_ARGS__)
#define CCLOGINFO(...) \
    do {               \
    } while (0)
#define CCLOGERROR(...) cocos2d::CCLog(__VA_ARGS__)
#define CCLOGWARN(...) cocos2d::CCLog(__VA_ARGS__)

#define CC_CONTENT_SCALE_FACTOR() cocos2d::CCDirector::sharedDirector()->getContentScaleFactor()
#define CC_POINT_PIXELS_TO_POINTS(p) \
    cocos2d::CCPoint((p).x / CC_CONTENT_SCALE_FACTOR(), (p).y / CC_CONTENT_SCALE_FACTOR())
#define CC_POINT_POINTS_TO_PIXELS(p) \
    cocos2d::CCPoint((p).x* CC_CONTENT_SCALE_FACTOR(), (p).y* CC_CONTENT_SCALE_FACTOR())
#define CC_SIZE_PIXELS_TO_POINTS(s) \
    cocos2d::CCSize((s).width / CC_CONTENT_SCALE_FACTOR(), (s).height / CC_CONTENT_SCALE_FACTOR())
#define CC_SIZE_POINTS_TO_PIXELS(s) \
    cocos2d::CCSize((s).width* CC_CONTENT_SCALE_FACTOR(), (s).height* CC_CONTENT_SCALE_FACTOR())
#define CC_RECT_PIXELS_TO_POINTS(r)                                                                     \
    cocos2d::CCRect((r).origin.x / CC_CONTENT_SCALE_FACTOR(), (r).origin.y / CC_CONTENT_SCALE_FACTOR(), \
                    (r).size.width / CC_CONTENT_SCALE_FACTOR(), (r).size.height / CC_CONTENT_SCALE_FACTOR())
#define CC_RECT_POINTS_TO_PIXELS(r)                                                                   \
    cocos2d::CCRect((r).origin.x* CC_CONTENT_SCALE_FACTOR(), (r).origin.y* CC_CONTENT_SCALE_FACTOR(), \
                    (r).size.width* CC_CONTENT_SCALE_FACTOR(), (r).size.height* CC_CONTENT_SCALE_FACTOR())
