/*
 * Turns binary atlas bytes into a TextureAtlasData and back. Parsing first takes the atlas name
 * through readAtlasName, then moves one offset past the image path and through the region records,
 * checking each length against the bytes left before reading. Encoding writes the same layout from
 * the same length constants, so a layout change has to be made on both sides. No state is kept
 * between calls.
 */
#include "dragonbones/XBinDataParser.h"

#include <memory>

#include "dragonbones/TextureAtlasData.h"
#include "platform/CCCommon.h"

namespace dragonBones {

namespace {

const unsigned char kHeader[XBinDataParser::kHeaderLength] = {'x', 'b', 'n', 1};

// Low byte first: the bytes 0x34, 0x12 read as 0x1234. The caller must have checked that two bytes
// are there.
uint16_t u16At(const unsigned char* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

void putU16(std::vector<unsigned char>& out, uint16_t v) {
    out.push_back(static_cast<unsigned char>(v & 0xFF));
    out.push_back(static_cast<unsigned char>(v >> 8));
}

bool fitsU16(int32_t v) {
    return v >= 0 && v <= 0xFFFF;
}

}  // namespace

bool XBinDataParser::readAtlasName(const unsigned char* bytes, size_t size, std::string& name) {
    name.clear();
    // The least size is 6: header, length byte and one name byte. This check also keeps the
    // subtraction below from wrapping round.
    if (!bytes || size < kHeaderLength + 2) return false;
    size_t length = bytes[kHeaderLength];
    // With 10 bytes in all, the length byte sits at 4 and at most 5 name bytes can follow it.
    if (length == 0 || length > size - (kHeaderLength + 1)) return false;
    name.assign(reinterpret_cast<const char*>(bytes + kHeaderLength + 1), length);
    return true;
}

TextureAtlasData* XBinDataParser::parseTextureAtlasData(const unsigned char* bytes, size_t size,
                                                        const std::string& file) {
    std::string name;
    if (!readAtlasName(bytes, size, name)) {
        cocos2d::CCLog("texture atlas %s: no atlas name", file.c_str());
        return nullptr;
    }
    size_t pos = kHeaderLength + 1 + name.size();
    // The name may end exactly at the end of the data, so `pos` is tested first; otherwise `size -
    // pos - 1` would wrap to a huge value.
    if (pos >= size || bytes[pos] > size - pos - 1) {
        cocos2d::CCLog("texture atlas %s: image path runs past the end", file.c_str());
        return nullptr;
    }
    size_t pathLength = bytes[pos];
    std::string storedPath(reinterpret_cast<const char*>(bytes + pos + 1), pathLength);
    pos += 1 + pathLength;

    auto data = std::make_unique<TextureAtlasData>();
    data->name = name;
    size_t slash = file.find('/');
    // Only the first folder is kept: "ui/menu.xbin" storing "menu.png" gives "ui/menu.png", while
    // "a/b/c.xbin" gives a path under "a/".
    data->imagePath = (slash == std::string::npos ? std::string() : file.substr(0, slash + 1)) + storedPath;
    while (pos < size) {
        size_t subLength = bytes[pos];
        // A record with a 4-byte name needs 1 + 4 + 8 = 13 bytes. With fewer left, the regions
        // already read are kept and the atlas is still returned.
        if (size - pos < 1 + subLength + kRectValuesLength) {
            cocos2d::CCLog("texture atlas %s: last region cut off after %zu regions", file.c_str(),
                           data->getRects().size());
            break;
        }
        const unsigned char* p = bytes + pos + 1;
        std::string subName(reinterpret_cast<const char*>(p), subLength);
        p += subLength;
        data->addRect(subName, Rectangle(u16At(p), u16At(p + 2), u16At(p + 4), u16At(p + 6)));
        pos += 1 + subLength + kRectValuesLength;
    }
    return data.release();
}

bool XBinDataParser::encode(const TextureAtlasData& data, std::vector<unsigned char>& out) {
    out.clear();
    // An empty name is refused because readAtlasName rejects a zero length; the size limits come
    // from the one-byte length prefixes.
    if (data.name.empty() || data.name.size() > 0xFF || data.imagePath.size() > 0xFF) return false;
    out.insert(out.end(), kHeader, kHeader + kHeaderLength);
    out.push_back(static_cast<unsigned char>(data.name.size()));
    out.insert(out.end(), data.name.begin(), data.name.end());
    out.push_back(static_cast<unsigned char>(data.imagePath.size()));
    out.insert(out.end(), data.imagePath.begin(), data.imagePath.end());
    // Records come out in the map's name order, not the order in which regions were added.
    for (const auto& entry : data.getRects()) {
        const Rectangle& r = entry.second;
        if (entry.first.size() > 0xFF || !fitsU16(r.x) || !fitsU16(r.y) || !fitsU16(r.width) ||
            !fitsU16(r.height)) {
            // Earlier records are already in the buffer, so it is emptied to leave no partial
            // atlas behind.
            out.clear();
            return false;
        }
        out.push_back(static_cast<unsigned char>(entry.first.size()));
        out.insert(out.end(), entry.first.begin(), entry.first.end());
        putU16(out, static_cast<uint16_t>(r.x));
        putU16(out, static_cast<uint16_t>(r.y));
        putU16(out, static_cast<uint16_t>(r.width));
        putU16(out, static_cast<uint16_t>(r.height));
    }
    return true;
}

}  // namespace dragonBones
