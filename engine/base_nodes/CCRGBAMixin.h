#pragma once
// The colour and opacity every RGBA node class shares (CCNodeRGBA, CCLayerRGBA). With
// cascading switched on (off by default) the displayed colour and opacity are the node's own
// combined with its parent's displayed ones, and a change propagates to the children that
// cascade too.
//
// A class mixes it in by deriving from its node class and CCRGBAProtocol, putting
// CC_RGBA_MIXIN_MEMBERS in its body and CC_RGBA_MIXIN_DEFINITIONS(Class, Base) in its .cpp.
// It is expanded rather than inherited so that the class hierarchy stays that of a plain
// node: colour actions look up a node's CCRGBAProtocol every frame, and each level of
// inheritance makes that lookup dearer.
#include <string>

#include "base_nodes/CCNode.h"
#include "include/CCProtocols.h"

namespace cocos2d {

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

// In the class body: init (the base's, then white, opaque and not cascading), describe (the
// base's with the colour and opacity), CCRGBAProtocol and the state behind it.
#define CC_RGBA_MIXIN_MEMBERS                                            \
public:                                                                  \
    bool init() override;                                                \
    std::string describe() override;                                     \
                                                                         \
    GLubyte getOpacity() override {                                      \
        return _realOpacity;                                             \
    }                                                                    \
    GLubyte getDisplayedOpacity() override {                             \
        return _displayedOpacity;                                        \
    }                                                                    \
    void setOpacity(GLubyte opacity) override;                           \
    void updateDisplayedOpacity(GLubyte parentOpacity) override;         \
    bool isCascadeOpacityEnabled() override {                            \
        return _cascadeOpacityEnabled;                                   \
    }                                                                    \
    void setCascadeOpacityEnabled(bool cascadeOpacityEnabled) override { \
        _cascadeOpacityEnabled = cascadeOpacityEnabled;                  \
    }                                                                    \
                                                                         \
    const ccColor3B& getColor() override {                               \
        return _realColor;                                               \
    }                                                                    \
    const ccColor3B& getDisplayedColor() override {                      \
        return _displayedColor;                                          \
    }                                                                    \
    void setColor(const ccColor3B& color) override;                      \
    void updateDisplayedColor(const ccColor3B& parentColor) override;    \
    bool isCascadeColorEnabled() override {                              \
        return _cascadeColorEnabled;                                     \
    }                                                                    \
    void setCascadeColorEnabled(bool cascadeColorEnabled) override {     \
        _cascadeColorEnabled = cascadeColorEnabled;                      \
    }                                                                    \
                                                                         \
    void setOpacityModifyRGB(bool) override {}                           \
    bool isOpacityModifyRGB() override {                                 \
        return false;                                                    \
    }                                                                    \
                                                                         \
protected:                                                               \
    GLubyte _displayedOpacity = 255;                                     \
    GLubyte _realOpacity = 255;                                          \
    ccColor3B _displayedColor = {255, 255, 255};                         \
    ccColor3B _realColor = {255, 255, 255};                              \
    bool _cascadeColorEnabled = false;                                   \
    bool _cascadeOpacityEnabled = false;

// In the class's .cpp: the definitions, Base being the node class it derives from.
#define CC_RGBA_MIXIN_DEFINITIONS(Class, Base)                                               \
    bool Class::init() {                                                                     \
        if (!Base::init()) return false;                                                     \
        _displayedOpacity = _realOpacity = 255;                                              \
        _displayedColor = _realColor = ccWHITE;                                              \
        _cascadeOpacityEnabled = _cascadeColorEnabled = false;                               \
        return true;                                                                         \
    }                                                                                        \
    std::string Class::describe() {                                                          \
        return Base::describe() + rgba::describeColor(this);                                 \
    }                                                                                        \
    void Class::setOpacity(GLubyte opacity) {                                                \
        _displayedOpacity = _realOpacity = opacity;                                          \
        if (_cascadeOpacityEnabled) updateDisplayedOpacity(rgba::parentOpacityFor(this));    \
    }                                                                                        \
    void Class::updateDisplayedOpacity(GLubyte parentOpacity) {                              \
        _displayedOpacity = rgba::mixOpacity(_realOpacity, parentOpacity);                   \
        if (_cascadeOpacityEnabled) rgba::cascadeOpacityToChildren(this, _displayedOpacity); \
    }                                                                                        \
    void Class::setColor(const ccColor3B& color) {                                           \
        _displayedColor = _realColor = color;                                                \
        if (_cascadeColorEnabled) updateDisplayedColor(rgba::parentColorFor(this));          \
    }                                                                                        \
    void Class::updateDisplayedColor(const ccColor3B& parentColor) {                         \
        _displayedColor = rgba::mixColor(_realColor, parentColor);                           \
        if (_cascadeColorEnabled) rgba::cascadeColorToChildren(this, _displayedColor);       \
    }
