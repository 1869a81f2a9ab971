/*
 * Loads the popup's scene over a mask and sends both buttons to one handler, which tells them
 * apart by tag. Either way out, a button or a touch ending outside the panel, takes the layer off
 * its parent; that may drop the last reference, so both hold one of their own until they finish. A
 * failed chat share is reported through a static method, which needs no living popup.
 */
#include "ShareLayer.h"

#include "RootLayer.h"
#include "ShareBridge.h"
#include "SoundUtil.h"
#include "WzMaskLayer.h"
#include "missingart.h"
#include "CCDirector.h"
#include "extensions/CCBReader/CCBReader.h"
#include "extensions/CCBReader/CCNodeLoaderLibrary.h"
#include "extensions/GUI/CCControlExtension/CCControlButton.h"
#include "platform/CCCommon.h"
#include "platform/CCFileUtils.h"
#include "touch_dispatcher/CCTouch.h"
#include "touch_dispatcher/CCTouchDispatcher.h"

using namespace cocos2d;
using namespace cocos2d::extension;

ShareLayer* ShareLayer::create() {
    ShareLayer* layer = new ShareLayer();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool ShareLayer::init() {
    if (!WzLayer::init()) return false;
    // Set before the buttons are wired and before the layer registers for touches, since both read
    // this value.
    touchPriority = kTouchPriority;
    setTouchPriority(kTouchPriority);
    // Added before the scene root, so the mask lies beneath the panel.
    if (WzMaskLayer* mask = WzMaskLayer::create()) addChild(mask);
    CCNode* root = nullptr;
    if (!missingart::known(kSceneFile)) {
        CCBReader* reader = new CCBReader(CCNodeLoaderLibrary::newDefaultCCNodeLoaderLibrary());
        root = reader->readNodeGraphFromFile(kSceneFile, this);
        reader->release();
        if (!root) missingart::note(kSceneFile, "share popup", "the popup closes on the next touch");
    }
    if (root) {
        root->setPosition(CCPointZero);
        addChild(root);
        panel = root->getChildByTag(kPanelTag);
    }
    if (panel) {
        panel->setVisible(true);
        for (int tag : {kMicroblogTag, kChatTag}) {
            if (auto* button = dynamic_cast<CCControlButton*>(panel->getChildByTag(tag))) {
                button->setTouchPriority(touchPriority - 1);
                button->addTargetWithActionForControlEvents(this, cccontrol_selector(ShareLayer::GoBtnBack),
                                                            CCControlEventTouchUpInside);
            }
        }
    }
    return true;
}

void ShareLayer::GoBtnBack(CCObject* sender, unsigned int*) {
    playButtonSound();
    CCNode* button = dynamic_cast<CCNode*>(sender);
    // A sender that is no node gives 0, which matches neither button: the popup closes and nothing
    // is shared.
    const int tag = button ? button->getTag() : 0;
    const std::string folder = CCFileUtils::sharedFileUtils()->getWritablePath();
    retain();  // closed here, used until the handler returns
    removeFromParentAndCleanup(true);
    if (tag == kMicroblogTag) {
        ShareBridge::shareToMicroblog(folder);
    } else if (tag == kChatTag) {
        // False means the share could not be started. The tip goes on the root layer because this
        // popup has already left the tree.
        if (!ShareBridge::shareToChat(folder)) {
            RootLayer::getInstance()->BounchTip(nullptr, kNoChatTip, winSize.width / 2, winSize.height / 2,
                                                false);
        }
    }
    release();
}

void ShareLayer::chatShareFailed(int errorCode) {
    CCLog("share popup: the chat app refused the share (error %d); nothing is reported", errorCode);
    const CCSize window = CCDirector::sharedDirector()->getWinSize();
    RootLayer::getInstance()->BounchTip(nullptr, kChatShareFailedTip, window.width / 2, window.height / 2,
                                        false);
}

// Claiming the touch is what brings its end to ccTouchEnded, and with swallowing on it keeps the
// touch from handlers served later.
bool ShareLayer::ccTouchBegan(CCTouch*, CCEvent*) {
    return true;
}
void ShareLayer::ccTouchMoved(CCTouch*, CCEvent*) {}
void ShareLayer::ccTouchCancelled(CCTouch*, CCEvent*) {}

// The panel's bounding box is in its parent's coordinates, so the touch is converted into the
// parent's space before the test.
void ShareLayer::ccTouchEnded(CCTouch* touch, CCEvent*) {
    // Without a panel every touch ends outside it.
    if (panel &&
        panel->boundingBox().containsPoint(panel->getParent()->convertToNodeSpace(touch->getLocation())))
        return;
    retain();
    removeFromParentAndCleanup(true);
    release();
}

void ShareLayer::registerWithTouchDispatcher() {
    // The last argument turns swallowing on; the priority is the one init stored.
    CCDirector::sharedDirector()->getTouchDispatcher()->addTargetedDelegate(this, touchPriority, true);
}
