#pragma once
// The payload of "PosGuideHand": where a screen wants the guide's hand, in the overlay's
// coordinates (the overlay sits at the root at (0, 0) unscaled, so these are world
// coordinates too). Posted autoreleased by the screen; the overlay only reads it.
#include "cocoa/CCObject.h"

class sGuideHandPos : public cocos2d::CCObject {
public:
    // Autoreleased.
    static sGuideHandPos* create(float x, float y);

    float x = 0;
    float y = 0;
};
