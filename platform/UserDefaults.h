#pragma once
// The platform's standard user defaults (the shell's first-run flag "isMovie"). These
// are not the engine's user-default store: each keeps its own keys. Values are typed;
// a read of a missing key, or of a key of another type, gives the fallback. Every set
// is saved at once; a port installs the device's own defaults through install().
#include <cstdint>
#include <memory>
#include <string>

namespace wzplatform {

class UserDefaults {
public:
    // The installed defaults; the file-backed stand-in in the engine's writable folder
    // until install() gives another. install(nullptr) goes back to the stand-in.
    static UserDefaults& standard();
    static void install(std::unique_ptr<UserDefaults> defaults);

    virtual ~UserDefaults() = default;

    virtual bool getBool(const std::string& key, bool fallback = false) = 0;
    virtual std::int64_t getInteger(const std::string& key, std::int64_t fallback = 0) = 0;
    virtual std::string getString(const std::string& key, const std::string& fallback = "") = 0;
    virtual bool has(const std::string& key) = 0;

    // True when the change is on disk. A failed save keeps the value for this run and
    // leaves the stored file as it was; the next save writes everything again.
    virtual bool setBool(const std::string& key, bool value) = 0;
    virtual bool setInteger(const std::string& key, std::int64_t value) = 0;
    virtual bool setString(const std::string& key, const std::string& value) = 0;
    virtual bool remove(const std::string& key) = 0;
    // Saves what is held now; true when it is on disk.
    virtual bool synchronize() = 0;
};

}  // namespace wzplatform
