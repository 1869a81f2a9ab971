/*
 * Resolves asset names and returns their bytes, trying the package index first and the search
 * folders second. Start-up records the folders, picks or merges the index, and only then binds the
 * engine hooks, because these call straight back into the lookups here. All lookups share the
 * loader and the folder list; a package miss or a failed package read falls through to disk. Reads
 * hand a heap object to the caller, while the loader stays owned by the manager.
 */
#include "RpResourceManager.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>

#include "RpEngineHooks.h"
#include "RpFileData.h"
#include "RpResourcePackageLoader.h"
#include "Settings.h"
#include "platform/CCCommon.h"
#include "rpfilewrite.h"

namespace cocos2d {

namespace {

const char kResourcesSetting[] = "paths.resources";
const char kWritableSetting[] = "paths.writable";
const char kDefaultResourceFolder[] = "Resources";
const char kDefaultWritableFolder[] = "wzclient";
const char kIndexName[] = "res.idx";
// The index version sits right after the six-byte magic.
const long kVersionOffset = 6;

bool pathExists(const char* path) {
    struct stat st;
    return ::stat(path, &st) == 0;
}

std::string executableFolder() {
    std::error_code ec;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return ".";
    return exe.parent_path().string();
}

std::string defaultWritableFolder() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    std::string base;
    // Only an absolute XDG_DATA_HOME counts; a relative or empty one falls back to HOME, and a
    // missing HOME to /tmp.
    if (xdg && *xdg == '/') {
        base = xdg;
    } else {
        const char* home = std::getenv("HOME");
        base = std::string(home && *home ? home : "/tmp") + "/.local/share";
    }
    return base + "/" + kDefaultWritableFolder;
}

std::string withoutTrailingSlash(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

uint32_t littleEndian32(const unsigned char* b) {
    return static_cast<uint32_t>(b[0]) | (static_cast<uint32_t>(b[1]) << 8) |
           (static_cast<uint32_t>(b[2]) << 16) | (static_cast<uint32_t>(b[3]) << 24);
}

// The version field of an index file; a file too short to hold one counts as version 0.
uint32_t versionOfFile(const std::string& path) {
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return 0;
    unsigned char bytes[4];
    // A failed seek or short read yields 0, so any shipped index with a higher version then counts
    // as newer.
    bool ok = std::fseek(file, kVersionOffset, SEEK_SET) == 0 && std::fread(bytes, 1, 4, file) == 4;
    std::fclose(file);
    return ok ? littleEndian32(bytes) : 0;
}

uint32_t versionOfData(const RpFileData* data) {
    // The field ends at byte 10 (offset 6 plus 4), so shorter data has no version to read.
    if (!data || !data->getBytes() || data->getSize() < static_cast<unsigned long>(kVersionOffset + 4))
        return 0;
    return littleEndian32(data->getBytes() + kVersionOffset);
}

}  // namespace

RpResourceManager::RpResourceManager() = default;

RpResourceManager::~RpResourceManager() {
    // The hooks hold a bare pointer to this manager, so they are detached while the loader and
    // paths still exist.
    RpEngineHooks::unbind(this);
    delete m_loader;
    m_loader = nullptr;
}

void RpResourceManager::initialize() {
    initResourcePaths();
    RpEngineHooks::install(this);
    if (!m_writablePath.empty()) CCFileUtils::sharedFileUtils()->setWritablePath(m_writablePath);
}

void RpResourceManager::initResourcePaths() {
    initResourcePathsNative();
    // Needs m_writablePath and m_bundlePath, so the native step has to come first.
    setResourcePackage(kIndexName);
}

void RpResourceManager::initResourcePathsNative() {
    std::string resources = wz::Settings::instance().get(kResourcesSetting);
    if (resources.empty()) resources = executableFolder() + "/" + kDefaultResourceFolder;
    // Absolute from here on: a relative folder would be searched for under the others and
    // the application's copy of the index would look missing.
    std::error_code ec;
    std::filesystem::path absolute = std::filesystem::absolute(resources, ec);
    if (!ec) resources = absolute.string();
    m_bundlePath = withoutTrailingSlash(resources);
    addFileSearchPath(resources.c_str());

    std::string writable = wz::Settings::instance().get(kWritableSetting);
    if (writable.empty()) writable = defaultWritableFolder();
    // Added after the resource folder, so the backwards search in getSysPathForFile finds a
    // writable file before a shipped one of the same name.
    addFileSearchPath(writable.c_str());
    // Taken from the list because addFileSearchPath has added the trailing "/", which
    // setResourcePackage relies on when it appends the index name directly.
    m_writablePath = m_searchPaths.back();
    // Linux has no backup-exclusion attribute to set; the folder is only created.
    if (!pathExists(m_writablePath.c_str())) {
        std::error_code ec;
        std::filesystem::create_directories(m_writablePath, ec);
        if (ec) CCLog("cannot create the writable data folder: %s", ec.message().c_str());
    }
}

void RpResourceManager::addFileSearchPath(const char* folder) {
    std::string path = folder ? folder : "";
    if (path.empty() || path.back() != '/') path += '/';
    m_searchPaths.push_back(path);
}

void RpResourceManager::setResourcePackage(const char* name) {
    if (!name) return;
    char resolved[kPathLength];
    getSysPathForFile(name, resolved);
    // A name found in no folder leaves the present loader, version and scale as they were.
    if (!resolved[0]) return;

    // With the old loader gone, the reads below come from disk and not from the previous packages.
    if (m_loader) {
        delete m_loader;
        m_loader = nullptr;
    }
    std::unique_ptr<RpFileData> appCopy(getFileDataInAppBundle(name));
    // An object without bytes means the read failed; it is treated like a missing shipped copy.
    if (appCopy && !appCopy->getBytes()) appCopy.reset();
    std::string writablePath = m_writablePath + name;

    if (pathExists(writablePath.c_str())) {
        // On equal versions the writable copy wins: shipped 7 against writable 7 loads the
        // writable one, shipped 8 against 7 goes on to the merge.
        if (!appCopy || versionOfData(appCopy.get()) <= versionOfFile(writablePath)) {
            installLoader(new RpResourcePackageLoader(writablePath.c_str(), this));
        } else {
            // The application carries a newer index: merge it into the writable copy.
            installLoader(new RpResourcePackageLoader(writablePath.c_str(), this));
            // updateWithLoader takes over the temporary loader and deletes it, so nothing is freed
            // here. That loader has copied what it needs from appCopy.
            m_loader->updateWithLoader(new RpResourcePackageLoader(appCopy.get(), this));
            m_loader->writeToFile(writablePath.c_str());
        }
    } else {
        // First start: serve the shipped index and keep a copy in the writable folder.
        std::unique_ptr<RpFileData> bytes(appCopy ? nullptr : getFileData(name));
        RpFileData* source = appCopy ? appCopy.get() : bytes.get();
        // A null source is accepted and gives an empty loader with version 0, so m_loader can be
        // used below in every branch.
        installLoader(new RpResourcePackageLoader(source, this));
        if (source && source->getBytes()) {
            rpWriteFileReplacing(writablePath, source->getBytes(), source->getSize());
        }
    }
    m_version = m_loader->getVersion();
    // An index without a readable header carries no scale to adopt.
    if (m_loader->hasHeader()) m_resourceScale = m_loader->getResourceScale();
    m_indexPath = writablePath;
}

void RpResourceManager::installLoader(RpResourcePackageLoader* loader) {
    delete m_loader;
    m_loader = loader;
}

void RpResourceManager::getSysPathForFile(const char* name, char* out) {
    out[0] = '\0';
    if (!name) return;
    const size_t nameLength = std::strlen(name);
    if (name[0] == '/') {
        // The terminating NUL needs a place too, so 511 characters fit and 512 do not.
        if (nameLength >= static_cast<size_t>(kPathLength)) {
            CCLog("path too long to resolve (%zu bytes)", nameLength);
            return;
        }
        if (pathExists(name)) std::memcpy(out, name, nameLength + 1);
        return;
    }
    bool tooLong = false;
    char candidate[kPathLength];
    // Walks from the last added folder to the first, so later folders override earlier ones.
    for (auto folder = m_searchPaths.rbegin(); folder != m_searchPaths.rend(); ++folder) {
        // A 500-byte folder takes a name of up to 11 bytes. A folder that is too long is skipped,
        // as a shorter one may still hold the file.
        if (folder->size() + nameLength >= static_cast<size_t>(kPathLength)) {
            tooLong = true;
            continue;
        }
        std::memcpy(candidate, folder->data(), folder->size());
        std::memcpy(candidate + folder->size(), name, nameLength + 1);
        if (pathExists(candidate)) {
            std::memcpy(out, candidate, folder->size() + nameLength + 1);
            return;
        }
    }
    // Reached only when no folder had the file, so a name that did resolve logs nothing.
    if (tooLong) CCLog("asset name too long for a search folder: %.48s...", name);
}

const char* RpResourceManager::getSysPathForFile(const char* name) {
    static char path[kPathLength];
    getSysPathForFile(name, path);
    return path;
}

bool RpResourceManager::fileExists(const char* name) {
    if (!name) return false;
    if (m_loader && m_loader->findFileIndex(name) >= 0) return true;
    char resolved[kPathLength];
    getSysPathForFile(name, resolved);
    return resolved[0] != '\0';
}

RpFileData* RpResourceManager::getFileData(const char* name) {
    if (!name) return nullptr;
    if (m_loader) {
        // A miss gives index -1, for which the loader returns null, so a miss and a damaged
        // package entry both go on to the disk.
        RpFileData* data = m_loader->getFileData(m_loader->findFileIndex(name));
        if (data) return data;
    }
    char resolved[kPathLength];
    getSysPathForFile(name, resolved);
    if (!resolved[0]) return nullptr;
    // The result can be non-null and yet hold no bytes, for instance when the name is a folder, so
    // callers check getBytes as well.
    return new RpFileData(resolved, "rb");
}

RpFileData* RpResourceManager::getFileDataInAppBundle(const char* name) {
    if (!name) return nullptr;
    std::string path = m_bundlePath + "/" + name;
    // The path is absolute, so getSysPathForFile tests just this one file and does not search the
    // other folders.
    return getFileData(path.c_str());
}

RpFileData* RpResourceManager::getApplicationFileData(const char* name) {
    if (!name) return nullptr;
    if (m_loader) {
        if (RpFileData* data = m_loader->getFileData(m_loader->findFileIndex(name))) return data;
    }
    std::unique_ptr<RpFileData> data(getFileDataInAppBundle(name));
    if (!data || !data->getBytes()) return nullptr;
    return data.release();
}

std::string RpResourceManager::fullPathForFilename(const std::string& name) {
    char resolved[kPathLength];
    getSysPathForFile(name.c_str(), resolved);
    return resolved;
}

bool RpResourceManager::readFileData(const std::string& name, std::vector<unsigned char>& out) {
    out.clear();
    std::unique_ptr<RpFileData> data(getFileData(name.c_str()));
    if (!data || !data->getBytes()) return false;
    // An empty file has a non-null buffer of size 0, so it succeeds with an empty vector.
    out.assign(data->getBytes(), data->getBytes() + data->getSize());
    return true;
}

bool RpResourceManager::fileExists(const std::string& name) {
    return fileExists(name.c_str());
}

}  // namespace cocos2d
