#pragma once
// Loads CCLayerColor nodes: color, opacity and blendFunc.
#include "extensions/CCBReader/CCColoredNodeLoader.h"
#include "extensions/CCBReader/CCLayerLoader.h"
#include "layers_scenes_transitions_nodes/CCLayerColor.h"

namespace cocos2d {
namespace extension {

class CCLayerColorLoader : public CCColoredNodeLoader<CCLayerLoader, CCLayerColor> {
public:
    CCB_STATIC_NEW_AUTORELEASE_OBJECT_METHOD(CCLayerColorLoader, loader)

protected:
    CCB_VIRTUAL_NEW_AUTORELEASE_CREATECCNODE_METHOD(CCLayerColor)
};

}  // namespace extension
}  // namespace cocos2d
