/*
 * Turns a password into a file key, the file key and a page number into a page key, the page
 * number alone into an IV, and runs AES-128-CBC over whole pages or byte ranges. The three page
 * operations first ask secretsOf() for the page's key and IV, then hand their blocks to cbc().
 * Page 1 in the newer layout takes its own branch, because its bytes are rearranged around the
 * cipher runs. The operations share the contexts, the scratch buffer and the remembered secrets,
 * so calls on one object must not overlap.
 */
#include "sqlcodec/PageCipher.h"

#include <openssl/evp.h>

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <utility>

namespace wz::sqlcodec {

namespace {

// Pads short passwords to 32 bytes before the key is derived.
const unsigned char kPasswordPadding[32] = {0x28, 0xBF, 0x4E, 0x5E, 0x4E, 0x75, 0x8A, 0x41, 0x64, 0x00, 0x4E,
                                            0x56, 0xFF, 0xFA, 0x01, 0x08, 0x2E, 0x2E, 0x00, 0xB6, 0xD0, 0x68,
                                            0x3E, 0x80, 0x2F, 0x0C, 0xA9, 0xFE, 0x64, 0x53, 0x69, 0x7A};
// Appended to the file key and the page number to make a page key.
const unsigned char kPageKeySalt[4] = {0x73, 0x41, 0x6C, 0x54};
// The first 16 bytes of every SQLite database file.
const unsigned char kFileHeader[16] = {'S', 'Q', 'L', 'i', 't', 'e', ' ', 'f',
                                       'o', 'r', 'm', 'a', 't', ' ', '3', '\0'};
constexpr size_t kPasswordBytes = 32;
// Passes added after the first, so each of the two digests in deriveFileKey takes 51 MD5s. Another
// count here or below gives other keys, and files already written would no longer decrypt.
constexpr int kKeyHashRounds = 50;
constexpr int kOwnerKeyRounds = 20;
// Offsets of the newer page-1 layout.
constexpr size_t kMovedCipherOffset = 8;
constexpr size_t kPlainHeaderOffset = 16;
constexpr size_t kPlainHeaderBytes = 8;
// 1 MiB of derived page secrets at most: every page of a game-sized file.
constexpr uint32_t kRememberedPages = 32768;

// Fetched once; the method objects are shared and read-only, so safe across threads.
const EVP_MD* md5Method() {
    static EVP_MD* method = EVP_MD_fetch(nullptr, "MD5", nullptr);
    return method;
}

const EVP_CIPHER* aesMethod() {
    static EVP_CIPHER* method = EVP_CIPHER_fetch(nullptr, "AES-128-CBC", nullptr);
    return method;
}

using Part = std::pair<const unsigned char*, size_t>;

// A zero block when the library fails: the pages then fail SQLite's checks, nothing worse.
Block md5(EVP_MD_CTX* ctx, std::initializer_list<Part> parts) {
    Block out{};
    unsigned int length = 0;
    if (!ctx || !md5Method() || EVP_DigestInit_ex2(ctx, md5Method(), nullptr) != 1) return out;
    for (const Part& part : parts) EVP_DigestUpdate(ctx, part.first, part.second);
    Block digest{};
    if (EVP_DigestFinal_ex(ctx, digest.data(), &length) == 1 && length == digest.size()) out = digest;
    return out;
}

// Serves the static derivations, which have no PageCipher and so no Contexts to borrow a digest
// context from.
struct MdContext {
    EVP_MD_CTX* ctx = EVP_MD_CTX_new();
    ~MdContext() { EVP_MD_CTX_free(ctx); }
};

void putLittleEndian(uint32_t value, unsigned char* out) {
    for (int i = 0; i < 4; ++i) out[i] = static_cast<unsigned char>(value >> (8 * i));
}

// XORs the key stream into data in place. The state is rebuilt on each call, so passes don't
// continue one another; keyLength must not be 0, as it is a divisor.
void rc4(const unsigned char* key, size_t keyLength, unsigned char* data, size_t length) {
    unsigned char state[256];
    for (int i = 0; i < 256; ++i) state[i] = static_cast<unsigned char>(i);
    unsigned j = 0;
    for (unsigned i = 0; i < 256; ++i) {
        j = (j + state[i] + key[i % keyLength]) & 0xFF;
        std::swap(state[i], state[j]);
    }
    unsigned i = 0;
    j = 0;
    for (size_t n = 0; n < length; ++n) {
        i = (i + 1) & 0xFF;
        j = (j + state[i]) & 0xFF;
        std::swap(state[i], state[j]);
        data[n] ^= state[(state[i] + state[j]) & 0xFF];
    }
}

// Hashes 16 + 4 + 4 = 24 bytes; page 1 enters as 01 00 00 00.
Block pageKeyWith(EVP_MD_CTX* ctx, const Block& fileKey, uint32_t page) {
    unsigned char number[4];
    putLittleEndian(page, number);
    return md5(ctx, {{fileKey.data(), fileKey.size()}, {number, 4}, {kPageKeySalt, 4}});
}

// Four steps of the multiplicative generator modulo 2147483399 (Schrage's form), seeded with page + 1.
Block pageIvWith(EVP_MD_CTX* ctx, uint32_t page) {
    unsigned char seed[16];
    // Signed 64 bits keep page + 1 from wrapping and let the step below go negative before it is
    // corrected. Page 1 starts at z = 2, and its first step gives 81384, stored as E8 3D 01 00.
    int64_t z = static_cast<int64_t>(page) + 1;
    for (int k = 0; k < 4; ++k) {
        z = 40692 * (z % 52774) - 3791 * (z / 52774);
        if (z < 0) z += 2147483399;
        putLittleEndian(static_cast<uint32_t>(z), seed + 4 * k);
    }
    return md5(ctx, {{seed, sizeof seed}});
}

// Gives 16 for 1 and for 16, 32 for 17, and 0 for 0.
size_t roundUpToBlock(size_t n) {
    return (n + kBlockSize - 1) / kBlockSize * kBlockSize;
}

}  // namespace

// Lives as long as its cipher. Each direction has its own context and ready flag, so switching
// between reads and writes doesn't repeat the method set-up.
struct PageCipher::Contexts {
    EVP_CIPHER_CTX* encrypt = EVP_CIPHER_CTX_new();
    EVP_CIPHER_CTX* decrypt = EVP_CIPHER_CTX_new();
    EVP_MD_CTX* md = EVP_MD_CTX_new();
    bool encryptReady = false;
    bool decryptReady = false;
    ~Contexts() {
        EVP_CIPHER_CTX_free(encrypt);
        EVP_CIPHER_CTX_free(decrypt);
        EVP_MD_CTX_free(md);
    }
};

Block PageCipher::deriveFileKey(const void* password, size_t length) {
    MdContext md;
    size_t used = std::min(length, kPasswordBytes);
    unsigned char userPad[kPasswordBytes];
    // A null password is fine with length 0, since the copy is then skipped. A 5-byte password is
    // followed by the first 27 padding bytes; one of 32 or more gets none.
    if (used > 0) std::memcpy(userPad, password, used);
    std::memcpy(userPad + used, kPasswordPadding, kPasswordBytes - used);

    // This first digest covers the padding alone, so it is the same for every password. The
    // password enters through userPad, which the 20 RC4 passes below turn into ownerKey.
    Block digest = md5(md.ctx, {{kPasswordPadding, kPasswordBytes}});
    for (int i = 0; i < kKeyHashRounds; ++i) digest = md5(md.ctx, {{digest.data(), digest.size()}});

    unsigned char ownerKey[kPasswordBytes];
    std::memcpy(ownerKey, userPad, kPasswordBytes);
    for (int i = 0; i < kOwnerKeyRounds; ++i) {
        Block roundKey;
        for (size_t k = 0; k < roundKey.size(); ++k) roundKey[k] = static_cast<unsigned char>(digest[k] ^ i);
        rc4(roundKey.data(), roundKey.size(), ownerKey, kPasswordBytes);
    }

    digest = md5(md.ctx, {{userPad, kPasswordBytes}, {ownerKey, kPasswordBytes}});
    for (int i = 0; i < kKeyHashRounds; ++i) digest = md5(md.ctx, {{digest.data(), digest.size()}});
    return digest;
}

Block PageCipher::pageKey(const Block& fileKey, uint32_t page) {
    MdContext md;
    return pageKeyWith(md.ctx, fileKey, page);
}

Block PageCipher::pageIv(uint32_t page) {
    MdContext md;
    return pageIvWith(md.ctx, page);
}

int PageCipher::headerPageSize(const unsigned char* b) {
    int size = (b[0] << 8) | b[1];
    // SQLite stores 65536 as 1, because it doesn't fit in two bytes. Bytes 10 00 give 4096; 03 00
    // give 768, which the power-of-two test rejects since 768 & 767 is 512.
    if (size == 1) size = kMaxPageSize;
    bool powerOfTwo = size >= kMinPageSize && size <= kMaxPageSize && (size & (size - 1)) == 0;
    bool fractions = b[5] == 0x40 && b[6] == 0x20 && b[7] == 0x20;
    return powerOfTwo && fractions ? size : 0;
}

PageOneLayout PageCipher::storedLayout(const unsigned char* stored32) {
    return headerPageSize(stored32 + kPlainHeaderOffset) ? PageOneLayout::PlainHeader
                                                         : PageOneLayout::WholePage;
}

// Reaches back one block because CBC needs the preceding cipher block: bytes [100, 116) of page 2
// need [80, 128). In block 0 the IV takes that role. Page 1 starts at 0 with at least 32 bytes, so
// that storedLayout() can inspect it.
ByteSpan PageCipher::neededSpan(uint32_t page, size_t from, size_t to) {
    size_t end = roundUpToBlock(to);
    if (page == 1) return {0, std::max<size_t>(end, 2 * kBlockSize)};
    size_t first = from / kBlockSize;
    return {first ? (first - 1) * kBlockSize : 0, end};
}

PageCipher::PageCipher(const Block& fileKey) : m_fileKey(fileKey), m_ctx(new Contexts) {}

// Defaulted here, where Contexts is a complete type; the unique_ptr in the header can't delete an
// incomplete one.
PageCipher::~PageCipher() = default;

// The reference holds until the next call, which may grow the vector or refill m_lastSecrets. Page
// 40000 is past the limit, so its secrets are derived again each time.
const PageCipher::PageSecrets& PageCipher::secretsOf(uint32_t page) {
    PageSecrets* slot = &m_lastSecrets;
    if (page < kRememberedPages) {
        if (m_secrets.size() <= page) m_secrets.resize(page + 1);
        slot = &m_secrets[page];
        if (slot->known) return *slot;
    }
    slot->key = pageKeyWith(m_ctx->md, m_fileKey, page);
    slot->iv = pageIvWith(m_ctx->md, page);
    slot->known = page < kRememberedPages;
    return *slot;
}

// Restarts the chain from iv on every call. The length must be a multiple of 16: with padding off,
// a partial block would stay in the context and the final count would not match.
bool PageCipher::cbc(bool encrypt, const Block& key, const unsigned char* iv, const unsigned char* in,
                     unsigned char* out, size_t length) {
    EVP_CIPHER_CTX* ctx = encrypt ? m_ctx->encrypt : m_ctx->decrypt;
    bool& ready = encrypt ? m_ctx->encryptReady : m_ctx->decryptReady;
    if (!ctx || !aesMethod()) return false;
    // After the first use only the key and IV change, which skips the method set-up.
    if (EVP_CipherInit_ex2(ctx, ready ? nullptr : aesMethod(), key.data(), iv, encrypt ? 1 : 0, nullptr) != 1)
        return false;
    // Without this the decryptor would hold the last block back for a padding check; the
    // setting survives the later key-only initialisations.
    if (!ready) EVP_CIPHER_CTX_set_padding(ctx, 0);
    // Set only after a successful initialisation, so a failed first attempt goes through the full
    // set-up again next time.
    ready = true;
    int written = 0;
    if (EVP_CipherUpdate(ctx, out, &written, in, static_cast<int>(length)) != 1) return false;
    return written == static_cast<int>(length);
}

bool PageCipher::encryptPage(uint32_t page, const unsigned char* plain, unsigned char* stored, size_t size,
                             PageOneLayout layout) {
    const PageSecrets& secrets = secretsOf(page);
    const Block& key = secrets.key;
    const Block& iv = secrets.iv;
    if (page != 1 || layout == PageOneLayout::WholePage)
        return cbc(true, key, iv.data(), plain, stored, size);
    // Newer layout: two runs under the same key and IV, then the swap of bytes 16-23.
    if (!cbc(true, key, iv.data(), plain, stored, kBlockSize)) return false;
    if (!cbc(true, key, iv.data(), plain + kPlainHeaderOffset, stored + kPlainHeaderOffset,
             size - kPlainHeaderOffset))
        return false;
    // This copy must come first: the next one overwrites the cipher bytes at 16-23. It replaces
    // the second half of the first run's cipher block, which decryption doesn't use.
    std::memcpy(stored + kMovedCipherOffset, stored + kPlainHeaderOffset, kPlainHeaderBytes);
    std::memcpy(stored + kPlainHeaderOffset, plain + kPlainHeaderOffset, kPlainHeaderBytes);
    return true;
}

// For page 1 in the newer layout the result also tells whether the key fits; for other pages true
// means only that the cipher ran.
bool PageCipher::decryptPage(uint32_t page, unsigned char* data, size_t size) {
    const PageSecrets& secrets = secretsOf(page);
    const Block& key = secrets.key;
    const Block& iv = secrets.iv;
    if (page != 1 || storedLayout(data) == PageOneLayout::WholePage)
        return cbc(false, key, iv.data(), data, data, size);
    // The second run's cipher text is bytes 8-15 followed by bytes 24 to the end; the first
    // half block of the first run is gone, but it only ever held the file header.
    unsigned char plainHeader[kPlainHeaderBytes];
    // Saved before the moved cipher bytes go back over them; they are what the decrypted bytes are
    // compared with.
    std::memcpy(plainHeader, data + kPlainHeaderOffset, kPlainHeaderBytes);
    std::memcpy(data + kPlainHeaderOffset, data + kMovedCipherOffset, kPlainHeaderBytes);
    bool ok = cbc(false, key, iv.data(), data + kPlainHeaderOffset, data + kPlainHeaderOffset,
                  size - kPlainHeaderOffset);
    bool keyMatches = ok && std::memcmp(data + kPlainHeaderOffset, plainHeader, kPlainHeaderBytes) == 0;
    if (keyMatches) {
        std::memcpy(data, kFileHeader, sizeof kFileHeader);
    } else {
        std::memset(data, 0, sizeof kFileHeader);
    }
    return keyMatches;
}

bool PageCipher::decryptRange(uint32_t page, const unsigned char* stored, ByteSpan span, size_t from,
                              size_t to, unsigned char* out) {
    const PageSecrets& secrets = secretsOf(page);
    const Block& key = secrets.key;
    const Block& iv = secrets.iv;
    if (page != 1 || storedLayout(stored) == PageOneLayout::WholePage) {
        // CBC decrypts block by block: each block needs only the cipher block before it.
        size_t first = from / kBlockSize;
        size_t end = roundUpToBlock(to);
        // Offsets are counted from the page start, so span.begin is subtracted to index stored.
        // For [100, 116) with span [80, 128), first is 6, the chain is at stored + 0 and the
        // cipher text at stored + 16; 32 bytes are decrypted and 16 copied from scratch offset 4.
        const unsigned char* chain = first ? stored + (first - 1) * kBlockSize - span.begin : iv.data();
        size_t length = end - first * kBlockSize;
        m_scratch.resize(length);
        if (!cbc(false, key, chain, stored + first * kBlockSize - span.begin, m_scratch.data(), length))
            return false;
        std::memcpy(out, m_scratch.data() + (from - first * kBlockSize), to - from);
        return true;
    }
    // Newer page-1 layout: rebuild the second run's blocks 0..last, decrypt them, check the
    // plain copy of bytes 16-23 against the decrypted one.
    size_t lastBlock = to > kPlainHeaderOffset + 1 ? (to - kPlainHeaderOffset - 1) / kBlockSize : 0;
    size_t length = (lastBlock + 1) * kBlockSize;
    m_scratch.resize(length);
    std::memcpy(m_scratch.data(), stored + kMovedCipherOffset, kPlainHeaderBytes);
    std::memcpy(m_scratch.data() + kPlainHeaderBytes, stored + kPlainHeaderOffset + kPlainHeaderBytes,
                length - kPlainHeaderBytes);
    bool ok = cbc(false, key, iv.data(), m_scratch.data(), m_scratch.data(), length);
    bool keyMatches =
        ok && std::memcmp(m_scratch.data(), stored + kPlainHeaderOffset, kPlainHeaderBytes) == 0;
    // Header bytes are written one at a time; the first position at or past 16 copies all the rest
    // and ends the loop. A range [0, 100) takes 16 header bytes, then 84 from the scratch buffer.
    for (size_t at = from; at < to; ++at) {
        if (at >= kPlainHeaderOffset) {
            std::memcpy(out + (at - from), m_scratch.data() + (at - kPlainHeaderOffset), to - at);
            break;
        }
        out[at - from] = keyMatches ? kFileHeader[at] : 0;
    }
    return keyMatches;
}

}  // namespace wz::sqlcodec
