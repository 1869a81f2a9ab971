/*
 * Keeps settings as text in a map that mirrors an XML file. The constructor loads the file; typed
 * setters turn their value into text and pass it to store, which updates the map and rewrites the
 * whole file. Typed getters fetch the text through lookup and parse it on each call, so a value's
 * type is decided by the getter used and is not recorded. The shared instance is made on first use
 * and lives until it is purged.
 */
#include "support/user_default/CCUserDefault.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>

#include <pugixml.hpp>

#include "platform/CCCommon.h"
#include "platform/CCFileUtils.h"

namespace cocos2d {

namespace {

const char* const kFileName = "UserDefault.xml";
const char* const kRootName = "userDefaultRoot";

std::unique_ptr<CCUserDefault> s_sharedUserDefault;
// Held apart from the instance so that the path can be asked for before any store exists. It
// outlives a purge and is set afresh when the next store is constructed.
std::string s_filePath;

}  // namespace

CCUserDefault::CCUserDefault() {
    m_path = CCFileUtils::sharedFileUtils()->getWritablePath() + kFileName;
    s_filePath = m_path;
    load();
}

CCUserDefault::~CCUserDefault() = default;

CCUserDefault* CCUserDefault::sharedUserDefault() {
    if (!s_sharedUserDefault) s_sharedUserDefault.reset(new CCUserDefault());
    return s_sharedUserDefault.get();
}

void CCUserDefault::purgeSharedUserDefault() {
    // Nothing needs saving here, since every accepted set has already tried to write the file.
    // Pointers handed out by sharedUserDefault are dangling afterwards.
    s_sharedUserDefault.reset();
}

const std::string& CCUserDefault::getXMLFilePath() {
    if (s_filePath.empty()) s_filePath = CCFileUtils::sharedFileUtils()->getWritablePath() + kFileName;
    return s_filePath;
}

bool CCUserDefault::isXMLFileExist() {
    // Passing an error code makes a file system failure read as "no file" instead of throwing.
    std::error_code ec;
    return std::filesystem::is_regular_file(getXMLFilePath(), ec);
}

void CCUserDefault::load() {
    m_values.clear();
    std::error_code ec;
    // No file is the normal first run, so the store starts empty without a log line.
    if (!std::filesystem::exists(m_path, ec)) return;
    pugi::xml_document doc;
    pugi::xml_parse_result result = doc.load_file(m_path.c_str());
    pugi::xml_node root = doc.child(kRootName);
    if (!result || !root) {
        CCLog("CCUserDefault: %s is not a settings file (%s); starting empty, old file kept as .bad",
              m_path.c_str(), result ? "no root element" : result.description());
        // Moved aside because the next save would otherwise overwrite it and lose its contents.
        std::filesystem::rename(m_path, m_path + ".bad", ec);
        return;
    }
    for (pugi::xml_node entry : root.children("entry")) {
        pugi::xml_attribute key = entry.attribute("key");
        if (!key) continue;
        // An entry without text loads as an empty string, which still counts as present. If a key
        // occurs twice, the later entry wins.
        m_values[key.value()] = entry.text().get();
    }
}

bool CCUserDefault::save() {
    pugi::xml_document doc;
    pugi::xml_node decl = doc.append_child(pugi::node_declaration);
    decl.append_attribute("version") = "1.0";
    decl.append_attribute("encoding") = "utf-8";
    pugi::xml_node root = doc.append_child(kRootName);
    for (const auto& kv : m_values) {
        pugi::xml_node entry = root.append_child("entry");
        entry.append_attribute("key") = kv.first.c_str();
        entry.text().set(kv.second.c_str());
    }
    // Write a sibling file and move it into place, so a crash never leaves half a file.
    std::string temp = m_path + ".tmp";
    if (!doc.save_file(temp.c_str(), "  ", pugi::format_default, pugi::encoding_utf8)) {
        CCLog("CCUserDefault: cannot write %s", temp.c_str());
        return false;
    }
    std::error_code ec;
    std::filesystem::rename(temp, m_path, ec);
    // Whether the write or the move fails, the old settings file stays in place and the map still
    // holds the new values, so a later save tries them again.
    if (ec) {
        CCLog("CCUserDefault: cannot replace %s: %s", m_path.c_str(), ec.message().c_str());
        return false;
    }
    return true;
}

// A null key counts as absent. The output is written only on success, and that result, not the
// text, is what makes a getter fall back to its default.
bool CCUserDefault::lookup(const char* key, std::string& value) const {
    if (!key) return false;
    auto it = m_values.find(key);
    if (it == m_values.end()) return false;
    value = it->second;
    return true;
}

void CCUserDefault::store(const char* key, const std::string& value) {
    if (!key || !*key) {
        CCLog("CCUserDefault: empty key ignored");
        return;
    }
    m_values[key] = value;
    // The whole file is rewritten for each set, so many sets in a row cost as many writes. A
    // failed write is only logged; getters see the new value all the same.
    save();
}

bool CCUserDefault::getBoolForKey(const char* pKey) {
    return getBoolForKey(pKey, false);
}

bool CCUserDefault::getBoolForKey(const char* pKey, bool defaultValue) {
    std::string value;
    if (!lookup(pKey, value)) return defaultValue;
    // The default covers an absent key only: a stored "1" gives false even if the default is true.
    return value == "true";
}

int CCUserDefault::getIntegerForKey(const char* pKey) {
    return getIntegerForKey(pKey, 0);
}

int CCUserDefault::getIntegerForKey(const char* pKey, int defaultValue) {
    std::string value;
    if (!lookup(pKey, value)) return defaultValue;
    // Text that does not start with a number gives 0, not the default; "12px" gives 12.
    return std::atoi(value.c_str());
}

float CCUserDefault::getFloatForKey(const char* pKey) {
    return getFloatForKey(pKey, 0.0f);
}

float CCUserDefault::getFloatForKey(const char* pKey, float defaultValue) {
    std::string value;
    if (!lookup(pKey, value)) return defaultValue;
    return static_cast<float>(std::atof(value.c_str()));
}

double CCUserDefault::getDoubleForKey(const char* pKey) {
    return getDoubleForKey(pKey, 0.0);
}

double CCUserDefault::getDoubleForKey(const char* pKey, double defaultValue) {
    std::string value;
    if (!lookup(pKey, value)) return defaultValue;
    return std::atof(value.c_str());
}

std::string CCUserDefault::getStringForKey(const char* pKey) {
    return getStringForKey(pKey, "");
}

std::string CCUserDefault::getStringForKey(const char* pKey, const std::string& defaultValue) {
    std::string value;
    if (!lookup(pKey, value)) return defaultValue;
    return value;
}

void CCUserDefault::setBoolForKey(const char* pKey, bool value) {
    store(pKey, value ? "true" : "false");
}

void CCUserDefault::setIntegerForKey(const char* pKey, int value) {
    store(pKey, std::to_string(value));
}

void CCUserDefault::setFloatForKey(const char* pKey, float value) {
    char buf[64];
    // Nine significant digits are enough to read back the same float: 0.1f is stored as
    // "0.100000001".
    std::snprintf(buf, sizeof buf, "%.9g", value);
    store(pKey, buf);
}

void CCUserDefault::setDoubleForKey(const char* pKey, double value) {
    char buf[64];
    // A double needs seventeen digits for the same exact return.
    std::snprintf(buf, sizeof buf, "%.17g", value);
    store(pKey, buf);
}

void CCUserDefault::setStringForKey(const char* pKey, const std::string& value) {
    store(pKey, value);
}

void CCUserDefault::flush() {
    save();
}

}  // namespace cocos2d
