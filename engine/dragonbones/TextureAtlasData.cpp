/*
 * Looks up a region by exact name; the pointer refers into the atlas's own map.
 */
#include "dragonbones/TextureAtlasData.h"

namespace dragonBones {

const Rectangle* TextureAtlasData::getRect(const std::string& subTextureName) const {
    auto found = m_rects.find(subTextureName);
    return found == m_rects.end() ? nullptr : &found->second;
}

}  // namespace dragonBones
