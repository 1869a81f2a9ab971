#pragma once
// A frame animation: sprite frames, each shown for its delay units times the delay per unit,
// played a number of loops. Runs on a sprite through CCAnimate. Frames are retained.
#include "cocoa/CCArray.h"
#include "cocoa/CCGeometry.h"
#include "cocoa/CCObject.h"
#include "sprite_nodes/CCAnimationFrame.h"

namespace cocos2d {

class CCSpriteFrame;
class CCTexture2D;

class CCAnimation : public CCObject {
public:
    CCAnimation();
    ~CCAnimation() override;

    // Factories return autoreleased animations. createWithSpriteFrames takes an array of
    // CCSpriteFrame, one delay unit each; create with CCAnimationFrame objects uses theirs.
    static CCAnimation* create();
    static CCAnimation* createWithSpriteFrames(CCArray* arrayOfSpriteFrameNames, float delay = 0.0f);
    static CCAnimation* create(CCArray* arrayOfAnimationFrameNames, float delayPerUnit,
                               unsigned int loops = 1);

    bool init();
    bool initWithSpriteFrames(CCArray* pFrames, float delay = 0.0f);
    bool initWithAnimationFrames(CCArray* arrayOfAnimationFrames, float delayPerUnit, unsigned int loops);

    // Appends a frame of one delay unit.
    void addSpriteFrame(CCSpriteFrame* pFrame);
    // The whole picture of the file (through the texture cache); nothing when it cannot load.
    void addSpriteFrameWithFileName(const char* pszFileName);
    void addSpriteFrameWithTexture(CCTexture2D* pobTexture, const CCRect& rect);

    float getTotalDelayUnits() const { return m_fTotalDelayUnits; }
    float getDelayPerUnit() const { return m_fDelayPerUnit; }
    void setDelayPerUnit(float delay) { m_fDelayPerUnit = delay; }
    // Seconds of one loop: total delay units × delay per unit.
    float getDuration() const { return m_fTotalDelayUnits * m_fDelayPerUnit; }
    CCArray* getFrames() const { return m_pFrames; }
    void setFrames(CCArray* frames);
    // Whether the sprite returns to the frame it showed before when the animation ends.
    bool getRestoreOriginalFrame() const { return m_bRestoreOriginalFrame; }
    void setRestoreOriginalFrame(bool restore) { m_bRestoreOriginalFrame = restore; }
    unsigned int getLoops() const { return m_uLoops; }
    void setLoops(unsigned int loops) { m_uLoops = loops; }

    CCObject* copyWithZone(CCZone* zone) override;

private:
    float m_fTotalDelayUnits = 0;
    float m_fDelayPerUnit = 0;
    CCArray* m_pFrames = nullptr;  // owned: CCAnimationFrame
    bool m_bRestoreOriginalFrame = false;
    unsigned int m_uLoops = 1;
};

}  // namespace cocos2d
