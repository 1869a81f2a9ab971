#pragma once
// One interval timer of the scheduler: calls a selector on a target every interval seconds,
// a number of times, after an optional delay. The first update after scheduling starts the
// clock without counting that frame's delta. Time beyond the interval carries over to the
// next period, so a 1 s timer fed 0.3 s frames fires at 1.2, 2.1, 3.0 s after its start.
#include "cocoa/CCObject.h"

namespace cocos2d {

class CCTimer : public CCObject {
public:
    CCTimer() = default;

    // Autoreleased timers.
    static CCTimer* timerWithTarget(CCObject* target, SEL_SCHEDULE selector);
    static CCTimer* timerWithTarget(CCObject* target, SEL_SCHEDULE selector, float seconds);

    bool initWithTarget(CCObject* target, SEL_SCHEDULE selector);
    bool initWithTarget(CCObject* target, SEL_SCHEDULE selector, float seconds, unsigned int repeat,
                        float delay);

    float getInterval() const { return m_fInterval; }
    void setInterval(float interval) { m_fInterval = interval; }
    SEL_SCHEDULE getSelector() const { return m_pfnSelector; }
    CCObject* getTarget() const { return m_pTarget; }

    // Advances the clock; returns false once the timer has fired its last time.
    bool tick(float dt);
    // The scheduler's per-frame entry; same as tick.
    void update(float dt) override { tick(dt); }
    // A timer whose target unscheduled it stops firing, even inside tick.
    void cancel() { m_bCancelled = true; }
    bool isCancelled() const { return m_bCancelled; }

private:
    void fire(float dt);

    CCObject* m_pTarget = nullptr;  // borrowed: the scheduler retains the target
    SEL_SCHEDULE m_pfnSelector = nullptr;
    double m_fElapsed = 0;  // double, so that sums of frame deltas do not drift
    bool m_bStarted = false;
    bool m_bRunForever = true;
    bool m_bUseDelay = false;
    unsigned int m_uTimesExecuted = 0;
    unsigned int m_uRepeat = 0;
    float m_fDelay = 0;
    float m_fInterval = 0;
    bool m_bCancelled = false;
};

}  // namespace cocos2d
