/*
 * Builds a modal dialog around a copy of a failed HTTP request and sends that copy when its button
 * is pressed. create() runs initInfo(), which copies the request, puts the dialog on screen, gives
 * back the failed request's overlay count and then adds background, text and button. onEnter() and
 * onExit() raise and lower the dialog in the touch dispatcher. AgainconnectionCall() sends the
 * copy and removes the dialog, whose destructor drops its own reference to the request.
 */
#include "CCNetDialogLayer.h"

#include "CCDirector.h"
#include "RequestCenter.h"
#include "RootLayer.h"
#include "SoundUtil.h"
#include "WzLoading.h"
#include "WzModel.h"
#include "extensions/GUI/CCControlExtension/CCControlButton.h"
#include "label_nodes/CCLabelTTF.h"
#include "missingart.h"
#include "network/CCHttpClient.h"
#include "network/CCHttpRequest.h"
#include "platform/CCCommon.h"
#include "sprite_nodes/CCScale9Sprite.h"
#include "sprite_nodes/CCSprite.h"
#include "touch_dispatcher/CCTouchDispatcher.h"

#include <string>

using namespace cocos2d;
using namespace cocos2d::extension;

int CCNetDialogLayer::open = 0;

CCNetDialogLayer::CCNetDialogLayer() {
    ++open;
}

CCNetDialogLayer::~CCNetDialogLayer() {
    --open;
    CCDirector::sharedDirector()->getTouchDispatcher()->setWindowRaised(this, false);
    // Still null when initInfo() stopped before the copy was made.
    if (request) request->release();
}

CCNetDialogLayer* CCNetDialogLayer::create(CCHttpRequest* request) {
    if (!request) {
        CCLog("CCNetDialogLayer: no request to retry");
        return nullptr;
    }
    CCNetDialogLayer* dialog = new CCNetDialogLayer();
    if (dialog->initInfo(request)) {
        dialog->autorelease();
        return dialog;
    }
    delete dialog;
    return nullptr;
}

bool CCNetDialogLayer::initInfo(CCHttpRequest* failed) {
    if (!CCLayer::init()) return false;

    request = new CCHttpRequest();
    request->setRequestType(failed->getRequestType());
    request->setUrl(failed->getUrl());
    // The body goes over as pointer and length, so bytes after a zero byte are kept.
    request->setRequestData(failed->getRequestData(),
                            static_cast<unsigned int>(failed->getRequestDataSize()));
    request->setTag(failed->getTag());
    // The retry's reply goes to the same target and selector as the failed request's.
    request->setResponseCallback(failed->getTarget(), failed->getSelector());
    request->setUserData(failed->getUserData());
    request->setHeaders(failed->getHeaders());

    RootLayer::getInstance()->addTipDialog(this, false, 0);
    WzModel::releaseOverlay(failed);

    CCDirector* director = CCDirector::sharedDirector();
    winSize = director->getWinSize();
    visibleSize = director->getVisibleSize();
    setContentSize(visibleSize);
    visibleOrigin = director->getVisibleOrigin();
    center = CCPoint(visibleOrigin.x + visibleSize.width / 2, visibleOrigin.y + visibleSize.height / 2);

    // registerWithTouchDispatcher() reads this member, so it is set before touches are enabled. On
    // a layer that is already running, CCLayer registers as soon as they are.
    touchPriority = kTouchPriority;
    setTouchPriority(touchPriority);
    setTouchEnabled(true);

    if (!missingart::known(kBackgroundFrame)) {
        if (CCSprite* background = CCSprite::createWithSpriteFrameName(kBackgroundFrame)) {
            background->setPosition(center);
            addChild(background);
        } else {
            missingart::note(kBackgroundFrame, "CCNetDialogLayer", "the dialog goes without its background");
        }
    }

    CCLabelTTF* message = CCLabelTTF::create(kMessage, kFont, kMessageFontSize,
                                             CCSize(kMessageWidth, kMessageHeight), kCCTextAlignmentLeft);
    // With a window height of 640 the text's centre lies at 320 + 20 = 340. The background is
    // centred in the visible area instead, so the two centres need not line up.
    message->setPosition(CCPoint(winSize.width / 2, winSize.height / 2 + kMessageRise));
    addChild(message);

    addRetryButton();
    return true;
}

void CCNetDialogLayer::addRetryButton() {
    CCScale9Sprite* background = nullptr;
    if (!missingart::known(kButtonFrame)) {
        background = CCScale9Sprite::createWithSpriteFrameName(kButtonFrame);
        if (!background)
            missingart::note(kButtonFrame, "CCNetDialogLayer", "the retry button has no picture");
    }
    // Without its picture the button is still there to be pressed.
    if (!background) background = CCScale9Sprite::create();
    CCControlButton* button = CCControlButton::create(background);
    button->setPreferredSize(CCSize(kButtonWidth, kButtonHeight));
    button->setPosition(CCPoint(center.x, kButtonY));
    button->setTouchPriority(kButtonTouchPriority);
    button->addTargetWithActionForControlEvents(
        this, cccontrol_selector(CCNetDialogLayer::AgainconnectionCall), CCControlEventTouchUpInside);
    addChild(button);
    retryButton = button;
}

void CCNetDialogLayer::AgainconnectionCall(CCObject*, unsigned int*) {
    playButtonSound();
    WzLoading::startLoading();
    // The mark goes on the copy before it is sent, so it is in place when the reply arrives.
    WzModel::markOverlayRaised(request);
    // The request log names module and action only, never the address or the values.
    const std::string url = request->getUrl() ? request->getUrl() : "";
    const std::string marker = std::string(RequestCenter::kServerPath) + "/";
    const size_t at = url.find(marker);
    // A url that ends in kServerPath and "/social/robTargets" is logged as social/robTargets; one
    // without the marker is logged as a question mark.
    CCLog("request: %s (again)", at == std::string::npos ? "?" : url.substr(at + marker.size()).c_str());
    // CCHttpClient retains the request it is given, so the copy outlives the release in this
    // dialog's destructor.
    CCHttpClient::getInstance()->send(request);
    // Kept until the method returns: the tip container may hold the last reference.
    retain();
    removeFromParentAndCleanup(true);
    release();
}

void CCNetDialogLayer::onEnter() {
    CCLayer::onEnter();
    // Answerable whatever stands above it, the waiting overlay of other requests included.
    CCDirector::sharedDirector()->getTouchDispatcher()->setWindowRaised(this, true);
}

void CCNetDialogLayer::onExit() {
    CCLayer::onExit();
    CCTouchDispatcher* touches = CCDirector::sharedDirector()->getTouchDispatcher();
    // CCLayer::onExit() has already dropped the delegate if touches were enabled; removing it a
    // second time does nothing.
    touches->removeDelegate(this);
    touches->setWindowRaised(this, false);
}

bool CCNetDialogLayer::ccTouchBegan(CCTouch*, CCEvent*) {
    // Claiming the touch, together with the swallow flag in registerWithTouchDispatcher(), keeps
    // it from handlers with a later priority.
    return true;
}

void CCNetDialogLayer::ccTouchMoved(CCTouch*, CCEvent*) {}

void CCNetDialogLayer::ccTouchEnded(CCTouch*, CCEvent*) {}

void CCNetDialogLayer::ccTouchCancelled(CCTouch*, CCEvent*) {}

void CCNetDialogLayer::registerWithTouchDispatcher() {
    CCDirector::sharedDirector()->getTouchDispatcher()->addTargetedDelegate(this, touchPriority, true);
}
