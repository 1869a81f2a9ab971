/*
 * Appends the primitives of a scene file to a byte vector, each value starting on a fresh byte.
 * Integers are turned into a code of at least 1 and laid out bit by bit in space reserved at the
 * end; floats choose a one-byte tag, a tag with an integer, or a tag with four raw bytes. The
 * encodings must stay in step with CCBInputStream.
 */
#include "extensions/CCBReader/CCBOutputStream.h"

#include <cassert>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace cocos2d {
namespace extension {

namespace {
enum FloatTag : unsigned char { kFloat0 = 0, kFloat1, kFloatMinus1, kFloatHalf, kFloatInteger, kFloatFull };
// Integral floats up to this magnitude are written as integers; they convert back exactly.
constexpr float kMaxIntegerFloat = 16777216.0f;
}  // namespace

void CCBOutputStream::writeByte(unsigned char b) {
    m_bytes.push_back(b);
}

void CCBOutputStream::writeInt(bool isSigned, int value) {
    assert((isSigned || value >= 0) && "unsigned scene-file integers cannot be negative");
    // Widening to 64 bits lets INT_MIN be negated and doubled without overflow. Signed -3 becomes
    // code 6; signed 3 becomes 7. With asserts disabled, a negative unsigned value is written as
    // 0.
    uint64_t current;
    if (isSigned) {
        int64_t v = value;
        current = v >= 0 ? static_cast<uint64_t>(v) * 2 + 1 : static_cast<uint64_t>(-v) * 2;
    } else {
        current = static_cast<uint64_t>(value < 0 ? 0 : value) + 1;
    }
    // The code is never 0, so the search for its highest set bit ends.
    int top = 63;
    while (!((current >> top) & 1)) --top;
    // top zero bits, a one, then the top bits below the leading one, most significant first;
    // bits fill each byte from its least significant end.
    size_t nbits = static_cast<size_t>(top) * 2 + 1;
    size_t start = m_bytes.size();
    // The new bytes start as zero, so the leading zeros need no writing. Code 6 has top = 2 and
    // takes 5 bits in one byte: bit 2 is the leading one, bit 3 the next one, giving 0x0C.
    m_bytes.resize(start + (nbits + 7) / 8, 0);
    size_t at = static_cast<size_t>(top);
    m_bytes[start + at / 8] |= static_cast<unsigned char>(1u << (at % 8));
    ++at;
    for (int i = top - 1; i >= 0; --i, ++at) {
        if ((current >> i) & 1) m_bytes[start + at / 8] |= static_cast<unsigned char>(1u << (at % 8));
    }
}

void CCBOutputStream::writeFloat(float value) {
    // Negative zero compares equal to 0 but must keep its sign, so it falls through to the
    // four-byte form.
    if (value == 0.0f && !std::signbit(value)) {
        writeByte(kFloat0);
    } else if (value == 1.0f) {
        writeByte(kFloat1);
    } else if (value == -1.0f) {
        writeByte(kFloatMinus1);
    } else if (value == 0.5f) {
        writeByte(kFloatHalf);
    } else if (std::isfinite(value) && std::fabs(value) <= kMaxIntegerFloat && std::floor(value) == value &&
               !(value == 0.0f)) {
        writeByte(kFloatInteger);
        writeInt(true, static_cast<int>(value));
    } else {
        writeByte(kFloatFull);
        uint32_t bits;
        std::memcpy(&bits, &value, sizeof bits);
        for (int i = 0; i < 4; ++i) writeByte(static_cast<unsigned char>(bits >> (8 * i)));
    }
}

bool CCBOutputStream::writeUTF8(const std::string& s) {
    // Tested before any byte is written, so a refused string leaves the buffer unchanged.
    if (s.size() > 0xFFFF) return false;
    writeByte(static_cast<unsigned char>(s.size() >> 8));
    writeByte(static_cast<unsigned char>(s.size() & 0xFF));
    writeRaw(s.data(), s.size());
    return true;
}

void CCBOutputStream::writeRaw(const void* data, size_t size) {
    const unsigned char* p = static_cast<const unsigned char*>(data);
    m_bytes.insert(m_bytes.end(), p, p + size);
}

}  // namespace extension
}  // namespace cocos2d
