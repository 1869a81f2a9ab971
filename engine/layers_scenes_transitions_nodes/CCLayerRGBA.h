#pragma once
// A layer with colour and opacity (see CCRGBAMixin for cascading).
#include "base_nodes/CCRGBAMixin.h"
#include "layers_scenes_transitions_nodes/CCLayer.h"

namespace cocos2d {

class CCLayerRGBA : public CCRGBAMixin<CCLayer> {
public:
    CCLayerRGBA();
    static CCLayerRGBA* create();
};

}  // namespace cocos2d
