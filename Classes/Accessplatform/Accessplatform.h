#pragma once
// The screens' door to the store platform's account service: configure it once, show its
// log-in view and user centre, keep the token of a log-in, and take the game back to a
// fresh login screen when the account logs out. No state of its own: the token lives in
// the client state (WzModelCenter). Main thread only.
class Accessplatform {
public:
    // Creates and configures the service's bridge on the first call; later calls do nothing.
    static void InitPlatformInfo();
    static void AccessplatformshowLoginView();
    // A log-in succeeded: keeps the token for the login request. Never logged.
    static void AccessplatformLoginSuccessfulCallBack(const char* token);
    // The service's own pages (the settings dialog's account button).
    static void ppCenterPressDown();
    // The account logged out: scenes pushed over the game (a fight, a formation, the tutorial)
    // end, every screen, dialog and tip goes, the login reply and the token are dropped, and a
    // fresh login screen asks the gate for the server list again.
    static void AccessplatformLogout();
};
