#pragma once
// A binary sprite sheet (".tpb"): the texture name and the frame records of one texture,
// the compact stand-in for a ".plist" sheet. The layout, little-endian and unpadded:
// 4 header bytes (ignored), a length-prefixed texture name (empty: the sheet's own name
// with ".png"), then frame records to the end of the data, each a length-prefixed name
// and x, y, width, height (u16), offset x, y (s16), rotated (u8), source width, height (u16).
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace cocos2d {

// One frame, in points, meaning what a ".plist" sheet's "frame", "offset", "rotated"
// and "sourceSize" mean.
struct RpTpbFrame {
    std::string name;
    uint16_t x = 0;
    uint16_t y = 0;
    uint16_t width = 0;
    uint16_t height = 0;
    int16_t offsetX = 0;
    int16_t offsetY = 0;
    bool rotated = false;
    uint16_t sourceWidth = 0;
    uint16_t sourceHeight = 0;
};

class RpTpbSheet {
public:
    static const size_t kHeaderLength = 4;
    // Bytes of a frame record after its name.
    static const size_t kFrameValuesLength = 17;

    // How a sprite-sheet name is loaded once the sheet choice is made.
    enum Route { kRoutePlist, kRouteTpb, kRouteNone };

    // Parses sheet bytes. False, with nothing kept, when the data is shorter than the
    // header and name length or the texture name runs past the end; otherwise every whole
    // record is kept and a record cut off at the end is not. `origin` names the sheet in
    // log lines.
    bool initWithData(const unsigned char* bytes, size_t size, const std::string& origin);

    const std::string& getTextureName() const { return m_textureName; }
    const std::vector<RpTpbFrame>& getFrames() const { return m_frames; }

    // The texture to load for the sheet `tpbName`: the sheet's folder followed by the
    // stored texture name, or the sheet name with its extension replaced by ".png".
    std::string texturePathFor(const std::string& tpbName) const;

    // The sheet choice: a ".plist" name (its extension, from the first ".", equal to
    // ".plist" ignoring case) whose ".tpb" twin exists is switched to that twin;
    // anything else stays as given.
    static std::string chooseSheetName(const std::string& name,
                                       const std::function<bool(const std::string&)>& exists);
    // The route for a name after the choice: ".plist" anywhere, else ".tpb" anywhere.
    static Route routeFor(const std::string& name);

    // Sheet bytes for this texture name and these frames; for tools and fixtures.
    // Names longer than 255 bytes cannot be stored: false, nothing written.
    static bool encode(const std::string& textureName, const std::vector<RpTpbFrame>& frames,
                       std::vector<unsigned char>& out);

private:
    std::string m_textureName;
    std::vector<RpTpbFrame> m_frames;
};

}  // namespace cocos2d
