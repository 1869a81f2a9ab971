/*
 * Keeps the bar's state as one plain flag, which starts as shown.
 */
#include "StatusBar.h"

namespace wzplatform {

namespace {
bool s_hidden = false;
}  // namespace

void StatusBar::setHidden(bool hidden) {
    s_hidden = hidden;
}

bool StatusBar::isHidden() {
    return s_hidden;
}

}  // namespace wzplatform
