/*
 * Drives a progress timer linearly between two fixed percentages. Both ends are set at init and
 * stored as given; the timer does the clamping.
 */
#include "misc_nodes/CCProgressFromTo.h"

#include "misc_nodes/CCProgressTimer.h"
#include "platform/CCCommon.h"

namespace cocos2d {

CCProgressFromTo* CCProgressFromTo::create(float duration, float fFromPercentage, float fToPercentage) {
    return createWithDuration<CCProgressFromTo>(duration, fFromPercentage, fToPercentage);
}

bool CCProgressFromTo::initWithDuration(float duration, float fFromPercentage, float fToPercentage) {
    if (!CCActionInterval::initWithDuration(duration)) return false;
    m_fFrom = fFromPercentage;
    m_fTo = fToPercentage;
    return true;
}

void CCProgressFromTo::startWithTarget(CCNode* pTarget) {
    CCActionInterval::startWithTarget(pTarget);
    // Logged here, once per start, because update() passes over such a target silently.
    if (pTarget && !dynamic_cast<CCProgressTimer*>(pTarget)) {
        CCLog("CCProgressFromTo: the target %s is not a progress timer", pTarget->typeName().c_str());
    }
}

void CCProgressFromTo::update(float time) {
    if (CCProgressTimer* timer = dynamic_cast<CCProgressTimer*>(m_pTarget)) {
        // From 20 to 80, time 0.25 gives 35. From 0 to 200, time 0.75 gives 150, which the timer
        // keeps as 100.
        timer->setPercentage(m_fFrom + (m_fTo - m_fFrom) * time);
    }
}

CCActionInterval* CCProgressFromTo::reverse() {
    return create(m_fDuration, m_fTo, m_fFrom);
}

CCObject* CCProgressFromTo::copyWithZone(CCZone*) {
    return copyWithDuration<CCProgressFromTo>(m_fDuration, m_fFrom, m_fTo);
}

}  // namespace cocos2d
