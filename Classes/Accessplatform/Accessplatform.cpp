#include "Accessplatform.h"

#include "LoginLayer.h"
#include "RootLayer.h"
#include "StoreAccountService.h"
#include "StorePlatformBridge.h"
#include "WzModelCenter.h"
#include "CCDirector.h"
#include "platform/CCCommon.h"

using cocos2d::CCDirector;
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
    // A fight, a formation or the tutorial pushed over the game scene ends with its login: the
    // scenes leave the director's stack and are cleaned up at once, so nothing of them runs,
    // counts or sends, and the fresh login screen runs in the next frame.
    CCDirector* director = CCDirector::sharedDirector();
    director->resume();
    if (director->getSceneCount() > 1) {
        CCLog("store platform: log-out ends %u scene(s) pushed over the game", director->getSceneCount() - 1);
        director->popToRootScene();
    }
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
