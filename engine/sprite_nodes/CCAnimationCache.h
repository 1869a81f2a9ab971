#pragma once
// The process-wide cache of frame animations by name (retained).
#include <string>

#include "cocoa/CCDictionary.h"
#include "cocoa/CCObject.h"

namespace cocos2d {

class CCAnimation;

class CCAnimationCache : public CCObject {
public:
    static CCAnimationCache* sharedAnimationCache();
    static void purgeSharedAnimationCache();

    CCAnimationCache();
    ~CCAnimationCache() override;

    void addAnimation(CCAnimation* animation, const char* name);
    void removeAnimationByName(const char* name);
    // Null, with a log line, for an unknown name.
    CCAnimation* animationByName(const char* name);
    unsigned int count() const { return m_pAnimations->count(); }

private:
    CCDictionary* m_pAnimations;  // owned; name → CCAnimation
};

}  // namespace cocos2d
