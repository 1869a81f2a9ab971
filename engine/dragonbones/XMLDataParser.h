#pragma once
// Reads the runtime's XML files: atlases (root attributes "name" and "imagePath", one
// "SubTexture" element per region with "name", "x", "y", "width" and "height") and
// skeletons (the subset described in this folder's README).
#include <pugixml.hpp>

#include <string>

namespace dragonBones {

class SkeletonData;
class TextureAtlasData;

class XMLDataParser {
public:
    // New atlas data (the caller owns it); regions are the attribute values divided by
    // `scale` and truncated. Null, with one log line, when the root lacks its name or
    // image path.
    static TextureAtlasData* parseTextureAtlasData(const pugi::xml_node& root, float scale);
    // New skeleton data (the caller owns it), or null with the reason in `error` when the
    // root is not a skeleton, the frame rate is missing or not positive, or a name or a
    // length is missing or not a whole number of frames.
    static SkeletonData* parseSkeletonData(const pugi::xml_node& root, std::string& error);
};

}  // namespace dragonBones
