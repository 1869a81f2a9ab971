/*
 * Maps an action's progress from 0 to 1 onto the frames of an animation and shows them on a
 * sprite. initWithAnimation turns the frames' delay units into start shares in m_splitTimes,
 * startWithTarget rewinds and may keep the sprite's current frame, update advances m_nNextFrame,
 * and stop puts the kept frame back. An animation has to be set before the action is started,
 * reversed or copied, because those methods use m_pAnimation without a check.
 */
#include "sprite_nodes/CCAnimate.h"

#include <cmath>

#include "platform/CCCommon.h"
#include "platform/CCPlatformMacros.h"
#include "sprite_nodes/CCAnimation.h"
#include "sprite_nodes/CCSprite.h"
#include "sprite_nodes/CCSpriteFrame.h"

namespace cocos2d {

CCAnimate::CCAnimate() = default;

CCAnimate::~CCAnimate() {
    CC_SAFE_RELEASE(m_pAnimation);
    CC_SAFE_RELEASE(m_pOrigFrame);
}

CCAnimate* CCAnimate::create(CCAnimation* pAnimation) {
    CCAnimate* animate = new CCAnimate();
    return ccAutoreleaseIfInit(animate, animate->initWithAnimation(pAnimation));
}

bool CCAnimate::initWithAnimation(CCAnimation* pAnimation) {
    if (!pAnimation) {
        CCLog("CCAnimate: no animation");
        return false;
    }
    float singleDuration = pAnimation->getDuration();
    // The action spans all loops: 0.5 seconds with 3 loops lasts 1.5 seconds.
    if (!initWithDuration(singleDuration * static_cast<float>(pAnimation->getLoops()))) return false;
    m_nNextFrame = 0;
    setAnimation(pAnimation);
    CC_SAFE_RELEASE_NULL(m_pOrigFrame);
    m_uExecutedLoops = 0;
    m_splitTimes.clear();
    float total = pAnimation->getTotalDelayUnits();
    float accumulated = 0;
    for (CCObject* object : pAnimation->getFrames()->data()) {
        CCAnimationFrame* frame = static_cast<CCAnimationFrame*>(object);
        // The share is taken before this frame's own delay is added. Delays of 1, 2 and 1 give 0,
        // 0.25 and 0.75. A total of zero makes each share 0 and avoids the division.
        m_splitTimes.push_back(total > 0 ? accumulated / total : 0);
        accumulated += frame->getDelayUnits();
    }
    return true;
}

// Swaps the held reference only; the duration and split times are worked out in initWithAnimation.
void CCAnimate::setAnimation(CCAnimation* animation) {
    if (animation == m_pAnimation) return;
    CC_SAFE_RETAIN(animation);
    CC_SAFE_RELEASE(m_pAnimation);
    m_pAnimation = animation;
}

void CCAnimate::startWithTarget(CCNode* pTarget) {
    CCActionInterval::startWithTarget(pTarget);
    CC_SAFE_RELEASE_NULL(m_pOrigFrame);
    CCSprite* sprite = dynamic_cast<CCSprite*>(pTarget);
    if (!sprite && pTarget) CCLog("CCAnimate: the target %s is not a sprite", pTarget->typeName().c_str());
    if (sprite && m_pAnimation->getRestoreOriginalFrame()) {
        // Retained because the sprite is about to show other frames, and this one has to last
        // until stop.
        m_pOrigFrame = sprite->displayFrame();
        m_pOrigFrame->retain();
    }
    m_nNextFrame = 0;
    m_uExecutedLoops = 0;
}

void CCAnimate::stop() {
    CCSprite* sprite = dynamic_cast<CCSprite*>(m_pTarget);
    if (sprite && m_pOrigFrame && m_pAnimation->getRestoreOriginalFrame())
        sprite->setDisplayFrame(m_pOrigFrame);
    CC_SAFE_RELEASE_NULL(m_pOrigFrame);
    CCActionInterval::stop();
}

void CCAnimate::update(float t) {
    CCSprite* sprite = dynamic_cast<CCSprite*>(m_pTarget);
    if (!sprite) return;
    // At t = 1 the loop arithmetic is skipped, since fmod would turn a whole number of loops into
    // 0 and no longer reach the last frame. With 2 loops, t = 0.6 becomes 1.2, which is loop 1 at
    // share 0.2.
    if (t < 1.0f) {
        t *= static_cast<float>(m_pAnimation->getLoops());
        unsigned int loop = static_cast<unsigned int>(t);
        if (loop > m_uExecutedLoops) {
            m_nNextFrame = 0;
            m_uExecutedLoops = loop;
        }
        t = std::fmod(t, 1.0f);
    }
    CCArray* frames = m_pAnimation->getFrames();
    int count = static_cast<int>(frames->count());
    int due = -1;
    // Starts after the last frame shown, so a frame is set once per loop. With shares 0, 0.25 and
    // 0.75, a first step at 0.8 passes over frames 0 and 1 and shows frame 2.
    for (int i = m_nNextFrame; i < count && i < static_cast<int>(m_splitTimes.size()); ++i) {
        if (m_splitTimes[i] > t) break;
        due = i;
    }
    // No further frame is due yet, so the sprite keeps the one it has.
    if (due < 0) return;
    CCAnimationFrame* frame = static_cast<CCAnimationFrame*>(frames->objectAtIndex(due));
    if (frame->getSpriteFrame()) sprite->setDisplayFrame(frame->getSpriteFrame());
    m_nNextFrame = due + 1;
}

CCActionInterval* CCAnimate::reverse() {
    CCArray* reversed = CCArray::create();
    CCArray* frames = m_pAnimation->getFrames();
    // The index is unsigned, so the loop counts down to 1 and reads i - 1; testing i >= 0 would
    // never end.
    for (unsigned int i = frames->count(); i > 0; --i) {
        CCObject* copy = frames->objectAtIndex(i - 1)->copy();
        reversed->addObject(copy);
        copy->release();
    }
    CCAnimation* animation =
        CCAnimation::create(reversed, m_pAnimation->getDelayPerUnit(), m_pAnimation->getLoops());
    // create takes no restore flag, so it is carried over separately.
    animation->setRestoreOriginalFrame(m_pAnimation->getRestoreOriginalFrame());
    return create(animation);
}

CCObject* CCAnimate::copyWithZone(CCZone* pZone) {
    (void)pZone;
    CCAnimate* copy = new CCAnimate();
    CCAnimation* animation = static_cast<CCAnimation*>(m_pAnimation->copy());
    copy->initWithAnimation(animation);
    // The new action retained the animation in initWithAnimation, so the reference from copy is
    // dropped here.
    animation->release();
    copyBaseInto(copy);
    return copy;
}

}  // namespace cocos2d
