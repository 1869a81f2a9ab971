#pragma once
// Reads an XML property-list sprite sheet (the engine's frame dictionary: "frames" and
// "metadata", formats 1 to 3) into ".tpb" frame records.
#include <string>
#include <vector>

#include "RpTpbSheet.h"

namespace respack {

struct PlistSheet {
    std::string textureName;  // metadata "textureFileName", or empty
    std::vector<cocos2d::RpTpbFrame> frames;
};

// False with `error` set when the text is not such a sheet or a value does not fit the
// ".tpb" fields (whole points: 16-bit sizes, signed 16-bit offsets).
bool parsePlistSheet(const std::string& xml, PlistSheet& sheet, std::string& error);

}  // namespace respack
