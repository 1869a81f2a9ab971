#include "base_nodes/CCNodeRGBA.h"

namespace cocos2d {

CCNodeRGBA::CCNodeRGBA() = default;

CCNodeRGBA* CCNodeRGBA::create() {
    CCNodeRGBA* node = new CCNodeRGBA();
    return ccAutoreleaseIfInit(node, node->init());
}

}  // namespace cocos2d
