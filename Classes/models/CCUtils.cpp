#include "CCUtils.h"

#include <cstring>
#include <utility>

void CCUtils::EndianSwitch(int size, void* p) {
    unsigned char* bytes = static_cast<unsigned char*>(p);
    for (int i = 0; i < size / 2; ++i) std::swap(bytes[i], bytes[size - 1 - i]);
}

bool CCUtils::hostIsLittleEndian() {
    // The bytes 0x00 0xFF read as 0xFF00 (256 or more) only with the low byte first.
    const unsigned char bytes[2] = {0x00, 0xFF};
    std::uint16_t value;
    std::memcpy(&value, bytes, sizeof value);
    return value >= 256;
}
