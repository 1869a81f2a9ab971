#include "RegistLayer.h"

#include "KeychainStore.h"
#include "RequestCenter.h"
#include "RootLayer.h"
#include "WzLoading.h"
#include "WzModel.h"
#include "cocos2d.h"
#include "network/CCHttpClient.h"
#include "network/CCHttpResponse.h"

using namespace cocos2d;
using namespace cocos2d::extension;

namespace {

const char kAuthorised[] = "0";

}  // namespace

RegistLayer* RegistLayer::create() {
    RegistLayer* layer = new RegistLayer();
    if (layer->init()) {
        layer->autorelease();
        return layer;
    }
    layer->release();
    return nullptr;
}

bool RegistLayer::init() {
    if (!CCLayer::init()) return false;
    m_tipParent = CCNode::create();
    addChild(m_tipParent);
    return true;
}

void RegistLayer::WeiBoCall() {
    // Only "0" and "-1" are ever written; anything but "0" is no success to create from.
    if (getweiboRT() != kAuthorised) return;
    // The microblog user id identifies the person: it stays out of the log.
    CCLog("weibocall");
    const std::string uid = getweiboUID();
    RequestCenter::getSingleton()->sendWeiboCreate(this,
                                                   httpresponse_selector(RegistLayer::onHttpRequestWeiBo),
                                                   "user", "createAccountByWeiboId", uid.c_str());
}

void RegistLayer::onHttpRequestWeiBo(CCHttpClient*, CCHttpResponse* response) {
    std::vector<char>* body = WzModel::replyBody(response);
    if (!body) return;
    RootLayer* root = RootLayer::getInstance();
    const bool shown = isRunning();
    if (WzModel::acceptReply(nullptr, body, shown ? m_tipParent : nullptr, root->GetNetTipPosX(),
                             root->GetNetTipPosY())) {
        // The account exists now, also when the dialog has closed meanwhile.
        root->setDeviceAccountStatus(false);
        if (shown) {
            // The dialog goes with the tip container's content; it lives until the end of the frame.
            retain();
            autorelease();
            root->removeTip();
        }
    }
    WzLoading::stopLoading();
}
