#pragma once
// Loads CCLayerGradient nodes as opaque colour layers of their start colour and start opacity;
// the end colour and the direction are not drawn.
#include "extensions/CCBReader/CCColoredNodeLoader.h"
#include "extensions/CCBReader/CCLayerLoader.h"
#include "layers_scenes_transitions_nodes/CCLayerColor.h"

namespace cocos2d {
namespace extension {

class CCLayerGradientLoader : public CCColoredNodeLoader<CCLayerLoader, CCLayerColor> {
public:
    CCB_STATIC_NEW_AUTORELEASE_OBJECT_METHOD(CCLayerGradientLoader, loader)
    CCLayerGradientLoader() : CCColoredNodeLoader("startColor", "startOpacity") {}

protected:
    CCNode* createCCNode(CCNode* pParent, CCBReader* pCCBReader) override;
};

}  // namespace extension
}  // namespace cocos2d
