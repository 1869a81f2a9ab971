#pragma once
// The payload of "enterpass": which stage list the campaign map opens after a fight. The
// poster creates it autoreleased and sets all three fields; observers read them during the
// post and keep nothing.
#include "cocoa/CCObject.h"

class sEnterPass : public cocos2d::CCObject {
public:
    // Stage-list modes.
    static constexpr int kNormal = 1;
    static constexpr int kElite = 3;

    static sEnterPass* create(int kind, int chapter, int stage);

    int kind = 0;
    int chapter = 0;
    int stage = 0;
};
