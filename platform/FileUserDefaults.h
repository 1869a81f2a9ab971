#pragma once
// User-defaults stand-in: one owner-only record file "defaults.rec" of magic
// "wzdefaults/1", one row "<type> <key> <value>" per key, type "bool" (value 0 or 1),
// "int" (decimal) or "string". A corrupt or unreadable file is logged, moved aside to
// "defaults.rec.corrupt" so that the next save does not destroy it, and read as empty.
#include "UserDefaults.h"

#include <cstdint>
#include <map>
#include <string>

namespace wzplatform {

class FileUserDefaults : public UserDefaults {
public:
    // An empty folder means platformFolder(), looked up at every call: when the engine's
    // writable folder changes, the defaults of the new folder are read.
    explicit FileUserDefaults(std::string folder = "");

    bool getBool(const std::string& key, bool fallback = false) override;
    std::int64_t getInteger(const std::string& key, std::int64_t fallback = 0) override;
    std::string getString(const std::string& key, const std::string& fallback = "") override;
    bool has(const std::string& key) override;

    bool setBool(const std::string& key, bool value) override;
    bool setInteger(const std::string& key, std::int64_t value) override;
    bool setString(const std::string& key, const std::string& value) override;
    bool remove(const std::string& key) override;
    bool synchronize() override;

    std::string filePath() const;

private:
    enum class Type { Bool, Integer, String };
    struct Value {
        Type type = Type::String;
        std::string text;
    };

    std::string folder() const;
    // Reads the file when the folder differs from the one last read.
    void ensureLoaded();
    void load(const std::string& folder);
    bool set(const std::string& key, Type type, const std::string& text);
    const Value* find(const std::string& key, Type type);

    std::string m_folder;
    std::string m_loadedFolder;
    bool m_loaded = false;
    // Set when an unreadable file could not be moved aside: saving would destroy it.
    bool m_saveBlocked = false;
    std::map<std::string, Value> m_values;
};

}  // namespace wzplatform
