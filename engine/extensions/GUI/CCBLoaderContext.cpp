/*
 * Gives widget loaders frames, sizes, scales and sub-file nodes, using the function lent by the
 * caller when it is set and a plain fallback when it is not.
 */
#include "extensions/GUI/CCBLoaderContext.h"

#include "platform/CCCommon.h"
#include "sprite_nodes/CCSpriteFrame.h"
#include "sprite_nodes/CCSpriteFrameCache.h"
#include "textures/CCTexture2D.h"
#include "textures/CCTextureCache.h"

namespace cocos2d {
namespace extension {

CCSpriteFrame* CCBLoaderContext::resolveSpriteFrame(const CCBSpriteFrameRef& ref) const {
    // The lent function has the final word: a null from it is returned without trying the caches.
    if (spriteFrame) return spriteFrame(ref);
    if (ref.file.empty()) return nullptr;
    CCSpriteFrame* frame = nullptr;
    if (ref.sheet.empty()) {
        CCTexture2D* texture = CCTextureCache::sharedTextureCache()->addImage(ref.file.c_str());
        if (texture) {
            CCSize size = texture->getContentSize();
            // Without a sheet the frame covers the whole image, so a 64x32 texture gives the
            // rectangle (0, 0, 64, 32).
            frame = CCSpriteFrame::createWithTexture(texture, CCRect(0, 0, size.width, size.height));
        }
    } else {
        CCSpriteFrameCache* cache = CCSpriteFrameCache::sharedSpriteFrameCache();
        // The sheet must be loaded first, since the lookup below searches the cache by frame name.
        cache->addSpriteFramesWithFile(ref.sheet.c_str());
        frame = cache->spriteFrameByName(ref.file.c_str());
    }
    if (!frame)
        CCLog("scene file: sprite frame \"%s\" (sheet \"%s\") not found", ref.file.c_str(),
              ref.sheet.c_str());
    return frame;
}

CCSize CCBLoaderContext::resolveSize(const CCBSize& value) const {
    return size ? size(value) : CCSize(value.width, value.height);
}

float CCBLoaderContext::resolveFloatScale(const CCBFloatScale& value) const {
    return floatScale ? floatScale(value) : value.value;
}

CCNode* CCBLoaderContext::resolveSubFile(const std::string& name) const {
    return subFile ? subFile(name) : nullptr;
}

}  // namespace extension
}  // namespace cocos2d
