#pragma once
// An engine object holding one int.
#include "cocoa/CCValueBox.h"

namespace cocos2d {

class CCInteger : public CCValueBox<CCInteger, int> {
public:
    using CCValueBox::CCValueBox;
};

}  // namespace cocos2d
