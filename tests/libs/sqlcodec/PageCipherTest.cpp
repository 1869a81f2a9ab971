/*
 * Checks the page cipher on its own, with no database or file involved. Keys, page IVs and
 * encrypted pages are first compared with fixed answers computed elsewhere, which catches a change
 * that encryption and decryption would share. The round trips then show that whole pages and
 * arbitrary byte ranges come back unchanged in both page-1 layouts. The remaining tests cover the
 * recognition of plain headers and what a wrong key gives back. plainPageOne supplies a page with
 * a believable header, and randomPage supplies the others.
 */
#include "sqlcodec/PageCipher.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

using wz::sqlcodec::Block;
using wz::sqlcodec::ByteSpan;
using wz::sqlcodec::PageCipher;
using wz::sqlcodec::PageOneLayout;

namespace {

using Bytes = std::vector<unsigned char>;

std::string hex(const unsigned char* data, size_t size) {
    std::string out;
    // Two hex digits and the terminating zero that snprintf writes.
    char two[3];
    for (size_t i = 0; i < size; ++i) {
        std::snprintf(two, sizeof two, "%02x", data[i]);
        out += two;
    }
    return out;
}

std::string hex(const Block& block) {
    return hex(block.data(), block.size());
}

// Lets a whole encrypted page be compared with one short known string.
std::string sha256(const Bytes& data) {
    unsigned char digest[32];
    unsigned int length = 0;
    EVP_Digest(data.data(), data.size(), digest, &length, EVP_sha256(), nullptr);
    return hex(digest, length);
}

// The same page as make_known_answers.py: file header, page size, format bytes, a pattern.
Bytes plainPageOne(size_t size) {
    Bytes page(size);
    const char header[] = "SQLite format 3";
    // The text has 15 characters; its terminating zero is copied too and makes up the 16 bytes of
    // the header magic.
    std::copy(header, header + 16, page.begin());
    // The field has two bytes, high byte first: 512 is stored as 02 00. 65536 would need a third
    // byte and is written as 1, giving 00 01.
    unsigned encoded = size == 65536 ? 1 : static_cast<unsigned>(size);
    page[16] = static_cast<unsigned char>(encoded >> 8);
    page[17] = static_cast<unsigned char>(encoded);
    // Fills bytes 18-23. Together with the page size they must pass headerPageSize, or the page
    // would not count as a database header.
    const unsigned char rest[] = {1, 1, 0, 0x40, 0x20, 0x20};
    std::copy(rest, rest + 6, page.begin() + 18);
    // Byte 24 is 3, byte 25 is 10, and byte 61 wraps round to 37 * 7 + 3 - 256 = 6. The sequence
    // must not change, because the known digests depend on it.
    for (size_t i = 24; i < size; ++i) page[i] = static_cast<unsigned char>(((i - 24) * 7 + 3) % 256);
    return page;
}

// The same seed gives the same page, so a failing case can be repeated.
Bytes randomPage(size_t size, uint32_t seed) {
    std::mt19937 rng(seed);
    Bytes page(size);
    for (auto& b : page) b = static_cast<unsigned char>(rng());
    return page;
}

Block keyOf(const std::string& password) {
    return PageCipher::deriveFileKey(password.data(), password.size());
}

}  // namespace

