#pragma once
// The controller that holds the engine's view: landscape only, status bar hidden. Headless,
// it keeps the rules the device asks of it, and the one process-wide status-bar state that
// the shell and the store bridge switch.
#include "StoreAccountService.h"

class RootViewController {
public:
    // Orientation bits, as the store service numbers them.
    using Orientation = wzplatform::StoreAccountService::Orientation;
    static constexpr unsigned kSupportedOrientations =
        wzplatform::StoreAccountService::kLandscapeLeft | wzplatform::StoreAccountService::kLandscapeRight;

    // The device asks before it turns the view: only the two landscape orientations.
    static bool shouldAutorotateTo(unsigned orientation) {
        return orientation != 0 && (orientation & ~kSupportedOrientations) == 0 &&
               (orientation & (orientation - 1)) == 0;
    }
    static unsigned supportedOrientations() { return kSupportedOrientations; }
    bool prefersStatusBarHidden() const { return true; }

    // The status bar of the whole application.
    static void setStatusBarHidden(bool hidden) { statusBarHidden() = hidden; }
    static bool isStatusBarHidden() { return statusBarHidden(); }

private:
    static bool& statusBarHidden() {
        static bool hidden = false;
        return hidden;
    }
};
