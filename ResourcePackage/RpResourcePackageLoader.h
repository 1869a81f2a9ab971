#pragma once
// The resource package index ("res.idx") and reads from its package files (".pak").
// The index lists, sorted by key, the MD5 digest of every packed asset's path with the
// package, offset, stored size and compression of its bytes. The resource manager owns
// the one loader of the process; package names are resolved through a manager's search
// folders, and the package files are opened on the first successful lookup.
#include <cstdint>
#include <mutex>
#include <string>
#include <cstdio>
#include <vector>

namespace cocos2d {

class RpFileData;
class RpResourceManager;

class RpResourcePackageLoader {
public:
    // One index entry. The first fields mirror the entry on disk; a record may be
    // shared by two loaders during a merge and is freed when its count reaches 0.
    struct resfileindex {
        unsigned char key[16];
        uint16_t package;
        uint32_t offset;
        uint32_t size;       // stored bytes
        uint8_t compressed;  // not 0: the stored bytes are a zlib stream
        uint32_t rawSize;    // inflated length, meaningful only when compressed
        uint8_t mergeMark;   // 0xFF on records kept from the older index during a merge
        int32_t refCount;
    };

    static constexpr char kMagic[7] = "!rpidx";
    static const int kMagicLength = 6;
    static const int kReservedLength = 24;
    static const int kKeyLength = 16;
    // Entry bytes on disk: key, package, offset, size, flag; plus the raw size when compressed.
    static const int kEntryLength = 27;
    static const int kRawSizeLength = 4;

    // Reads the index file at `path`. `resolver` finds the package files (borrowed; null
    // means the process-wide manager). A missing file or a wrong magic gives an empty
    // loader; a damaged index keeps the entries read before the damage.
    explicit RpResourcePackageLoader(const char* path, RpResourceManager* resolver = nullptr);
    // Parses index bytes held in memory; `data` stays the caller's.
    explicit RpResourcePackageLoader(RpFileData* data, RpResourceManager* resolver = nullptr);
    ~RpResourcePackageLoader();

    RpResourcePackageLoader(const RpResourcePackageLoader&) = delete;
    RpResourcePackageLoader& operator=(const RpResourcePackageLoader&) = delete;

    // Lookup: the entry position, or -1 when the path is not packed or its package file
    // cannot be opened. The path is hashed exactly as given.
    int findFileIndex(const char* path);
    // Binary search for a 16-byte key; no package file is opened.
    int findFileIndex(const unsigned char* key);
    // A new buffer with the entry's bytes, inflated when compressed; null for a bad
    // position, an unopened package, a short read, an entry past the end of its
    // package or a zlib error. The caller deletes the result.
    RpFileData* getFileData(int index);

    // Merges the newer index `newer` into this (older) one and deletes `newer` in every
    // case. Packages both name and every key `newer` has come from `newer`. False, with
    // nothing changed, when `newer` names no package.
    bool updateWithLoader(RpResourcePackageLoader* newer);
    // Writes this loader as an index file (through a temporary file renamed over `path`,
    // so a failed write never leaves a torn index). Nothing is written when the loader has
    // no entries or the file cannot be made.
    void writeToFile(const char* path);

    // True when the first key is smaller, keys compared as unsigned bytes.
    static bool fcmp1(const resfileindex* a, const resfileindex* b);

    // Read-only inspection, for the manager and the tools.
    bool hasHeader() const { return m_hasHeader; }
    size_t getEntryCount() const { return m_entries.size(); }
    const resfileindex* getEntry(size_t index) const { return m_entries[index]; }
    // Package file names, each with ".pak" appended.
    const std::vector<std::string>& getPackageNames() const { return m_packageNames; }
    uint32_t getVersion() const { return m_version; }
    uint32_t getResourceScaleBits() const { return m_resourceScale; }
    float getResourceScale() const;

private:
    struct PackageFile {
        FILE* file = nullptr;
        uint64_t length = 0;
    };

    void parse(const unsigned char* bytes, size_t size, const char* origin);
    void openPackages();
    void closePackages();
    static void release(resfileindex* record);

    std::vector<resfileindex*> m_entries;
    std::vector<PackageFile> m_packages;  // one per name once opened
    bool m_packagesOpened = false;
    std::vector<std::string> m_packageNames;
    uint32_t m_version = 0;
    uint32_t m_resourceScale = 0;  // float bit pattern, carried unchanged
    unsigned char m_reserved[kReservedLength] = {};
    bool m_hasHeader = false;
    RpResourceManager* m_resolver;

    // Serialises every seek-and-read on the shared package files, across all loaders.
    static std::mutex mMutex;
};

}  // namespace cocos2d
