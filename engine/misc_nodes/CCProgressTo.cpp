/*
 * Drives a progress timer linearly towards a percentage. The starting value is read from the timer
 * in startWithTarget(), so update() relies on that call having come first.
 */
#include "misc_nodes/CCProgressTo.h"

#include "misc_nodes/CCProgressTimer.h"
#include "platform/CCCommon.h"

namespace cocos2d {

CCProgressTo* CCProgressTo::create(float duration, float fPercent) {
    return createWithDuration<CCProgressTo>(duration, fPercent);
}

bool CCProgressTo::initWithDuration(float duration, float fPercent) {
    if (!CCActionInterval::initWithDuration(duration)) return false;
    m_fTo = fPercent;
    return true;
}

void CCProgressTo::startWithTarget(CCNode* pTarget) {
    CCActionInterval::startWithTarget(pTarget);
    CCProgressTimer* timer = dynamic_cast<CCProgressTimer*>(pTarget);
    if (!timer) {
        if (pTarget)
            CCLog("CCProgressTo: the target %s is not a progress timer", pTarget->typeName().c_str());
        return;
    }
    m_fFrom = timer->getPercentage();
    // Without this, a full timer sent to 100 would stand still. The exact comparison works because
    // the timer clamps to exactly 100.
    if (m_fFrom == 100) m_fFrom = 0;
}

void CCProgressTo::update(float time) {
    if (CCProgressTimer* timer = dynamic_cast<CCProgressTimer*>(m_pTarget)) {
        timer->setPercentage(m_fFrom + (m_fTo - m_fFrom) * time);
    }
}

CCObject* CCProgressTo::copyWithZone(CCZone*) {
    // The start value is left out, as the copy reads its own when started.
    return copyWithDuration<CCProgressTo>(m_fDuration, m_fTo);
}

}  // namespace cocos2d
