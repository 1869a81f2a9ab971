/*
 * Puts a VFS over SQLite's default one that encrypts the pages of main database files on write and
 * decrypts them on read. install() registers it, vfsOpen places a CodecFile in SQLite's memory
 * with the lower file behind it, and setKey sends the key down as a file control that creates the
 * cipher in that file's state. Without a cipher, reads and writes pass straight through. With one,
 * they are cut into pages, because the cipher works by page number, so the page size must be found
 * first. install() has to run before the database is opened, and the key must be set before its
 * pages are read.
 */
#include "sqlcodec/CodecVfs.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

namespace wz::sqlcodec {

namespace {

// A private file-control opcode: SQLite runs file controls under the connection's mutex,
// so a key reaches its file without a table of its own to guard.
constexpr int kKeyFileControl = 0x577A4B01;
// Used only when page 1 gives no page size (a wrong key or not a database): whatever the
// reads then return, SQLite rejects it as not a database.
constexpr int kFallbackPageSize = 4096;
// Reaches past the page size field at offset 16 of the database header, in whole cipher blocks so
// that the same bytes also serve the decrypting probe.
constexpr sqlite3_int64 kHeaderProbeBytes = 32;

// Lives on the stack of setKey for the length of one file control call; the key bytes are
// borrowed, and the file keeps only the cipher made from them.
struct KeyRequest {
    const void* key;
    int length;
    PageOneLayout writeLayout;
};

// One per open main database file, created by vfsOpen and deleted by codecClose. The two buffers
// are separate because a partial write encrypts from plain into stored; they are kept between
// calls to save allocations.
struct FileState {
    std::unique_ptr<PageCipher> cipher;  // null: the file passes through unchanged
    PageOneLayout writeLayout = PageOneLayout::PlainHeader;
    int pageSize = 0;                   // 0 until page 1 has told it
    std::vector<unsigned char> stored;  // one stored page or a span of one
    std::vector<unsigned char> plain;   // one plain page, for partial writes
};

// Lives in the memory SQLite gives xOpen; the file of the VFS below follows it.
struct CodecFile {
    // Must stay the first member: SQLite passes a sqlite3_file pointer, and codecOf casts it to
    // the whole struct.
    sqlite3_file base;
    sqlite3_file* lower;
    FileState* state;
};

// Rounded up to a multiple of 8 so that the lower file behind it is aligned. A 12-byte struct
// would give (12 + 7) & ~7 = 16, while 24 stays 24.
constexpr size_t kCodecFileBytes = (sizeof(CodecFile) + 7) & ~size_t{7};

sqlite3_vfs* g_lower = nullptr;
// Static storage, because SQLite keeps the pointer it is given at registration.
sqlite3_vfs g_vfs;

CodecFile* codecOf(sqlite3_file* file) {
    return reinterpret_cast<CodecFile*>(file);
}

const sqlite3_io_methods* lowerMethods(sqlite3_file* file) {
    return codecOf(file)->lower->pMethods;
}

// The page size of the stored file: from the plain header bytes of the newer layout, else
// from the first two decrypted blocks. 0 when the file is too short to hold a header.
int pageSizeOf(CodecFile* file) {
    // Needs a cipher to be set; codecRead and codecWrite handle the unkeyed case before they come
    // here.
    FileState& s = *file->state;
    if (s.pageSize) return s.pageSize;
    unsigned char head[kHeaderProbeBytes];
    // A file under 32 bytes gives a short read, which is not SQLITE_OK, so it counts as having no
    // page size, as does any other read error.
    if (file->lower->pMethods->xRead(file->lower, head, sizeof head, 0) != SQLITE_OK) return 0;
    int size = PageCipher::headerPageSize(head + 16);
    if (!size) {
        unsigned char header[8];
        // The span tells the cipher which bytes of stored page 1 are in head; the output is plain
        // bytes 16 to 23, the same stretch tried undecrypted above.
        s.cipher->decryptRange(1, head, {0, sizeof head}, 16, 24, header);
        size = PageCipher::headerPageSize(header);
    }
    // The fallback is not cached, so the next call probes the file again.
    if (!size) return kFallbackPageSize;
    s.pageSize = size;
    return size;
}

// Frees the state but not the CodecFile itself, whose memory belongs to SQLite. The result of the
// lower close is passed on after the clean-up.
int codecClose(sqlite3_file* file) {
    CodecFile* f = codecOf(file);
    int rc = f->lower->pMethods ? f->lower->pMethods->xClose(f->lower) : SQLITE_OK;
    delete f->state;
    f->state = nullptr;
    return rc;
}

int codecRead(sqlite3_file* file, void* buffer, int amount, sqlite3_int64 offset) {
    CodecFile* f = codecOf(file);
    FileState& s = *f->state;
    sqlite3_file* lower = f->lower;
    if (!s.cipher) return lower->pMethods->xRead(lower, buffer, amount, offset);
    const sqlite3_int64 pageSize = pageSizeOf(f);
    // Nothing stored yet (a new database): the VFS below fills the buffer with zeros.
    if (!pageSize) return lower->pMethods->xRead(lower, buffer, amount, offset);

    unsigned char* out = static_cast<unsigned char*>(buffer);
    bool shortRead = false;
    sqlite3_int64 fileSize = -1;
    // Each pass handles the part of the request inside one page. With 4096-byte pages, 10 bytes at
    // offset 4090 become bytes 4090 to 4096 of page 1, then bytes 0 to 4 of page 2. Page numbers
    // start at 1.
    while (amount > 0) {
        const sqlite3_int64 pageStart = offset / pageSize * pageSize;
        const uint32_t page = static_cast<uint32_t>(offset / pageSize + 1);
        const size_t from = static_cast<size_t>(offset - pageStart);
        const size_t to = static_cast<size_t>(std::min<sqlite3_int64>(pageSize, from + amount));
        const size_t length = to - from;
        int rc;
        // A whole page is read into the caller's buffer and decrypted in place, without the
        // scratch buffer.
        if (from == 0 && to == static_cast<size_t>(pageSize)) {
            rc = lower->pMethods->xRead(lower, out, static_cast<int>(pageSize), pageStart);
            if (rc != SQLITE_OK && rc != SQLITE_IOERR_SHORT_READ) return rc;
            s.cipher->decryptPage(page, out, length);
        } else {
            // A part of a page may need more stored bytes than were asked for; neededSpan gives
            // that range and decryptRange picks the wanted part out of it.
            ByteSpan span = PageCipher::neededSpan(page, from, to);
            s.stored.resize(span.end - span.begin);
            rc = lower->pMethods->xRead(lower, s.stored.data(), static_cast<int>(s.stored.size()),
                                        pageStart + static_cast<sqlite3_int64>(span.begin));
            if (rc != SQLITE_OK && rc != SQLITE_IOERR_SHORT_READ) return rc;
            s.cipher->decryptRange(page, s.stored.data(), span, from, to, out);
        }
        if (rc == SQLITE_IOERR_SHORT_READ) {
            // Bytes past the end of the file read as zeros, as SQLite expects of xRead.
            if (fileSize < 0 && lower->pMethods->xFileSize(lower, &fileSize) != SQLITE_OK) fileSize = 0;
            // Uses offset before it moves on. With a 6144-byte file, a read of 4096 bytes at
            // offset 4096 has 2048 backed bytes; a read that starts past the end has 0.
            sqlite3_int64 backed =
                std::clamp<sqlite3_int64>(fileSize - offset, 0, static_cast<sqlite3_int64>(length));
            // Has to come after decryption, which would turn zeros filled in by the lower VFS into
            // noise.
            std::memset(out + backed, 0, length - static_cast<size_t>(backed));
            // The loop goes on after a short read so that the rest of the buffer is filled too;
            // the result is reported at the end.
            shortRead = true;
        }
        out += length;
        offset += static_cast<sqlite3_int64>(length);
        amount -= static_cast<int>(length);
    }
    return shortRead ? SQLITE_IOERR_SHORT_READ : SQLITE_OK;
}

int codecWrite(sqlite3_file* file, const void* buffer, int amount, sqlite3_int64 offset) {
    CodecFile* f = codecOf(file);
    FileState& s = *f->state;
    sqlite3_file* lower = f->lower;
    if (!s.cipher) return lower->pMethods->xWrite(lower, buffer, amount, offset);
    if (amount <= 0) return SQLITE_OK;
    const unsigned char* in = static_cast<const unsigned char*>(buffer);

    // Page 1 written in full announces the page size; otherwise the stored file tells it.
    int size = offset == 0 && amount >= 24 ? PageCipher::headerPageSize(in + 16) : 0;
    if (size) {
        // The size in the data being written replaces a cached one, so page 1 can bring in a new
        // page size.
        s.pageSize = size;
    } else {
        size = pageSizeOf(f);
    }
    // Last resort when neither the data nor the file gives a size: a write that has the form of
    // one whole page is taken as one. 4096 bytes at offset 8192 pass as page 3, while 4096 bytes
    // at offset 100 do not. This guess is not cached.
    if (!size && offset % amount == 0 && amount >= kMinPageSize && amount <= kMaxPageSize &&
        (amount & (amount - 1)) == 0)
        size = amount;
    // Without a page size the page number is unknown, so nothing can be encrypted.
    if (!size) return SQLITE_IOERR_WRITE;
    const sqlite3_int64 pageSize = size;

    s.stored.resize(static_cast<size_t>(pageSize));
    while (amount > 0) {
        const sqlite3_int64 pageStart = offset / pageSize * pageSize;
        const uint32_t page = static_cast<uint32_t>(offset / pageSize + 1);
        const size_t from = static_cast<size_t>(offset - pageStart);
        const size_t to = static_cast<size_t>(std::min<sqlite3_int64>(pageSize, from + amount));
        const size_t length = to - from;
        const unsigned char* plain = in;
        if (length != static_cast<size_t>(pageSize)) {
            // A part of a page: decrypt what is stored, patch it, encrypt the whole page again.
            s.plain.resize(static_cast<size_t>(pageSize));
            // A short read is accepted, since codecRead has zeroed the part the file does not have
            // yet.
            int rc = codecRead(file, s.plain.data(), static_cast<int>(pageSize), pageStart);
            if (rc != SQLITE_OK && rc != SQLITE_IOERR_SHORT_READ) return rc;
            std::memcpy(s.plain.data() + from, in, length);
            plain = s.plain.data();
        }
        s.stored.resize(static_cast<size_t>(pageSize));
        if (!s.cipher->encryptPage(page, plain, s.stored.data(), s.stored.size(), s.writeLayout))
            return SQLITE_IOERR_WRITE;
        // A full page goes down even for a partial write. If a later page fails, the earlier ones
        // of the same call are already written.
        int rc = lower->pMethods->xWrite(lower, s.stored.data(), static_cast<int>(pageSize), pageStart);
        if (rc != SQLITE_OK) return rc;
        in += length;
        offset += static_cast<sqlite3_int64>(length);
        amount -= static_cast<int>(length);
    }
    return SQLITE_OK;
}

int codecTruncate(sqlite3_file* file, sqlite3_int64 size) {
    // An emptied file may be refilled with another page size, so the cached one is forgotten.
    if (size == 0) codecOf(file)->state->pageSize = 0;
    return lowerMethods(file)->xTruncate(codecOf(file)->lower, size);
}

int codecSync(sqlite3_file* file, int flags) {
    return lowerMethods(file)->xSync(codecOf(file)->lower, flags);
}

int codecFileSize(sqlite3_file* file, sqlite3_int64* size) {
    return lowerMethods(file)->xFileSize(codecOf(file)->lower, size);
}

int codecLock(sqlite3_file* file, int level) {
    return lowerMethods(file)->xLock(codecOf(file)->lower, level);
}

int codecUnlock(sqlite3_file* file, int level) {
    return lowerMethods(file)->xUnlock(codecOf(file)->lower, level);
}

int codecCheckReservedLock(sqlite3_file* file, int* out) {
    return lowerMethods(file)->xCheckReservedLock(codecOf(file)->lower, out);
}

int codecFileControl(sqlite3_file* file, int op, void* arg) {
    CodecFile* f = codecOf(file);
    // Other opcodes belong to SQLite or the lower VFS and go down unchanged.
    if (op != kKeyFileControl) return f->lower->pMethods->xFileControl(f->lower, op, arg);
    const KeyRequest* request = static_cast<const KeyRequest*>(arg);
    FileState& s = *f->state;
    // A null key or a length of zero or less removes the cipher, and the file then passes through
    // as it is stored.
    if (request->key && request->length > 0) {
        s.cipher.reset(new (std::nothrow) PageCipher(
            PageCipher::deriveFileKey(request->key, static_cast<size_t>(request->length))));
        if (!s.cipher) return SQLITE_NOMEM;
    } else {
        s.cipher.reset();
    }
    s.writeLayout = request->writeLayout;
    // The cached size may have been read under the previous key, so it is probed again with the
    // new one.
    s.pageSize = 0;
    return SQLITE_OK;
}

int codecSectorSize(sqlite3_file* file) {
    return lowerMethods(file)->xSectorSize(codecOf(file)->lower);
}

int codecDeviceCharacteristics(sqlite3_file* file) {
    return lowerMethods(file)->xDeviceCharacteristics(codecOf(file)->lower);
}

int codecShmMap(sqlite3_file* file, int region, int size, int extend, void volatile** out) {
    const sqlite3_io_methods* m = lowerMethods(file);
    // The method table below always claims version 3, whatever the lower file offers, so the
    // shared-memory and mapping wrappers must check its version and pointers themselves.
    if (m->iVersion < 2 || !m->xShmMap) return SQLITE_IOERR_SHMMAP;
    return m->xShmMap(codecOf(file)->lower, region, size, extend, out);
}

int codecShmLock(sqlite3_file* file, int offset, int n, int flags) {
    const sqlite3_io_methods* m = lowerMethods(file);
    if (m->iVersion < 2 || !m->xShmLock) return SQLITE_IOERR_SHMLOCK;
    return m->xShmLock(codecOf(file)->lower, offset, n, flags);
}

void codecShmBarrier(sqlite3_file* file) {
    const sqlite3_io_methods* m = lowerMethods(file);
    if (m->iVersion >= 2 && m->xShmBarrier) m->xShmBarrier(codecOf(file)->lower);
}

int codecShmUnmap(sqlite3_file* file, int deleteFlag) {
    const sqlite3_io_methods* m = lowerMethods(file);
    if (m->iVersion < 2 || !m->xShmUnmap) return SQLITE_OK;
    return m->xShmUnmap(codecOf(file)->lower, deleteFlag);
}

// Mapped pages would bypass decryption, so a keyed file maps nothing and SQLite uses xRead.
int codecFetch(sqlite3_file* file, sqlite3_int64 offset, int amount, void** out) {
    const sqlite3_io_methods* m = lowerMethods(file);
    if (codecOf(file)->state->cipher || m->iVersion < 3 || !m->xFetch) {
        *out = nullptr;
        return SQLITE_OK;
    }
    return m->xFetch(codecOf(file)->lower, offset, amount, out);
}

int codecUnfetch(sqlite3_file* file, sqlite3_int64 offset, void* page) {
    const sqlite3_io_methods* m = lowerMethods(file);
    if (m->iVersion < 3 || !m->xUnfetch) return SQLITE_OK;
    return m->xUnfetch(codecOf(file)->lower, offset, page);
}

// Filled by position, so the entries must keep the order of the fields in sqlite3_io_methods.
const sqlite3_io_methods kCodecMethods = {
    3,
    codecClose,
    codecRead,
    codecWrite,
    codecTruncate,
    codecSync,
    codecFileSize,
    codecLock,
    codecUnlock,
    codecCheckReservedLock,
    codecFileControl,
    codecSectorSize,
    codecDeviceCharacteristics,
    codecShmMap,
    codecShmLock,
    codecShmBarrier,
    codecShmUnmap,
    codecFetch,
    codecUnfetch,
};

int vfsOpen(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
    // Only main database files carry pages to encrypt; everything else is the lower VFS's own
    // file, built straight into this memory (our file size is larger than the lower one's).
    if (!(flags & SQLITE_OPEN_MAIN_DB)) return g_lower->xOpen(g_lower, name, file, flags, outFlags);
    CodecFile* f = codecOf(file);
    // SQLite calls xClose after an open only if pMethods is set. It stays null until everything
    // has succeeded, so each failure path here must clean up by itself.
    f->base.pMethods = nullptr;
    f->lower = reinterpret_cast<sqlite3_file*>(reinterpret_cast<char*>(file) + kCodecFileBytes);
    f->state = nullptr;
    int rc = g_lower->xOpen(g_lower, name, f->lower, flags, outFlags);
    if (rc != SQLITE_OK) {
        // A lower open can fail and still set its methods, in which case the file has to be
        // closed. SQLite will not do it, as it sees just the outer file.
        if (f->lower->pMethods) f->lower->pMethods->xClose(f->lower);
        return rc;
    }
    // Starts without a cipher; the key arrives later through codecFileControl.
    f->state = new (std::nothrow) FileState;
    if (!f->state) {
        f->lower->pMethods->xClose(f->lower);
        return SQLITE_NOMEM;
    }
    f->base.pMethods = &kCodecMethods;
    return SQLITE_OK;
}

int vfsDelete(sqlite3_vfs*, const char* name, int syncDir) {
    return g_lower->xDelete(g_lower, name, syncDir);
}

int vfsAccess(sqlite3_vfs*, const char* name, int flags, int* out) {
    return g_lower->xAccess(g_lower, name, flags, out);
}

int vfsFullPathname(sqlite3_vfs*, const char* name, int size, char* out) {
    return g_lower->xFullPathname(g_lower, name, size, out);
}

void* vfsDlOpen(sqlite3_vfs*, const char* name) {
    return g_lower->xDlOpen(g_lower, name);
}

void vfsDlError(sqlite3_vfs*, int size, char* out) {
    g_lower->xDlError(g_lower, size, out);
}

void (*vfsDlSym(sqlite3_vfs*, void* handle, const char* symbol))(void) {
    return g_lower->xDlSym(g_lower, handle, symbol);
}

void vfsDlClose(sqlite3_vfs*, void* handle) {
    g_lower->xDlClose(g_lower, handle);
}

int vfsRandomness(sqlite3_vfs*, int size, char* out) {
    return g_lower->xRandomness(g_lower, size, out);
}

int vfsSleep(sqlite3_vfs*, int micros) {
    return g_lower->xSleep(g_lower, micros);
}

int vfsCurrentTime(sqlite3_vfs*, double* out) {
    return g_lower->xCurrentTime(g_lower, out);
}

int vfsGetLastError(sqlite3_vfs*, int size, char* out) {
    return g_lower->xGetLastError(g_lower, size, out);
}

int vfsCurrentTimeInt64(sqlite3_vfs*, sqlite3_int64* out) {
    return g_lower->xCurrentTimeInt64(g_lower, out);
}

int vfsSetSystemCall(sqlite3_vfs*, const char* name, sqlite3_syscall_ptr call) {
    return g_lower->xSetSystemCall(g_lower, name, call);
}

sqlite3_syscall_ptr vfsGetSystemCall(sqlite3_vfs*, const char* name) {
    return g_lower->xGetSystemCall(g_lower, name);
}

const char* vfsNextSystemCall(sqlite3_vfs*, const char* name) {
    return g_lower->xNextSystemCall(g_lower, name);
}

bool registerOver(sqlite3_vfs* lower) {
    // Set before registration, because the wrappers forward through it as soon as SQLite can call
    // them.
    g_lower = lower;
    g_vfs = sqlite3_vfs{};
    // Capped at 3, the highest version whose fields are filled in below; a lower VFS of version 1
    // or 2 keeps its own number.
    g_vfs.iVersion = std::min(lower->iVersion, 3);
    // SQLite allocates this many bytes per file, enough for the CodecFile and the lower file
    // behind it. A 24-byte header over a lower size of 120 gives 144.
    g_vfs.szOsFile = static_cast<int>(kCodecFileBytes) + lower->szOsFile;
    g_vfs.mxPathname = lower->mxPathname;
    g_vfs.zName = CodecVfs::kName;
    g_vfs.pAppData = lower;
    g_vfs.xOpen = vfsOpen;
    g_vfs.xDelete = vfsDelete;
    g_vfs.xAccess = vfsAccess;
    g_vfs.xFullPathname = vfsFullPathname;
    // Optional methods stay null when the lower VFS lacks them, so SQLite sees what is really
    // available and the wrappers never call a null pointer.
    g_vfs.xDlOpen = lower->xDlOpen ? vfsDlOpen : nullptr;
    g_vfs.xDlError = lower->xDlError ? vfsDlError : nullptr;
    g_vfs.xDlSym = lower->xDlSym ? vfsDlSym : nullptr;
    g_vfs.xDlClose = lower->xDlClose ? vfsDlClose : nullptr;
    g_vfs.xRandomness = vfsRandomness;
    g_vfs.xSleep = vfsSleep;
    g_vfs.xCurrentTime = vfsCurrentTime;
    g_vfs.xGetLastError = lower->xGetLastError ? vfsGetLastError : nullptr;
    if (g_vfs.iVersion >= 2)
        g_vfs.xCurrentTimeInt64 = lower->xCurrentTimeInt64 ? vfsCurrentTimeInt64 : nullptr;
    if (g_vfs.iVersion >= 3) {
        g_vfs.xSetSystemCall = lower->xSetSystemCall ? vfsSetSystemCall : nullptr;
        g_vfs.xGetSystemCall = lower->xGetSystemCall ? vfsGetSystemCall : nullptr;
        g_vfs.xNextSystemCall = lower->xNextSystemCall ? vfsNextSystemCall : nullptr;
    }
    // The 1 makes this the default VFS, so connections opened without a VFS name go through it.
    return sqlite3_vfs_register(&g_vfs, 1) == SQLITE_OK;
}

}  // namespace

bool CodecVfs::install() {
    // A static local is initialised once, even when threads call at the same time. A failure is
    // remembered too, so later calls return false without another try.
    static const bool installed = [] {
        if (sqlite3_initialize() != SQLITE_OK) return false;
        sqlite3_vfs* lower = sqlite3_vfs_find(nullptr);
        if (!lower) return false;
        // A default VFS that already has this name counts as installed and is not wrapped again.
        if (std::strcmp(lower->zName, kName) == 0) return true;
        return registerOver(lower);
    }();
    return installed;
}

// Applies to the main database only, not to attached ones. SQLITE_OK does not prove that the key
// is right; a wrong one shows when pages are read. The layout matters for writing alone, as the
// decrypt calls are not given one.
int CodecVfs::setKey(sqlite3* db, const void* key, int length, PageOneLayout writeLayout) {
    if (!db) return SQLITE_MISUSE;
    KeyRequest request{key, length, writeLayout};
    // A file opened through another VFS normally does not know this opcode, so the call fails.
    // Every failure, including lack of memory, is returned as SQLITE_ERROR.
    if (sqlite3_file_control(db, "main", kKeyFileControl, &request) != SQLITE_OK) return SQLITE_ERROR;
    // Pages cached before the key came would be read wrong; drop the unused ones.
    sqlite3_db_release_memory(db);
    return SQLITE_OK;
}

}  // namespace wz::sqlcodec

// C entry point with a fixed write layout; code that needs another layout calls setKey directly. A
// null or empty key turns the codec off for the file.
extern "C" int sqlite3_key(sqlite3* db, const void* key, int length) {
    return wz::sqlcodec::CodecVfs::setKey(db, key, length, wz::sqlcodec::PageOneLayout::PlainHeader);
}
