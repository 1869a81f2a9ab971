#pragma once
// Reads atlas data from an XML atlas: root attributes "name" and "imagePath", one
// "SubTexture" element per region with "name", "x", "y", "width" and "height".
#include <pugixml.hpp>

namespace dragonBones {

class TextureAtlasData;

class XMLDataParser {
public:
    // New atlas data (the caller owns it); regions are the attribute values divided by
    // `scale` and truncated. Null, with one log line, when the root lacks its name or
    // image path.
    static TextureAtlasData* parseTextureAtlasData(const pugi::xml_node& root, float scale);
};

}  // namespace dragonBones
