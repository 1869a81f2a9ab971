#pragma once
// An engine object holding one double.
#include "cocoa/CCValueBox.h"

namespace cocos2d {

class CCDouble : public CCValueBox<CCDouble, double> {
public:
    using CCValueBox::CCValueBox;
};

}  // namespace cocos2d
