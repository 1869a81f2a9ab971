#pragma once
// Moves a progress timer's percentage from one value to another over a duration. A target
// that is not a progress timer is left alone.
#include "actions/CCActionInterval.h"

namespace cocos2d {

class CCProgressFromTo : public CCActionInterval {
public:
    // Autoreleased.
    static CCProgressFromTo* create(float duration, float fFromPercentage, float fToPercentage);
    bool initWithDuration(float duration, float fFromPercentage, float fToPercentage);

    void startWithTarget(CCNode* pTarget) override;
    void update(float time) override;
    // From the end value back to the start value.
    CCActionInterval* reverse() override;
    CCObject* copyWithZone(CCZone* pZone) override;

protected:
    float m_fTo = 0;
    float m_fFrom = 0;
};

}  // namespace cocos2d
