#include "layers_scenes_transitions_nodes/CCLayerRGBA.h"

#include "base_nodes/CCNodeRGBA.h"

namespace cocos2d {

CCLayerRGBA::CCLayerRGBA() = default;

bool CCLayerRGBA::init() {
    if (!CCLayer::init()) return false;
    _displayedOpacity = _realOpacity = 255;
    _displayedColor = _realColor = ccWHITE;
    _cascadeOpacityEnabled = _cascadeColorEnabled = false;
    return true;
}

CCLayerRGBA* CCLayerRGBA::create() {
    CCLayerRGBA* layer = new CCLayerRGBA();
    if (layer->init()) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

std::string CCLayerRGBA::describe() {
    return CCLayer::describe() + rgba::describeColor(this);
}

void CCLayerRGBA::setOpacity(GLubyte opacity) {
    _displayedOpacity = _realOpacity = opacity;
    if (_cascadeOpacityEnabled) updateDisplayedOpacity(rgba::parentOpacityFor(this));
}

void CCLayerRGBA::updateDisplayedOpacity(GLubyte parentOpacity) {
    _displayedOpacity = rgba::mixOpacity(_realOpacity, parentOpacity);
    if (_cascadeOpacityEnabled) rgba::cascadeOpacityToChildren(this, _displayedOpacity);
}

void CCLayerRGBA::setColor(const ccColor3B& color) {
    _displayedColor = _realColor = color;
    if (_cascadeColorEnabled) updateDisplayedColor(rgba::parentColorFor(this));
}

void CCLayerRGBA::updateDisplayedColor(const ccColor3B& parentColor) {
    _displayedColor = rgba::mixColor(_realColor, parentColor);
    if (_cascadeColorEnabled) rgba::cascadeColorToChildren(this, _displayedColor);
}

}  // namespace cocos2d
