/*
 * One process-wide keychain is held in a function-local static and created as a FileKeychain on
 * first use unless install() has supplied another.
 */
#include "Keychain.h"

#include "FileKeychain.h"

namespace wzplatform {

namespace {

std::unique_ptr<Keychain>& installed() {
    static std::unique_ptr<Keychain> keychain;
    return keychain;
}

}  // namespace

Keychain& Keychain::shared() {
    std::unique_ptr<Keychain>& keychain = installed();
    if (!keychain) keychain = std::make_unique<FileKeychain>();
    return *keychain;
}

// Destroys the previous keychain, so a reference obtained from shared() must not be kept across
// this call.
void Keychain::install(std::unique_ptr<Keychain> keychain) {
    installed() = std::move(keychain);
}

std::optional<std::string> Keychain::loadText(const std::string& key) {
    std::optional<Dictionary> item = load(key);
    if (!item) return std::nullopt;
    auto it = item->find(key);
    if (it == item->end()) return std::nullopt;
    return it->second;
}

}  // namespace wzplatform
