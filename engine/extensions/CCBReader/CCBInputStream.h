#pragma once
// Bounds-checked cursor over the bytes of a ".ccbi" file, with the format's primitive reads:
// bytes, Elias-gamma coded integers (bit by bit, least significant bit of each byte first,
// aligned to the next byte afterwards), tagged floats and length-prefixed strings. The bytes
// are borrowed from the caller for the stream's lifetime. Every read returns false instead of
// reading past the end; after the first failure the stream stays failed.
#include <cstddef>
#include <string>

namespace cocos2d {
namespace extension {

class CCBInputStream {
public:
    CCBInputStream(const unsigned char* data, size_t size) : m_data(data), m_size(size) {}

    bool readByte(unsigned char& out);
    bool readBool(bool& out);
    // Unsigned: 0 .. INT_MAX. Signed: INT_MIN .. INT_MAX.
    bool readInt(bool isSigned, int& out);
    bool readFloat(float& out);
    // A 16-bit big-endian byte count followed by that many bytes.
    bool readUTF8(std::string& out);
    // Four raw bytes compared with the expected ones.
    bool readMagic(const char magic[4]);

    size_t position() const { return m_pos; }
    size_t remaining() const { return m_pos <= m_size ? m_size - m_pos : 0; }
    bool failed() const { return m_failed; }
    // Why the first failure happened, for the log line.
    const std::string& error() const { return m_error; }

private:
    bool bit(bool& out);
    void alignBits();
    bool fail(const char* why);

    const unsigned char* m_data;
    size_t m_size;
    size_t m_pos = 0;
    int m_bit = 0;
    bool m_failed = false;
    std::string m_error;
};

}  // namespace extension
}  // namespace cocos2d