// Values from make_known_answers.py (Python's MD5, its own RC4, the openssl command's AES).
TEST(PageCipherTest, MatchesIndependentlyComputedKnownAnswers) {
    EXPECT_EQ("1ed0b3d11eb935d323e975766e80cc70", hex(keyOf("")));
    EXPECT_EQ("d8c109a939d1dd60a7667b5977468a57", hex(keyOf("known answer")));
    // Only the first 32 password bytes count.
    EXPECT_EQ("41a1b4f77a3c16a72593ea387070fd8b", hex(keyOf("0123456789abcdefghijklmnopqrstuvwxyz")));
    // This is the password above without its last four letters, and both lead to the same key.
    EXPECT_EQ("41a1b4f77a3c16a72593ea387070fd8b", hex(keyOf("0123456789abcdefghijklmnopqrstuv")));

    struct PageCase {
        uint32_t page;
        const char* key;
        const char* iv;
    };
    // The numbers run from the first page up to the largest signed 32-bit value, so that higher
    // bytes of the page number count as well.
    const PageCase pages[] = {
        {1, "b8fdcf8fec74e8e4d8275a9575bc778f", "20d7420f9c37a35dca6fe92a1c6999a9"},
        {2, "116dda38b887f4f98c9a27f8e691ec6c", "b2547aac5270eef583e1d267a725d988"},
        {1000, "55308d083079fc219495fd86e96234f2", "fca0bda904208d25dabb12dc671b89ab"},
        {2147483647, "7ad1449543532e1f5714a280a529fd44", "635a6ad07e064f645df971879d5f7a7f"},
    };
    Block fileKey = keyOf("known answer");
    for (const PageCase& c : pages) {
        // The key depends on the file key and the page number, the IV on the page number alone.
        EXPECT_EQ(c.key, hex(PageCipher::pageKey(fileKey, c.page))) << "page " << c.page;
        EXPECT_EQ(c.iv, hex(PageCipher::pageIv(c.page))) << "page " << c.page;
    }

    PageCipher cipher(fileKey);
    Bytes plain = plainPageOne(512);
    Bytes stored(plain.size());
    ASSERT_TRUE(cipher.encryptPage(1, plain.data(), stored.data(), stored.size(), PageOneLayout::WholePage));
    EXPECT_EQ("4a1bda33f3328bdeaa33423c2ee8c9ad463ecb9a5367655908e8d0dd0bde5332", sha256(stored));
    ASSERT_TRUE(
        cipher.encryptPage(1, plain.data(), stored.data(), stored.size(), PageOneLayout::PlainHeader));
    EXPECT_EQ("b0bafeaa5eb88d35b2a1dcde96ae4bab2fed6f2984cd9b4fbb8111866180ccc7", sha256(stored));
    // The same plain bytes as before under another page number. The digest must differ, since the
    // number enters the page's key and IV.
    ASSERT_TRUE(
        cipher.encryptPage(3, plain.data(), stored.data(), stored.size(), PageOneLayout::PlainHeader));
    EXPECT_EQ("cfb12b29d4d8948774e652fc7eda783a2e9028c868e8d4c4435c31a0e9d88b8f", sha256(stored));
}

