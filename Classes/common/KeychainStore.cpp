/*
 * Keeps short texts, such as the device identifier, the user name and the weibo values, in the
 * platform keychain. Each text is a dictionary with a single entry filed under the item's own key,
 * so saveText and loadText must agree on that layout.
 */
#include "KeychainStore.h"

#include "DeviceIdProvider.h"
#include "platform/CCCommon.h"

const char* const KEY_UDID = "com.wz.udid1";
const char* const KEY_USER = "vsl.ma.GZVB3";
const char* const KEY_WEIBOUID = "com.wz.weiboid";
const char* const KEY_WEIBOTK = "com.wz.weibotk";
const char* const KEY_WEIBORT = "com.wz.weibort";

void KeychainStore::save(const std::string& key, const Dictionary& data) {
    // The keychain replaces the item as a whole and keeps the old one when that fails, so
    // there is no delete first that could lose it.
    wzplatform::Keychain::shared().save(key, data);
}

std::optional<KeychainStore::Dictionary> KeychainStore::load(const std::string& key) {
    return wzplatform::Keychain::shared().load(key);
}

void KeychainStore::remove(const std::string& key) {
    wzplatform::Keychain::shared().remove(key);
}

std::string KeychainStore::loadText(const std::string& key) {
    std::optional<Dictionary> item = load(key);
    if (!item) return "";
    auto entry = item->find(key);
    // An item without an entry under its own key reads as empty, just like an absent item.
    return entry == item->end() ? "" : entry->second;
}

void KeychainStore::saveText(const std::string& key, const std::string& text) {
    save(key, Dictionary{{key, text}});
}

std::string getDeviceId() {
    return KeychainStore::loadText(KEY_UDID);
}

std::string getUser() {
    return KeychainStore::loadText(KEY_USER);
}

void saveUser(const std::string& name) {
    KeychainStore::saveText(KEY_USER, name);
}

bool ensureDeviceId() {
    // An identifier already stored is kept; a new one is requested only when none can be read.
    if (!getDeviceId().empty()) return true;
    std::string identifier = wzplatform::DeviceIdProvider::shared().identifier();
    if (identifier.empty()) {
        cocos2d::CCLog("no device identifier could be made; asking again at the next launch");
        return false;
    }
    KeychainStore::saveText(KEY_UDID, identifier);
    cocos2d::CCLog("device identifier stored");
    // The save reports no result, so the value is read back and true means it can really be
    // loaded.
    return !getDeviceId().empty();
}

std::string getweiboUID() {
    return KeychainStore::loadText(KEY_WEIBOUID);
}

std::string getweiboRT() {
    return KeychainStore::loadText(KEY_WEIBORT);
}

// Writes three separate items. An empty argument is stored as an empty text and does not remove
// the item.
void saveWeiBoInfo(const std::string& uid, const std::string& token, const std::string& result) {
    KeychainStore::saveText(KEY_WEIBOUID, uid);
    KeychainStore::saveText(KEY_WEIBOTK, token);
    KeychainStore::saveText(KEY_WEIBORT, result);
}
