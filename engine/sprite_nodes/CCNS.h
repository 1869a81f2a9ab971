#pragma once
// Geometry written as text, the way sprite sheets store it: "{x,y}", "{w,h}" and
// "{{x,y},{w,h}}". Text that does not hold the expected count of numbers gives zero values.
#include "cocoa/CCGeometry.h"

namespace cocos2d {

CCRect CCRectFromString(const char* pszContent);
CCPoint CCPointFromString(const char* pszContent);
CCSize CCSizeFromString(const char* pszContent);

}  // namespace cocos2d
