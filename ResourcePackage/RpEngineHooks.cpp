/*
 * Routes the engine's file, texture, sprite-frame, scene and atlas loading to one resource
 * manager, and undoes that when the manager goes. Each hook stores the bare manager pointer, so
 * unbind has to run before the manager is destroyed.
 */
#include "RpEngineHooks.h"

#include "RpCCBReaderHook.h"
#include "RpResourceManager.h"
#include "RpSpriteFrameCache.h"
#include "RpTextureCache.h"
#include "dragonbones/Cocos2dxTextureAtlas.h"
#include "platform/CCFileUtils.h"
#include "textures/CCTexture2D.h"

namespace cocos2d {

namespace {

// Atlas images get the texture cache's rules (packages, ".webp" fallback) and its sharing.
CCObject* loadAtlasTexture(const char* imagePath) {
    return CCTextureCache::sharedTextureCache()->addImage(imagePath);
}

}  // namespace

void RpEngineHooks::install(RpResourceManager* manager) {
    CCFileUtils::sharedFileUtils()->setFileSource(manager);

    RpTextureCache* textures = new RpTextureCache(manager);
    CCTextureCache::setSharedTextureCache(textures);
    // A new cocos2d object starts with one reference; giving it up here leaves the cache to
    // whatever the setter holds.
    textures->release();

    RpSpriteFrameCache* frames = new RpSpriteFrameCache(manager);
    CCSpriteFrameCache::setSharedSpriteFrameCache(frames);
    frames->release();

    RpCCBReaderHook::install(manager);
    dragonBones::Cocos2dxTextureAtlas::setTextureLoader(&loadAtlasTexture);
}

void RpEngineHooks::unbind(RpResourceManager* manager) {
    CCFileUtils* utils = CCFileUtils::sharedFileUtils();
    // Each binding is compared first: if manager B was installed after A, destroying A leaves B's
    // hooks in place.
    if (utils->getFileSource() == manager) utils->setFileSource(nullptr);
    RpCCBReaderHook::unbind(manager);
    if (auto* textures = dynamic_cast<RpTextureCache*>(CCTextureCache::sharedTextureCache())) {
        if (textures->getManager() == manager) textures->setManager(nullptr);
    }
    if (auto* frames = dynamic_cast<RpSpriteFrameCache*>(CCSpriteFrameCache::sharedSpriteFrameCache())) {
        if (frames->getManager() == manager) frames->setManager(nullptr);
    }
}

}  // namespace cocos2d
