/*
 * Owns the process's one defaults object and creates the file-backed one on first use.
 */
#include "UserDefaults.h"

#include "FileUserDefaults.h"

namespace wzplatform {

namespace {

std::unique_ptr<UserDefaults>& installed() {
    static std::unique_ptr<UserDefaults> defaults;
    return defaults;
}

}  // namespace

UserDefaults& UserDefaults::standard() {
    std::unique_ptr<UserDefaults>& defaults = installed();
    if (!defaults) defaults = std::make_unique<FileUserDefaults>();
    return *defaults;
}

// The old object is destroyed here, so references from standard() end with it.
void UserDefaults::install(std::unique_ptr<UserDefaults> defaults) {
    installed() = std::move(defaults);
}

}  // namespace wzplatform
