#pragma once
// Store-account stand-in. The log-in view answers at once with the token of the setting
// "store.token"; an empty setting makes the log-in fail. The game is always up to date. The
// user centre is the service's own page over the game (LocalStoreUserCentre): its log-off logs
// the account off as logout() does, its close reports the page closed; without a running
// scene to show it on, it closes as soon as it opens. With service logging on, each request
// gets a log line (the token never does).
#include "StoreAccountService.h"

#include <memory>
#include <string>

namespace cocos2d {
class CCNode;
}

namespace wzplatform {

class LocalStoreAccountService : public StoreAccountService {
public:
    LocalStoreAccountService();
    ~LocalStoreAccountService() override;

    void setDelegate(StoreAccountDelegate* delegate) override { m_delegate = delegate; }
    void setAppId(int appId) override;
    void setAppKey(const std::string& appKey) override;
    void setLoggingEnabled(bool enabled) override { m_logging = enabled; }
    void setLongConnection(bool enabled) override { m_longConnection = enabled; }
    void setShowLoginAfterLogout(bool enabled) override { m_showLoginAfterLogout = enabled; }
    void setSupportedOrientations(unsigned orientations) override { m_orientations = orientations; }

    void logout() override;
    void checkGameUpdate() override;
    void showLoginView() override;
    void showUserCenter() override;
    bool isLoggedIn() const override { return m_loggedIn; }

    // What the game configured and asked for, for tests and the headless driver.
    int appId() const { return m_appId; }
    bool hasAppKey() const { return !m_appKey.empty(); }
    bool loggingEnabled() const { return m_logging; }
    bool longConnection() const { return m_longConnection; }
    bool showLoginAfterLogout() const { return m_showLoginAfterLogout; }
    unsigned supportedOrientations() const { return m_orientations; }
    int loginViewsShown() const { return m_loginViewsShown; }
    int userCentersShown() const { return m_userCentersShown; }
    // The user centre's page while it is open; null otherwise.
    cocos2d::CCNode* userCentrePage() const;

private:
    // Queues fn for the main loop; dropped when this service is gone by then.
    template <typename Fn>
    void later(Fn fn);
    void trace(const char* what) const;

    StoreAccountDelegate* m_delegate = nullptr;
    int m_appId = 0;
    std::string m_appKey;
    bool m_logging = false;
    bool m_longConnection = false;
    bool m_showLoginAfterLogout = false;
    unsigned m_orientations = 0;
    bool m_loggedIn = false;
    int m_loginViewsShown = 0;
    int m_userCentersShown = 0;
    cocos2d::CCNode* m_userCentre = nullptr;  // retained while open
    std::shared_ptr<int> m_alive;
};

}  // namespace wzplatform
