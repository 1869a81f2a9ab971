#pragma once
// The observer of a second store platform's account notifications: registered, logged in,
// its view closed, logged out. Each notification's object carries the account's "userId",
// "userName" and "sessionId"; the session id is a secret and never logged. Nothing in the
// game registers it yet: a port that uses that platform maps its notifications here.
// One shared instance, created on first use; main thread only.
#include <map>
#include <string>

class StoreLoginObserver {
public:
    using Info = std::map<std::string, std::string>;

    static StoreLoginObserver* shareInstance();

    // The platform shows its own view; nothing to do here.
    void showLoginView() {}

    void onRegistered(const Info& info);
    void onLoggedIn(const Info& info);
    void onViewClosed();
    void onLoggedOut();

private:
    StoreLoginObserver() = default;
    void takeAccount(const Info& info);
};
