#pragma once
// An engine object holding one float.
#include "cocoa/CCValueBox.h"

namespace cocos2d {

class CCFloat : public CCValueBox<CCFloat, float> {
public:
    using CCValueBox::CCValueBox;
};

}  // namespace cocos2d
