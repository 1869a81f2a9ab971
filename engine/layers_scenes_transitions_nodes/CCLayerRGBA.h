#pragma once
// A layer with colour and opacity (see CCNodeRGBA for cascading).
#include "include/CCProtocols.h"
#include "layers_scenes_transitions_nodes/CCLayer.h"

namespace cocos2d {

class CCLayerRGBA : public CCLayer, public CCRGBAProtocol {
public:
    CCLayerRGBA();
    bool init() override;
    static CCLayerRGBA* create();
    std::string describe() override;

    GLubyte getOpacity() override { return _realOpacity; }
    GLubyte getDisplayedOpacity() override { return _displayedOpacity; }
    void setOpacity(GLubyte opacity) override;
    void updateDisplayedOpacity(GLubyte parentOpacity) override;
    bool isCascadeOpacityEnabled() override { return _cascadeOpacityEnabled; }
    void setCascadeOpacityEnabled(bool cascadeOpacityEnabled) override {
        _cascadeOpacityEnabled = cascadeOpacityEnabled;
    }

    const ccColor3B& getColor() override { return _realColor; }
    const ccColor3B& getDisplayedColor() override { return _displayedColor; }
    void setColor(const ccColor3B& color) override;
    void updateDisplayedColor(const ccColor3B& parentColor) override;
    bool isCascadeColorEnabled() override { return _cascadeColorEnabled; }
    void setCascadeColorEnabled(bool cascadeColorEnabled) override {
        _cascadeColorEnabled = cascadeColorEnabled;
    }

    void setOpacityModifyRGB(bool) override {}
    bool isOpacityModifyRGB() override { return false; }

protected:
    GLubyte _displayedOpacity = 255;
    GLubyte _realOpacity = 255;
    ccColor3B _displayedColor = {255, 255, 255};
    ccColor3B _realColor = {255, 255, 255};
    bool _cascadeOpacityEnabled = false;
    bool _cascadeColorEnabled = false;
};

}  // namespace cocos2d
