/*
 * Builds the full-screen layer around the hub: init() adds one MainUILayer under a fixed tag, and
 * getHub() finds it again by that tag. A hub that cannot be made leaves the layer empty instead of
 * failing it, so callers of getHub() must expect null.
 */
#include "MainLayer.h"

#include "MainUILayer.h"
#include "CCDirector.h"
#include "touch_dispatcher/CCTouchDispatcher.h"

using namespace cocos2d;

MainLayer* MainLayer::create() {
    MainLayer* layer = new MainLayer();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

MainLayer::~MainLayer() = default;

bool MainLayer::init() {
    if (!WzLayer::init()) return false;
    if (MainUILayer* hub = MainUILayer::create()) {
        hub->setTag(kHubTag);
        addChild(hub, kHubZ);
    }
    return true;
}

MainUILayer* MainLayer::getHub() {
    return dynamic_cast<MainUILayer*>(getChildByTag(kHubTag));
}

bool MainLayer::ccTouchBegan(CCTouch*, CCEvent*) {
    return true;
}

void MainLayer::ccTouchMoved(CCTouch*, CCEvent*) {}

void MainLayer::ccTouchEnded(CCTouch*, CCEvent*) {}

void MainLayer::ccTouchCancelled(CCTouch*, CCEvent*) {}

void MainLayer::registerWithTouchDispatcher() {
    CCDirector::sharedDirector()->getTouchDispatcher()->addTargetedDelegate(this, touchPriority, false);
}
