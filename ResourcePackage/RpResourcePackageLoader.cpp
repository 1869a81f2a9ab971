/*
 * Reads a binary package index, finds assets in it by the MD5 of their path, and extracts their
 * bytes from the package files, inflating where needed. Parsing fills a package name list and a
 * record list; each record refers to its package by position in the name list, and m_packages runs
 * parallel to it. The package files are opened on the first successful key lookup, so getFileData
 * by index depends on findFileIndex by path having run before. A merge renumbers packages,
 * re-sorts the records and closes the files, and writeToFile produces the layout that parse reads.
 */
#include "RpResourcePackageLoader.h"

#include <sys/stat.h>
#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>

#include "CCMD5.h"
#include "RpFileData.h"
#include "RpResourceManager.h"
#include "platform/CCCommon.h"
#include "rpfilewrite.h"

namespace cocos2d {

namespace {

// zlib's deflate cannot shrink data by more than about 1032:1; a raw size beyond that
// for its stored size can only come from a damaged index.
const uint64_t kMaxInflateRatio = 1032;
const uint64_t kInflateSlack = 1024;
const size_t kPathBufferLength = 512;
const char kPackageExtension[] = ".pak";
const size_t kPackageExtensionLength = 4;

// Little-endian reads that never pass the end of the bytes.
class Cursor {
public:
    Cursor(const unsigned char* bytes, size_t size) : m_bytes(bytes), m_size(size) {}

