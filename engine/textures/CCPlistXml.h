#pragma once
// Reads and writes XML property lists (Apple's format: plist, dict/key, array, string,
// integer, real, true, false, date, data) as CCPlistValue trees. Reading is bounds-safe: a
// malformed file, a value that does not parse or nesting deeper than kMaxDepth gives false,
// a null value and one log line naming the origin. The writer's output reads back to the same
// tree; null values are left out (a dictionary entry or array item holding null is skipped).
#include "textures/CCPlistValue.h"

#include <cstddef>
#include <string>

namespace cocos2d {

class CCPlistXml {
public:
    static constexpr int kMaxDepth = 256;

    // The bytes are borrowed for the call; origin names them in log lines.
    static bool parse(const char* data, size_t size, CCPlistValue& out,
                      const std::string& origin = "<memory>");
    // Reads the file through CCFileUtils::getResourceData (installed sources first).
    static bool parseFile(const char* path, CCPlistValue& out);
    // The document text, with the XML declaration and the plist document type.
    static std::string write(const CCPlistValue& root);
};

}  // namespace cocos2d
