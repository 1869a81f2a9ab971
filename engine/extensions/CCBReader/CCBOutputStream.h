#pragma once
// Growing byte buffer with the primitive writes of the ".ccbi" format, the mirror of
// CCBInputStream: bytes, Elias-gamma coded integers, tagged floats (the shortest encoding that
// reads back to the same value) and 16-bit length-prefixed strings.
#include <string>
#include <vector>

namespace cocos2d {
namespace extension {

class CCBOutputStream {
public:
    void writeByte(unsigned char b);
    void writeBool(bool b) { writeByte(b ? 1 : 0); }
    // Unsigned values must not be negative (a caller's mistake; the writer checks first).
    void writeInt(bool isSigned, int value);
    void writeFloat(float value);
    // False when the string does not fit the 16-bit length.
    bool writeUTF8(const std::string& s);
    void writeRaw(const void* data, size_t size);

    const std::vector<unsigned char>& bytes() const { return m_bytes; }
    std::vector<unsigned char> take() { return std::move(m_bytes); }

private:
    std::vector<unsigned char> m_bytes;
};

}  // namespace extension
}  // namespace cocos2d
