#pragma once
// An engine object holding a text, with the number conversions the game uses.
#include <string>

#include "cocoa/CCObject.h"

namespace cocos2d {

class CCString : public CCObject {
public:
    CCString() = default;
    explicit CCString(const char* str) : m_sString(str ? str : "") {}
    explicit CCString(const std::string& str) : m_sString(str) {}

    // Factories return autoreleased strings.
    static CCString* create(const std::string& str);
    static CCString* createWithFormat(const char* format, ...) __attribute__((format(printf, 1, 2)));
    // The first nLen bytes (a null pointer gives an empty string).
    static CCString* createWithData(const unsigned char* pData, unsigned long nLen);
    // The file's bytes through the engine's file utilities; null when it cannot be read.
    static CCString* createWithContentsOfFile(const char* pszFileName);

    bool initWithFormat(const char* format, ...) __attribute__((format(printf, 2, 3)));

    // Conversions as the C library reads the text (0 for text that is not a number).
    int intValue() const;
    unsigned int uintValue() const;
    float floatValue() const;
    double doubleValue() const;
    // False for "", "0" and "false"; true for any other text.
    bool boolValue() const;

    const char* getCString() const { return m_sString.c_str(); }
    unsigned int length() const { return static_cast<unsigned int>(m_sString.length()); }
    // strcmp order against the given text.
    int compare(const char* other) const;

    bool isEqual(const CCObject* other) override;
    CCObject* copyWithZone(CCZone* zone) override;

    std::string m_sString;
};

#define CCStringMake(str) cocos2d::CCString::create(str)
#define ccs CCStringMake

}  // namespace cocos2d
