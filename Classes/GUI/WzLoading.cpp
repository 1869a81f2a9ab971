#include "WzLoading.h"

#include "CCDirector.h"
#include "RootLayer.h"
#include "platform/CCCommon.h"
#include "platform/CCEGLView.h"
#include "touch_dispatcher/CCTouchDispatcher.h"

#include <cstring>

using namespace cocos2d;

int WzLoading::count = 0;

void WzLoading::startLoading() {
    if (count++ == 0) createLoading("");
}

void WzLoading::stopLoading() {
    if (count <= 0) return;
    if (--count == 0) RootLayer::getInstance()->removeLoading();
}

void WzLoading::createLoading(const char* text) { build(true, text); }

WzLoading* WzLoading::createLoading() { return build(false, nullptr); }

WzLoading* WzLoading::build(bool intoRoot, const char* text) {
    WzLoading* overlay = create();
    if (!overlay) return nullptr;
    overlay->setZOrder(kZOrder);
    if (intoRoot) RootLayer::getInstance()->addLoading(overlay);
    (void)text;
    return overlay;
}

WzLoading* WzLoading::create() {
    WzLoading* overlay = new WzLoading();
    if (overlay->init()) {
        overlay->autorelease();
        return overlay;
    }
    delete overlay;
    return nullptr;
}

WzLoading::~WzLoading() = default;

bool WzLoading::init() {
    if (!CCLayer::init()) return false;
    setTouchEnabled(true);
    setTouchPriority(kTouchPriority);
    return true;
}

bool WzLoading::ccTouchBegan(CCTouch*, CCEvent*) { return true; }

void WzLoading::ccTouchMoved(CCTouch*, CCEvent*) {}

void WzLoading::ccTouchEnded(CCTouch*, CCEvent*) {}

void WzLoading::ccTouchCancelled(CCTouch*, CCEvent*) {}

void WzLoading::registerWithTouchDispatcher() {
    CCDirector::sharedDirector()->getTouchDispatcher()->addTargetedDelegate(this, kTouchPriority, true);
}
