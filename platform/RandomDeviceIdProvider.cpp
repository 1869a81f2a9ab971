/*
 * Draws a random UUID on the first request and returns the same text for the provider's lifetime.
 */
#include "RandomDeviceIdProvider.h"

#include "platform/CCCommon.h"

#include <openssl/rand.h>

#include <fstream>

namespace wzplatform {

namespace {

bool randomBytes(unsigned char* out, int size) {
    if (RAND_bytes(out, size) == 1) return true;
    std::ifstream urandom("/dev/urandom", std::ios::binary);
    return urandom.read(reinterpret_cast<char*>(out), size) && urandom.gcount() == size;
}

}  // namespace

std::string RandomDeviceIdProvider::identifier() {
    // A failed draw leaves the member empty, so the next call tries again.
    if (m_identifier.empty()) m_identifier = newUuid();
    return m_identifier;
}

std::string RandomDeviceIdProvider::newUuid() {
    unsigned char bytes[16];
    if (!randomBytes(bytes, sizeof bytes)) {
        cocos2d::CCLog("device id: no random source available");
        return "";
    }
    // The masks keep the random low bits and fix the high ones: 0xAB becomes 0x4B here, and 0xFF
    // becomes 0xBF below.
    bytes[6] = static_cast<unsigned char>((bytes[6] & 0x0F) | 0x40);  // version 4
    bytes[8] = static_cast<unsigned char>((bytes[8] & 0x3F) | 0x80);  // RFC 4122 variant
    static const char hex[] = "0123456789ABCDEF";
    std::string uuid;
    for (int i = 0; i < 16; ++i) {
        // Hyphens before these bytes give groups of 8, 4, 4, 4 and 12 digits.
        if (i == 4 || i == 6 || i == 8 || i == 10) uuid += '-';
        uuid += hex[bytes[i] >> 4];
        uuid += hex[bytes[i] & 0xF];
    }
    return uuid;
}

}  // namespace wzplatform
