/*
 * Copies the given bytes into a vector the object owns, so the caller may free its buffer
 * afterwards; empty input leaves it empty.
 */
#include "cocoa/CCData.h"

namespace cocos2d {

CCData::CCData(const unsigned char* pBytes, unsigned long nSize) {
    if (pBytes && nSize > 0) m_bytes.assign(pBytes, pBytes + nSize);
}

CCData::CCData(CCData* pData) {
    if (pData) m_bytes = pData->m_bytes;
}

CCData* CCData::create(const unsigned char* pBytes, unsigned long nSize) {
    CCData* data = new CCData(pBytes, nSize);
    data->autorelease();
    return data;
}

}  // namespace cocos2d
