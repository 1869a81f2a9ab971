#pragma once
// A layer with colour and opacity (see CCRGBAMixin for cascading).
#include "base_nodes/CCRGBAMixin.h"
#include "include/CCProtocols.h"
#include "layers_scenes_transitions_nodes/CCLayer.h"

namespace cocos2d {

class CCLayerRGBA : public CCLayer, public CCRGBAProtocol {
public:
    CCLayerRGBA();
    static CCLayerRGBA* create();

    CC_RGBA_MIXIN_MEMBERS
};

}  // namespace cocos2d
