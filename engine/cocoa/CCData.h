#pragma once
// An engine object owning a copy of a byte buffer.
#include <vector>

#include "cocoa/CCObject.h"

namespace cocos2d {

class CCData : public CCObject {
public:
    // Copies nSize bytes (none for a null pointer).
    CCData(const unsigned char* pBytes, unsigned long nSize);
    explicit CCData(CCData* pData);

    // Autoreleased copy of the bytes.
    static CCData* create(const unsigned char* pBytes, unsigned long nSize);

    // The bytes stay owned by the object; null when empty.
    unsigned char* getBytes() { return m_bytes.empty() ? nullptr : m_bytes.data(); }
    const unsigned char* getBytes() const { return m_bytes.empty() ? nullptr : m_bytes.data(); }
    unsigned long getSize() const { return static_cast<unsigned long>(m_bytes.size()); }

private:
    std::vector<unsigned char> m_bytes;
};

}  // namespace cocos2d
