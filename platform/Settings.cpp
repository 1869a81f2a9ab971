/*
 * Answers settings lookups from environment variables first, then from a loaded ini file, then
 * from the caller's fallback. loadFile() fills the map, and the typed getters parse the text that
 * get() returns.
 */
#include "Settings.h"

#include <ini.h>

#include <cctype>
#include <cstdint>
#include <cstdlib>

#include "platform/CCCommon.h"

namespace wz {

Settings& Settings::instance() {
    static Settings settings;
    return settings;
}

namespace {

int onEntry(void* user, const char* section, const char* name, const char* value) {
    auto* values = static_cast<std::map<std::string, std::string>*>(user);
    // Name "app_id" in section "store" gives "store.app_id"; a name outside any section stands
    // alone.
    std::string key = section && *section ? std::string(section) + "." + name : std::string(name);
    (*values)[key] = value ? value : "";
    // The ini parser takes zero from a handler as an error.
    return 1;
}

}  // namespace

bool Settings::loadFile(const std::string& path) {
    // Parsed into a separate map, so a failed load leaves the current values alone; a successful
    // one replaces them all rather than merging.
    std::map<std::string, std::string> values;
    int rc = ini_parse(path.c_str(), &onEntry, &values);
    if (rc != 0) {
        cocos2d::CCLog("settings: cannot read %s (%s %d)", path.c_str(), rc < 0 ? "open error" : "line", rc);
        return false;
    }
    m_values.swap(values);
    return true;
}

// Maps "store.app_id" to "WZ_STORE_APP_ID".
std::string Settings::environmentName(const std::string& key) {
    std::string name = "WZ_";
    for (char c : key) {
        name += std::isalnum(static_cast<unsigned char>(c)) ? static_cast<char>(std::toupper(static_cast<unsigned char>(c))) : '_';
    }
    return name;
}

std::string Settings::get(const std::string& key, const std::string& fallback) const {
    // A variable that is set but empty still overrides the file.
    if (const char* env = std::getenv(environmentName(key).c_str())) return env;
    auto it = m_values.find(key);
    return it != m_values.end() ? it->second : fallback;
}

bool Settings::has(const std::string& key) const {
    return std::getenv(environmentName(key).c_str()) != nullptr || m_values.count(key) != 0;
}

int Settings::getInt(const std::string& key, int fallback) const {
    std::string text = get(key);
    if (text.empty()) return fallback;
    char* end = nullptr;
    long value = std::strtol(text.c_str(), &end, 10);
    // The whole text must be a number in range: "12" gives 12, while "12x" gives the fallback.
    if (*end != '\0' || value < INT32_MIN || value > INT32_MAX) return fallback;
    return static_cast<int>(value);
}

bool Settings::getBool(const std::string& key, bool fallback) const {
    std::string text = get(key);
    // Matching is case-sensitive, so "TRUE" gives the fallback.
    if (text == "1" || text == "true" || text == "yes" || text == "on") return true;
    if (text == "0" || text == "false" || text == "no" || text == "off") return false;
    return fallback;
}

}  // namespace wz
