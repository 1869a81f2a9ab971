#include "dragonbones/BaseFactory.h"

#include "dragonbones/ITextureAtlas.h"

namespace dragonBones {

BaseFactory::~BaseFactory() {
    dispose();
}

bool BaseFactory::isExistsTextureAtlasFile(const std::string& name) const {
    return m_textureAtlasMap.count(name) != 0;
}

void BaseFactory::addTextureAtlas(ITextureAtlas* atlas, const std::string& name) {
    if (!atlas) return;
    const std::string key = name.empty() ? atlas->getName() : name;
    auto found = m_textureAtlasMap.find(key);
    if (found != m_textureAtlasMap.end()) {
        if (found->second == atlas) return;
        delete found->second;
        found->second = atlas;
        return;
    }
    m_textureAtlasMap.emplace(key, atlas);
}

ITextureAtlas* BaseFactory::getTextureAtlas(const std::string& name) const {
    auto found = m_textureAtlasMap.find(name);
    return found == m_textureAtlasMap.end() ? nullptr : found->second;
}

void BaseFactory::removeTextureAtlas(const std::string& name) {
    auto found = m_textureAtlasMap.find(name);
    if (found == m_textureAtlasMap.end()) return;
    delete found->second;
    m_textureAtlasMap.erase(found);
}

void BaseFactory::dispose() {
    for (auto& entry : m_textureAtlasMap) delete entry.second;
    m_textureAtlasMap.clear();
}

}  // namespace dragonBones
