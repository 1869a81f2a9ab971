/*
 * Counts frame time for one scheduled selector and calls it whenever a period is complete. The
 * init methods set the parameters and reset the clock; each tick then adds the frame's delta,
 * serves the one-off delay first and the interval after it. A callback may cancel the timer while
 * tick is still running, so the flag is read again after each call.
 */
#include "CCTimer.h"

#include "include/ccMacros.h"
#include "include/ccTime.h"

namespace cocos2d {

CCTimer* CCTimer::timerWithTarget(CCObject* target, SEL_SCHEDULE selector) {
    return timerWithTarget(target, selector, 0);
}

CCTimer* CCTimer::timerWithTarget(CCObject* target, SEL_SCHEDULE selector, float seconds) {
    CCTimer* timer = new CCTimer();
    timer->initWithTarget(target, selector, seconds, kCCRepeatForever, 0.0f);
    timer->autorelease();
    return timer;
}

bool CCTimer::initWithTarget(CCObject* target, SEL_SCHEDULE selector) {
    return initWithTarget(target, selector, 0, kCCRepeatForever, 0.0f);
}

bool CCTimer::initWithTarget(CCObject* target, SEL_SCHEDULE selector, float seconds, unsigned int repeat,
                             float delay) {
    m_pTarget = target;
    m_pfnSelector = selector;
    m_fElapsed = 0;
    m_bStarted = false;
    m_fInterval = seconds;
    m_fDelay = delay;
    m_bUseDelay = delay > 0.0f;
    m_uRepeat = repeat;
    m_bRunForever = repeat == kCCRepeatForever;
    m_uTimesExecuted = 0;
    m_bCancelled = false;
    return true;
}

void CCTimer::fire(float dt) {
    if (m_pTarget && m_pfnSelector) (m_pTarget->*m_pfnSelector)(dt);
}

bool CCTimer::tick(float dt) {
    if (m_bCancelled) return false;
    if (!m_bStarted) {
        m_bStarted = true;
        m_fElapsed = 0;
        m_uTimesExecuted = 0;
        return true;
    }
    m_fElapsed += dt;
    if (m_bUseDelay) {
        if (m_fElapsed + kCCTimeEpsilon < m_fDelay) return true;
        m_bUseDelay = false;
        m_fElapsed -= m_fDelay;
        // The call that ends the delay counts as the first execution: with repeat 0 the timer is
        // finished here and never reaches the interval. Time beyond the delay stays in m_fElapsed
        // and counts towards the interval within this same tick.
        ++m_uTimesExecuted;
        fire(m_fDelay);
        if (m_bCancelled) return false;
        if (!m_bRunForever && m_uTimesExecuted > m_uRepeat) {
            m_bCancelled = true;
            return false;
        }
    }
    if (m_fInterval <= 0) {
        // An interval of 0 means every frame, with the frame's delta.
        if (m_fElapsed <= 0) return true;
        float elapsed = static_cast<float>(m_fElapsed);
        m_fElapsed = 0;
        ++m_uTimesExecuted;
        fire(elapsed);
    } else {
        // A long frame fires once per whole interval it covers.
        while (!m_bCancelled && m_fElapsed + kCCTimeEpsilon >= m_fInterval) {
            // Taking off one interval instead of clearing the clock keeps the remainder: at
            // interval 1, an elapsed time of 2.3 fires twice and leaves 0.3.
            m_fElapsed -= m_fInterval;
            ++m_uTimesExecuted;
            fire(m_fInterval);
            if (!m_bRunForever && m_uTimesExecuted > m_uRepeat) break;
        }
    }
    if (m_bCancelled) return false;
    if (!m_bRunForever && m_uTimesExecuted > m_uRepeat) {
        m_bCancelled = true;
        return false;
    }
    return true;
}

}  // namespace cocos2d
