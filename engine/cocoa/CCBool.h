#pragma once
// An engine object holding one bool.
#include "cocoa/CCValueBox.h"

namespace cocos2d {

class CCBool : public CCValueBox<CCBool, bool> {
public:
    using CCValueBox::CCValueBox;
};

}  // namespace cocos2d
