#pragma once
// The game's delegate of the store platform's account service. Its creation configures the
// service (the game's id and key from the settings, the service's options, a log-out of any
// account still in, the update check); afterwards it turns the service's callbacks into the
// facade's calls. One shared instance, created on first use and kept for the process.
#include "StoreAccountService.h"

class StorePlatformBridge : public wzplatform::StoreAccountDelegate {
public:
    static StorePlatformBridge* shareInstance();
    // Whether the shared instance exists, without creating it.
    static bool exists();
    // Drops the shared instance, so that a test can configure a fresh service.
    static void destroyForTesting();

    void showLoginView();

    // The service's callbacks.
    void storeUpdateCheckPassed() override;
    void storeLoginSucceeded(const std::string& token) override;
    void storeLoginFailed() override;
    void storePageClosed(int pageCode) override;
    void storeLoggedOff() override;

private:
    StorePlatformBridge();
    ~StorePlatformBridge() override;
};
