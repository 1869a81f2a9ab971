#pragma once
// Holds the skeleton data and the texture atlases by name, and builds armatures from
// them. Atlases added to the factory belong to it; skeleton data is shared with the
// armatures built from it.
#include <map>
#include <memory>
#include <string>

namespace dragonBones {

class Armature;
class ITextureAtlas;
class SkeletonData;

class BaseFactory {
public:
    BaseFactory() = default;
    virtual ~BaseFactory();
    BaseFactory(const BaseFactory&) = delete;
    BaseFactory& operator=(const BaseFactory&) = delete;

    // Loads a skeleton file and registers it under `name` (its own name when empty); the
    // formats are the subclass's.
    virtual void loadSkeletonFile(const std::string& skeletonFile, const std::string& name) = 0;
    // Loads an atlas file and registers what it holds; the formats are the subclass's.
    virtual void loadTextureAtlasFile(const std::string& atlasFile, const std::string& name) = 0;

    // True when an atlas is registered under `name`.
    bool isExistsTextureAtlasFile(const std::string& name) const;
    // Registers `atlas` under `name`, or under its own name when `name` is empty; an
    // atlas already registered under that name is disposed and replaced.
    void addTextureAtlas(ITextureAtlas* atlas, const std::string& name = "");
    ITextureAtlas* getTextureAtlas(const std::string& name) const;
    void removeTextureAtlas(const std::string& name);
    size_t getTextureAtlasCount() const { return m_textureAtlasMap.size(); }

    // Registers `data` under `name`, or its own name when `name` is empty, replacing what
    // was held there. Null data is ignored.
    void addSkeletonData(std::shared_ptr<const SkeletonData> data, const std::string& name = "");
    std::shared_ptr<const SkeletonData> getSkeletonData(const std::string& name) const;
    void removeSkeletonData(const std::string& name);
    size_t getSkeletonDataCount() const { return m_dataMap.size(); }

    // A new armature (the caller owns it) of the skeleton held under `skeletonName`, playing
    // the movements of `animationName` (the armature's own when empty); null when the
    // skeleton or the armature is not held.
    Armature* buildArmature(const std::string& armatureName, const std::string& animationName,
                            const std::string& skeletonName, const std::string& atlasName = "") const;

    // Disposes every atlas and, when `disposeData`, lets every skeleton go; armatures
    // already built keep playing.
    void dispose(bool disposeData = true);

private:
    std::map<std::string, ITextureAtlas*> m_textureAtlasMap;  // owned
    std::map<std::string, std::shared_ptr<const SkeletonData>> m_dataMap;
};

}  // namespace dragonBones
