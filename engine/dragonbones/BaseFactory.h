#pragma once
// Holds the texture atlases by name. Atlases added to the factory belong to it.
#include <map>
#include <string>

namespace dragonBones {

class ITextureAtlas;

class BaseFactory {
public:
    BaseFactory() = default;
    virtual ~BaseFactory();
    BaseFactory(const BaseFactory&) = delete;
    BaseFactory& operator=(const BaseFactory&) = delete;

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
    // Disposes every atlas.
    void dispose();

private:
    std::map<std::string, ITextureAtlas*> m_textureAtlasMap;  // owned
};

}  // namespace dragonBones