TEST(PageCipherTest, HeaderPageSizeAcceptsOnlyValidPlainHeaders) {
    struct Case {
        unsigned char bytes[8];
        int size;
    };
    // Each entry stands for bytes 16-23 of a file, and a size of 0 means that they are not a valid
    // header. 10 00 reads as 0x1000 = 4096, 00 01 is the special form for 65536, and 0C 00 is
    // 3072.
    const Case cases[] = {
        {{0x02, 0x00, 1, 1, 0, 0x40, 0x20, 0x20}, 512},   {{0x10, 0x00, 1, 1, 0, 0x40, 0x20, 0x20}, 4096},
        {{0x80, 0x00, 2, 2, 0, 0x40, 0x20, 0x20}, 32768}, {{0x00, 0x01, 1, 1, 0, 0x40, 0x20, 0x20}, 65536},
        {{0x01, 0x00, 1, 1, 0, 0x40, 0x20, 0x20}, 0},  // 256: too small
        {{0x0C, 0x00, 1, 1, 0, 0x40, 0x20, 0x20}, 0},  // 3072: not a power of two
        {{0x10, 0x00, 1, 1, 0, 0x41, 0x20, 0x20}, 0},  // payload fractions wrong
        {{0x10, 0x00, 1, 1, 0, 0x40, 0x20, 0x21}, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(c.size, PageCipher::headerPageSize(c.bytes)) << c.size;
}

// Both layouts, several page sizes and page numbers: encryption then decryption is the
// identity, whole pages and every tested byte range alike; the newer layout keeps bytes 16-23
// in the clear and the older one hides them.
TEST(PageCipherTest, RoundTripsWholePagesAndRangesInBothLayouts) {
    PageCipher cipher(keyOf("round trip"));
    std::mt19937 rng(7);
    for (size_t size : {512u, 1024u, 4096u, 65536u}) {
        for (PageOneLayout layout : {PageOneLayout::WholePage, PageOneLayout::PlainHeader}) {
            for (uint32_t page : {1u, 2u, 77u}) {
                SCOPED_TRACE("size " + std::to_string(size) + " page " + std::to_string(page) + " layout " +
                             std::to_string(static_cast<int>(layout)));
                Bytes plain = page == 1 ? plainPageOne(size) : randomPage(size, page);
                Bytes stored(size);
                ASSERT_TRUE(cipher.encryptPage(page, plain.data(), stored.data(), size, layout));
                EXPECT_NE(plain, stored);
                if (page == 1) {
                    bool clear = std::equal(plain.begin() + 16, plain.begin() + 24, stored.begin() + 16);
                    // Must hold both ways: the bytes are unchanged in the plain-header layout and
                    // changed in the whole-page one.
                    EXPECT_EQ(layout == PageOneLayout::PlainHeader, clear);
                    EXPECT_EQ(layout, PageCipher::storedLayout(stored.data()));
                }

                // Decryption works in place, so it gets a copy; the range checks below still need
                // the encrypted page.
                Bytes whole = stored;
                EXPECT_TRUE(cipher.decryptPage(page, whole.data(), size));
                EXPECT_EQ(plain, whole);

                // Ranges include the first bound and exclude the second. Among them are single
                // bytes at both ends of the page, the eight header bytes 16-23, and 15-17 and
                // 31-33, which straddle the edges of 16-byte cipher blocks.
                std::vector<std::pair<size_t, size_t>> ranges = {
                    {0, size}, {0, 100}, {24, 40}, {16, 24}, {0, 1}, {size - 1, size}, {15, 17}, {31, 33}};
                for (int i = 0; i < 40; ++i) {
                    size_t from = rng() % size;
                    // At least one byte long and never past the page: with size 512 and from 500,
                    // to lies between 501 and 512.
                    size_t to = from + 1 + rng() % (size - from);
                    ranges.emplace_back(from, to);
                }
                for (auto [from, to] : ranges) {
                    // A few bytes cannot be decrypted alone, so this tells how much of the stored
                    // page is required. The next call receives a pointer to the start of that
                    // span, not of the page, along with the span itself.
                    ByteSpan span = PageCipher::neededSpan(page, from, to);
                    ASSERT_LE(span.end, size);
                    // Sized for exactly the requested bytes, though the span that was read may be
                    // larger.
                    Bytes out(to - from);
                    EXPECT_TRUE(
                        cipher.decryptRange(page, stored.data() + span.begin, span, from, to, out.data()));
                    EXPECT_TRUE(std::equal(out.begin(), out.end(), plain.begin() + from))
                        << "range " << from << ".." << to;
                }
            }
        }
    }
}

TEST(PageCipherTest, WrongKeyNeverYieldsThePlainPage) {
    PageCipher right(keyOf("right"));
    PageCipher wrong(keyOf("wrong"));
    for (PageOneLayout layout : {PageOneLayout::WholePage, PageOneLayout::PlainHeader}) {
        for (uint32_t page : {1u, 5u}) {
            Bytes plain = page == 1 ? plainPageOne(1024) : randomPage(1024, page);
            Bytes stored(plain.size());
            ASSERT_TRUE(right.encryptPage(page, plain.data(), stored.data(), stored.size(), layout));
            Bytes data = stored;
            // The result is checked only for page 1 in the plain-header layout. In the other cases
            // the test asks just that the output is not the plain page.
            bool ok = wrong.decryptPage(page, data.data(), data.size());
            EXPECT_NE(plain, data);
            // The newer layout holds a plain copy of bytes 16-23 to check the key against; the
            // file header is then withheld so SQLite sees no database.
            if (page == 1 && layout == PageOneLayout::PlainHeader) {
                EXPECT_FALSE(ok);
                // The 16 bytes of the magic text come back as zeros.
                EXPECT_EQ(Bytes(16, 0), Bytes(data.begin(), data.begin() + 16));
                Bytes head(100);
                ByteSpan span = PageCipher::neededSpan(1, 0, 100);
                // The range path has to refuse in the same way as the whole-page path. The span
                // starts at 0 here because the range does, so the page pointer needs no offset.
                EXPECT_FALSE(wrong.decryptRange(1, stored.data(), span, 0, 100, head.data()));
                EXPECT_EQ(Bytes(16, 0), Bytes(head.begin(), head.begin() + 16));
            }
        }
    }
}
