#pragma once
// One step of a frame animation: a sprite frame shown for a number of delay units, with
// optional user information posted when the step is reached (not used headless).
#include "cocoa/CCDictionary.h"
#include "cocoa/CCObject.h"

namespace cocos2d {

class CCSpriteFrame;

class CCAnimationFrame : public CCObject {
public:
    CCAnimationFrame();
    ~CCAnimationFrame() override;

    // spriteFrame retained; userInfo (may be null) retained.
    bool initWithSpriteFrame(CCSpriteFrame* spriteFrame, float delayUnits, CCDictionary* userInfo);

    CCSpriteFrame* getSpriteFrame() const { return m_pSpriteFrame; }
    void setSpriteFrame(CCSpriteFrame* frame);
    float getDelayUnits() const { return m_fDelayUnits; }
    void setDelayUnits(float units) { m_fDelayUnits = units; }
    CCDictionary* getUserInfo() const { return m_pUserInfo; }
    void setUserInfo(CCDictionary* userInfo);

    CCObject* copyWithZone(CCZone* zone) override;

private:
    CCSpriteFrame* m_pSpriteFrame = nullptr;  // retained
    float m_fDelayUnits = 0;
    CCDictionary* m_pUserInfo = nullptr;  // retained
};

}  // namespace cocos2d
