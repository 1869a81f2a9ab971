#pragma once
// The device's status bar: one process-wide state, hidden or shown. The shell's root view
// controller and the store bridge both switch it, so it lives here, below them both.
namespace wzplatform {

class StatusBar {
public:
    static void setHidden(bool hidden);
    static bool isHidden();
};

}  // namespace wzplatform
