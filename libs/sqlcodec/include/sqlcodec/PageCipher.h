#pragma once
// The AES-128 page cipher of encrypted SQLite files: the file key derived from a password,
// one key and one IV per page, AES-128-CBC without padding over each page, no reserved bytes.
// Page 1 is stored in one of two layouts; readers accept both and tell them apart by bytes
// 16-23, which the newer layout keeps in the clear. One object per open file; not thread-safe.
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace wz::sqlcodec {

using Block = std::array<unsigned char, 16>;

constexpr size_t kBlockSize = 16;
constexpr int kMinPageSize = 512;
constexpr int kMaxPageSize = 65536;

// How page 1 is stored.
enum class PageOneLayout {
    // The older layout: the whole page is one CBC run, like every other page.
    WholePage,
    // The newer layout: bytes 0-15 are one CBC run of their own, bytes 16 to the end a second
    // run; the second run's first 8 cipher bytes sit at offset 8 and the plain bytes 16-23
    // (page size, format numbers, 0x40 0x20 0x20) stay at 16, so the page size can be read
    // without the key. Bytes 0-15 always hold the SQLite file header, so readers restore it.
    PlainHeader,
};

// Stored bytes [begin, end) of one page.
struct ByteSpan {
    size_t begin = 0;
    size_t end = 0;
};

class PageCipher {
public:
    // The 16-byte file key of a password; only the first 32 password bytes count.
    static Block deriveFileKey(const void* password, size_t length);
    static Block pageKey(const Block& fileKey, uint32_t page);
    static Block pageIv(uint32_t page);

    // The page size that header bytes 16-23 announce when they form a valid plain header
    // (a power of two from 512 to 65536, then bytes 21-23 = 40 20 20), else 0.
    static int headerPageSize(const unsigned char* bytes16to23);
    // The layout of a stored page 1, from its first 32 stored bytes.
    static PageOneLayout storedLayout(const unsigned char* stored32);
    // The stored bytes of a page that decryptRange() needs for plain bytes [from, to),
    // 0 <= from < to <= page size. For page 1 the span starts at 0 and covers at least 32 bytes.
    static ByteSpan neededSpan(uint32_t page, size_t from, size_t to);

    explicit PageCipher(const Block& fileKey);
    ~PageCipher();
    PageCipher(const PageCipher&) = delete;
    PageCipher& operator=(const PageCipher&) = delete;

    // Encrypts a whole plain page of `size` bytes (a multiple of 16, at least 32) into `stored`,
    // which must not overlap `plain`. False only when the cipher library fails.
    bool encryptPage(uint32_t page, const unsigned char* plain, unsigned char* stored, size_t size,
                     PageOneLayout layout);
    // Decrypts a whole stored page in place. False when a page 1 of the newer layout proves the
    // key wrong (the page then starts with 16 zero bytes in place of the file header, so SQLite
    // rejects it) or the cipher library fails.
    bool decryptPage(uint32_t page, unsigned char* data, size_t size);
    // Writes plain bytes [from, to) of a page to `out`, given the stored bytes of `span` at
    // `stored`; span must cover neededSpan(page, from, to). Same bytes and result as
    // decryptPage, without decrypting the rest of the page.
    bool decryptRange(uint32_t page, const unsigned char* stored, ByteSpan span, size_t from, size_t to,
                      unsigned char* out);

private:
    bool cbc(bool encrypt, const Block& key, const unsigned char* iv, const unsigned char* in,
             unsigned char* out, size_t length);
    // The key and IV of a page, derived once per page number (two MD5s saved per read).
    struct PageSecrets {
        Block key;
        Block iv;
        bool known = false;
    };
    const PageSecrets& secretsOf(uint32_t page);

    Block m_fileKey;
    struct Contexts;
    std::unique_ptr<Contexts> m_ctx;
    std::vector<unsigned char> m_scratch;
    std::vector<PageSecrets> m_secrets;  // by page number, for the first kRememberedPages pages
    PageSecrets m_lastSecrets;           // for pages beyond them
};

}  // namespace wz::sqlcodec
