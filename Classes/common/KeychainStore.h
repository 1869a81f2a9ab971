#pragma once
// The game's small secure store over the platform keychain: each item is a dictionary
// whose one entry is named like the item ("com.wz.udid1" -> { "com.wz.udid1": id }).
// Below it, the account functions the screens use. None of them logs a stored value.
// Main thread only.
#include "Keychain.h"

#include <optional>
#include <string>

// Item names, shared with the sharing bridges.
extern const char* const KEY_UDID;      // "com.wz.udid1": the device identifier
extern const char* const KEY_USER;      // "vsl.ma.GZVB3": the account name of the last login
extern const char* const KEY_WEIBOUID;  // "com.wz.weiboid": microblog user id
extern const char* const KEY_WEIBOTK;   // "com.wz.weibotk": microblog access token
extern const char* const KEY_WEIBORT;   // "com.wz.weibort": last authorisation, "0" or "-1"

class KeychainStore {
public:
    using Dictionary = wzplatform::Keychain::Dictionary;

    // Replaces the item `key` by `data`. A failure is not reported: the old item stays.
    static void save(const std::string& key, const Dictionary& data);
    // The stored dictionary; nothing for a missing item and for one that cannot be read
    // (the keychain logs that once).
    static std::optional<Dictionary> load(const std::string& key);
    // Removes the item, if any.
    static void remove(const std::string& key);

    // The one-entry convention: the entry named like the item, or the empty text.
    static std::string loadText(const std::string& key);
    static void saveText(const std::string& key, const std::string& text);
};

// The device identifier kept under KEY_UDID; empty when none is stored, and callers
// refuse an empty one.
std::string getDeviceId();
// The account name kept under KEY_USER, or the empty text.
std::string getUser();
// Keeps `name` under KEY_USER in place of the previous one.
void saveUser(const std::string& name);
// At launch: when KEY_UDID holds no identifier, asks the device-identifier provider once
// and keeps its answer. True when an identifier is stored afterwards.
bool ensureDeviceId();

// The microblog account of the last authorisation; missing items read as empty.
std::string getweiboUID();
// "0" after a successful authorisation, "-1" after a failed one or a failed binding.
std::string getweiboRT();
// Writes the user id, the access token and the result, in that order.
void saveWeiBoInfo(const std::string& uid, const std::string& token, const std::string& result);
