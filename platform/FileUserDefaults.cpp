/*
 * Typed settings live in an in-memory map that mirrors one record file. Readers and writers pass
 * through ensureLoaded() first, which rereads the file when the folder has changed since the last
 * read, so the map belongs to the folder in use. A set or remove changes the map and then rewrites
 * the whole file through synchronize(). A file that cannot be read or parsed is renamed aside and
 * the map starts empty; if the rename fails too, saving stays blocked until another folder is
 * loaded.
 */
#include "FileUserDefaults.h"

#include "privatefiles.h"
#include "RecordFile.h"
#include "platform/CCCommon.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

namespace wzplatform {

namespace {

const char kMagic[] = "wzdefaults/1";
const char kFileName[] = "defaults.rec";
const char kCorruptSuffix[] = ".corrupt";

// The names are indexed by the numeric value of Type, so their order must follow the enum. load()
// compares rows with the same words, so changing one here makes stored files unreadable.
const char* typeName(int type) {
    static const char* const names[] = {"bool", "int", "string"};
    return names[type];
}

// The whole text must be a number that fits: "12" gives 12, while "12x" stops at the x and fails,
// and an overflow is caught through ERANGE. On failure out is left untouched, which getInteger()
// relies on to keep its fallback.
bool parseInteger(const std::string& text, std::int64_t& out) {
    if (text.empty()) return false;
    errno = 0;
    char* end = nullptr;
    long long value = std::strtoll(text.c_str(), &end, 10);
    if (*end != '\0' || errno == ERANGE) return false;
    out = value;
    return true;
}

}  // namespace

FileUserDefaults::FileUserDefaults(std::string folder) : m_folder(std::move(folder)) {}

std::string FileUserDefaults::folder() const {
    std::string folder = m_folder.empty() ? platformFolder() : m_folder;
    if (folder.back() != '/') folder += '/';
    return folder;
}

std::string FileUserDefaults::filePath() const {
    return folder() + kFileName;
}

void FileUserDefaults::ensureLoaded() {
    std::string current = folder();
    if (m_loaded && current == m_loadedFolder) return;
    load(current);
}

void FileUserDefaults::load(const std::string& folder) {
    m_values.clear();
    // Set before the file is read, so a missing or corrupt file also counts as loaded and is not
    // read again at every access.
    m_loaded = true;
    m_saveBlocked = false;
    m_loadedFolder = folder;
    std::string path = folder + kFileName;
    std::string text;
    std::string error;
    ReadStatus status = readWholeFile(path, text, &error);
    // No file yet is the normal first run: the map stays empty and saving stays allowed.
    if (status == ReadStatus::Missing) return;
    std::vector<RecordFile::Row> rows;
    bool ok = status == ReadStatus::Ok && RecordFile::parse(kMagic, text, rows, error);
    for (std::size_t i = 0; ok && i < rows.size(); ++i) {
        const RecordFile::Row& row = rows[i];
        std::int64_t number = 0;
        Value value;
        // One bad row rejects the whole file, not just itself. A row "bool", "sound", "2" as the
        // second one stops the loop with "bad row 2", and the rows already taken are cleared
        // below. If a key occurs twice, the later row wins.
        if (row.size() != 3) {
            ok = false;
        } else if (row[0] == "bool" && (row[2] == "0" || row[2] == "1")) {
            value = Value{Type::Bool, row[2]};
        } else if (row[0] == "int" && parseInteger(row[2], number)) {
            value = Value{Type::Integer, row[2]};
        } else if (row[0] == "string") {
            value = Value{Type::String, row[2]};
        } else {
            ok = false;
        }
        if (!ok)
            error = "bad row " + std::to_string(i + 1);
        else
            m_values[row[1]] = value;
    }
    if (ok) return;
    // Whatever cannot be read is moved out of the way of the next save rather than
    // overwritten by it.
    m_values.clear();
    std::string aside = path + kCorruptSuffix;
    if (std::rename(path.c_str(), aside.c_str()) == 0) {
        cocos2d::CCLog("user defaults: %s is unreadable (%s); kept as %s, starting empty", path.c_str(),
                       error.c_str(), aside.c_str());
    } else {
        cocos2d::CCLog(
            "user defaults: %s is unreadable (%s) and cannot be moved aside (%s); not saving over it",
            path.c_str(), error.c_str(), std::strerror(errno));
        // Only load() resets this flag, so later sets still change the map but return false.
        m_saveBlocked = true;
    }
}

// A value of another type counts as absent, so getBool() on a stored integer gives the fallback.
// The pointer refers into m_values and must not be kept across a remove or a reload.
const FileUserDefaults::Value* FileUserDefaults::find(const std::string& key, Type type) {
    ensureLoaded();
    auto it = m_values.find(key);
    if (it == m_values.end() || it->second.type != type) return nullptr;
    return &it->second;
}

bool FileUserDefaults::getBool(const std::string& key, bool fallback) {
    const Value* value = find(key, Type::Bool);
    return value ? value->text == "1" : fallback;
}

std::int64_t FileUserDefaults::getInteger(const std::string& key, std::int64_t fallback) {
    const Value* value = find(key, Type::Integer);
    std::int64_t number = fallback;
    if (value) parseInteger(value->text, number);
    return number;
}

std::string FileUserDefaults::getString(const std::string& key, const std::string& fallback) {
    const Value* value = find(key, Type::String);
    return value ? value->text : fallback;
}

// Ignores the type, so this can be true while a getter of another type still returns its fallback.
bool FileUserDefaults::has(const std::string& key) {
    ensureLoaded();
    return m_values.count(key) != 0;
}

// The map is changed before the save: after a failed save the new value is still readable here and
// goes out with the next save that succeeds.
bool FileUserDefaults::set(const std::string& key, Type type, const std::string& text) {
    ensureLoaded();
    m_values[key] = Value{type, text};
    return synchronize();
}

bool FileUserDefaults::setBool(const std::string& key, bool value) {
    return set(key, Type::Bool, value ? "1" : "0");
}

bool FileUserDefaults::setInteger(const std::string& key, std::int64_t value) {
    return set(key, Type::Integer, std::to_string(value));
}

bool FileUserDefaults::setString(const std::string& key, const std::string& value) {
    return set(key, Type::String, value);
}

// The result tells whether the save worked, not whether the key existed; an absent key still
// causes a write.
bool FileUserDefaults::remove(const std::string& key) {
    ensureLoaded();
    m_values.erase(key);
    return synchronize();
}

bool FileUserDefaults::synchronize() {
    ensureLoaded();
    if (m_saveBlocked) return false;
    std::vector<RecordFile::Row> rows;
    for (const auto& entry : m_values) {
        rows.push_back({typeName(static_cast<int>(entry.second.type)), entry.first, entry.second.text});
    }
    std::string error;
    std::string dir = folder();
    // The folder has to exist before the file can be written, so a failure to make it skips the
    // write.
    if (!makePrivateFolder(dir, &error) ||
        !writeFileAtomically(dir + kFileName, RecordFile::format(kMagic, rows), &error)) {
        cocos2d::CCLog("user defaults: save failed, the stored file is unchanged (%s)", error.c_str());
        return false;
    }
    return true;
}

}  // namespace wzplatform
