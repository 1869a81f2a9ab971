#pragma once
// The device's secure store of generic-password items, one item per key name. An item
// holds a dictionary of texts; the game's items hold one entry whose key is the item's
// own name ("com.wz.udid1" -> { "com.wz.udid1": id }). The shell's keychain store and
// the sharing bridges reach it through shared(); a port installs its own.
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace wzplatform {

class Keychain {
public:
    using Dictionary = std::map<std::string, std::string>;

    // The installed keychain; the file-backed stand-in in the engine's writable folder
    // until install() gives another. install(nullptr) goes back to the stand-in.
    static Keychain& shared();
    static void install(std::unique_ptr<Keychain> keychain);

    virtual ~Keychain() = default;

    // Replaces the item as a whole; on failure the previous item stays readable.
    virtual bool save(const std::string& key, const Dictionary& value) = 0;
    // Nothing for a missing item, and for an unreadable one after one log line.
    virtual std::optional<Dictionary> load(const std::string& key) = 0;
    // True when no item of that name is left.
    virtual bool remove(const std::string& key) = 0;

    // The one-entry convention of the game's items.
    bool saveText(const std::string& key, const std::string& text) {
        return save(key, Dictionary{{key, text}});
    }
    // The entry named like the item; nothing when the item or the entry is missing.
    std::optional<std::string> loadText(const std::string& key);
};

}  // namespace wzplatform
