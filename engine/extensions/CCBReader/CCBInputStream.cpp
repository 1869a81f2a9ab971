/*
 * Decodes the primitives of a scene file from a borrowed byte range, moving one cursor made of a
 * byte index and a bit index. Only integers are read bit by bit; the other reads first move to a
 * whole byte, and an integer ends by doing the same. Each read checks the bytes left before
 * touching them. The first failure is kept with its position, and later reads then return false at
 * once, so a caller may test after several reads.
 */
#include "extensions/CCBReader/CCBInputStream.h"

#include <climits>
#include <cstdint>
#include <cstring>

namespace cocos2d {
namespace extension {

namespace {
// Float encodings: the four common constants take one byte, integral values an integer.
enum FloatTag : unsigned char { kFloat0 = 0, kFloat1, kFloatMinus1, kFloatHalf, kFloatInteger, kFloatFull };
// An integer of more significant bits than this cannot be an int.
constexpr int kMaxIntBits = 32;
}  // namespace

// Returns false so that callers can fail in one statement. Only the first reason is stored, as
// later ones would merely follow from it.
bool CCBInputStream::fail(const char* why) {
    if (!m_failed) {
        m_failed = true;
        m_error = why;
        m_error += " at byte " + std::to_string(m_pos);
    }
    return false;
}

bool CCBInputStream::bit(bool& out) {
    if (m_failed) return false;
    if (m_pos >= m_size) return fail("integer runs past the end");
    out = (m_data[m_pos] >> m_bit) & 1;
    if (++m_bit == 8) {
        m_bit = 0;
        ++m_pos;
    }
    return true;
}

// Skips the unused rest of a partly read byte; on a byte boundary it does nothing, so calling it
// twice is harmless.
void CCBInputStream::alignBits() {
    if (m_bit != 0) {
        m_bit = 0;
        ++m_pos;
    }
}

bool CCBInputStream::readByte(unsigned char& out) {
    if (m_failed) return false;
    alignBits();
    if (m_pos >= m_size) return fail("byte past the end");
    out = m_data[m_pos++];
    return true;
}

bool CCBInputStream::readBool(bool& out) {
    unsigned char b = 0;
    if (!readByte(b)) return false;
    out = b != 0;
    return true;
}

// The count of leading zero bits tells how many bits follow the first one bit. For example the
// byte 0x0C gives, lowest bit first, 0 0 1 1 0: two zeros, the one, then 1 and 0, so the code is
// binary 110 = 6. Unsigned that is 6 - 1 = 5, signed it is -3.
bool CCBInputStream::readInt(bool isSigned, int& out) {
    if (m_failed) return false;
    alignBits();
    int zeros = 0;
    bool b = false;
    for (;;) {
        if (!bit(b)) return false;
        if (b) break;
        // INT_MIN has the code 2^32, which needs exactly 32 zeros, so the limit cannot be lower.
        // It also keeps the code well inside 64 bits.
        if (++zeros > kMaxIntBits) return fail("integer too long");
    }
    uint64_t current = 1;
    for (int i = 0; i < zeros; ++i) {
        if (!bit(b)) return false;
        current = (current << 1) | (b ? 1u : 0u);
    }
    alignBits();
    if (isSigned) {
        // Odd codes are the values 0, 1, 2, ...; even codes the values -1, -2, ...
        int64_t v = (current & 1) ? static_cast<int64_t>(current / 2) : -static_cast<int64_t>(current / 2);
        if (v < INT_MIN || v > INT_MAX) return fail("signed integer out of range");
        out = static_cast<int>(v);
    } else {
        uint64_t v = current - 1;
        if (v > static_cast<uint64_t>(INT_MAX)) return fail("integer out of range");
        out = static_cast<int>(v);
    }
    return true;
}

bool CCBInputStream::readFloat(float& out) {
    unsigned char tag = 0;
    if (!readByte(tag)) return false;
    switch (tag) {
        case kFloat0:
            out = 0.0f;
            return true;
        case kFloat1:
            out = 1.0f;
            return true;
        case kFloatMinus1:
            out = -1.0f;
            return true;
        case kFloatHalf:
            out = 0.5f;
            return true;
        case kFloatInteger: {
            int v = 0;
            if (!readInt(true, v)) return false;
            out = static_cast<float>(v);
            return true;
        }
        default: {
            // kFloatFull, and as the engine reads them, any other tag: four bytes, little-endian.
            if (remaining() < 4) return fail("float past the end");
            uint32_t bits = static_cast<uint32_t>(m_data[m_pos]) |
                            static_cast<uint32_t>(m_data[m_pos + 1]) << 8 |
                            static_cast<uint32_t>(m_data[m_pos + 2]) << 16 |
                            static_cast<uint32_t>(m_data[m_pos + 3]) << 24;
            m_pos += 4;
            std::memcpy(&out, &bits, sizeof out);
            return true;
        }
    }
}

bool CCBInputStream::readUTF8(std::string& out) {
    unsigned char hi = 0, lo = 0;
    if (!readByte(hi) || !readByte(lo)) return false;
    // High byte first: 0x01 then 0x02 means 258 bytes. The length is checked against the bytes
    // left before anything is copied.
    size_t n = static_cast<size_t>(hi) << 8 | lo;
    if (remaining() < n) return fail("string past the end");
    out.assign(reinterpret_cast<const char*>(m_data + m_pos), n);
    m_pos += n;
    return true;
}

bool CCBInputStream::readMagic(const char magic[4]) {
    if (m_failed) return false;
    alignBits();
    if (remaining() < 4) return fail("file too short");
    if (std::memcmp(m_data + m_pos, magic, 4) != 0) return fail("not a scene file (bad magic)");
    m_pos += 4;
    return true;
}

}  // namespace extension
}  // namespace cocos2d
