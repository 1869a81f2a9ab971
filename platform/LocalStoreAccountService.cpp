/*
 * Requests are answered locally, and the delegate hears the results through later(), which queues
 * them on the main loop. m_alive guards those queued calls and the user centre's callback against
 * running after the service is destroyed. Log-in state moves between showLoginView() and logout(),
 * and logout() can lead back to the log-in view. At most one user centre page is held, with a
 * reference of its own that is released when the page answers, is replaced or the service ends.
 */
#include "LocalStoreAccountService.h"

#include "LocalStoreUserCentre.h"
#include "MainLoop.h"
#include "PlatformSettings.h"
#include "Settings.h"
#include "platform/CCCommon.h"

#include <utility>

namespace wzplatform {

// The number is never read; only the lifetime of the shared object matters.
LocalStoreAccountService::LocalStoreAccountService() : m_alive(std::make_shared<int>(0)) {}

LocalStoreAccountService::~LocalStoreAccountService() {
    if (m_userCentre) m_userCentre->release();
}

template <typename Fn>
void LocalStoreAccountService::later(Fn fn) {
    // The weak pointer is tested when the call runs, not when it is queued, so fn may capture
    // this.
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

// isLoggedIn() turns false at once, while the delegate is told later. With no account logged in,
// nothing is queued and the delegate is not called.
void LocalStoreAccountService::logout() {
    if (!m_loggedIn) {
        trace("log-out with no account logged in");
        return;
    }
    trace("log-out");
    m_loggedIn = false;
    later([this] {
        // The delegate hears of the log-off before a new log-in view is asked for.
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
    // The token is captured now, so a later change of the setting does not affect this log-in.
    // m_loggedIn turns true only when the queued call runs.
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
    if (userCentrePage()) {
        trace("user centre already open");
        return;
    }
    if (m_userCentre) m_userCentre->release();  // a page its scene took down unanswered
    m_userCentre = nullptr;
    std::weak_ptr<int> alive = m_alive;
    LocalStoreUserCentre* page =
        LocalStoreUserCentre::open([this, alive](LocalStoreUserCentre::Choice choice) {
            // The page can outlive the service, so this check must come before any use of a
            // member.
            if (!alive.lock()) return;
            if (m_userCentre) m_userCentre->release();
            m_userCentre = nullptr;
            if (choice == LocalStoreUserCentre::kLogOff) {
                trace("user centre: log-off");
                logout();
                return;
            }
            trace("user centre closed");
            later([this] {
                if (m_delegate) m_delegate->storePageClosed(kUserCenterPage);
            });
        });
    if (!page) {
        trace("user centre: nothing to show it on; closed");
        later([this] {
            if (m_delegate) m_delegate->storePageClosed(kUserCenterPage);
        });
        return;
    }
    trace("user centre shown");
    // The matching release is in the callback above, in the next showUserCenter() or in the
    // destructor.
    page->retain();
    m_userCentre = page;
}

// A page counts as open only while it has a parent; one removed with its scene may still be
// retained but gives null here.
cocos2d::CCNode* LocalStoreAccountService::userCentrePage() const {
    return m_userCentre && m_userCentre->getParent() ? m_userCentre : nullptr;
}

}  // namespace wzplatform
