/*
 * Couples atlas data with an image that getTexture loads through one loader shared by all atlases.
 * dispose lets both go; the name is kept apart so that getName still works afterwards.
 */
#include "dragonbones/Cocos2dxTextureAtlas.h"

#include <cassert>

#include "dragonbones/TextureAtlasData.h"

namespace dragonBones {

namespace {
Cocos2dxTextureAtlas::TextureLoader g_textureLoader = nullptr;
}

void Cocos2dxTextureAtlas::setTextureLoader(TextureLoader loader) {
    g_textureLoader = loader;
}

Cocos2dxTextureAtlas::TextureLoader Cocos2dxTextureAtlas::getTextureLoader() {
    return g_textureLoader;
}

Cocos2dxTextureAtlas::Cocos2dxTextureAtlas(TextureAtlasData* data) : m_data(data) {
    assert(data && "a texture atlas needs its data");
    if (m_data) m_name = m_data->name;
}

Cocos2dxTextureAtlas::~Cocos2dxTextureAtlas() {
    dispose();
}

const std::string& Cocos2dxTextureAtlas::getName() const {
    return m_name;
}

void Cocos2dxTextureAtlas::dispose() {
    delete m_data;
    // Cleared so that the destructor's dispose call, coming after an explicit one, deletes nothing
    // twice.
    m_data = nullptr;
    if (m_texture) {
        m_texture->release();
        m_texture = nullptr;
    }
}

cocos2d::CCObject* Cocos2dxTextureAtlas::getTexture() {
    // The m_data test keeps a disposed atlas from loading its image again.
    if (!m_texture && m_data && g_textureLoader) {
        m_texture = g_textureLoader(m_data->imagePath.c_str());
        if (m_texture) m_texture->retain();
    }
    return m_texture;
}

}  // namespace dragonBones
