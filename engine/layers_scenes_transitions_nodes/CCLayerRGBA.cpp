/*
 * Creates autoreleased layers and has the mixin macro supply the member definitions on top of
 * CCLayer.
 */
#include "layers_scenes_transitions_nodes/CCLayerRGBA.h"

namespace cocos2d {

CCLayerRGBA::CCLayerRGBA() = default;

CCLayerRGBA* CCLayerRGBA::create() {
    CCLayerRGBA* layer = new CCLayerRGBA();
    return ccAutoreleaseIfInit(layer, layer->init());
}

CC_RGBA_MIXIN_DEFINITIONS(CCLayerRGBA, CCLayer)

}  // namespace cocos2d
