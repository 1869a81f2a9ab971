#include "layers_scenes_transitions_nodes/CCLayer.h"

#include "CCDirector.h"
#include "touch_dispatcher/CCTouchDispatcher.h"

namespace cocos2d {

CCLayer::CCLayer() {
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
    if (layer->init()) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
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
    if (m_bTouchEnabled) {
        setTouchEnabled(false);
        setTouchEnabled(true);
    }
}

int CCLayer::getTouchMode() {
    return m_eTouchMode;
}

void CCLayer::setTouchPriority(int priority) {
    if (m_nTouchPriority == priority) return;
    m_nTouchPriority = priority;
    if (m_bTouchEnabled) {
        setTouchEnabled(false);
        setTouchEnabled(true);
    }
}

int CCLayer::getTouchPriority() {
    return m_nTouchPriority;
}

void CCLayer::onEnter() {
    // Registered before the children enter, so children registering at the same priority
    // are served first.
    if (m_bTouchEnabled) registerWithTouchDispatcher();
    CCNode::onEnter();
}

void CCLayer::onExit() {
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
