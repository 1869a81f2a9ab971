/*
 * Keeps two registries by name that differ in ownership: atlases are raw pointers deleted on
 * replacement, removal or disposal, while skeletons are shared pointers that can outlive their
 * entry. buildArmature looks up the skeleton but passes the atlas name through unchecked. An atlas
 * pointer got from here is valid only until its entry goes.
 */
#include "dragonbones/BaseFactory.h"

#include "dragonbones/Armature.h"
#include "dragonbones/ITextureAtlas.h"
#include "dragonbones/SkeletonData.h"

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
        // Adding the same object again must not reach the delete, which would leave the map
        // holding a freed atlas.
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

void BaseFactory::addSkeletonData(std::shared_ptr<const SkeletonData> data, const std::string& name) {
    if (!data) return;
    // std::move is only a cast, so data->name is still readable here; the pointer moves in the
    // assignment itself, after the key is worked out.
    m_dataMap[name.empty() ? data->name : name] = std::move(data);
}

std::shared_ptr<const SkeletonData> BaseFactory::getSkeletonData(const std::string& name) const {
    auto found = m_dataMap.find(name);
    return found == m_dataMap.end() ? nullptr : found->second;
}

void BaseFactory::removeSkeletonData(const std::string& name) {
    m_dataMap.erase(name);
}

Armature* BaseFactory::buildArmature(const std::string& armatureName, const std::string& animationName,
                                     const std::string& skeletonName, const std::string& atlasName) const {
    std::shared_ptr<const SkeletonData> data = getSkeletonData(skeletonName);
    const ArmatureData* armature = data ? data->getArmature(armatureName) : nullptr;
    if (!armature) return nullptr;
    // A missing movement set does not fail the build: the null goes on to the armature. For
    // armature "hero" with an empty animation name, the set "hero" is looked up.
    const AnimationData* animation = data->getAnimation(animationName.empty() ? armatureName : animationName);
    return new Armature(data, *armature, animation, atlasName);
}

void BaseFactory::dispose(bool disposeData) {
    for (auto& entry : m_textureAtlasMap) delete entry.second;
    m_textureAtlasMap.clear();
    if (disposeData) m_dataMap.clear();
}

}  // namespace dragonBones
