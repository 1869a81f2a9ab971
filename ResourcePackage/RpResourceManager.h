#pragma once
// The one place that turns an asset name into bytes or a file-system path. It keeps the
// search folders (the read-only resource folder, then the writable data folder), selects
// and owns the package index, keeps the writable copy of that index current across
// updates, and serves the engine as its file source: once initialised, every name the
// engine resolves or reads goes through here, packages first.
//
// The program reaches it through getSingleton(); tests may build their own instances.
#include <string>
#include <vector>

#include "CCSingleton.h"
#include "platform/CCFileUtils.h"

namespace cocos2d {

class RpFileData;
class RpResourcePackageLoader;

class RpResourceManager : public CCSingleton<RpResourceManager>, public CCFileSource {
public:
    // Paths are built in buffers of this size: a resolved path has at most 511 bytes.
    static const int kPathLength = 512;

    RpResourceManager();
    virtual ~RpResourceManager();

    RpResourceManager(const RpResourceManager&) = delete;
    RpResourceManager& operator=(const RpResourceManager&) = delete;

    // Start-up: search folders, writable folder, the index "res.idx"; then installs the
    // engine hooks bound to this manager (RpEngineHooks) and the writable folder.
    void initialize();
    void initResourcePaths();
    // Platform part: the resource folder (setting "paths.resources", default Resources/
    // beside the executable; a relative one is made absolute) and the writable folder (setting "paths.writable", default
    // under $XDG_DATA_HOME or ~/.local/share), created when absent.
    void initResourcePathsNative();

    // Appends a search folder, adding a trailing "/" when it lacks one.
    void addFileSearchPath(const char* folder);
    void setResourceScale(float scale) { m_resourceScale = scale; }
    // Selects the package index `name`, merging or copying the writable copy as needed.
    void setResourcePackage(const char* name);

    // Resolution to an existing file or folder: an absolute name as itself, otherwise the
    // search folders from the last added to the first. `out` (kPathLength bytes) gets
    // the path or the empty text.
    void getSysPathForFile(const char* name, char* out);
    // The same into a shared buffer, valid until the next call; main thread only.
    const char* getSysPathForFile(const char* name);
    // In the package index (with its package file present) or on disk.
    bool fileExists(const char* name);
    // The asset's bytes, from a package first, else from disk; null when neither has it.
    // The caller deletes the result.
    RpFileData* getFileData(const char* name);
    // The bytes of `name` inside the read-only resource folder, from disk.
    RpFileData* getFileDataInAppBundle(const char* name);
    // The application's own asset: from a package, else the read-only resource folder;
    // never a file of the same name in the writable folder. Null when neither has it.
    RpFileData* getApplicationFileData(const char* name);

    float getResourceScale() const { return m_resourceScale; }
    unsigned int getVersion() const { return m_version; }
    const std::vector<std::string>& getSearchPaths() const { return m_searchPaths; }
    RpResourcePackageLoader* getLoader() const { return m_loader; }
    const std::string& getWritablePath() const { return m_writablePath; }
    const std::string& getIndexPath() const { return m_indexPath; }
    const std::string& getBundlePath() const { return m_bundlePath; }

    // The engine's file source.
    std::string fullPathForFilename(const std::string& name) override;
    bool readFileData(const std::string& name, std::vector<unsigned char>& out) override;
    bool fileExists(const std::string& name) override;

private:
    void installLoader(RpResourcePackageLoader* loader);

    float m_resourceScale = 1.0f;
    unsigned int m_version = 0;
    std::vector<std::string> m_searchPaths;
    RpResourcePackageLoader* m_loader = nullptr;  // owned
    std::string m_writablePath;
    std::string m_indexPath;
    std::string m_bundlePath;  // the read-only resource folder, without a trailing "/"
};

}  // namespace cocos2d
