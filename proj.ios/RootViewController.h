#pragma once
// The controller that holds the engine's view: landscape only, status bar hidden. Headless,
// it keeps the rules the device asks of it; the status bar it shows is the platform's one
// process-wide state (StatusBar.h), which the store bridge switches too.
#include "StatusBar.h"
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
    static void setStatusBarHidden(bool hidden) { wzplatform::StatusBar::setHidden(hidden); }
    static bool isStatusBarHidden() { return wzplatform::StatusBar::isHidden(); }
};