    // Cannot wrap, because take and skip advance m_pos only after checking that the bytes are
    // there.
    size_t remaining() const { return m_size - m_pos; }
    // A failed take copies nothing and leaves the position where it was.
    bool take(void* out, size_t count) {
        if (count > remaining()) return false;
        if (count) std::memcpy(out, m_bytes + m_pos, count);
        m_pos += count;
        return true;
    }
    bool skip(size_t count) {
        if (count > remaining()) return false;
        m_pos += count;
        return true;
    }
    bool u8(uint8_t& out) { return take(&out, 1); }
    bool u16(uint16_t& out) {
        unsigned char b[2];
        if (!take(b, 2)) return false;
        out = static_cast<uint16_t>(b[0] | (b[1] << 8));
        return true;
    }
    bool u32(uint32_t& out) {
        unsigned char b[4];
        if (!take(b, 4)) return false;
        out = static_cast<uint32_t>(b[0]) | (static_cast<uint32_t>(b[1]) << 8) |
              (static_cast<uint32_t>(b[2]) << 16) | (static_cast<uint32_t>(b[3]) << 24);
        return true;
    }

private:
    const unsigned char* m_bytes;
    size_t m_size;
    size_t m_pos = 0;
};

void putU16(std::string& out, uint16_t v) {
    out.push_back(static_cast<char>(v & 0xFF));
    out.push_back(static_cast<char>(v >> 8));
}

void putU32(std::string& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

// Hands out a zeroed record with one reference, which belongs to the list it is put in.
RpResourcePackageLoader::resfileindex* newRecord() {
    auto* record = new RpResourcePackageLoader::resfileindex();
    std::memset(record, 0, sizeof(*record));
    record->refCount = 1;
    return record;
}

}  // namespace

// One lock for all loaders. It covers the first opening of the packages and each seek-and-read
// pair on a package file.
std::mutex RpResourcePackageLoader::mMutex;

RpResourcePackageLoader::RpResourcePackageLoader(const char* path, RpResourceManager* resolver)
    : m_resolver(resolver) {
    if (!path) return;
    RpFileData data(path, "rb");
    if (!data.getBytes()) {
        CCLog("resource index %s cannot be read", rpBaseName(path).c_str());
        return;
    }
    parse(data.getBytes(), data.getSize(), rpBaseName(path).c_str());
}

RpResourcePackageLoader::RpResourcePackageLoader(RpFileData* data, RpResourceManager* resolver)
    : m_resolver(resolver) {
    if (!data || !data->getBytes()) return;
    // parse copies all it keeps, so the caller still owns the data and may free it afterwards.
    parse(data->getBytes(), data->getSize(), "in-memory index");
}

RpResourcePackageLoader::~RpResourcePackageLoader() {
    // Records are counted because a merge moves them between loaders; one that another loader
    // still holds survives this.
    for (resfileindex* record : m_entries) release(record);
    closePackages();
}

void RpResourcePackageLoader::parse(const unsigned char* bytes, size_t size, const char* origin) {
    Cursor in(bytes, size);
    char magic[kMagicLength];
    if (!in.take(magic, kMagicLength) || std::memcmp(magic, kMagic, kMagicLength) != 0) {
        CCLog("resource index %s: not an index (bad magic)", origin);
        return;
    }
    uint16_t packageCount = 0;
    if (!in.u32(m_version) || !in.u32(m_resourceScale) || !in.skip(kReservedLength) ||
        !in.u16(packageCount)) {
        CCLog("resource index %s: truncated header", origin);
        // The version may have been read before the header broke off, so both fields go back to 0
        // and m_hasHeader stays false.
        m_version = 0;
        m_resourceScale = 0;
        return;
    }
    m_hasHeader = true;
    for (uint16_t i = 0; i < packageCount; ++i) {
        uint8_t length = 0;
        // The length is one byte, at most 255, so any name fits.
        char name[256];
        if (!in.u8(length) || !in.take(name, length)) {
            CCLog("resource index %s: package list truncated after %u of %u names", origin, i, packageCount);
            return;
        }
        m_packageNames.emplace_back(std::string(name, length) + kPackageExtension);
    }
    uint32_t entryCount = 0;
    if (!in.u32(entryCount)) {
        CCLog("resource index %s: entry count missing", origin);
        return;
    }
    // The count comes from the file: reserve only what the bytes can hold.
    m_entries.reserve(std::min<size_t>(entryCount, in.remaining() / kEntryLength));
    size_t foreign = 0;
    for (uint32_t i = 0; i < entryCount; ++i) {
        resfileindex entry;
        std::memset(&entry, 0, sizeof(entry));
        bool ok = in.take(entry.key, kKeyLength) && in.u16(entry.package) && in.u32(entry.offset) &&
                  in.u32(entry.size) && in.u8(entry.compressed);
        // The inflated size is present only for compressed entries; for the others it stays 0 and
        // the next entry follows at once.
        if (ok && entry.compressed) ok = in.u32(entry.rawSize);
        if (!ok) {
            CCLog("resource index %s: entries truncated after %u of %u", origin, i, entryCount);
            // Entries read before the break are kept, so a cut-off index still serves its first
            // part.
            break;
        }
        if (entry.package >= m_packageNames.size()) {
            // Dropping these keeps every stored package number inside m_packageNames, which the
            // renumbering in updateWithLoader relies on when it indexes by it.
            ++foreign;
            continue;
        }
        resfileindex* record = newRecord();
        *record = entry;
        // The record copy above brought in the zero count of the local entry, so the reference has
        // to be set again.
        record->refCount = 1;
        record->mergeMark = 0;
        m_entries.push_back(record);
    }
    if (foreign) CCLog("resource index %s: %zu entries name no listed package, dropped", origin, foreign);
}

int RpResourcePackageLoader::findFileIndex(const char* path) {
    if (!path) return -1;
    CCMD5 md5;
    // The digest covers the exact bytes of the path, so "ui/a.png" and "ui//a.png" are different
    // keys. Casting away const is possible because GenerateMD5 only reads the data.
    md5.GenerateMD5(reinterpret_cast<unsigned char*>(const_cast<char*>(path)),
                    static_cast<int>(std::strlen(path)));
    int index = findFileIndex(md5.getDigest());
    if (index < 0) return -1;
    {
        std::lock_guard<std::mutex> lock(mMutex);
        if (!m_packagesOpened) openPackages();
    }
    uint16_t package = m_entries[index]->package;
    // An indexed asset whose package file is absent is reported as not found, which lets the
    // manager look on disk.
    if (package >= m_packages.size() || !m_packages[package].file) return -1;
    return index;
}

// Binary search by memcmp order, so m_entries has to be sorted by key. parse keeps the order of
// the file, while a merge sorts anew. With five entries the first probe is 2; a smaller key moves
// hi to 1 and probes 0 next.
int RpResourcePackageLoader::findFileIndex(const unsigned char* key) {
    if (!key || m_entries.empty()) return -1;
    int lo = 0;
    int hi = static_cast<int>(m_entries.size()) - 1;
    while (lo <= hi) {
        int mid = lo + (hi - lo) / 2;
        int order = std::memcmp(key, m_entries[mid]->key, kKeyLength);
        if (order == 0) return mid;
        if (order < 0) {
            hi = mid - 1;
        } else {
            lo = mid + 1;
        }
    }
    return -1;
}

void RpResourcePackageLoader::openPackages() {
    // Set before the attempts, so a package that is missing now is not looked for again until
    // closePackages resets the flag.
    m_packagesOpened = true;
    m_packages.assign(m_packageNames.size(), PackageFile());
    RpResourceManager* resolver = m_resolver ? m_resolver : RpResourceManager::getSingleton();
    char path[kPathBufferLength];
    for (size_t i = 0; i < m_packageNames.size(); ++i) {
        // The resolver may write up to RpResourceManager::kPathLength bytes, so kPathBufferLength
        // must not be smaller than that.
        resolver->getSysPathForFile(m_packageNames[i].c_str(), path);
        if (!path[0]) {
            CCLog("resource package %s not found", m_packageNames[i].c_str());
            // The slot stays with a null file, so the later packages keep their numbers.
            continue;
        }
        FILE* file = std::fopen(path, "rb");
        struct stat st;
        if (!file || ::fstat(fileno(file), &st) != 0 || !S_ISREG(st.st_mode)) {
            if (file) std::fclose(file);
            CCLog("resource package %s cannot be opened", m_packageNames[i].c_str());
            continue;
        }
        m_packages[i].file = file;
        m_packages[i].length = static_cast<uint64_t>(st.st_size);
    }
}

void RpResourcePackageLoader::closePackages() {
    for (PackageFile& package : m_packages) {
        if (package.file) std::fclose(package.file);
    }
    m_packages.clear();
    // Lets the next lookup by path open the files again from the current name list.
    m_packagesOpened = false;
}

RpFileData* RpResourcePackageLoader::getFileData(int index) {
    if (index < 0 || static_cast<size_t>(index) >= m_entries.size()) return nullptr;
    const resfileindex* entry = m_entries[index];
    if (entry->package >= m_packages.size() || !m_packages[entry->package].file) return nullptr;
    const PackageFile& package = m_packages[entry->package];
    const char* packageName = m_packageNames[entry->package].c_str();
    // Added in 64 bits: offset 0xFFFFFFF0 plus size 0x20 would wrap to 0x10 in 32 bits and pass
    // the test.
    if (static_cast<uint64_t>(entry->offset) + entry->size > package.length) {
        CCLog("resource package %s: entry at %u (%u bytes) runs past the end", packageName, entry->offset,
              entry->size);
        return nullptr;
    }
    // Checked before allocating by the claimed size. 100 stored bytes may claim up to 100 * 1032 +
    // 1024 = 104224 inflated ones; the slack leaves room for very small entries.
    if (entry->compressed && static_cast<uint64_t>(entry->rawSize) >
                                 static_cast<uint64_t>(entry->size) * kMaxInflateRatio + kInflateSlack) {
        CCLog("resource package %s: entry at %u claims an impossible inflated size", packageName,
              entry->offset);
        return nullptr;
    }
    // At least one byte is allocated, so an empty asset still has a non-null buffer and is not
    // taken for a failed read.
    std::unique_ptr<unsigned char[]> stored(new (std::nothrow) unsigned char[entry->size ? entry->size : 1]);
    if (!stored) {
        CCLog("resource package %s: no memory for %u bytes", packageName, entry->size);
        return nullptr;
    }
    size_t read = 0;
    {
        // The file position is shared by all readers of the package, so another seek between these
        // two calls would deliver the wrong bytes.
        std::lock_guard<std::mutex> lock(mMutex);
        if (std::fseek(package.file, static_cast<long>(entry->offset), SEEK_SET) == 0) {
            read = std::fread(stored.get(), 1, entry->size, package.file);
        }
    }
    if (read != entry->size) {
        CCLog("resource package %s: short read at %u", packageName, entry->offset);
        return nullptr;
    }
    // The buffer passes to RpFileData, whose delete[] matches the new[] above.
    if (!entry->compressed) return new RpFileData(stored.release(), entry->size);

    std::unique_ptr<unsigned char[]> raw(
        new (std::nothrow) unsigned char[entry->rawSize ? entry->rawSize : 1]);
    if (!raw) {
        CCLog("resource package %s: no memory for %u inflated bytes", packageName, entry->rawSize);
        return nullptr;
    }
    // On entry this is the room in the buffer, on return the number of bytes written. Data that
    // inflates beyond it makes uncompress fail; data that ends earlier gives a smaller size.
    uLongf rawLength = entry->rawSize;
    int status = ::uncompress(raw.get(), &rawLength, stored.get(), entry->size);
    if (status != Z_OK) {
        CCLog("resource package %s: entry at %u does not inflate (zlib %d)", packageName, entry->offset,
              status);
        return nullptr;
    }
    return new RpFileData(raw.release(), static_cast<unsigned long>(rawLength));
}

// Merges package by package: where both loaders list a package, newer's records replace all of
// this loader's records for it. Takes ownership of newer and deletes it on refusal as well as on
// success, except when it is this loader itself. Returns true only after a merge.
bool RpResourcePackageLoader::updateWithLoader(RpResourcePackageLoader* newer) {
    if (!newer) return false;
    if (newer == this) return false;  // nothing to merge, and deleting it would delete us
    if (newer->m_packageNames.empty()) {
        delete newer;
        return false;
    }
    const size_t oldCount = m_packageNames.size();
    // For each of newer's packages: its number in the merged list. A name already listed
    // keeps its number; the others are appended in newer's order.
    std::vector<std::string> names = m_packageNames;
    // Example: old list a, b and newer list b, c give the merged list a, b, c, with renumber 1, 2
    // and only b marked as shared.
    std::vector<uint16_t> renumber(newer->m_packageNames.size());
    std::vector<bool> shared(oldCount, false);
    for (size_t i = 0; i < newer->m_packageNames.size(); ++i) {
        const std::string& name = newer->m_packageNames[i];
        size_t j = static_cast<size_t>(std::find(names.begin(), names.end(), name) - names.begin());
        if (j == names.size()) {
            // Package numbers are 16 bits wide. names is still a copy at this point, so a refusal
            // leaves this loader unchanged.
            if (names.size() >= 0xFFFF) {
                CCLog("resource index merge refused: more packages than an index can hold");
                delete newer;
                return false;
            }
            names.push_back(name);
        } else if (j < oldCount) {
            shared[j] = true;
        }
        renumber[i] = static_cast<uint16_t>(j);
    }
    m_packageNames.swap(names);

    std::vector<resfileindex*> working;
    working.reserve(m_entries.size() + newer->m_entries.size());
    for (resfileindex* record : m_entries) {
        if (record->package < oldCount && shared[record->package]) {
            // An asset that newer no longer lists in a shared package disappears here, since its
            // old offset belongs to the earlier package contents.
            release(record);
        } else {
            // The mark tells old records (0xFF) from newer's (0) once sorting has mixed them.
            record->mergeMark = 0xFF;
            working.push_back(record);
        }
    }
    for (resfileindex* record : newer->m_entries) {
        record->package = renumber[record->package];
        record->mergeMark = 0;
        // The second reference keeps the record alive when newer is deleted below; the count then
        // falls from 2 back to 1.
        ++record->refCount;
        working.push_back(record);
    }
    // Restores the key order that the binary search needs. Equal keys may come out in either
    // order, so the loop below goes by the mark and not by position.
    std::sort(working.begin(), working.end(), fcmp1);

    // Positions change from here on, so an index obtained from findFileIndex before the merge may
    // mean another record.
    m_entries.clear();
    for (size_t i = 0; i < working.size();) {
        resfileindex* survivor = working[i];
        size_t j = i + 1;
        for (; j < working.size() && std::memcmp(working[j]->key, survivor->key, kKeyLength) == 0; ++j) {
            resfileindex* later = working[j];
            // Newer's record wins wherever it landed: for old, new the survivor is swapped, for
            // new, old the later one is released. Each key ends up with one record.
            if (later->mergeMark == 0) {
                release(survivor);
                survivor = later;
            } else {
                release(later);
            }
        }
        m_entries.push_back(survivor);
        i = j;
    }

    m_version = std::max(m_version, newer->m_version);
    delete newer;
    // The open files match the old name list and have no slots for appended packages, so the next
    // lookup opens the merged list.
    closePackages();
    return true;
}

void RpResourcePackageLoader::writeToFile(const char* path) {
    // With no entries nothing is written, and a file already at the path stays as it is.
    if (!path || m_entries.empty()) return;
    if (m_packageNames.size() > 0xFFFF) {
        CCLog("resource index %s not written: %zu packages do not fit", rpBaseName(path).c_str(),
              m_packageNames.size());
        return;
    }
    std::string out;
    out.reserve(64 + m_entries.size() * (kEntryLength + kRawSizeLength));
    out.append(kMagic, kMagicLength);
    putU32(out, m_version);
    putU32(out, m_resourceScale);
    out.append(reinterpret_cast<const char*>(m_reserved), kReservedLength);
    putU16(out, static_cast<uint16_t>(m_packageNames.size()));
    for (const std::string& name : m_packageNames) {
        // parse appends ".pak" to each name, so it is cut off again: "ui.pak" is stored as length
        // 2 and "ui".
        std::string bare = name.size() >= kPackageExtensionLength
                               ? name.substr(0, name.size() - kPackageExtensionLength)
                               : std::string();
        if (bare.size() > 0xFF) {
            CCLog("resource index %s not written: a package name is too long", rpBaseName(path).c_str());
            return;
        }
        out.push_back(static_cast<char>(bare.size()));
        out.append(bare);
    }
    putU32(out, static_cast<uint32_t>(m_entries.size()));
    for (const resfileindex* record : m_entries) {
        out.append(reinterpret_cast<const char*>(record->key), kKeyLength);
        putU16(out, record->package);
        putU32(out, record->offset);
        putU32(out, record->size);
        out.push_back(static_cast<char>(record->compressed));
        // Written under the same condition under which parse reads it; otherwise all following
        // entries would shift by four bytes.
        if (record->compressed) putU32(out, record->rawSize);
    }
    // The whole index is built in memory first, so the early returns above leave the existing file
    // untouched.
    rpWriteFileReplacing(path, out.data(), out.size());
}

// Strictly less, as std::sort requires: two equal keys give false both ways round.
bool RpResourcePackageLoader::fcmp1(const resfileindex* a, const resfileindex* b) {
    return std::memcmp(a->key, b->key, kKeyLength) < 0;
}

float RpResourcePackageLoader::getResourceScale() const {
    float scale;
    // The index holds the scale as the bit pattern of a float, so the bits are copied and not
    // converted: 0x3F800000 gives 1.0.
    std::memcpy(&scale, &m_resourceScale, sizeof(scale));
    return scale;
}

void RpResourcePackageLoader::release(resfileindex* record) {
    // The last holder frees the record; the pointer must not be used after this call unless
    // another reference is known to remain.
    if (--record->refCount <= 0) delete record;
}

}  // namespace cocos2d
