/*
 * Holds a sprite frame and optional user information by reference count, together with a duration
 * in delay units. Initialising goes through the setters, so doing it again swaps the references
 * correctly.
 */
#include "sprite_nodes/CCAnimationFrame.h"

#include "platform/CCPlatformMacros.h"
#include "sprite_nodes/CCSpriteFrame.h"

namespace cocos2d {

CCAnimationFrame::CCAnimationFrame() = default;

CCAnimationFrame::~CCAnimationFrame() {
    CC_SAFE_RELEASE(m_pSpriteFrame);
    CC_SAFE_RELEASE(m_pUserInfo);
}

bool CCAnimationFrame::initWithSpriteFrame(CCSpriteFrame* spriteFrame, float delayUnits,
                                           CCDictionary* userInfo) {
    setSpriteFrame(spriteFrame);
    setUserInfo(userInfo);
    m_fDelayUnits = delayUnits;
    return true;
}

// The new frame is retained before the old one is released, so it survives even if the old one
// held the last reference to it.
void CCAnimationFrame::setSpriteFrame(CCSpriteFrame* frame) {
    if (frame == m_pSpriteFrame) return;
    CC_SAFE_RETAIN(frame);
    CC_SAFE_RELEASE(m_pSpriteFrame);
    m_pSpriteFrame = frame;
}

void CCAnimationFrame::setUserInfo(CCDictionary* userInfo) {
    if (userInfo == m_pUserInfo) return;
    CC_SAFE_RETAIN(userInfo);
    CC_SAFE_RELEASE(m_pUserInfo);
    m_pUserInfo = userInfo;
}

// Copies the sprite frame and the user information as well, and hands the caller an owned object.
CCObject* CCAnimationFrame::copyWithZone(CCZone* zone) {
    (void)zone;
    CCAnimationFrame* copy = new CCAnimationFrame();
    CCSpriteFrame* frame = m_pSpriteFrame ? static_cast<CCSpriteFrame*>(m_pSpriteFrame->copy()) : nullptr;
    CCDictionary* info = m_pUserInfo ? static_cast<CCDictionary*>(m_pUserInfo->copy()) : nullptr;
    copy->initWithSpriteFrame(frame, m_fDelayUnits, info);
    // The new frame has retained both, so the references from copy() are given back; either may be
    // null.
    CC_SAFE_RELEASE(frame);
    CC_SAFE_RELEASE(info);
    return copy;
}

}  // namespace cocos2d
