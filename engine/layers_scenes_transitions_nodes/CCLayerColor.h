#pragma once
// A layer filled with one colour and opacity. initWithColor runs the base layer's init
// again (which switches touches off) and then sets the colour and the size.
#include "layers_scenes_transitions_nodes/CCLayerRGBA.h"

namespace cocos2d {

class CCLayerColor : public CCLayerRGBA, public CCBlendProtocol {
public:
    CCLayerColor();
    ~CCLayerColor() override;

    // Transparent black over the window.
    bool init() override;
    static CCLayerColor* create();
    static CCLayerColor* create(const ccColor4B& color, GLfloat width, GLfloat height);
    // Over the window.
    static CCLayerColor* create(const ccColor4B& color);
    virtual bool initWithColor(const ccColor4B& color, GLfloat width, GLfloat height);
    virtual bool initWithColor(const ccColor4B& color);

    void changeWidth(GLfloat w);
    void changeHeight(GLfloat h);
    void changeWidthAndHeight(GLfloat w, GLfloat h);

    void setContentSize(const CCSize& size) override;
    void setColor(const ccColor3B& color) override;
    void setOpacity(GLubyte opacity) override;
    void setBlendFunc(ccBlendFunc blendFunc) override { m_tBlendFunc = blendFunc; }
    ccBlendFunc getBlendFunc() override { return m_tBlendFunc; }

protected:
    ccBlendFunc m_tBlendFunc = {GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA};
};

}  // namespace cocos2d
