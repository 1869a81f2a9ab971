/*
 * Shows a rectangle of a texture, given directly or through a sprite frame, a file or a cached
 * name. The init variants lead to the three-argument initWithTexture, which resets the sprite's
 * state; a sprite frame is then applied on top with its offset, rotation and untrimmed size.
 * Changes of rectangle, frame or flip meet in applyTextureRect, which works out where the trimmed
 * picture sits inside the content size. The texture decides the blend function, and the name of
 * the shown frame is kept for the text dump.
 */
#include "sprite_nodes/CCSprite.h"

#include "platform/CCCommon.h"
#include "platform/CCPlatformMacros.h"
#include "shaders/CCGLProgram.h"
#include "shaders/CCShaderCache.h"
#include "sprite_nodes/CCAnimation.h"
#include "sprite_nodes/CCAnimationCache.h"
#include "sprite_nodes/CCSpriteFrame.h"
#include "sprite_nodes/CCSpriteFrameCache.h"
#include "textures/CCTexture2D.h"
#include "textures/CCTextureCache.h"

namespace cocos2d {

namespace {

// Returns the new sprite autoreleased when init succeeds; otherwise deletes it and returns null.
// The callable is used only during this call, which is why the factories' lambdas may capture by
// reference.
template <typename Init>
CCSprite* makeSprite(Init init) {
    CCSprite* sprite = new CCSprite();
    if (init(sprite)) {
        sprite->autorelease();
        return sprite;
    }
    delete sprite;
    return nullptr;
}

}  // namespace

CCSprite::CCSprite() = default;

CCSprite::~CCSprite() {
    CC_SAFE_RELEASE(m_pobTexture);
    CC_SAFE_RELEASE(m_pShaderProgram);
}

CCSprite* CCSprite::create() {
    return makeSprite([](CCSprite* s) { return s->init(); });
}

CCSprite* CCSprite::create(const char* pszFileName) {
    return makeSprite([&](CCSprite* s) { return s->initWithFile(pszFileName); });
}

CCSprite* CCSprite::create(const char* pszFileName, const CCRect& rect) {
    return makeSprite([&](CCSprite* s) { return s->initWithFile(pszFileName, rect); });
}

CCSprite* CCSprite::createWithTexture(CCTexture2D* pTexture) {
    return makeSprite([&](CCSprite* s) { return s->initWithTexture(pTexture); });
}

CCSprite* CCSprite::createWithTexture(CCTexture2D* pTexture, const CCRect& rect) {
    return makeSprite([&](CCSprite* s) { return s->initWithTexture(pTexture, rect); });
}

CCSprite* CCSprite::createWithSpriteFrame(CCSpriteFrame* pSpriteFrame) {
    return makeSprite([&](CCSprite* s) { return s->initWithSpriteFrame(pSpriteFrame); });
}

CCSprite* CCSprite::createWithSpriteFrameName(const char* pszSpriteFrameName) {
    return makeSprite([&](CCSprite* s) { return s->initWithSpriteFrameName(pszSpriteFrameName); });
}

// A sprite without a texture is valid: it has zero size, and the dump shows it as empty.
bool CCSprite::init() {
    return initWithTexture(nullptr, CCRectZero);
}

bool CCSprite::initWithTexture(CCTexture2D* pTexture) {
    CCRect rect;
    if (pTexture) rect.size = pTexture->getContentSize();
    return initWithTexture(pTexture, rect);
}

bool CCSprite::initWithTexture(CCTexture2D* pTexture, const CCRect& rect) {
    return initWithTexture(pTexture, rect, false);
}

bool CCSprite::initWithTexture(CCTexture2D* pTexture, const CCRect& rect, bool rotated) {
    if (!CCNodeRGBA::init()) return false;
    // Starting values only: setTexture below calls updateBlendFunc, which settles the blend
    // function by the texture's alpha.
    m_bOpacityModifyRGB = true;
    m_sBlendFunc = {CC_BLEND_SRC, CC_BLEND_DST};
    m_bFlipX = m_bFlipY = false;
    setAnchorPoint(CCPoint(0.5f, 0.5f));
    // Cleared before applyTextureRect, which reads the unflipped offset; one left from an earlier
    // frame would shift the new picture.
    m_obOffsetPosition = CCPointZero;
    m_obUnflippedOffsetPositionFromCenter = CCPointZero;
    m_displayFrameName.clear();
    setShaderProgram(CCShaderCache::sharedShaderCache()->programForKey(kCCShader_PositionTextureColor));
    setTexture(pTexture);
    applyTextureRect(rect, rotated, rect.size);
    return true;
}

bool CCSprite::initWithSpriteFrame(CCSpriteFrame* pSpriteFrame) {
    if (!pSpriteFrame) {
        CCLog("CCSprite: no sprite frame");
        return false;
    }
    // Must come before setDisplayFrame, as it clears the offset and the frame name that
    // setDisplayFrame fills in.
    if (!initWithTexture(pSpriteFrame->getTexture(), pSpriteFrame->getRect())) return false;
    setDisplayFrame(pSpriteFrame);
    return true;
}

bool CCSprite::initWithSpriteFrameName(const char* pszSpriteFrameName) {
    CCSpriteFrame* frame =
        CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(pszSpriteFrameName);
    if (!frame) return false;  // the cache logged the missing name
    return initWithSpriteFrame(frame);
}

bool CCSprite::initWithFile(const char* pszFilename) {
    CCTexture2D* texture = CCTextureCache::sharedTextureCache()->addImage(pszFilename);
    if (!texture) return false;  // the image loader logged why
    return initWithTexture(texture);
}

bool CCSprite::initWithFile(const char* pszFilename, const CCRect& rect) {
    CCTexture2D* texture = CCTextureCache::sharedTextureCache()->addImage(pszFilename);
    if (!texture) return false;
    return initWithTexture(texture, rect);
}

std::string CCSprite::describe() {
    return CCNodeRGBA::describe() + describeSprite();
}

// The frame name wins over the texture name, and a sprite with neither is empty. The shader is
// printed only when it differs from the default one set at init, which keeps ordinary sprites
// short.
std::string CCSprite::describeSprite() {
    std::string out;
    if (!m_displayFrameName.empty()) {
        out += " frame=" + m_displayFrameName;
    } else if (m_pobTexture) {
        out += " texture=" + (m_pobTexture->getDebugName().empty() ? std::string("(unnamed)")
                                                                   : m_pobTexture->getDebugName());
    } else {
        out += " empty";
    }
    if (m_bFlipX) out += " flipX";
    if (m_bFlipY) out += " flipY";
    if (m_pShaderProgram && m_pShaderProgram->getDebugName() != kCCShader_PositionTextureColor) {
        out += " shader=" + m_pShaderProgram->getDebugName();
    }
    return out;
}

void CCSprite::setTexture(CCTexture2D* texture) {
    if (texture != m_pobTexture) {
        CC_SAFE_RETAIN(texture);
        CC_SAFE_RELEASE(m_pobTexture);
        m_pobTexture = texture;
    }
    // Runs even when the texture is unchanged, so each call sets the blend function anew from the
    // texture.
    updateBlendFunc();
}

void CCSprite::setTextureRect(const CCRect& rect) {
    setTextureRect(rect, false, rect.size);
}

// The rectangle no longer comes from a named frame, so the name is dropped. Internal callers that
// must keep it use applyTextureRect.
void CCSprite::setTextureRect(const CCRect& rect, bool rotated, const CCSize& untrimmedSize) {
    m_displayFrameName.clear();
    applyTextureRect(rect, rotated, untrimmedSize);
}

// The offset position is the corner of the trimmed rectangle inside the untrimmed content size.
// With content 100 by 80, a rectangle of 60 by 40 and a frame offset of (5,-3), it is (5+20,
// -3+20) = (25,17). Flipping in x mirrors the offset around the centre and gives (-5+20, 17) =
// (15,17).
void CCSprite::applyTextureRect(const CCRect& rect, bool rotated, const CCSize& untrimmedSize) {
    m_bRectRotated = rotated;
    // Comes first because the offsets below are computed from m_obContentSize.
    setContentSize(untrimmedSize);
    m_obRect = rect;
    CCPoint relativeOffset = m_obUnflippedOffsetPositionFromCenter;
    if (m_bFlipX) relativeOffset.x = -relativeOffset.x;
    if (m_bFlipY) relativeOffset.y = -relativeOffset.y;
    m_obOffsetPosition.x = relativeOffset.x + (m_obContentSize.width - m_obRect.size.width) / 2;
    m_obOffsetPosition.y = relativeOffset.y + (m_obContentSize.height - m_obRect.size.height) / 2;
}

void CCSprite::setDisplayFrame(CCSpriteFrame* pNewFrame) {
    if (!pNewFrame) {
        CCLog("CCSprite: setDisplayFrame without a frame");
        return;
    }
    // Stored before applyTextureRect, which builds the offset position from it.
    m_obUnflippedOffsetPositionFromCenter = pNewFrame->getOffset();
    CCTexture2D* texture = pNewFrame->getTexture();
    // With the same texture, setTexture is skipped, so the blend function stays as it is while
    // frames of one sheet change.
    if (texture != m_pobTexture) setTexture(texture);
    applyTextureRect(pNewFrame->getRect(), pNewFrame->isRotated(), pNewFrame->getOriginalSize());
    m_displayFrameName = pNewFrame->getDebugName();
}

// Compares rectangle, texture and unflipped offset, so flipping the sprite does not change the
// answer. Names are not compared: two frames that differ only by name both count as displayed.
bool CCSprite::isFrameDisplayed(CCSpriteFrame* pFrame) {
    if (!pFrame) return false;
    return pFrame->getRect().equals(m_obRect) && pFrame->getTexture() == m_pobTexture &&
           pFrame->getOffset().equals(m_obUnflippedOffsetPositionFromCenter);
}

// Builds a new autoreleased frame from the current state on each call, so compare frames with
// isFrameDisplayed and not by pointer. The current content size serves as the frame's original
// size.
CCSpriteFrame* CCSprite::displayFrame() {
    CCSpriteFrame* frame = new CCSpriteFrame();
    frame->setTexture(m_pobTexture);
    frame->setRotated(m_bRectRotated);
    frame->setRect(m_obRect);
    frame->setOffset(m_obUnflippedOffsetPositionFromCenter);
    frame->setOriginalSize(m_obContentSize);
    frame->setDebugName(m_displayFrameName);
    frame->autorelease();
    return frame;
}

void CCSprite::setDisplayFrameWithAnimationName(const char* animationName, int frameIndex) {
    CCAnimation* animation = CCAnimationCache::sharedAnimationCache()->animationByName(animationName);
    if (!animation) return;  // the cache logged the missing name
    CCArray* frames = animation->getFrames();
    // Valid indexes run from 0 to count-1: with 4 frames, 3 is the last and 4 is logged and
    // ignored. The sprite then keeps its present frame.
    if (frameIndex < 0 || static_cast<unsigned int>(frameIndex) >= frames->count()) {
        CCLog("CCSprite: animation %s has no frame %d", animationName, frameIndex);
        return;
    }
    // The cast is unchecked; CCAnimation's own methods put only CCAnimationFrame objects into this
    // array.
    CCAnimationFrame* frame = static_cast<CCAnimationFrame*>(frames->objectAtIndex(frameIndex));
    setDisplayFrame(frame->getSpriteFrame());
}

// Reapplies the present rectangle, as the offset position depends on the flip. Going through
// applyTextureRect and not setTextureRect keeps the frame name.
void CCSprite::setFlipX(bool bFlipX) {
    if (m_bFlipX == bFlipX) return;
    m_bFlipX = bFlipX;
    applyTextureRect(m_obRect, m_bRectRotated, m_obContentSize);
}

void CCSprite::setFlipY(bool bFlipY) {
    if (m_bFlipY == bFlipY) return;
    m_bFlipY = bFlipY;
    applyTextureRect(m_obRect, m_bRectRotated, m_obContentSize);
}

// The new program is retained before the old one is released; null is accepted and leaves the
// sprite without one.
void CCSprite::setShaderProgram(CCGLProgram* program) {
    if (program == m_pShaderProgram) return;
    CC_SAFE_RETAIN(program);
    CC_SAFE_RELEASE(m_pShaderProgram);
    m_pShaderProgram = program;
}

// With straight alpha, the source colour is multiplied by its alpha while blending: full white at
// alpha 0.25 over black gives 0.25. In a premultiplied texture the colour already holds that 0.25,
// and a second multiplication would darken it to about 0.06, so the other pair is used and opacity
// has to scale the colour too. A sprite without a texture counts as straight alpha.
void CCSprite::updateBlendFunc() {
    if (!m_pobTexture || !m_pobTexture->hasPremultipliedAlpha()) {
        m_sBlendFunc = {GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA};
        setOpacityModifyRGB(false);
    } else {
        m_sBlendFunc = {CC_BLEND_SRC, CC_BLEND_DST};
        setOpacityModifyRGB(true);
    }
}

}  // namespace cocos2d
