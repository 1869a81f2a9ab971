#pragma once
// The event that accompanies touches; it carries nothing.
#include "cocoa/CCObject.h"

namespace cocos2d {

class CCEvent : public CCObject {};

}  // namespace cocos2d
