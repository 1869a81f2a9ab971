#include "LocalStoreAccountService.h"

#include "MainLoop.h"
#include "PlatformSettings.h"
#include "Settings.h"
#include "platform/CCCommon.h"

#include <utility>

namespace wzplatform {

LocalStoreAccountService::LocalStoreAccountService() : m_alive(std::make_shared<int>(0)) {}

template <typename Fn>
void LocalStoreAccountService::later(Fn fn) {
    std::weak_ptr<int> alive = m_alive;
    MainLoop::post([alive, fn = std::move(fn)]() {
        if (alive.lock()) fn();
    });
}

void LocalStoreAccountService::trace(const char* what) const {
    if (m_logging) cocos2d::CCLog("store: %s", what);
}

void LocalStoreAccountService::setAppId(int appId) {
    if (appId <= 0) cocos2d::CCLog("store: no application id (setting %s)", setting::kStoreAppId);
    m_appId = appId;
}

void LocalStoreAccountService::setAppKey(const std::string& appKey) {
    if (appKey.empty()) cocos2d::CCLog("store: no application key (setting %s)", setting::kStoreAppKey);
    m_appKey = appKey;
}

void LocalStoreAccountService::logout() {
    if (!m_loggedIn) {
        trace("log-out with no account logged in");
        return;
    }
    trace("log-out");
    m_loggedIn = false;
    later([this] {
        if (m_delegate) m_delegate->storeLoggedOff();
        if (m_showLoginAfterLogout) showLoginView();
    });
}

void LocalStoreAccountService::checkGameUpdate() {
    trace("update check: up to date");
    later([this] {
        if (m_delegate) m_delegate->storeUpdateCheckPassed();
    });
}

void LocalStoreAccountService::showLoginView() {
    ++m_loginViewsShown;
    std::string token = wz::Settings::instance().get(setting::kStoreToken);
    if (token.empty()) {
        cocos2d::CCLog("store: log-in failed: no account token (setting %s)", setting::kStoreToken);
    } else {
        trace("log-in view: logged in");
    }
    later([this, token] {
        if (token.empty()) {
            if (m_delegate) m_delegate->storeLoginFailed();
            return;
        }
        m_loggedIn = true;
        if (m_delegate) m_delegate->storeLoginSucceeded(token);
    });
}

void LocalStoreAccountService::showUserCenter() {
    ++m_userCentersShown;
    trace("user centre shown");
    later([this] {
        if (m_delegate) m_delegate->storePageClosed(kUserCenterPage);
    });
}

}  // namespace wzplatform
