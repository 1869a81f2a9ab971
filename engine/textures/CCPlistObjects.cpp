/*
 * Turns a parsed property list into a tree of engine containers, or reads one from a file first.
 * The conversion walks the value depth first, builds each container and puts the converted
 * children into it; the file entry point adds only the parse and the check that the top level is a
 * dictionary.
 */
#include "textures/CCPlistObjects.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/CCCommon.h"
#include "textures/CCPlistXml.h"

namespace cocos2d {

namespace {

std::string realText(double d) {
    char buf[40];
    // The shortest form that reads back to the same double.
    for (int precision = 6; precision <= 17; ++precision) {
        // 0.5 stops at the first try, while a third needs 16 digits. 17 digits are enough for any
        // finite double; NaN equals nothing, so it runs through to 17.
        std::snprintf(buf, sizeof buf, "%.*g", precision, d);
        if (std::strtod(buf, nullptr) == d) break;
    }
    return buf;
}

}  // namespace

CCObject* ccObjectFromPlist(const CCPlistValue& value) {
    switch (value.type()) {
        case CCPlistValue::Type::Null:
            return nullptr;
        case CCPlistValue::Type::Dict: {
            CCDictionary* dict = CCDictionary::create();
            for (const CCPlistValue::Entry& entry : value.entries()) {
                if (CCObject* item = ccObjectFromPlist(entry.value)) dict->setObject(item, entry.key);
            }
            return dict;
        }
        case CCPlistValue::Type::Array: {
            CCArray* array = CCArray::create();
            for (const CCPlistValue& item : value.items()) {
                // Null items are skipped, which moves later ones down: null followed by "a" gives
                // one item at index 0.
                if (CCObject* object = ccObjectFromPlist(item)) array->addObject(object);
            }
            return array;
        }
        case CCPlistValue::Type::String:
        case CCPlistValue::Type::Date:
            return CCString::create(value.asString());
        case CCPlistValue::Type::Integer:
            return CCString::create(std::to_string(value.asInteger()));
        case CCPlistValue::Type::Real:
            return CCString::create(realText(value.asReal()));
        case CCPlistValue::Type::Boolean:
            return CCString::create(value.asBool() ? "1" : "0");
        case CCPlistValue::Type::Data: {
            const std::vector<unsigned char>& bytes = value.asData();
            return CCString::createWithData(bytes.data(), bytes.size());
        }
    }
    return nullptr;
}

CCDictionary* ccDictionaryWithContentsOfFile(const char* path) {
    CCPlistValue root;
    if (!CCPlistXml::parseFile(path, root)) return nullptr;  // the parser logged why
    if (!root.isDict()) {
        CCLog("plist %s: the top level is not a dictionary", path ? path : "");
        return nullptr;
    }
    // The cast holds because isDict() was checked: the Dict branch returns a CCDictionary.
    return static_cast<CCDictionary*>(ccObjectFromPlist(root));
}

}  // namespace cocos2d
