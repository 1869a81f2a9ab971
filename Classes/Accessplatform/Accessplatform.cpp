#include "Accessplatform.h"

#include "StoreAccountService.h"
#include "StorePlatformBridge.h"
#include "platform/CCCommon.h"

using cocos2d::CCLog;

void Accessplatform::InitPlatformInfo() {
    StorePlatformBridge::shareInstance();
}

void Accessplatform::AccessplatformshowLoginView() {
    StorePlatformBridge::shareInstance()->showLoginView();
}

void Accessplatform::AccessplatformLoginSuccessfulCallBack(const char* token) {
    // Gap: WzModelCenter::setLoginInfo(token) once the client state is on main.
    (void)token;
    CCLog("store platform: logged in");
}

void Accessplatform::ppCenterPressDown() {
    wzplatform::StoreAccountService::shared().showUserCenter();
}

void Accessplatform::AccessplatformLogout() {
    // Gap: the log-out sequence over RootLayer, WzModelCenter and LoginLayer.
    CCLog("store platform: logged out");
}
