#pragma once
// The factory the screens load skeletal animations with. Skeleton files are XML, read
// through the installed file source (packages first). Screens always pass the XML atlas
// name; when a binary twin ".xbin" of the same base name exists (in a resource package or
// on disk) it is read instead. An atlas is registered under the name stored in its file,
// and a name already held (atlas or skeleton) is not loaded again.
#include <memory>
#include <string>

#include "dragonbones/BaseFactory.h"

namespace dragonBones {

class SkeletonData;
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
    // Missing or broken skeleton files register nothing (broken ones with one log line).
    void loadSkeletonFile(const std::string& skeletonFile, const std::string& name) override;

    // As the loaders above, returning what the factory holds for the file afterwards:
    // the atlas registered under the file's stored name, the skeleton under `name` (the
    // file's own name when empty), or null with one log line saying why.
    ITextureAtlas* loadAtlas(const std::string& atlasFile);
    std::shared_ptr<const SkeletonData> loadSkeleton(const std::string& skeletonFile,
                                                     const std::string& name);

private:
    // New atlas data, or null with `heldName` set when the stored name is already held.
    TextureAtlasData* loadXmlAtlas(const std::string& atlasFile, std::string& heldName);
    TextureAtlasData* loadBinaryAtlas(const std::string& file, std::string& heldName);
};

}  // namespace dragonBones
