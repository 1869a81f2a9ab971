#include "extensions/CCBReader/CCLayerGradientLoader.h"

#include <cstring>

#include "layers_scenes_transitions_nodes/CCLayerColor.h"

namespace cocos2d {
namespace extension {

CCNode* CCLayerGradientLoader::createCCNode(CCNode* pParent, CCBReader* pCCBReader) {
    (void)pParent;
    (void)pCCBReader;
    // A gradient starts opaque black, as the engine makes it.
    return CCLayerColor::create(ccc4(0, 0, 0, 255));
}

}  // namespace extension
}  // namespace cocos2d
