#pragma once
// Plays a frame animation on a sprite over the animation's duration times its loops. Each
// frame is due at its share of the loop (its start in delay units over the total); a step
// shows the latest frame that is due, so a long frame delta skips frames rather than falling
// behind. With the animation's restoreOriginalFrame set, the sprite gets back the frame it
// showed before when the action stops. A target that is not a sprite is left alone (logged).
#include <vector>

#include "actions/CCActionInterval.h"

namespace cocos2d {

class CCAnimation;
class CCSpriteFrame;

class CCAnimate : public CCActionInterval {
public:
    CCAnimate();
    ~CCAnimate() override;

    // Autoreleased; null, with a log line, for a null animation.
    static CCAnimate* create(CCAnimation* pAnimation);
    bool initWithAnimation(CCAnimation* pAnimation);

    CCAnimation* getAnimation() const { return m_pAnimation; }
    void setAnimation(CCAnimation* animation);

    void startWithTarget(CCNode* pTarget) override;
    void stop() override;
    void update(float t) override;
    // The frames in the opposite order.
    CCActionInterval* reverse() override;
    CCObject* copyWithZone(CCZone* pZone) override;

protected:
    std::vector<float> m_splitTimes;  // each frame's start, as a share of one loop
    int m_nNextFrame = 0;
    CCSpriteFrame* m_pOrigFrame = nullptr;  // retained while running
    unsigned int m_uExecutedLoops = 0;
    CCAnimation* m_pAnimation = nullptr;  // retained
};

}  // namespace cocos2d
