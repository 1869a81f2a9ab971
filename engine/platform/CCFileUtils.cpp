/*
 * Turns resource names into paths and loads whole files into memory. Relative names are joined to
 * each entry of m_searchPaths in order and then to m_resourceRoot; the joins are plain
 * concatenation, which works because both are stored through withSlash. getFileData does the disk
 * reading, and getResourceData wraps it unless a source is installed. Set the resource root before
 * adding relative search paths, because the root is joined in when a path is added.
 */
#include "platform/CCFileUtils.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "platform/CCCommon.h"

namespace cocos2d {

namespace {

std::unique_ptr<CCFileUtils> g_fileUtils;

// An empty path stays empty rather than becoming "/", which would point at the filesystem root.
// "ui" becomes "ui/", and "ui/" is unchanged.
std::string withSlash(std::string path) {
    if (!path.empty() && path.back() != '/') path += '/';
    return path;
}

// stat follows symbolic links, so a link to a regular file counts, while a directory does not.
bool regularFileExists(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace

CCFileUtils* CCFileUtils::sharedFileUtils() {
    if (!g_fileUtils) g_fileUtils.reset(new CCFileUtils());
    return g_fileUtils.get();
}

// Pointers from sharedFileUtils dangle after this. The next call there builds a new object with no
// source and no search paths.
void CCFileUtils::purgeFileUtils() { g_fileUtils.reset(); }

CCFileUtils::CCFileUtils() {
    // The error_code overload does not throw. On failure the root stays empty, and relative names
    // then resolve against the process's working directory.
    std::error_code ec;
    m_resourceRoot = withSlash(std::filesystem::current_path(ec).string());
}

std::string CCFileUtils::fullPathForFilename(const char* fileName) {
    if (!fileName) return "";
    std::string name = fileName;
    if (name.empty()) return name;
    if (m_source) {
        std::string path = m_source->fullPathForFilename(name);
        return path.empty() ? name : path;
    }
    if (isAbsolutePath(name)) return name;
    std::string path = searchFullPath(name);
    return path.empty() ? name : path;
}

std::string CCFileUtils::searchFullPath(const std::string& name) {
    for (const std::string& dir : m_searchPaths) {
        std::string candidate = dir + name;
        if (regularFileExists(candidate)) return candidate;
    }
    std::string candidate = m_resourceRoot + name;
    if (regularFileExists(candidate)) return candidate;
    return "";
}

std::string CCFileUtils::fullPathFromRelativeFile(const char* fileName, const char* relativeFile) {
    std::string rel = relativeFile ? relativeFile : "";
    // Without a slash rfind gives npos, and npos + 1 wraps to 0, so the folder part is empty. For
    // "ui/menu.plist" and "bg.png" the slash is at 2, substr keeps "ui/" and the result is
    // "ui/bg.png".
    return rel.substr(0, rel.rfind('/') + 1) + (fileName ? fileName : "");
}

unsigned char* CCFileUtils::getFileData(const char* fileName, const char* mode, unsigned long* size) {
    if (size) *size = 0;
    if (!fileName || !*fileName) return nullptr;
    std::string path = fullPathForFilename(fileName);
    FILE* file = std::fopen(path.c_str(), mode ? mode : "rb");
    if (!file) {
        CCLog("Get data from file(%s) failed!", fileName);
        return nullptr;
    }
    // Closes the file on each return below, including the early ones.
    std::unique_ptr<FILE, int (*)(FILE*)> guard(file, &std::fclose);
    if (std::fseek(file, 0, SEEK_END) != 0) return nullptr;
    long length = std::ftell(file);
    // An empty file has length 0 and ends here, so it gives null just as a failed read does, but
    // without a log line.
    if (length <= 0 || std::fseek(file, 0, SEEK_SET) != 0) return nullptr;
    unsigned char* buffer = new unsigned char[static_cast<size_t>(length)];
    if (std::fread(buffer, 1, static_cast<size_t>(length), file) != static_cast<size_t>(length)) {
        delete[] buffer;
        CCLog("Get data from file(%s) failed: short read", fileName);
        return nullptr;
    }
    if (size) *size = static_cast<unsigned long>(length);
    return buffer;
}

bool CCFileUtils::getResourceData(const char* fileName, std::vector<unsigned char>& out) {
    out.clear();
    if (!fileName || !*fileName) return false;
    if (m_source) return m_source->readFileData(fileName, out);
    unsigned long size = 0;
    std::unique_ptr<unsigned char[]> bytes(getFileData(fileName, "rb", &size));
    if (!bytes) return false;
    out.assign(bytes.get(), bytes.get() + size);
    return true;
}

void CCFileUtils::setDefaultResourceRootPath(const std::string& path) { m_resourceRoot = withSlash(path); }

void CCFileUtils::addSearchPath(const char* path) {
    if (!path) return;
    std::string dir = path;
    // The root is copied into the entry, so a later setDefaultResourceRootPath does not move it.
    // With root "/game/", "ui" is stored as "/game/ui/".
    if (!isAbsolutePath(dir)) dir = m_resourceRoot + dir;
    m_searchPaths.push_back(withSlash(dir));
}

void CCFileUtils::setSearchPaths(const std::vector<std::string>& paths) {
    m_searchPaths.clear();
    for (const std::string& p : paths) addSearchPath(p.c_str());
}

void CCFileUtils::removeAllPaths() { m_searchPaths.clear(); }

std::string CCFileUtils::getWritablePath() {
    if (m_writablePath.empty()) {
        const char* xdg = std::getenv("XDG_DATA_HOME");
        const char* home = std::getenv("HOME");
        // An empty XDG_DATA_HOME counts as unset. With HOME=/home/u the folder becomes
        // "/home/u/.local/share/wzclient/".
        std::string base = xdg && *xdg ? xdg : std::string(home ? home : "/tmp") + "/.local/share";
        setWritablePath(base + "/wzclient");
    }
    return m_writablePath;
}

void CCFileUtils::setWritablePath(const std::string& path) {
    m_writablePath = withSlash(path);
    std::error_code ec;
    // A failure is only logged; m_writablePath keeps the new value either way.
    std::filesystem::create_directories(m_writablePath, ec);
    if (ec) CCLog("cannot create writable folder %s: %s", m_writablePath.c_str(), ec.message().c_str());
}

// Looks at loose files only and does not ask m_source.
bool CCFileUtils::isFileExist(const std::string& path) {
    if (path.empty()) return false;
    if (isAbsolutePath(path)) return regularFileExists(path);
    return !searchFullPath(path).empty();
}

bool CCFileUtils::isAbsolutePath(const std::string& path) { return !path.empty() && path[0] == '/'; }

}  // namespace cocos2d
