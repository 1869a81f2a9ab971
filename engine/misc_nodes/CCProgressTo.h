#pragma once
// Moves a progress timer's percentage to a value over a duration. It starts from the timer's
// percentage, except that a full timer (100) starts from 0, so that repeating the action runs
// the bar again, as the engine does. A target that is not a progress timer is left alone.
#include "actions/CCActionInterval.h"

namespace cocos2d {

class CCProgressTo : public CCActionInterval {
public:
    // Autoreleased.
    static CCProgressTo* create(float duration, float fPercent);
    bool initWithDuration(float duration, float fPercent);

    void startWithTarget(CCNode* pTarget) override;
    void update(float time) override;
    CCObject* copyWithZone(CCZone* pZone) override;

protected:
    float m_fTo = 0;
    float m_fFrom = 0;
};

}  // namespace cocos2d
