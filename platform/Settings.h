#pragma once
// Process-wide settings: keys, passwords, tokens and addresses never live in the source.
// They come from one INI file ("[section] name = value" gives the key "section.name")
// and are overridden by the environment: key "server.gate_host" reads WZ_SERVER_GATE_HOST.
// Values are never logged.
#include <map>
#include <string>

namespace wz {

class Settings {
public:
    static Settings& instance();
    Settings() = default;

    // Replaces every value by those of the file; false (and one log line) when it cannot be read.
    bool loadFile(const std::string& path);
    void set(const std::string& key, const std::string& value) { m_values[key] = value; }
    void clear() { m_values.clear(); }

    // The environment first, then the file, then the fallback.
    std::string get(const std::string& key, const std::string& fallback = "") const;
    int getInt(const std::string& key, int fallback) const;
    bool getBool(const std::string& key, bool fallback) const;
    bool has(const std::string& key) const;

    static std::string environmentName(const std::string& key);

private:
    std::map<std::string, std::string> m_values;
};

}  // namespace wz
