#include "ShareLayer.h"

#include "ChatShareClient.h"
#include "MicroblogClient.h"
#include "RootLayer.h"
#include "SoundUtil.h"
#include "WzMaskLayer.h"
#include "missingart.h"
#include "CCDirector.h"
#include "extensions/CCBReader/CCBReader.h"
#include "extensions/CCBReader/CCNodeLoaderLibrary.h"
#include "extensions/GUI/CCControlExtension/CCControlButton.h"
#include "platform/CCFileUtils.h"
#include "touch_dispatcher/CCTouch.h"
#include "touch_dispatcher/CCTouchDispatcher.h"

#include <fstream>
#include <iterator>
#include <vector>

using namespace cocos2d;
using namespace cocos2d::extension;

namespace {

constexpr const char* kScreenshot = "share.png";

std::vector<unsigned char> readShot(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

ShareLayer::Bridges& bridges() {
    static ShareLayer::Bridges installed{[](const std::string& folder) {
                                             wzplatform::MicroblogMessage message;
                                             message.imagePath = folder + kScreenshot;
                                             message.imageData = readShot(message.imagePath);
                                             wzplatform::MicroblogClient::shared().share(message);
                                         },
                                         [](const std::string& folder) {
                                             wzplatform::ChatShareClient& client =
                                                 wzplatform::ChatShareClient::shared();
                                             if (!client.isAppInstalled() || !client.isApiSupported())
                                                 return false;
                                             wzplatform::ChatMessage message;
                                             message.imagePath = folder + kScreenshot;
                                             message.imageData = readShot(message.imagePath);
                                             return client.send(message);
                                         }};
    return installed;
}

}  // namespace

void ShareLayer::setBridges(Bridges given) {
    bridges() = std::move(given);
}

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
    touchPriority = kTouchPriority;
    setTouchPriority(kTouchPriority);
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
    const int tag = button ? button->getTag() : 0;
    const std::string folder = CCFileUtils::sharedFileUtils()->getWritablePath();
    retain();  // closed here, used until the handler returns
    removeFromParentAndCleanup(true);
    if (tag == kMicroblogTag) {
        if (bridges().microblog) bridges().microblog(folder);
    } else if (tag == kChatTag) {
        if (!bridges().chat || !bridges().chat(folder)) {
            RootLayer::getInstance()->BounchTip(nullptr, kNoChatTip, winSize.width / 2, winSize.height / 2,
                                                false);
        }
    }
    release();
}

bool ShareLayer::ccTouchBegan(CCTouch*, CCEvent*) {
    return true;
}
void ShareLayer::ccTouchMoved(CCTouch*, CCEvent*) {}
void ShareLayer::ccTouchCancelled(CCTouch*, CCEvent*) {}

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
    CCDirector::sharedDirector()->getTouchDispatcher()->addTargetedDelegate(this, touchPriority, true);
}
