#pragma once
// A texture atlas backed by an engine texture: the atlas data plus the image, which is
// loaded through the installed texture loader on first use (the texture cache, once the
// engine has one) and retained until the atlas is disposed.
#include <string>

#include "cocoa/CCObject.h"
#include "dragonbones/ITextureAtlas.h"

namespace dragonBones {

class TextureAtlasData;

class Cocos2dxTextureAtlas : public ITextureAtlas {
public:
    // Loads the image at a path and returns the texture with a reference the atlas may
    // retain, or null. The engine installs the texture cache's addImage here.
    using TextureLoader = cocos2d::CCObject* (*)(const char* imagePath);
    static void setTextureLoader(TextureLoader loader);
    static TextureLoader getTextureLoader();

    // Takes ownership of `data`, which must not be null.
    explicit Cocos2dxTextureAtlas(TextureAtlasData* data);
    ~Cocos2dxTextureAtlas() override;

    const std::string& getName() const override;
    void dispose() override;
    // Null after dispose.
    const TextureAtlasData* getTextureAtlasData() const { return m_data; }
    // The atlas image, loaded on the first call; null when no loader is installed or the
    // image does not load (tried again on the next call).
    cocos2d::CCObject* getTexture();

private:
    TextureAtlasData* m_data;
    cocos2d::CCObject* m_texture = nullptr;  // retained
    std::string m_name;
};

}  // namespace dragonBones
