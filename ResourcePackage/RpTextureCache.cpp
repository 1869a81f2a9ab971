/*
 * Answers an image request with the cheapest source that works: a texture cached under the name
 * asked for, then one cached under the name rpChooseImage picks, then a fresh decode.
 */
#include "RpTextureCache.h"

#include "RpResourceManager.h"
#include "enginehooks.h"
#include "platform/CCCommon.h"
#include "textures/CCTexture2D.h"

namespace cocos2d {

RpTextureCache::RpTextureCache(RpResourceManager* manager) : m_manager(manager) {}

CCTexture2D* RpTextureCache::addImage(const char* path) {
    if (!m_manager) return CCTextureCache::addImage(path);
    if (!path || !*path) {
        CCLog("RpTextureCache: addImage without a name");
        return nullptr;
    }
    if (CCTexture2D* cached = textureForKey(path)) return cached;

    RpResourceManager* manager = m_manager;
    RpImageChoice choice =
        rpChooseImage(path, [manager](const std::string& name) { return manager->fileExists(name.c_str()); });
    // Must be handled before the cast below, since this value asks for the base class loader and
    // is not passed on as an image format.
    if (choice.format == kRpImageEngineLoader) return CCTextureCache::addImage(path);
    // A ".png" that fell back is cached under its ".webp" name: look there before decoding.
    if (choice.name != path) {
        if (CCTexture2D* cached = textureForKey(choice.name.c_str())) return cached;
    }
    CCTexture2D* texture =
        loadImage(choice.name, static_cast<CCImage::EImageFormat>(choice.format), choice.name);
    // A failed load is not cached, so the next request tries again.
    if (texture) cacheTexture(texture, choice.name);
    return texture;
}

}  // namespace cocos2d
