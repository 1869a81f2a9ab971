#pragma once
// MD5 digest of a byte range (RFC 1321). The package index keys every asset by the
// digest of its path, so the object is read as the 16-byte key after GenerateMD5.

namespace cocos2d {

class CCMD5 {
public:
    static const int kDigestLength = 16;

    CCMD5();

    // Digests exactly `length` bytes of `data` and keeps the result; a null or empty
    // range gives the digest of no bytes.
    void GenerateMD5(unsigned char* data, int length);

    const unsigned char* getDigest() const { return m_digest; }

private:
    unsigned char m_digest[kDigestLength];
};

}  // namespace cocos2d
