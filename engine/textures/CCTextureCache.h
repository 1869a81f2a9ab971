#pragma once
// The process-wide cache of textures, keyed by the name the caller loaded them under (no
// path resolution: "a.png" and "./a.png" are two entries). The cache retains its textures;
// removeUnusedTextures drops those nobody else holds.
//
// Replaceable: a client that loads images its own way (resource packages, format fallbacks)
// subclasses the cache, overrides addImage, and installs its instance with
// setSharedTextureCache before the first load. Every engine class that loads an image by
// name (sprites, sprite sheets, labels, particles, scene files) goes through
// sharedTextureCache()->addImage, so the override applies to all of them. loadImage and
// cacheTexture are the building blocks such an override uses.
#include "cocoa/CCDictionary.h"
#include "cocoa/CCObject.h"
#include "textures/CCImage.h"

#include <string>
#include <vector>

namespace cocos2d {

class CCTexture2D;

class CCTextureCache : public CCObject {
public:
    static CCTextureCache* sharedTextureCache();
    // Installs the cache every later sharedTextureCache() call returns (retained; the previous
    // one is released). Null drops the current one; a stock cache is made on next use.
    static void setSharedTextureCache(CCTextureCache* cache);
    static void purgeSharedTextureCache();

    CCTextureCache();
    ~CCTextureCache() override;

    // The texture cached under path, or the image at path decoded (format from the name's
    // extension: .png, .jpg/.jpeg, .webp, .tif/.tiff; otherwise from the data) and cached
    // under path. Null for a missing or corrupt image (the image decoder logs it).
    virtual CCTexture2D* addImage(const char* path);
    // Caches a texture made from an image already in memory; with a null key it is not cached.
    CCTexture2D* addUIImage(CCImage* image, const char* key);

    CCTexture2D* textureForKey(const char* key);
    void removeAllTextures();
    // Drops the textures only the cache retains.
    void removeUnusedTextures();
    void removeTexture(CCTexture2D* texture);
    void removeTextureForKey(const char* key);

    // Cached keys in insertion order, and how many there are.
    std::vector<std::string> allKeys();
    unsigned int count() const { return m_pTextures->count(); }
    // Logs one line per cached texture.
    void dumpCachedTextureInfo();

    // The image format a name's extension gives, kFmtUnKnown when it has none of those above.
    static CCImage::EImageFormat formatForName(const std::string& name);

protected:
    // Decodes the image at path (read through CCFileUtils::getResourceData) into a new,
    // autoreleased texture named after key; null on failure, logged by the decoder.
    CCTexture2D* loadImage(const std::string& path, CCImage::EImageFormat format, const std::string& key);
    // Stores the texture under key, replacing what was there.
    void cacheTexture(CCTexture2D* texture, const std::string& key);

    CCDictionary* m_pTextures;  // owned; key → CCTexture2D
};

}  // namespace cocos2d
