#pragma once
// A node with a colour and an opacity. With cascading switched on (off by default) the
// displayed colour and opacity are the node's own combined with its parent's displayed
// ones, and a change propagates to the children that cascade too.
#include "base_nodes/CCNode.h"
#include "include/CCProtocols.h"

namespace cocos2d {

class CCNodeRGBA : public CCNode, public CCRGBAProtocol {
public:
    CCNodeRGBA();
    bool init() override;
    static CCNodeRGBA* create();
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
    bool _cascadeColorEnabled = false;
    bool _cascadeOpacityEnabled = false;
};

// The shared colour arithmetic, for every class that mixes in CCRGBAProtocol.
namespace rgba {

// The node's parent's displayed opacity when the parent cascades, else 255.
GLubyte parentOpacityFor(CCNode* node);
ccColor3B parentColorFor(CCNode* node);
// Pushes a node's displayed values into its cascading children.
void cascadeOpacityToChildren(CCNode* node, GLubyte displayedOpacity);
void cascadeColorToChildren(CCNode* node, const ccColor3B& displayedColor);
// own * parent / 255, per channel.
GLubyte mixOpacity(GLubyte own, GLubyte parent);
ccColor3B mixColor(const ccColor3B& own, const ccColor3B& parent);
// " color=(r,g,b) opacity=o" for dumps.
std::string describeColor(CCRGBAProtocol* rgba);

}  // namespace rgba

}  // namespace cocos2d
