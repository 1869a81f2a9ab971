/*
 * Combines a node's own colour and opacity with its parent's displayed ones and hands the result
 * to its children. The mixin's setters and update methods call these helpers, so a change moves
 * down the tree until it meets a node that does not cascade. Only direct parents and children are
 * examined, so a node without CCRGBAProtocol between two colour nodes breaks the chain.
 */
#include "base_nodes/CCRGBAMixin.h"

#include <cstdio>

namespace cocos2d {

namespace rgba {

GLubyte parentOpacityFor(CCNode* node) {
    CCRGBAProtocol* parent = dynamic_cast<CCRGBAProtocol*>(node->getParent());
    return parent && parent->isCascadeOpacityEnabled() ? parent->getDisplayedOpacity() : 255;
}

ccColor3B parentColorFor(CCNode* node) {
    CCRGBAProtocol* parent = dynamic_cast<CCRGBAProtocol*>(node->getParent());
    return parent && parent->isCascadeColorEnabled() ? parent->getDisplayedColor() : ccWHITE;
}

void cascadeOpacityToChildren(CCNode* node, GLubyte displayedOpacity) {
    CCObject* o = nullptr;
    CCARRAY_FOREACH(node->getChildren(), o) {
        if (CCRGBAProtocol* item = dynamic_cast<CCRGBAProtocol*>(o))
            item->updateDisplayedOpacity(displayedOpacity);
    }
}

void cascadeColorToChildren(CCNode* node, const ccColor3B& displayedColor) {
    CCObject* o = nullptr;
    CCARRAY_FOREACH(node->getChildren(), o) {
        if (CCRGBAProtocol* item = dynamic_cast<CCRGBAProtocol*>(o))
            item->updateDisplayedColor(displayedColor);
    }
}

// The cast drops the fraction: 128 under 128 is 64.25, stored as 64. A parent of 255 leaves the
// value unchanged.
GLubyte mixOpacity(GLubyte own, GLubyte parent) {
    return static_cast<GLubyte>(own * parent / 255.0f);
}

ccColor3B mixColor(const ccColor3B& own, const ccColor3B& parent) {
    return ccc3(static_cast<GLubyte>(own.r * parent.r / 255.0f),
                static_cast<GLubyte>(own.g * parent.g / 255.0f),
                static_cast<GLubyte>(own.b * parent.b / 255.0f));
}

std::string describeColor(CCRGBAProtocol* rgba) {
    char buf[80];
    const ccColor3B& c = rgba->getColor();
    std::snprintf(buf, sizeof buf, " color=(%d,%d,%d) opacity=%d", c.r, c.g, c.b, rgba->getOpacity());
    return buf;
}

}  // namespace rgba

}  // namespace cocos2d
