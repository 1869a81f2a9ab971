#pragma once
// The factory the screens load skeletal-animation atlases with. Screens always pass the
// XML atlas name; when a binary twin ".xbin" of the same base name exists (in a resource
// package or on disk) it is read instead. An atlas is registered under the name stored
// in its file, and a name already held is not loaded again.
#include <string>

#include "dragonbones/BaseFactory.h"

namespace dragonBones {

class TextureAtlasData;

class Cocos2dxFactory : public BaseFactory {
public:
    // The process-wide factory, made on first use.
    static Cocos2dxFactory* factory();
    static void destroyFactory();

    Cocos2dxFactory() = default;

    // `name` is not used: the atlas registers under the name its file stores. Missing
    // files, broken atlases and names already held register nothing.
    void loadTextureAtlasFile(const std::string& atlasFile, const std::string& name) override;

private:
    TextureAtlasData* loadXmlAtlas(const std::string& atlasFile);
    TextureAtlasData* loadBinaryAtlas(const std::string& file);
};

}  // namespace dragonBones
