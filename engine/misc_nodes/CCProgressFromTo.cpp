#include "misc_nodes/CCProgressFromTo.h"

#include "misc_nodes/CCProgressTimer.h"
#include "platform/CCCommon.h"

namespace cocos2d {

CCProgressFromTo* CCProgressFromTo::create(float duration, float fFromPercentage, float fToPercentage) {
    CCProgressFromTo* action = new CCProgressFromTo();
    action->initWithDuration(duration, fFromPercentage, fToPercentage);
    action->autorelease();
    return action;
}

bool CCProgressFromTo::initWithDuration(float duration, float fFromPercentage, float fToPercentage) {
    if (!CCActionInterval::initWithDuration(duration)) return false;
    m_fFrom = fFromPercentage;
    m_fTo = fToPercentage;
    return true;
}

void CCProgressFromTo::startWithTarget(CCNode* pTarget) {
    CCActionInterval::startWithTarget(pTarget);
    if (pTarget && !dynamic_cast<CCProgressTimer*>(pTarget)) {
        CCLog("CCProgressFromTo: the target %s is not a progress timer", pTarget->typeName().c_str());
    }
}

void CCProgressFromTo::update(float time) {
    if (CCProgressTimer* timer = dynamic_cast<CCProgressTimer*>(m_pTarget)) {
        timer->setPercentage(m_fFrom + (m_fTo - m_fFrom) * time);
    }
}

CCActionInterval* CCProgressFromTo::reverse() {
    return create(m_fDuration, m_fTo, m_fFrom);
}

CCObject* CCProgressFromTo::copyWithZone(CCZone* pZone) {
    (void)pZone;
    CCProgressFromTo* copy = new CCProgressFromTo();
    copy->initWithDuration(m_fDuration, m_fFrom, m_fTo);
    copyBaseInto(copy);
    return copy;
}

}  // namespace cocos2d
