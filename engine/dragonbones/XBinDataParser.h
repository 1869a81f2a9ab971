#pragma once
// Reads a binary atlas (".xbin"), little-endian and unpadded: 4 header bytes (ignored),
// a length-prefixed atlas name, a length-prefixed image path, then sub-texture records
// to the end of the data, each a length-prefixed name and x, y, width, height (u16).
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace dragonBones {

class TextureAtlasData;

class XBinDataParser {
public:
    static const size_t kHeaderLength = 4;
    // Bytes of a sub-texture record after its name.
    static const size_t kRectValuesLength = 8;

    // The stored atlas name; false when the data is too short or the name runs past
    // the end (or is empty).
    static bool readAtlasName(const unsigned char* bytes, size_t size, std::string& name);
    // New atlas data (the caller owns it), or null with one log line when the name or
    // image path runs past the end. The image path is `file`'s text up to and including
    // its first "/" followed by the stored path. Whole records are read; one cut off at
    // the end is not.
    static TextureAtlasData* parseTextureAtlasData(const unsigned char* bytes, size_t size,
                                                   const std::string& file);

    // Atlas bytes for tools and fixtures; false when a name or path exceeds 255 bytes or
    // a region does not fit in 16 bits.
    static bool encode(const TextureAtlasData& data, std::vector<unsigned char>& out);
};

}  // namespace dragonBones
