/*
 * Ties a layer's touch registration to its time in the running scene. m_bTouchEnabled records what
 * is wanted, and onEnter() and onExit() turn it into a registration and its removal; while the
 * layer runs, setTouchEnabled() does so at once. A change of mode or priority switches touches off
 * and on again, so the dispatcher gets the new values.
 */
#include "layers_scenes_transitions_nodes/CCLayer.h"

#include "CCDirector.h"
#include "touch_dispatcher/CCTouchDispatcher.h"

namespace cocos2d {

CCLayer::CCLayer() {
    // The position places the lower-left corner, while the middle anchor still serves as the
    // centre for scaling and rotation.
    m_bIgnoreAnchorPointForPosition = true;
    setAnchorPoint(CCPoint(0.5f, 0.5f));
}

CCLayer::~CCLayer() = default;

bool CCLayer::init() {
    CCDirector* director = CCDirector::sharedDirector();
    setContentSize(director->getWinSize());
    m_bTouchEnabled = false;
    m_bAccelerometerEnabled = false;
    return true;
}

CCLayer* CCLayer::create() {
    CCLayer* layer = new CCLayer();
    return ccAutoreleaseIfInit(layer, layer->init());
}

void CCLayer::registerWithTouchDispatcher() {
    CCTouchDispatcher* dispatcher = CCDirector::sharedDirector()->getTouchDispatcher();
    if (m_eTouchMode == kCCTouchesAllAtOnce) {
        dispatcher->addStandardDelegate(this, 0);
    } else {
        dispatcher->addTargetedDelegate(this, m_nTouchPriority, true);
    }
}

bool CCLayer::isTouchEnabled() {
    return m_bTouchEnabled;
}

void CCLayer::setTouchEnabled(bool enabled) {
    if (m_bTouchEnabled == enabled) return;
    m_bTouchEnabled = enabled;
    // Outside a running scene the flag is enough: onEnter() registers the layer later, and doing
    // it here too would register it twice.
    if (!m_bRunning) return;
    if (enabled) {
        registerWithTouchDispatcher();
    } else {
        CCDirector::sharedDirector()->getTouchDispatcher()->removeDelegate(this);
    }
}

void CCLayer::setTouchMode(ccTouchesMode mode) {
    if (m_eTouchMode == mode) return;
    m_eTouchMode = mode;
    reregisterTouches();
}

int CCLayer::getTouchMode() {
    return m_eTouchMode;
}

void CCLayer::setTouchPriority(int priority) {
    if (m_nTouchPriority == priority) return;
    m_nTouchPriority = priority;
    reregisterTouches();
}

int CCLayer::getTouchPriority() {
    return m_nTouchPriority;
}

void CCLayer::reregisterTouches() {
    if (!m_bTouchEnabled) return;
    // Both calls are needed, since setTouchEnabled() ignores an unchanged value. On a layer that
    // is not running they just flip the flag and back.
    setTouchEnabled(false);
    setTouchEnabled(true);
}

void CCLayer::onEnter() {
    // Registered before the children enter, so children registering at the same priority
    // are served first.
    if (m_bTouchEnabled) registerWithTouchDispatcher();
    CCNode::onEnter();
}

void CCLayer::onExit() {
    // Uses the same flag as onEnter(). If touches were switched off while running, the delegate is
    // already gone and is not removed again.
    if (m_bTouchEnabled) CCDirector::sharedDirector()->getTouchDispatcher()->removeDelegate(this);
    CCNode::onExit();
}

void CCLayer::onEnterTransitionDidFinish() {
    CCNode::onEnterTransitionDidFinish();
}

bool CCLayer::ccTouchBegan(CCTouch*, CCEvent*) {
    return false;
}
void CCLayer::ccTouchMoved(CCTouch*, CCEvent*) {}
void CCLayer::ccTouchEnded(CCTouch*, CCEvent*) {}
void CCLayer::ccTouchCancelled(CCTouch*, CCEvent*) {}
void CCLayer::ccTouchesBegan(CCSet*, CCEvent*) {}
void CCLayer::ccTouchesMoved(CCSet*, CCEvent*) {}
void CCLayer::ccTouchesEnded(CCSet*, CCEvent*) {}
void CCLayer::ccTouchesCancelled(CCSet*, CCEvent*) {}

}  // namespace cocos2d
