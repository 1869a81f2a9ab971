/*
 * Sets up what the game's screens share: init reads the geometry from the director, derives the
 * centre and design offset, then turns touch on. The engine later calls
 * registerWithTouchDispatcher, which passes on the touchPriority field.
 */
#include "WzLayer.h"

#include "CCDirector.h"
#include "WzModelCenter.h"
#include "touch_dispatcher/CCTouchDispatcher.h"

using namespace cocos2d;

WzLayer::WzLayer() = default;

WzLayer::~WzLayer() = default;

bool WzLayer::init() {
    if (!CCLayer::init()) return false;
    CCDirector* director = CCDirector::sharedDirector();
    winSize = director->getWinSize();
    visibleSize = director->getVisibleSize();
    setContentSize(visibleSize);
    visibleOrigin = director->getVisibleOrigin();
    visibleCenter =
        CCPoint(visibleOrigin.x + visibleSize.width / 2, visibleOrigin.y + visibleSize.height / 2);
    // A visible area of 1136x640 at origin (0, 0) has its centre at (568, 320), so the offset is
    // (88, 0).
    designOffset = CCPoint(visibleCenter.x - kDesignCenterX, visibleCenter.y - kDesignCenterY);
    touchPriority = kDefaultTouchPriority;
    setTouchPriority(touchPriority);
    setTouchEnabled(true);
    WzModelCenter::getSingleton()->SetGuideShow();
    return true;
}

void WzLayer::onEnter() {
    CCLayer::onEnter();
}

void WzLayer::onExit() {
    CCLayer::onExit();
    CCDirector::sharedDirector()->getTouchDispatcher()->removeDelegate(this);
}

bool WzLayer::ccTouchBegan(CCTouch*, CCEvent*) {
    // An unclaimed touch brings no moved, ended or cancelled calls to a targeted handler.
    return false;
}

void WzLayer::ccTouchMoved(CCTouch*, CCEvent*) {}

void WzLayer::ccTouchEnded(CCTouch*, CCEvent*) {}

void WzLayer::ccTouchCancelled(CCTouch*, CCEvent*) {}

void WzLayer::registerWithTouchDispatcher() {
    CCDirector::sharedDirector()->getTouchDispatcher()->addTargetedDelegate(this, touchPriority, false);
}
