/*
 * Keeps loaded textures in a dictionary under the caller's exact name, behind one replaceable
 * shared instance. addImage() looks the name up first and, on a miss, decodes through loadImage()
 * and stores the result with cacheTexture(). New textures are autoreleased and the dictionary adds
 * its own reference, so a cached texture lives on after the pool drains, while an uncached one
 * must be retained by the caller.
 */
#include "textures/CCTextureCache.h"

#include <algorithm>
#include <cctype>

#include "platform/CCCommon.h"
#include "platform/CCPlatformMacros.h"
#include "textures/CCTexture2D.h"

namespace cocos2d {

namespace {

CCTextureCache* g_sharedTextureCache = nullptr;

bool endsWith(const std::string& text, const char* suffix) {
    std::string s(suffix);
    // The size test comes first because the subtraction is unsigned and would wrap for a text
    // shorter than the suffix.
    return text.size() >= s.size() && text.compare(text.size() - s.size(), s.size(), s) == 0;
}

}  // namespace

CCTextureCache* CCTextureCache::sharedTextureCache() {
    if (!g_sharedTextureCache) g_sharedTextureCache = new CCTextureCache();
    return g_sharedTextureCache;
}

void CCTextureCache::setSharedTextureCache(CCTextureCache* cache) {
    if (cache == g_sharedTextureCache) return;
    // The caller keeps its own reference and must still release it. Retaining the new cache before
    // releasing the old keeps it alive even if the old one held its last other reference.
    CC_SAFE_RETAIN(cache);
    CC_SAFE_RELEASE(g_sharedTextureCache);
    g_sharedTextureCache = cache;
}

void CCTextureCache::purgeSharedTextureCache() {
    CC_SAFE_RELEASE_NULL(g_sharedTextureCache);
}

CCTextureCache::CCTextureCache() : m_pTextures(new CCDictionary()) {}

CCTextureCache::~CCTextureCache() {
    CC_SAFE_RELEASE(m_pTextures);
}

CCImage::EImageFormat CCTextureCache::formatForName(const std::string& name) {
    std::string lower(name);
    // Makes the match ignore case, so "Hero.PNG" gives kFmtPng. The unsigned char parameter
    // matters because tolower is undefined for negative values other than EOF.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    if (endsWith(lower, ".png")) return CCImage::kFmtPng;
    if (endsWith(lower, ".jpg") || endsWith(lower, ".jpeg")) return CCImage::kFmtJpg;
    if (endsWith(lower, ".webp")) return CCImage::kFmtWebp;
    if (endsWith(lower, ".tif") || endsWith(lower, ".tiff")) return CCImage::kFmtTiff;
    return CCImage::kFmtUnKnown;
}

CCTexture2D* CCTextureCache::addImage(const char* path) {
    if (!path || !*path) {
        CCLog("CCTextureCache: addImage without a name");
        return nullptr;
    }
    std::string key(path);
    if (CCTexture2D* cached = textureForKey(path)) return cached;
    CCTexture2D* texture = loadImage(key, formatForName(key), key);
    // A failed load is not remembered, so the next call for that name tries to decode again.
    if (texture) cacheTexture(texture, key);
    return texture;
}

CCTexture2D* CCTextureCache::addUIImage(CCImage* image, const char* key) {
    if (key && *key) {
        // A hit returns before image is looked at, so a different image passed under a used key is
        // ignored.
        if (CCTexture2D* cached = textureForKey(key)) return cached;
    }
    CCTexture2D* texture = new CCTexture2D();
    if (!texture->initWithImage(image)) {
        // Not yet autoreleased here, so this release drops the only reference and destroys the
        // texture.
        texture->release();
        return nullptr;
    }
    texture->autorelease();
    if (key && *key) {
        texture->setDebugName(key);
        cacheTexture(texture, key);
    }
    return texture;
}

CCTexture2D* CCTextureCache::textureForKey(const char* key) {
    if (!key) return nullptr;
    return static_cast<CCTexture2D*>(m_pTextures->objectForKey(std::string(key)));
}

void CCTextureCache::removeAllTextures() {
    // Textures retained elsewhere survive, but loading their name again then makes a second,
    // separate texture.
    m_pTextures->removeAllObjects();
}

void CCTextureCache::removeUnusedTextures() {
    CCDictElement* element = nullptr;
    CCDICT_FOREACH(m_pTextures, element) {
        // A count of 1 is the dictionary's own reference. A texture made moments ago also has its
        // pending autorelease, so it stays until the pool drains.
        if (element->getObject()->retainCount() == 1) m_pTextures->removeObjectForElememt(element);
    }
}

void CCTextureCache::removeTexture(CCTexture2D* texture) {
    if (!texture) return;
    // One texture may be stored under several keys, so all of them are collected before removal.
    CCArray* keys = m_pTextures->allKeysForObject(texture);
    m_pTextures->removeObjectsForKeys(keys);
}

void CCTextureCache::removeTextureForKey(const char* key) {
    if (key) m_pTextures->removeObjectForKey(std::string(key));
}

std::vector<std::string> CCTextureCache::allKeys() {
    std::vector<std::string> keys;
    CCDictElement* element = nullptr;
    CCDICT_FOREACH(m_pTextures, element) keys.push_back(element->getStrKey());
    return keys;
}

void CCTextureCache::dumpCachedTextureInfo() {
    CCDictElement* element = nullptr;
    CCDICT_FOREACH(m_pTextures, element) {
        CCTexture2D* texture = static_cast<CCTexture2D*>(element->getObject());
        CCLog("CCTextureCache: \"%s\" rc=%u %ux%u", element->getStrKey(), texture->retainCount(),
              texture->getPixelsWide(), texture->getPixelsHigh());
    }
}

// Does not cache the result; the caller passes it to cacheTexture(). path and key are separate so
// that an override can read one file and name the texture after another.
CCTexture2D* CCTextureCache::loadImage(const std::string& path, CCImage::EImageFormat format,
                                       const std::string& key) {
    CCImage* image = new CCImage();
    CCTexture2D* texture = nullptr;
    if (image->initWithImageFile(path.c_str(), format)) {
        texture = new CCTexture2D();
        if (texture->initWithImage(image)) {
            texture->setDebugName(key);
            texture->autorelease();
        } else {
            texture->release();
            texture = nullptr;
        }
    }
    // Reached on success and failure alike; the texture has copied the size and flags it needs and
    // holds no reference to the image.
    image->release();
    return texture;
}

void CCTextureCache::cacheTexture(CCTexture2D* texture, const std::string& key) {
    if (texture && !key.empty()) m_pTextures->setObject(texture, key);
}

}  // namespace cocos2d
