#pragma once
// A node with a colour and an opacity (see CCRGBAMixin for cascading).
#include "base_nodes/CCNode.h"
#include "base_nodes/CCRGBAMixin.h"

namespace cocos2d {

class CCNodeRGBA : public CCRGBAMixin<CCNode> {
public:
    CCNodeRGBA();
    static CCNodeRGBA* create();
};

}  // namespace cocos2d
