/*
 * Hashes known texts and compares the digests, written as hex, with the published MD5 values; it
 * also pins the state before hashing and the handling of the length.
 */
#include "CCMD5.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

// Reads kDigestLength bytes from the pointer. Each becomes two lower-case digits, with a leading
// zero where needed, and the third byte of buf holds the terminator.
std::string hexOf(const unsigned char* digest) {
    std::string out;
    char buf[3];
    for (int i = 0; i < cocos2d::CCMD5::kDigestLength; ++i) {
        std::snprintf(buf, sizeof(buf), "%02x", digest[i]);
        out += buf;
    }
    return out;
}

}  // namespace

TEST(CCMD5Test, DigestsMatchTheReferenceVectors) {
    struct Case {
        std::string input;
        const char* digest;
    };
    const Case cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
    };
    for (const Case& c : cases) {
        cocos2d::CCMD5 md5;
        // GenerateMD5 takes a non-const pointer, hence the casts; the result stays in the object
        // until getDigest() reads it.
        md5.GenerateMD5(reinterpret_cast<unsigned char*>(const_cast<char*>(c.input.data())),
                        static_cast<int>(c.input.size()));
        EXPECT_EQ(c.digest, hexOf(md5.getDigest())) << '"' << c.input << '"';
    }
}

TEST(CCMD5Test, StartsZeroAndDigestsOnlyTheGivenLength) {
    cocos2d::CCMD5 fresh;
    EXPECT_EQ(std::string(32, '0'), hexOf(fresh.getDigest()));

    // The path's bytes up to the length, never a terminator or what follows it.
    unsigned char text[] = "abcXYZ";
    cocos2d::CCMD5 md5;
    // Only "abc" is hashed, so the digest equals the one for "abc" in the table above.
    md5.GenerateMD5(text, 3);
    EXPECT_EQ("900150983cd24fb0d6963f7d28e17f72", hexOf(md5.getDigest()));
}
