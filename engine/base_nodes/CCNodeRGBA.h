#pragma once
// A node with a colour and an opacity (see CCRGBAMixin for cascading).
#include "base_nodes/CCNode.h"
#include "base_nodes/CCRGBAMixin.h"
#include "include/CCProtocols.h"

namespace cocos2d {

class CCNodeRGBA : public CCNode, public CCRGBAProtocol {
public:
    CCNodeRGBA();
    static CCNodeRGBA* create();

    CC_RGBA_MIXIN_MEMBERS
};

}  // namespace cocos2d
