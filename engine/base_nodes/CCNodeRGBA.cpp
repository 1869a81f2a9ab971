/*
 * Gives a plain node a colour and opacity by expanding the shared mixin definitions.
 */
#include "base_nodes/CCNodeRGBA.h"

namespace cocos2d {

CCNodeRGBA::CCNodeRGBA() = default;

CCNodeRGBA* CCNodeRGBA::create() {
    CCNodeRGBA* node = new CCNodeRGBA();
    return ccAutoreleaseIfInit(node, node->init());
}

CC_RGBA_MIXIN_DEFINITIONS(CCNodeRGBA, CCNode)

}  // namespace cocos2d
