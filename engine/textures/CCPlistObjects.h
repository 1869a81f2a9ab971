#pragma once
// Property lists as engine containers, the form sprite sheets and particle definitions are
// read in: dictionaries become CCDictionary, arrays CCArray, and every scalar a CCString of
// its text (integers in decimal, reals in shortest round-trip form, true "1", false "0",
// dates their ISO text, data its raw bytes), so callers read them with intValue, floatValue
// and boolValue as the engine does.
#include "cocoa/CCDictionary.h"
#include "textures/CCPlistValue.h"

namespace cocos2d {

// Autoreleased; null for a null value.
CCObject* ccObjectFromPlist(const CCPlistValue& value);
// The file's top-level dictionary (read through CCFileUtils::getResourceData), autoreleased;
// null, with one log line, when the file is missing, malformed or not a dictionary.
CCDictionary* ccDictionaryWithContentsOfFile(const char* path);

}  // namespace cocos2d
