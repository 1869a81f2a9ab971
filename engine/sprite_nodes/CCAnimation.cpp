/*
 * Builds the frame list of an animation and keeps its total of delay units in step with that list.
 * The array is made once in the constructor and stays the same object for life; the init methods
 * empty and refill it, so an animation can be initialised again. Sprite frames are wrapped one by
 * one in frames of one unit, while ready animation frames go in as they are with their own units.
 */
#include "sprite_nodes/CCAnimation.h"

#include "platform/CCCommon.h"
#include "platform/CCPlatformMacros.h"
#include "sprite_nodes/CCSpriteFrame.h"
#include "textures/CCTexture2D.h"
#include "textures/CCTextureCache.h"

namespace cocos2d {

CCAnimation::CCAnimation() : m_pFrames(new CCArray()) {}

CCAnimation::~CCAnimation() {
    CC_SAFE_RELEASE(m_pFrames);
}

CCAnimation* CCAnimation::create() {
    CCAnimation* animation = new CCAnimation();
    animation->init();
    animation->autorelease();
    return animation;
}

CCAnimation* CCAnimation::createWithSpriteFrames(CCArray* frames, float delay) {
    CCAnimation* animation = new CCAnimation();
    animation->initWithSpriteFrames(frames, delay);
    animation->autorelease();
    return animation;
}

CCAnimation* CCAnimation::create(CCArray* arrayOfAnimationFrames, float delayPerUnit, unsigned int loops) {
    CCAnimation* animation = new CCAnimation();
    animation->initWithAnimationFrames(arrayOfAnimationFrames, delayPerUnit, loops);
    animation->autorelease();
    return animation;
}

bool CCAnimation::init() {
    return initWithSpriteFrames(nullptr, 0);
}

// Three sprite frames at a delay of 0.1 give a total of 3 units and a duration of 0.3 seconds. The
// total is zeroed before the loop because addSpriteFrame adds to it. Objects of another type are
// skipped and add no time.
bool CCAnimation::initWithSpriteFrames(CCArray* pFrames, float delay) {
    m_uLoops = 1;
    m_fDelayPerUnit = delay;
    m_fTotalDelayUnits = 0;
    m_pFrames->removeAllObjects();
    if (pFrames) {
        for (CCObject* object : pFrames->data()) {
            if (CCSpriteFrame* frame = dynamic_cast<CCSpriteFrame*>(object)) addSpriteFrame(frame);
        }
    }
    return true;
}

bool CCAnimation::initWithAnimationFrames(CCArray* arrayOfAnimationFrames, float delayPerUnit,
                                          unsigned int loops) {
    m_fDelayPerUnit = delayPerUnit;
    m_uLoops = loops;
    setFrames(arrayOfAnimationFrames);
    return true;
}

void CCAnimation::addSpriteFrame(CCSpriteFrame* pFrame) {
    if (!pFrame) return;
    CCAnimationFrame* frame = new CCAnimationFrame();
    frame->initWithSpriteFrame(pFrame, 1.0f, nullptr);
    m_pFrames->addObject(frame);
    // The array keeps its own reference; this drops the one from new.
    frame->release();
    m_fTotalDelayUnits += 1;
}

void CCAnimation::addSpriteFrameWithFileName(const char* pszFileName) {
    CCTexture2D* texture = CCTextureCache::sharedTextureCache()->addImage(pszFileName);
    if (!texture) return;  // the image loader logged why
    CCRect rect;
    rect.size = texture->getContentSize();
    addSpriteFrame(CCSpriteFrame::createWithTexture(texture, rect));
}

void CCAnimation::addSpriteFrameWithTexture(CCTexture2D* pobTexture, const CCRect& rect) {
    addSpriteFrame(CCSpriteFrame::createWithTexture(pobTexture, rect));
}

// Frames of 1, 2 and 0.5 units give a total of 3.5. The frame objects are shared with the caller's
// array, and their units are read as they are added, so a later setDelayUnits on one of them
// leaves the total as it was.
void CCAnimation::setFrames(CCArray* frames) {
    m_pFrames->removeAllObjects();
    m_fTotalDelayUnits = 0;
    if (!frames) return;
    for (CCObject* object : frames->data()) {
        if (CCAnimationFrame* frame = dynamic_cast<CCAnimationFrame*>(object)) {
            m_pFrames->addObject(frame);
            m_fTotalDelayUnits += frame->getDelayUnits();
        }
    }
}

// Copies each frame too, so changing a frame of the copy leaves this animation alone. The result
// is not autoreleased: the caller owns it.
CCObject* CCAnimation::copyWithZone(CCZone* zone) {
    (void)zone;
    CCAnimation* copy = new CCAnimation();
    CCArray* frames = CCArray::create();
    for (CCObject* object : m_pFrames->data()) {
        CCObject* frame = object->copy();
        frames->addObject(frame);
        frame->release();
    }
    copy->initWithAnimationFrames(frames, m_fDelayPerUnit, m_uLoops);
    // The init methods do not touch this flag, so it is carried over by hand.
    copy->m_bRestoreOriginalFrame = m_bRestoreOriginalFrame;
    return copy;
}

}  // namespace cocos2d
