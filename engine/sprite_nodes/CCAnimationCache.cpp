/*
 * Keeps animations under their names in a dictionary, behind one shared instance that is made on
 * first use. Purging drops that instance and clears the pointer, so the next request starts with
 * an empty cache.
 */
#include "sprite_nodes/CCAnimationCache.h"

#include "platform/CCCommon.h"
#include "platform/CCPlatformMacros.h"
#include "sprite_nodes/CCAnimation.h"

namespace cocos2d {

namespace {

CCAnimationCache* g_sharedAnimationCache = nullptr;

}  // namespace

CCAnimationCache* CCAnimationCache::sharedAnimationCache() {
    if (!g_sharedAnimationCache) g_sharedAnimationCache = new CCAnimationCache();
    return g_sharedAnimationCache;
}

void CCAnimationCache::purgeSharedAnimationCache() {
    CC_SAFE_RELEASE_NULL(g_sharedAnimationCache);
}

CCAnimationCache::CCAnimationCache() : m_pAnimations(new CCDictionary()) {}

CCAnimationCache::~CCAnimationCache() {
    CC_SAFE_RELEASE(m_pAnimations);
}

// A null animation or name is ignored without a log line.
void CCAnimationCache::addAnimation(CCAnimation* animation, const char* name) {
    if (animation && name) m_pAnimations->setObject(animation, std::string(name));
}

void CCAnimationCache::removeAnimationByName(const char* name) {
    if (name) m_pAnimations->removeObjectForKey(std::string(name));
}

CCAnimation* CCAnimationCache::animationByName(const char* name) {
    // The unchecked cast relies on addAnimation being the one place that fills the dictionary.
    CCAnimation* animation =
        name ? static_cast<CCAnimation*>(m_pAnimations->objectForKey(std::string(name))) : nullptr;
    // A null name is logged as empty text, since printf-style %s needs a real string.
    if (!animation) CCLog("CCAnimationCache: no animation %s", name ? name : "");
    return animation;
}

}  // namespace cocos2d
