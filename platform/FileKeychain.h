#pragma once
// Keychain stand-in: one owner-only file per item (0600 files in a 0700 folder), each a
// record file of magic "wzkeychain/1" with one row "<entry key> <entry value>" per entry.
// The file of item K is "K.item" when K is made of letters, digits, '.', '_' and '-' and
// does not start with '.', otherwise "%<hex of K>.item". Values are never logged.
#include "Keychain.h"

#include <string>

namespace wzplatform {

class FileKeychain : public Keychain {
public:
    // An empty folder means platformFolder() + "keychain/", looked up at every call,
    // so the store follows the engine's writable folder.
    explicit FileKeychain(std::string folder = "");

    bool save(const std::string& key, const Dictionary& value) override;
    std::optional<Dictionary> load(const std::string& key) override;
    bool remove(const std::string& key) override;

    std::string folder() const;
    std::string itemPath(const std::string& key) const;
    static std::string fileNameForKey(const std::string& key);

private:
    std::string m_folder;
};

}  // namespace wzplatform
