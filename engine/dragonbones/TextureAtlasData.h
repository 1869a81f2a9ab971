#pragma once
// What an atlas file says: the atlas name, the image path and the named sub-texture
// regions of that image.
#include <map>
#include <string>

#include "dragonbones/Rectangle.h"

namespace dragonBones {

class TextureAtlasData {
public:
    std::string name;
    std::string imagePath;

    // A name given twice keeps the later region.
    void addRect(const std::string& subTextureName, const Rectangle& rect) { m_rects[subTextureName] = rect; }
    // The region of a sub-texture, or null when the atlas has none of that name.
    const Rectangle* getRect(const std::string& subTextureName) const;
    const std::map<std::string, Rectangle>& getRects() const { return m_rects; }

private:
    std::map<std::string, Rectangle> m_rects;
};

}  // namespace dragonBones
