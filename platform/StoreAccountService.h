#pragma once
// The store platform's account service: its log-in view and user centre, the game-update
// check, log-out. Every outcome reaches the delegate from the main loop (MainLoop::drain),
// never from inside the request. The token of a log-in is a secret: never log it.
#include <memory>
#include <string>

namespace wzplatform {

// Implemented by the game's bridge. Borrowed by the service: clear it with
// setDelegate(nullptr) before it goes. Callbacks run on the main thread.
class StoreAccountDelegate {
public:
    virtual ~StoreAccountDelegate() = default;
    virtual void storeUpdateCheckPassed() = 0;
    virtual void storeLoginSucceeded(const std::string& token) = 0;
    // The log-in view closed without a log-in.
    virtual void storeLoginFailed() {}
    // A page of the service was closed by the player.
    virtual void storePageClosed(int pageCode) = 0;
    virtual void storeLoggedOff() = 0;
};

class StoreAccountService {
public:
    // Page codes of storePageClosed.
    enum Page { kLoginPage = 1, kUserCenterPage = 2 };
    // Orientation bits of setSupportedOrientations.
    enum Orientation : unsigned {
        kPortrait = 1,
        kPortraitUpsideDown = 2,
        kLandscapeLeft = 4,
        kLandscapeRight = 8,
        kAllOrientations = 15
    };

    // The installed service; the local stand-in until install() gives another.
    static StoreAccountService& shared();
    static void install(std::unique_ptr<StoreAccountService> service);

    virtual ~StoreAccountService() = default;

    // Configuration, once at start: the delegate, the game's id and key (settings),
    // the service's own options.
    virtual void setDelegate(StoreAccountDelegate* delegate) = 0;
    virtual void setAppId(int appId) = 0;
    virtual void setAppKey(const std::string& appKey) = 0;
    virtual void setLoggingEnabled(bool enabled) = 0;
    virtual void setLongConnection(bool enabled) = 0;
    // Whether the log-in view comes back by itself after a log-out.
    virtual void setShowLoginAfterLogout(bool enabled) = 0;
    virtual void setSupportedOrientations(unsigned orientations) = 0;

    // Requests; each answers through the delegate.
    // Logs the current account out (storeLoggedOff); nothing is reported when none is in.
    virtual void logout() = 0;
    // storeUpdateCheckPassed when the game is up to date.
    virtual void checkGameUpdate() = 0;
    // storeLoginSucceeded with the account's token, or storeLoginFailed.
    virtual void showLoginView() = 0;
    // The account's own pages; storePageClosed(kUserCenterPage) when the player leaves them.
    virtual void showUserCenter() = 0;

    virtual bool isLoggedIn() const = 0;
};

}  // namespace wzplatform
