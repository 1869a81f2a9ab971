#include "CCMD5.h"

#include <openssl/evp.h>

#include <cassert>
#include <cstring>

namespace cocos2d {

CCMD5::CCMD5() {
    std::memset(m_digest, 0, sizeof(m_digest));
}

void CCMD5::GenerateMD5(unsigned char* data, int length) {
    assert(length >= 0 && "GenerateMD5 needs a non-negative length");
    static const unsigned char kNothing = 0;
    const unsigned char* bytes = (data && length > 0) ? data : &kNothing;
    size_t count = (data && length > 0) ? static_cast<size_t>(length) : 0;
    unsigned int written = 0;
    if (EVP_Digest(bytes, count, m_digest, &written, EVP_md5(), nullptr) != 1 || written != kDigestLength) {
        // Only a broken crypto library gets here; an all-zero key simply finds nothing.
        std::memset(m_digest, 0, sizeof(m_digest));
    }
}

}  // namespace cocos2d
