/*
 * Converts between sheet bytes and frame records, and decides from names which sheet and texture
 * to load. initWithData fills the texture name and frames that texturePathFor and the getters then
 * serve. encode writes the layout initWithData reads, so the two must change together.
 * chooseSheetName and routeFor keep no state; the route is meant to be taken from the name the
 * choice returned.
 */
#include "RpTpbSheet.h"

#include <strings.h>

#include "platform/CCCommon.h"

namespace cocos2d {

namespace {

const char kPlistExtension[] = ".plist";
const char kTpbExtension[] = ".tpb";
const char kPngExtension[] = ".png";
const unsigned char kHeader[RpTpbSheet::kHeaderLength] = {'t', 'p', 'b', 1};

// Built from single bytes, so neither alignment nor the machine's byte order matters: 0x34 0x12
// gives 0x1234.
uint16_t u16At(const unsigned char* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

void putU16(std::vector<unsigned char>& out, uint16_t v) {
    out.push_back(static_cast<unsigned char>(v & 0xFF));
    out.push_back(static_cast<unsigned char>(v >> 8));
}

}  // namespace

bool RpTpbSheet::initWithData(const unsigned char* bytes, size_t size, const std::string& origin) {
    m_textureName.clear();
    m_frames.clear();
    // The extra byte is the texture name's length, read just below.
    if (!bytes || size < kHeaderLength + 1) {
        CCLog("sprite sheet %s: too short (%zu bytes)", origin.c_str(), bytes ? size : 0);
        return false;
    }
    size_t nameLength = bytes[kHeaderLength];
    size_t pos = kHeaderLength + 1;
    // The check above keeps pos at or below size, so the subtraction cannot wrap. With 10 bytes
    // pos is 5: a length of 5 passes and 6 fails.
    if (nameLength > size - pos) {
        CCLog("sprite sheet %s: texture name runs past the end", origin.c_str());
        return false;
    }
    m_textureName.assign(reinterpret_cast<const char*>(bytes + pos), nameLength);
    pos += nameLength;
    while (pos < size) {
        size_t frameNameLength = bytes[pos];
        // A record takes its length byte, its name and 17 value bytes, so a three-letter name
        // needs 21 bytes. Checking this first keeps all the reads below inside the data.
        if (size - pos < 1 + frameNameLength + kFrameValuesLength) {
            CCLog("sprite sheet %s: last frame record cut off after %zu frames", origin.c_str(),
                  m_frames.size());
            break;
        }
        const unsigned char* p = bytes + pos + 1;
        RpTpbFrame frame;
        frame.name.assign(reinterpret_cast<const char*>(p), frameNameLength);
        p += frameNameLength;
        frame.x = u16At(p);
        frame.y = u16At(p + 2);
        frame.width = u16At(p + 4);
        frame.height = u16At(p + 6);
        // The cast restores the sign: stored 0xFFFE becomes -2. encode casts the other way and
        // keeps the same bits.
        frame.offsetX = static_cast<int16_t>(u16At(p + 8));
        frame.offsetY = static_cast<int16_t>(u16At(p + 10));
        frame.rotated = p[12] != 0;
        frame.sourceWidth = u16At(p + 13);
        frame.sourceHeight = u16At(p + 15);
        m_frames.push_back(std::move(frame));
        pos += 1 + frameNameLength + kFrameValuesLength;
    }
    return true;
}

std::string RpTpbSheet::texturePathFor(const std::string& tpbName) const {
    // For "bag/bag.tpb", a stored "items.png" gives "bag/items.png", and an empty stored name
    // gives "bag/bag.png".
    if (!m_textureName.empty()) {
        size_t slash = tpbName.rfind('/');
        return (slash == std::string::npos ? std::string() : tpbName.substr(0, slash + 1)) + m_textureName;
    }
    size_t dot = tpbName.rfind('.');
    return (dot == std::string::npos ? tpbName : tpbName.substr(0, dot)) + kPngExtension;
}

std::string RpTpbSheet::chooseSheetName(const std::string& name,
                                        const std::function<bool(const std::string&)>& exists) {
    // Measured from the first dot, the extension of "bag.v2.plist" is ".v2.plist", so that name
    // stays as given.
    size_t firstDot = name.find('.');
    if (firstDot == std::string::npos) return name;
    if (strcasecmp(name.c_str() + firstDot, kPlistExtension) != 0) return name;
    size_t lastPlist = name.rfind(kPlistExtension);
    // Only a lower-case ".plist" has a ".tpb" twin.
    if (lastPlist == std::string::npos) return name;
    std::string tpb = name.substr(0, lastPlist) + kTpbExtension;
    return exists && exists(tpb) ? tpb : name;
}

RpTpbSheet::Route RpTpbSheet::routeFor(const std::string& name) {
    // The search is case-sensitive and tries ".plist" first: "a.plist.tpb" takes the plist route,
    // while "BAG.PLIST" gets kRouteNone.
    if (name.find(kPlistExtension) != std::string::npos) return kRoutePlist;
    if (name.find(kTpbExtension) != std::string::npos) return kRouteTpb;
    return kRouteNone;
}

bool RpTpbSheet::encode(const std::string& textureName, const std::vector<RpTpbFrame>& frames,
                        std::vector<unsigned char>& out) {
    out.clear();
    // Name lengths are stored in one byte, hence the limit of 255 here and for frame names.
    if (textureName.size() > 0xFF) return false;
    out.insert(out.end(), kHeader, kHeader + kHeaderLength);
    out.push_back(static_cast<unsigned char>(textureName.size()));
    out.insert(out.end(), textureName.begin(), textureName.end());
    for (const RpTpbFrame& frame : frames) {
        if (frame.name.size() > 0xFF) {
            // Drops the records already written, so a failed call leaves out empty and not half a
            // sheet.
            out.clear();
            return false;
        }
        out.push_back(static_cast<unsigned char>(frame.name.size()));
        out.insert(out.end(), frame.name.begin(), frame.name.end());
        putU16(out, frame.x);
        putU16(out, frame.y);
        putU16(out, frame.width);
        putU16(out, frame.height);
        putU16(out, static_cast<uint16_t>(frame.offsetX));
        putU16(out, static_cast<uint16_t>(frame.offsetY));
        out.push_back(frame.rotated ? 1 : 0);
        putU16(out, frame.sourceWidth);
        putU16(out, frame.sourceHeight);
    }
    return true;
}

}  // namespace cocos2d
