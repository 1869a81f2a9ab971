#include "base_nodes/CCNodeRGBA.h"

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

CCNodeRGBA::CCNodeRGBA() = default;

bool CCNodeRGBA::init() {
    if (!CCNode::init()) return false;
    _displayedOpacity = _realOpacity = 255;
    _displayedColor = _realColor = ccWHITE;
    _cascadeOpacityEnabled = _cascadeColorEnabled = false;
    return true;
}

CCNodeRGBA* CCNodeRGBA::create() {
    CCNodeRGBA* node = new CCNodeRGBA();
    if (node->init()) {
        node->autorelease();
        return node;
    }
    delete node;
    return nullptr;
}

std::string CCNodeRGBA::describe() {
    return CCNode::describe() + rgba::describeColor(this);
}

void CCNodeRGBA::setOpacity(GLubyte opacity) {
    _displayedOpacity = _realOpacity = opacity;
    if (_cascadeOpacityEnabled) updateDisplayedOpacity(rgba::parentOpacityFor(this));
}

void CCNodeRGBA::updateDisplayedOpacity(GLubyte parentOpacity) {
    _displayedOpacity = rgba::mixOpacity(_realOpacity, parentOpacity);
    if (_cascadeOpacityEnabled) rgba::cascadeOpacityToChildren(this, _displayedOpacity);
}

void CCNodeRGBA::setColor(const ccColor3B& color) {
    _displayedColor = _realColor = color;
    if (_cascadeColorEnabled) updateDisplayedColor(rgba::parentColorFor(this));
}

void CCNodeRGBA::updateDisplayedColor(const ccColor3B& parentColor) {
    _displayedColor = rgba::mixColor(_realColor, parentColor);
    if (_cascadeColorEnabled) rgba::cascadeColorToChildren(this, _displayedColor);
}

}  // namespace cocos2d
