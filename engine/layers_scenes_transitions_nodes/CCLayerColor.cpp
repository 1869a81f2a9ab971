/*
 * Sets up a layer from one RGBA value and a size. Every create() and init() path ends in the
 * three-argument initWithColor(), with the window's size filled in where the caller gives none.
 * The three change methods and the setters then pass later changes on to the base class.
 */
#include "layers_scenes_transitions_nodes/CCLayerColor.h"

#include "CCDirector.h"

namespace cocos2d {

CCLayerColor::CCLayerColor() = default;

CCLayerColor::~CCLayerColor() = default;

bool CCLayerColor::init() {
    CCSize s = CCDirector::sharedDirector()->getWinSize();
    return initWithColor(ccc4(0, 0, 0, 0), s.width, s.height);
}

CCLayerColor* CCLayerColor::create() {
    CCLayerColor* layer = new CCLayerColor();
    return ccAutoreleaseIfInit(layer, layer->init());
}

CCLayerColor* CCLayerColor::create(const ccColor4B& color, GLfloat width, GLfloat height) {
    CCLayerColor* layer = new CCLayerColor();
    return ccAutoreleaseIfInit(layer, layer->initWithColor(color, width, height));
}

CCLayerColor* CCLayerColor::create(const ccColor4B& color) {
    CCLayerColor* layer = new CCLayerColor();
    return ccAutoreleaseIfInit(layer, layer->initWithColor(color));
}

bool CCLayerColor::initWithColor(const ccColor4B& color, GLfloat width, GLfloat height) {
    if (!CCLayer::init()) return false;
    m_tBlendFunc.src = GL_SRC_ALPHA;
    m_tBlendFunc.dst = GL_ONE_MINUS_SRC_ALPHA;
    // The layer's own colour and the displayed one start out equal, with no parent's colour mixed
    // in. Writing the fields bypasses the virtual setColor() and setOpacity(), so a subclass's
    // overrides do not run here.
    _displayedColor.r = _realColor.r = color.r;
    _displayedColor.g = _realColor.g = color.g;
    _displayedColor.b = _realColor.b = color.b;
    _displayedOpacity = _realOpacity = color.a;
    // Has to follow CCLayer::init(), which sets the window's size and would overwrite, say, a
    // requested 200 by 100.
    setContentSize(CCSize(width, height));
    return true;
}

// The inner call is virtual, so a subclass that overrides the three-argument form is reached from
// here as well.
bool CCLayerColor::initWithColor(const ccColor4B& color) {
    CCSize s = CCDirector::sharedDirector()->getWinSize();
    return initWithColor(color, s.width, s.height);
}

void CCLayerColor::changeWidth(GLfloat w) {
    setContentSize(CCSize(w, m_obContentSize.height));
}

void CCLayerColor::changeHeight(GLfloat h) {
    setContentSize(CCSize(m_obContentSize.width, h));
}

void CCLayerColor::changeWidthAndHeight(GLfloat w, GLfloat h) {
    setContentSize(CCSize(w, h));
}

void CCLayerColor::setContentSize(const CCSize& size) {
    CCLayerRGBA::setContentSize(size);
}

void CCLayerColor::setColor(const ccColor3B& color) {
    CCLayerRGBA::setColor(color);
}

void CCLayerColor::setOpacity(GLubyte opacity) {
    CCLayerRGBA::setOpacity(opacity);
}

}  // namespace cocos2d
