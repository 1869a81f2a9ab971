/*
 * Builds strings from text, formats, raw bytes or files, and reads them back as C library values.
 * Both format entry points share one helper. The static factories end in create(), which does the
 * autorelease, while copyWithZone() leaves its new string to the caller.
 */
#include "cocoa/CCString.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/CCFileUtils.h"

namespace cocos2d {

namespace {

std::string vformat(const char* format, va_list args) {
    if (!format) return "";
    va_list copy;
    // Each vsnprintf pass uses up its argument list, so the measuring pass gets a copy and the
    // writing pass the original.
    va_copy(copy, args);
    int n = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    if (n <= 0) return "";
    // n leaves out the terminator: "abc" measures 3, needs 4 bytes and returns 3 characters.
    std::vector<char> buf(static_cast<size_t>(n) + 1);
    std::vsnprintf(buf.data(), buf.size(), format, args);
    return std::string(buf.data(), static_cast<size_t>(n));
}

}  // namespace

CCString* CCString::create(const std::string& str) {
    CCString* s = new CCString(str);
    s->autorelease();
    return s;
}

CCString* CCString::createWithFormat(const char* format, ...) {
    va_list args;
    va_start(args, format);
    CCString* s = create(vformat(format, args));
    va_end(args);
    return s;
}

CCString* CCString::createWithData(const unsigned char* pData, unsigned long nLen) {
    if (!pData) return create("");
    const char* chars = reinterpret_cast<const char*>(pData);
    // The explicit length keeps zero bytes inside the data, though the number conversions stop at
    // the first one.
    return create(std::string(chars, nLen));
}

CCString* CCString::createWithContentsOfFile(const char* pszFileName) {
    std::vector<unsigned char> bytes;
    if (!CCFileUtils::sharedFileUtils()->getResourceData(pszFileName, bytes)) return nullptr;
    return create(std::string(bytes.begin(), bytes.end()));
}

bool CCString::initWithFormat(const char* format, ...) {
    va_list args;
    va_start(args, format);
    m_sString = vformat(format, args);
    va_end(args);
    return true;
}

int CCString::intValue() const {
    return std::atoi(m_sString.c_str());
}

unsigned int CCString::uintValue() const {
    return static_cast<unsigned int>(std::atoi(m_sString.c_str()));
}

float CCString::floatValue() const {
    return static_cast<float>(std::atof(m_sString.c_str()));
}

double CCString::doubleValue() const {
    return std::atof(m_sString.c_str());
}

bool CCString::boolValue() const {
    // The match is exact, so "False", "0.0" and a single space are true.
    return !(m_sString.empty() || m_sString == "0" || m_sString == "false");
}

int CCString::compare(const char* other) const {
    return std::strcmp(m_sString.c_str(), other ? other : "");
}

bool CCString::isEqual(const CCObject* other) {
    // Null and objects of other classes cast to null and compare unequal.
    const CCString* s = dynamic_cast<const CCString*>(other);
    return s && s->m_sString == m_sString;
}

CCObject* CCString::copyWithZone(CCZone*) {
    return new CCString(m_sString);
}

}  // namespace cocos2d
