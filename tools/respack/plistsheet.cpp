/*
 * Walks an XML property list with pugixml and fills a PlistSheet with one record per frame
 * dictionary. parsePlistSheet finds the frames and metadata dictionaries through dictValue, reads
 * each frame's strings with numbersIn, and narrows the numbers with toU16 and toS16. The metadata
 * format decides which keys are read; after that both branches share the same checks. Missing
 * geometry passes through the helpers as empty nodes and shows up at the end as too few numbers.
 */
#include "plistsheet.h"

#include <pugixml.hpp>

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace respack {

namespace {

// The value element that follows <key>name</key> in a <dict>, or an empty node.
pugi::xml_node dictValue(const pugi::xml_node& dict, const char* name) {
    // Keys and values alternate as siblings, so the value is the node after the key; the first
    // match wins when a name repeats. pugixml's default parsing drops blank text and comments,
    // which would otherwise sit in between.
    for (pugi::xml_node key = dict.child("key"); key; key = key.next_sibling("key")) {
        if (std::strcmp(key.child_value(), name) == 0) return key.next_sibling();
    }
    return pugi::xml_node();
}

// Every number in a text such as "{{2,4},{30,40}}", in order.
std::vector<double> numbersIn(const char* text) {
    std::vector<double> out;
    const char* p = text;
    while (*p) {
        if ((*p >= '0' && *p <= '9') || *p == '-' || *p == '+' || *p == '.') {
            char* end = nullptr;
            double v = std::strtod(p, &end);
            // A lone sign or dot converts to nothing; without this step the loop would stay on it
            // forever.
            if (end == p) {
                ++p;
                continue;
            }
            out.push_back(v);
            p = end;
        } else {
            ++p;
        }
    }
    return out;
}

double numberOf(const pugi::xml_node& value) {
    return value ? std::strtod(value.child_value(), nullptr) : 0.0;
}

bool flagOf(const pugi::xml_node& value) {
    return value && std::strcmp(value.name(), "true") == 0;
}

// Rounds half away from zero before the range check: 65535.4 gives 65535, while 65535.5 is
// refused. The negated test also refuses NaN, which fails both comparisons.
bool toU16(double v, uint16_t& out) {
    double r = std::round(v);
    if (!(r >= 0 && r <= 65535)) return false;
    out = static_cast<uint16_t>(r);
    return true;
}

bool toS16(double v, int16_t& out) {
    double r = std::round(v);
    if (!(r >= -32768 && r <= 32767)) return false;
    out = static_cast<int16_t>(r);
    return true;
}

}  // namespace

bool parsePlistSheet(const std::string& xml, PlistSheet& sheet, std::string& error) {
    sheet = PlistSheet();
    pugi::xml_document document;
    pugi::xml_parse_result parsed = document.load_buffer(xml.data(), xml.size());
    if (!parsed) {
        error = std::string("not XML: ") + parsed.description();
        return false;
    }
    pugi::xml_node root = document.child("plist").child("dict");
    pugi::xml_node frames = dictValue(root, "frames");
    if (!root || !frames || std::strcmp(frames.name(), "dict") != 0) {
        error = "no frames dictionary";
        return false;
    }
    pugi::xml_node metadata = dictValue(root, "metadata");
    // A missing metadata dictionary or format reads as 0 and is refused below.
    int format = metadata ? static_cast<int>(numberOf(dictValue(metadata, "format"))) : 0;
    if (format < 1 || format > 3) {
        error = "unsupported sheet format " + std::to_string(format);
        return false;
    }
    if (pugi::xml_node texture = dictValue(metadata, "textureFileName"))
        sheet.textureName = texture.child_value();
    if (sheet.textureName.size() > 255) {
        error = "texture name too long";
        return false;
    }

    for (pugi::xml_node key = frames.child("key"); key; key = key.next_sibling("key")) {
        pugi::xml_node frame = key.next_sibling();
        if (std::strcmp(frame.name(), "dict") != 0) continue;
        std::vector<double> rect, offset, source;
        bool rotated = false;
        // Format 3 takes the position from textureRect but the size from spriteSize:
        // "{{2,4},{30,40}}" with "{30,40}" gives 2, 4, 30, 40. If either is too short, rect stays
        // empty and the frame fails below.
        if (format == 3) {
            std::vector<double> origin = numbersIn(dictValue(frame, "textureRect").child_value());
            std::vector<double> size = numbersIn(dictValue(frame, "spriteSize").child_value());
            if (origin.size() >= 2 && size.size() >= 2) rect = {origin[0], origin[1], size[0], size[1]};
            offset = numbersIn(dictValue(frame, "spriteOffset").child_value());
            source = numbersIn(dictValue(frame, "spriteSourceSize").child_value());
            rotated = flagOf(dictValue(frame, "textureRotated"));
        } else {
            rect = numbersIn(dictValue(frame, "frame").child_value());
            offset = numbersIn(dictValue(frame, "offset").child_value());
            source = numbersIn(dictValue(frame, "sourceSize").child_value());
            // Format 1 frames count as unrotated whatever their dictionary holds.
            rotated = format == 2 && flagOf(dictValue(frame, "rotated"));
        }
        cocos2d::RpTpbFrame out;
        out.name = key.child_value();
        out.rotated = rotated;
        // The size checks come first because && stops at the first failure, so no index runs past
        // the end. Extra numbers are ignored.
        bool ok = out.name.size() <= 255 && rect.size() >= 4 && offset.size() >= 2 && source.size() >= 2 &&
                  toU16(rect[0], out.x) && toU16(rect[1], out.y) && toU16(rect[2], out.width) &&
                  toU16(rect[3], out.height) && toS16(offset[0], out.offsetX) &&
                  toS16(offset[1], out.offsetY) && toU16(source[0], out.sourceWidth) &&
                  toU16(source[1], out.sourceHeight);
        // One bad frame fails the whole sheet, though the frames before it remain in sheet.
        if (!ok) {
            error = "frame " + out.name + " has missing or out-of-range values";
            return false;
        }
        sheet.frames.push_back(std::move(out));
    }
    return true;
}

}  // namespace respack
