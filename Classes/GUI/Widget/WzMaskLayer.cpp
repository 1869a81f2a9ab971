/*
 * Builds a window-sized colour layer whose touch handling starts off. Both factories end in
 * initWithColor, which sizes the layer and resets its stored priority. Once touches are enabled
 * and the layer is running, it registers at that priority and claims touches inside its bounds;
 * leaving the scene unregisters it.
 */
#include "WzMaskLayer.h"

#include "CCDirector.h"
#include "platform/CCCommon.h"
#include "touch_dispatcher/CCTouch.h"
#include "touch_dispatcher/CCTouchDispatcher.h"

using namespace cocos2d;

WzMaskLayer* WzMaskLayer::create() {
    WzMaskLayer* mask = new WzMaskLayer();
    return ccAutoreleaseIfInit(mask, mask->init());
}

WzMaskLayer* WzMaskLayer::createMaskWithColor(const ccColor4B& color) {
    WzMaskLayer* mask = new WzMaskLayer();
    return ccAutoreleaseIfInit(mask, mask->initWithColor(color));
}

WzMaskLayer::WzMaskLayer() = default;

WzMaskLayer::~WzMaskLayer() = default;

bool WzMaskLayer::init() {
    if (!CCLayerColor::init()) return false;
    setContentSize(CCDirector::sharedDirector()->getWinSize());
    setTouchEnabled(true);
    touchPriority = kTouchPriority;
    // Runs the base layer's init once more, which leaves touches off: intended, see above.
    return initWithColor(ccc4(0, 0, 0, static_cast<GLubyte>(kDefaultAlpha)));
}

void WzMaskLayer::onExit() {
    CCDirector::sharedDirector()->getTouchDispatcher()->removeDelegate(this);
    CCLayerColor::onExit();
}

bool WzMaskLayer::ccTouchBegan(CCTouch* pTouch, CCEvent*) {
    CCLog("WzMaskLayer ccTouchBegan");
    CCPoint at = pTouch->getLocation();
    // boundingBox is in the parent's space, so the touch is converted there; without a parent the
    // world position is compared as it is.
    if (getParent()) at = getParent()->convertToNodeSpace(at);
    return boundingBox().containsPoint(at);
}

void WzMaskLayer::registerWithTouchDispatcher() {
    CCDirector::sharedDirector()->getTouchDispatcher()->addTargetedDelegate(this, touchPriority, true);
}

void WzMaskLayer::setTouchPriority(int priority) {
    touchPriority = priority;
}

bool WzMaskLayer::initWithColor(const ccColor4B& color) {
    const CCSize size = CCDirector::sharedDirector()->getWinSize();
    if (!CCLayerColor::initWithColor(color, size.width, size.height)) return false;
    // Overwrites a priority stored earlier, so a custom one must be set after this and before
    // touches are enabled.
    touchPriority = kTouchPriority;
    return true;
}
