/*
 * Configures the account service once, in the constructor, and then relays what the service
 * reports. A passed update check opens the log-in view, a successful log-in hands its token to
 * Accessplatform, and a log-off sends the game back to the login screen through the same facade.
 */
#include "StorePlatformBridge.h"

#include "Accessplatform.h"
#include "PlatformSettings.h"
#include "Settings.h"
#include "StatusBar.h"
#include "platform/CCCommon.h"

using cocos2d::CCLog;

namespace {

StorePlatformBridge* s_bridge = nullptr;

}  // namespace

StorePlatformBridge* StorePlatformBridge::shareInstance() {
    if (!s_bridge) s_bridge = new StorePlatformBridge();
    return s_bridge;
}

bool StorePlatformBridge::exists() {
    return s_bridge != nullptr;
}

// The next shareInstance() builds a new bridge and so runs the whole configuration again.
void StorePlatformBridge::destroyForTesting() {
    delete s_bridge;
    s_bridge = nullptr;
}

StorePlatformBridge::StorePlatformBridge() {
    const wz::Settings& settings = wz::Settings::instance();
    wzplatform::StoreAccountService& service = wzplatform::StoreAccountService::shared();
    // Set before the log-out and the update check below, so that a callback they cause finds its
    // receiver.
    service.setDelegate(this);
    service.setAppId(settings.getInt(wzplatform::setting::kStoreAppId, 0));
    service.setAppKey(settings.get(wzplatform::setting::kStoreAppKey));
    service.setLoggingEnabled(true);
    service.setLongConnection(true);
    service.setShowLoginAfterLogout(true);
    service.logout();
    service.checkGameUpdate();
    service.setSupportedOrientations(wzplatform::StoreAccountService::kAllOrientations);
    wzplatform::StatusBar::setHidden(true);
}

StorePlatformBridge::~StorePlatformBridge() {
    wzplatform::StoreAccountService& service = wzplatform::StoreAccountService::shared();
    // Without this the service would keep a pointer to a deleted delegate.
    service.setDelegate(nullptr);
}

void StorePlatformBridge::showLoginView() {
    wzplatform::StoreAccountService::shared().showLoginView();
}

// Uses this object, not shareInstance(): s_bridge is still null while the constructor runs, and a
// callback arriving then would create a second bridge.
void StorePlatformBridge::storeUpdateCheckPassed() {
    showLoginView();
}

void StorePlatformBridge::storeLoginSucceeded(const std::string& token) {
    Accessplatform::AccessplatformLoginSuccessfulCallBack(token.c_str());
}

void StorePlatformBridge::storeLoginFailed() {
    CCLog("store platform: log-in view closed without a log-in");
}

void StorePlatformBridge::storePageClosed(int pageCode) {
    CCLog("当前关闭的VIEW页面回调是%d", pageCode);
}

void StorePlatformBridge::storeLoggedOff() {
    CCLog("注销的回调");
    Accessplatform::AccessplatformLogout();
}
