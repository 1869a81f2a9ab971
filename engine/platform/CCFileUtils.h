#pragma once
// File lookup and loose-file reads. Names are relative to the resource root unless
// absolute. A client may install a CCFileSource to resolve and read names its own
// way (for instance through resource packages); the engine then asks it first.
#include <string>
#include <vector>

namespace cocos2d {

// Installed by the client; borrowed, it must outlive its installation.
class CCFileSource {
public:
    virtual ~CCFileSource() = default;
    // The path of a loose file for the name, or "" when there is none.
    virtual std::string fullPathForFilename(const std::string& name) = 0;
    // The bytes for the name from wherever the client keeps them; false when missing.
    virtual bool readFileData(const std::string& name, std::vector<unsigned char>& out) = 0;
    // Whether the name resolves anywhere the client looks.
    virtual bool fileExists(const std::string& name) = 0;
};

class CCFileUtils {
public:
    static CCFileUtils* sharedFileUtils();
    static void purgeFileUtils();
    virtual ~CCFileUtils() = default;

    // Resolution: the installed source alone when there is one (the name itself when it
    // finds nothing); otherwise the search paths, in order, then the name unchanged.
    virtual std::string fullPathForFilename(const char* fileName);
    std::string fullPathFromRelativeFile(const char* fileName, const char* relativeFile);

    // Reads a loose file at fullPathForFilename(name); new[]'d bytes the caller delete[]s,
    // null with *size 0 when it cannot be read.
    virtual unsigned char* getFileData(const char* fileName, const char* mode, unsigned long* size);
    // Reads through the installed source (packages first), else as getFileData.
    bool getResourceData(const char* fileName, std::vector<unsigned char>& out);

    void setFileSource(CCFileSource* source) { m_source = source; }
    CCFileSource* getFileSource() const { return m_source; }

    // Search paths: relative entries are taken under the resource root.
    void setDefaultResourceRootPath(const std::string& path);
    const std::string& getDefaultResourceRootPath() const { return m_resourceRoot; }
    void addSearchPath(const char* path);
    void setSearchPaths(const std::vector<std::string>& paths);
    const std::vector<std::string>& getSearchPaths() const { return m_searchPaths; }
    void removeAllPaths();
    void purgeCachedEntries() {}

    // Writable folder (ends with "/"); created when set.
    std::string getWritablePath();
    void setWritablePath(const std::string& path);

    bool isFileExist(const std::string& path);
    bool isAbsolutePath(const std::string& path);

protected:
    CCFileUtils();
    std::string searchFullPath(const std::string& name);

    CCFileSource* m_source = nullptr;
    std::string m_resourceRoot;
    std::vector<std::string> m_searchPaths;
    std::string m_writablePath;
};

}  // namespace cocos2d
