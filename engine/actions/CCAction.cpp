/*
 * Implements the do-nothing base action and two actions that work through another object: one
 * feeds scaled time to an inner interval action, the other places its target opposite to a
 * followed node. Starting stores the target, step works on it each frame until isDone, and stop
 * clears it. Both hold a reference to the object they work through and drop it in the destructor.
 */
#include "actions/CCAction.h"

#include <algorithm>

#include "CCDirector.h"
#include "actions/CCActionInterval.h"
#include "base_nodes/CCNode.h"
#include "platform/CCCommon.h"
#include "support/CCPointExtension.h"

namespace cocos2d {

CCAction* CCAction::create() {
    CCAction* action = new CCAction();
    action->autorelease();
    return action;
}

// The base action is over as soon as it is asked, so a subclass that lasts longer than that must
// override this.
bool CCAction::isDone() {
    return true;
}

void CCAction::startWithTarget(CCNode* target) {
    m_pOriginalTarget = m_pTarget = target;
}

void CCAction::stop() {
    // m_pOriginalTarget is left set, so the node the action was started on can still be asked for
    // after a stop.
    m_pTarget = nullptr;
}

void CCAction::step(float) {}

void CCAction::update(float) {}

CCObject* CCAction::copyWithZone(CCZone*) {
    CCAction* copy = new CCAction();
    copyBaseInto(copy);
    return copy;
}

CCFiniteTimeAction* CCFiniteTimeAction::reverse() {
    CCLog("cocos2d: FiniteTimeAction#reverse: this action has no reverse");
    return nullptr;
}

// CCSpeed

CCSpeed::~CCSpeed() {
    CC_SAFE_RELEASE(m_pInnerAction);
}

CCSpeed* CCSpeed::create(CCActionInterval* action, float speed) {
    CCSpeed* s = new CCSpeed();
    return ccAutoreleaseIfInit(s, s->initWithAction(action, speed));
}

bool CCSpeed::initWithAction(CCActionInterval* action, float speed) {
    if (!action) {
        CCLog("CCSpeed: null inner action");
        return false;
    }
    ccSetRetained(m_pInnerAction, action);
    m_fSpeed = speed;
    return true;
}

void CCSpeed::setInnerAction(CCActionInterval* action) {
    ccSetRetained(m_pInnerAction, action);
}

void CCSpeed::startWithTarget(CCNode* target) {
    CCAction::startWithTarget(target);
    if (m_pInnerAction) m_pInnerAction->startWithTarget(target);
}

void CCSpeed::stop() {
    if (m_pInnerAction) m_pInnerAction->stop();
    CCAction::stop();
}

void CCSpeed::step(float dt) {
    // Only the time passed on is scaled, the inner action's duration stays. At speed 2 a frame of
    // 0.1 s advances it by 0.2 s, so a 4 s action is over after about 2 s.
    if (m_pInnerAction) m_pInnerAction->step(dt * m_fSpeed);
}

bool CCSpeed::isDone() {
    // Without an inner action it reports done, as nothing could ever end it otherwise.
    return !m_pInnerAction || m_pInnerAction->isDone();
}

CCSpeed* CCSpeed::reverse() {
    CCActionInterval* inner = m_pInnerAction ? m_pInnerAction->reverse() : nullptr;
    if (!inner) return nullptr;
    return CCSpeed::create(inner, m_fSpeed);
}

CCObject* CCSpeed::copyWithZone(CCZone*) {
    CCSpeed* copy = new CCSpeed();
    CCActionInterval* inner = ccCopyOf(m_pInnerAction);
    copy->m_fSpeed = m_fSpeed;
    copy->m_pInnerAction = inner;  // the copy's reference goes to the new speed action
    copyBaseInto(copy);
    return copy;
}

// CCFollow

CCFollow::~CCFollow() {
    CC_SAFE_RELEASE(m_pobFollowedNode);
}

CCFollow* CCFollow::create(CCNode* followedNode, const CCRect& rect) {
    CCFollow* follow = new CCFollow();
    return ccAutoreleaseIfInit(follow, follow->initWithTarget(followedNode, rect));
}

bool CCFollow::initWithTarget(CCNode* followedNode, const CCRect& rect) {
    if (!followedNode) {
        CCLog("CCFollow: null followed node");
        return false;
    }
    ccSetRetained(m_pobFollowedNode, followedNode);
    m_worldRect = rect;
    // A zero rect, the default argument, means an unbounded follow.
    m_bBoundarySet = !rect.equals(CCRectZero);
    m_bBoundaryFullyCovered = false;
    // The window size is read once here; the limits do not follow a later change of it.
    CCSize winSize = CCDirector::sharedDirector()->getWinSize();
    m_obFullScreenSize = CCPoint(winSize.width, winSize.height);
    m_obHalfScreenSize = m_obFullScreenSize * 0.5f;
    if (m_bBoundarySet) {
        // The limits apply to the target's position, which moves against the followed node, hence
        // the negated world edges. A world from x = 0 to 1000 in a window 480 wide gives -520 to
        // 0.
        m_fLeftBoundary = -((rect.origin.x + rect.size.width) - m_obFullScreenSize.x);
        m_fRightBoundary = -rect.origin.x;
        m_fTopBoundary = -rect.origin.y;
        m_fBottomBoundary = -((rect.origin.y + rect.size.height) - m_obFullScreenSize.y);
        // A world narrower than the window turns the range inside out. 300 wide in 480 gives left
        // 180 and right 0; both become 90, which centres the world on this axis.
        if (m_fRightBoundary < m_fLeftBoundary)
            m_fRightBoundary = m_fLeftBoundary = (m_fLeftBoundary + m_fRightBoundary) / 2;
        if (m_fTopBoundary < m_fBottomBoundary)
            m_fTopBoundary = m_fBottomBoundary = (m_fTopBoundary + m_fBottomBoundary) / 2;
        if (m_fTopBoundary == m_fBottomBoundary && m_fLeftBoundary == m_fRightBoundary)
            m_bBoundaryFullyCovered = true;
    }
    return true;
}

void CCFollow::step(float) {
    if (!m_pTarget || !m_pobFollowedNode) return;
    if (m_bBoundarySet) {
        // With both axes reduced to a single point there is nothing to scroll, and the target
        // keeps the position it already has.
        if (m_bBoundaryFullyCovered) return;
        // With a half width of 240 and the followed node at x = 600 the target goes to -360, so
        // that 600 in its space lands in the middle of the window.
        CCPoint temp = m_obHalfScreenSize - m_pobFollowedNode->getPosition();
        m_pTarget->setPosition(clampf(temp.x, m_fLeftBoundary, m_fRightBoundary),
                               clampf(temp.y, m_fBottomBoundary, m_fTopBoundary));
    } else {
        m_pTarget->setPosition(m_obHalfScreenSize - m_pobFollowedNode->getPosition());
    }
}

bool CCFollow::isDone() {
    return !m_pobFollowedNode || !m_pobFollowedNode->isRunning();
}

void CCFollow::stop() {
    CCAction::stop();
}

CCObject* CCFollow::copyWithZone(CCZone*) {
    CCFollow* copy = new CCFollow();
    // Running the init again computes the limits from the window size at the time of the copy, and
    // sets the boundary flag from the rect, not from a later setBoudarySet.
    copy->initWithTarget(m_pobFollowedNode, m_worldRect);
    copyBaseInto(copy);
    return copy;
}

}  // namespace cocos2d
