#pragma once
// The texture cache the client installs in the engine: images are read through the
// resource manager (packages first, then loose files), and a ".png" that exists nowhere
// is loaded from its ".webp" twin. A texture is cached under the name the caller passed,
// or under the ".webp" name when the caller's ".png" fell back; a later request for that
// ".png" finds the ".webp" entry instead of decoding the image again.
//
// Installed by RpEngineHooks; the manager is borrowed and must outlive its binding
// (the manager unbinds itself when it goes, and the cache then loads as the engine does).
#include "textures/CCTextureCache.h"

namespace cocos2d {

class RpResourceManager;

class RpTextureCache : public CCTextureCache {
public:
    explicit RpTextureCache(RpResourceManager* manager);

    // Null for a missing or undecodable image, logged once by the image decoder.
    CCTexture2D* addImage(const char* path) override;

    RpResourceManager* getManager() const { return m_manager; }
    void setManager(RpResourceManager* manager) { m_manager = manager; }

private:
    RpResourceManager* m_manager;  // borrowed
};

}  // namespace cocos2d
