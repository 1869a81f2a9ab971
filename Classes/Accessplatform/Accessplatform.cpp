#include "Accessplatform.h"

#include "LoginLayer.h"
#include "RootLayer.h"
#include "StoreAccountService.h"
#include "StorePlatformBridge.h"
#include "WzModelCenter.h"
#include "platform/CCCommon.h"

using cocos2d::CCLog;

void Accessplatform::InitPlatformInfo() {
    StorePlatformBridge::shareInstance();
}

void Accessplatform::AccessplatformshowLoginView() {
    StorePlatformBridge::shareInstance()->showLoginView();
}

void Accessplatform::AccessplatformLoginSuccessfulCallBack(const char* token) {
    WzModelCenter::getSingleton()->setLoginInfo(token);
    CCLog("store platform: logged in");
}

void Accessplatform::ppCenterPressDown() {
    wzplatform::StoreAccountService::shared().showUserCenter();
}

void Accessplatform::AccessplatformLogout() {
    RootLayer* root = RootLayer::getInstance();
    root->removeLayChild();
    WzModelCenter::getSingleton()->DeleteAllData();
    root->dismissAllDialog();
    root->removeTip();
    // The campaign map's frame and a guide overlay sit on the root itself: left there, they
    // would cover the login screen and send for a login that is gone.
    root->removeLooseChildren();
    WzModelCenter::getSingleton()->guideEnabled = false;
    if (root->getLayerContainerCount() > 0) root->clearLayerContainer();
    root->pushLayer(LoginLayer::create(true), 0);
    WzModelCenter::getSingleton()->setLoginInfo(nullptr);
    CCLog("store platform: logged out; back to the login screen");
}
