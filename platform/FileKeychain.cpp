/*
 * Stores each keychain item as one file in a folder, named after its key. save() turns the
 * dictionary into two-field rows and writes them atomically; load() reads them back and rejects
 * the whole item if an entry is malformed. Both, like remove(), get the file name from
 * fileNameForKey(), so changing that mapping would orphan items already saved.
 */
#include "FileKeychain.h"

#include "privatefiles.h"
#include "RecordFile.h"
#include "platform/CCCommon.h"

#include <cerrno>
#include <cstring>
#include <utility>
#include <vector>
#include <unistd.h>

namespace wzplatform {

namespace {

const char kMagic[] = "wzkeychain/1";
const char kSuffix[] = ".item";

// Slashes don't pass, so a key used as it stands can't name a path outside the folder.
bool isPlainName(const std::string& key) {
    if (key.empty() || key[0] == '.') return false;
    for (char c : key) {
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
                  c == '_' || c == '-';
        if (!ok) return false;
    }
    return true;
}

}  // namespace

FileKeychain::FileKeychain(std::string folder) : m_folder(std::move(folder)) {}

std::string FileKeychain::folder() const {
    std::string folder = m_folder.empty() ? platformFolder() + "keychain" : m_folder;
    // The string can't be empty here, so back() is valid.
    if (folder.back() != '/') folder += '/';
    return folder;
}

// The key "a b" becomes "%612062.item". A plain name can't contain a percent sign, so the two
// forms never collide.
std::string FileKeychain::fileNameForKey(const std::string& key) {
    if (isPlainName(key)) return key + kSuffix;
    static const char hex[] = "0123456789abcdef";
    std::string name = "%";
    for (char ch : key) {
        unsigned char c = static_cast<unsigned char>(ch);
        name += hex[c >> 4];
        name += hex[c & 0xF];
    }
    return name + kSuffix;
}

std::string FileKeychain::itemPath(const std::string& key) const {
    return folder() + fileNameForKey(key);
}

bool FileKeychain::save(const std::string& key, const Dictionary& value) {
    if (key.empty()) {
        cocos2d::CCLog("keychain: refused to save an item without a name");
        return false;
    }
    std::string error;
    std::string dir = folder();
    // The default folder lies inside the platform folder, which therefore has to be made first.
    if (m_folder.empty() && !makePrivateFolder(platformFolder(), &error)) {
        cocos2d::CCLog("keychain: %s", error.c_str());
        return false;
    }
    if (!makePrivateFolder(dir, &error)) {
        cocos2d::CCLog("keychain: %s", error.c_str());
        return false;
    }
    std::vector<RecordFile::Row> rows;
    for (const auto& entry : value) rows.push_back({entry.first, entry.second});
    if (!writeFileAtomically(dir + fileNameForKey(key), RecordFile::format(kMagic, rows), &error)) {
        cocos2d::CCLog("keychain: saving %s failed, the previous item is kept (%s)", key.c_str(),
                       error.c_str());
        return false;
    }
    return true;
}

std::optional<Keychain::Dictionary> FileKeychain::load(const std::string& key) {
    if (key.empty()) return std::nullopt;
    std::string text;
    std::string error;
    switch (readWholeFile(itemPath(key), text, &error)) {
        case ReadStatus::Missing:
            return std::nullopt;
        case ReadStatus::Failed:
            cocos2d::CCLog("Unarchive of %s failed: %s", key.c_str(), error.c_str());
            return std::nullopt;
        case ReadStatus::Ok:
            break;
    }
    std::vector<RecordFile::Row> rows;
    if (!RecordFile::parse(kMagic, text, rows, error)) {
        cocos2d::CCLog("Unarchive of %s failed: %s", key.c_str(), error.c_str());
        return std::nullopt;
    }
    Dictionary item;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // The size is tested before the fields are touched. A repeated key makes emplace report
        // false and fails the load, rather than letting one value win.
        if (rows[i].size() != 2 || !item.emplace(rows[i][0], rows[i][1]).second) {
            cocos2d::CCLog("Unarchive of %s failed: bad entry %zu", key.c_str(), i + 1);
            return std::nullopt;
        }
    }
    return item;
}

bool FileKeychain::remove(const std::string& key) {
    // save() refuses an empty key, so there is nothing to delete.
    if (key.empty()) return true;
    std::string path = itemPath(key);
    // An item that is already gone counts as removed, so repeating the call succeeds.
    if (::unlink(path.c_str()) != 0 && errno != ENOENT) {
        cocos2d::CCLog("keychain: cannot delete %s: %s", key.c_str(), std::strerror(errno));
        return false;
    }
    return true;
}

}  // namespace wzplatform
