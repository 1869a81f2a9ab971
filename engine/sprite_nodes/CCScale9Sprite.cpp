/*
 * Holds the picture, sizes and insets of a nine-slice sprite. The factories run an init method
 * through one helper, and the file, frame and name variants all end in initWithFrame, which sets
 * the whole state from a sprite frame. The insets are kept in two forms, a centre rectangle and
 * four edge distances; whichever form is set, the other is worked out from it and the picture's
 * original size, so that size must be known first.
 */
#include "sprite_nodes/CCScale9Sprite.h"

#include <cstdio>

#include "platform/CCCommon.h"
#include "platform/CCPlatformMacros.h"
#include "sprite_nodes/CCSpriteFrame.h"
#include "sprite_nodes/CCSpriteFrameCache.h"
#include "textures/CCTexture2D.h"
#include "textures/CCTextureCache.h"

namespace cocos2d {
namespace extension {

namespace {

// Runs init on a new sprite and returns it autoreleased, or deletes it and returns null when init
// fails. Deleting directly is possible because the sprite has not been handed to the autorelease
// pool yet. The init callable runs before this returns, so the factories' lambdas can capture
// their arguments by reference.
template <typename Init>
CCScale9Sprite* makeScale9(Init init) {
    CCScale9Sprite* sprite = new CCScale9Sprite();
    if (init(sprite)) {
        sprite->autorelease();
        return sprite;
    }
    delete sprite;
    return nullptr;
}

bool isZero(const CCRect& r) {
    return r.equals(CCRectZero);
}

// A frame over the file's texture, or over the part rect of it; null when the image fails.
CCSpriteFrame* frameOfFile(const char* file, const CCRect& rect) {
    CCTexture2D* texture = CCTextureCache::sharedTextureCache()->addImage(file);
    if (!texture) return nullptr;  // the image loader logged why
    CCRect part = rect;
    // A zero rect stands for the whole texture, starting at the origin.
    if (isZero(part)) part.size = texture->getContentSize();
    CCSpriteFrame* frame = CCSpriteFrame::createWithTexture(texture, part);
    // describe() prints this name, so a sprite made from a file shows its path as the frame.
    if (frame && file) frame->setDebugName(file);
    return frame;
}

}  // namespace

CCScale9Sprite::CCScale9Sprite() = default;

CCScale9Sprite::~CCScale9Sprite() {
    CC_SAFE_RELEASE(m_pSpriteFrame);
}

CCScale9Sprite* CCScale9Sprite::create() {
    return makeScale9([](CCScale9Sprite* s) { return s->init(); });
}

CCScale9Sprite* CCScale9Sprite::create(const char* file, CCRect rect, CCRect capInsets) {
    return makeScale9([&](CCScale9Sprite* s) { return s->initWithFile(file, rect, capInsets); });
}

CCScale9Sprite* CCScale9Sprite::create(CCRect capInsets, const char* file) {
    return makeScale9([&](CCScale9Sprite* s) { return s->initWithFile(capInsets, file); });
}

CCScale9Sprite* CCScale9Sprite::create(const char* file, CCRect rect) {
    return makeScale9([&](CCScale9Sprite* s) { return s->initWithFile(file, rect); });
}

CCScale9Sprite* CCScale9Sprite::create(const char* file) {
    return makeScale9([&](CCScale9Sprite* s) { return s->initWithFile(file); });
}

CCScale9Sprite* CCScale9Sprite::createWithSpriteFrame(CCSpriteFrame* spriteFrame, CCRect capInsets) {
    return makeScale9([&](CCScale9Sprite* s) { return s->initWithSpriteFrame(spriteFrame, capInsets); });
}

CCScale9Sprite* CCScale9Sprite::createWithSpriteFrame(CCSpriteFrame* spriteFrame) {
    return makeScale9([&](CCScale9Sprite* s) { return s->initWithSpriteFrame(spriteFrame); });
}

CCScale9Sprite* CCScale9Sprite::createWithSpriteFrameName(const char* spriteFrameName, CCRect capInsets) {
    return makeScale9(
        [&](CCScale9Sprite* s) { return s->initWithSpriteFrameName(spriteFrameName, capInsets); });
}

CCScale9Sprite* CCScale9Sprite::createWithSpriteFrameName(const char* spriteFrameName) {
    return makeScale9([&](CCScale9Sprite* s) { return s->initWithSpriteFrameName(spriteFrameName); });
}

bool CCScale9Sprite::init() {
    if (!CCNodeRGBA::init()) return false;
    setAnchorPoint(CCPoint(0.5f, 0.5f));
    return true;
}

// The common end of the init variants. A null frame is accepted and gives an empty sprite of zero
// size; the public variants turn null away before they get here.
bool CCScale9Sprite::initWithFrame(CCSpriteFrame* frame, CCRect capInsets) {
    if (!init()) return false;
    CC_SAFE_RETAIN(frame);
    CC_SAFE_RELEASE(m_pSpriteFrame);
    m_pSpriteFrame = frame;
    m_originalSize = frame ? frame->getOriginalSize() : CCSizeZero;
    m_preferredSize = m_originalSize;
    m_bOpacityModifyRGB = frame && frame->getTexture() && frame->getTexture()->hasPremultipliedAlpha();
    // Needs m_originalSize from above, because the right and bottom insets are measured from the
    // picture's far edges.
    setCapInsets(capInsets);
    CCNodeRGBA::setContentSize(m_originalSize);
    return true;
}

bool CCScale9Sprite::initWithFile(const char* file, CCRect rect, CCRect capInsets) {
    CCSpriteFrame* frame = frameOfFile(file, rect);
    return frame && initWithFrame(frame, capInsets);
}

bool CCScale9Sprite::initWithFile(const char* file, CCRect rect) {
    return initWithFile(file, rect, CCRectZero);
}

bool CCScale9Sprite::initWithFile(CCRect capInsets, const char* file) {
    return initWithFile(file, CCRectZero, capInsets);
}

bool CCScale9Sprite::initWithFile(const char* file) {
    return initWithFile(file, CCRectZero, CCRectZero);
}

// Unlike initWithFrame, this refuses a null frame, so createWithSpriteFrame returns null instead
// of an empty sprite.
bool CCScale9Sprite::initWithSpriteFrame(CCSpriteFrame* spriteFrame, CCRect capInsets) {
    if (!spriteFrame) {
        CCLog("CCScale9Sprite: no sprite frame");
        return false;
    }
    return initWithFrame(spriteFrame, capInsets);
}

bool CCScale9Sprite::initWithSpriteFrame(CCSpriteFrame* spriteFrame) {
    return initWithSpriteFrame(spriteFrame, CCRectZero);
}

bool CCScale9Sprite::initWithSpriteFrameName(const char* spriteFrameName, CCRect capInsets) {
    CCSpriteFrame* frame = CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(spriteFrameName);
    if (!frame) return false;  // the cache logged the missing name
    return initWithFrame(frame, capInsets);
}

bool CCScale9Sprite::initWithSpriteFrameName(const char* spriteFrameName) {
    return initWithSpriteFrameName(spriteFrameName, CCRectZero);
}

// Shares this sprite's frame, but starts at the picture's original size, not at the stretched
// size. Calling initWithFrame directly lets an empty sprite yield another empty one.
CCScale9Sprite* CCScale9Sprite::resizableSpriteWithCapInsets(CCRect capInsets) {
    return makeScale9([&](CCScale9Sprite* s) { return s->initWithFrame(m_pSpriteFrame, capInsets); });
}

std::string CCScale9Sprite::describe() {
    std::string out = CCNodeRGBA::describe();
    if (!m_pSpriteFrame) {
        out += " empty";
    } else if (!m_pSpriteFrame->getDebugName().empty()) {
        out += " frame=" + m_pSpriteFrame->getDebugName();
    }
    char buf[160];
    std::snprintf(buf, sizeof buf, " preferred=(%g,%g) insets=(%g,%g,%g,%g)", m_preferredSize.width,
                  m_preferredSize.height, m_capInsets.origin.x, m_capInsets.origin.y, m_capInsets.size.width,
                  m_capInsets.size.height);
    return out + buf;
}

// Sets both sizes, while setContentSize alone leaves the preferred size as it was.
void CCScale9Sprite::setPreferredSize(CCSize size) {
    setContentSize(size);
    m_preferredSize = size;
}

void CCScale9Sprite::setContentSize(const CCSize& size) {
    CCNodeRGBA::setContentSize(size);
}

// On a 30 by 20 picture, a centre of (10,5,8,6) gives left 10, top 5, right 30-10-8 = 12 and
// bottom 20-5-6 = 9.
void CCScale9Sprite::setCapInsets(CCRect capInsets) {
    m_capInsets = capInsets;
    const CCSize& original = m_originalSize;
    m_insetLeft = capInsets.origin.x;
    m_insetTop = capInsets.origin.y;
    // A zero rect means that no insets are set, so right and bottom stay 0; the subtraction would
    // give the picture's full width and height.
    m_insetRight = isZero(capInsets) ? 0 : original.width - capInsets.origin.x - capInsets.size.width;
    m_insetBottom = isZero(capInsets) ? 0 : original.height - capInsets.origin.y - capInsets.size.height;
}

// The reverse of setCapInsets: on a 30 by 20 picture, left 10, top 5, right 12 and bottom 9 give
// back (10,5,8,6). Four zero insets must give a zero rect, which getCenterSliceRect reads as the
// middle third; the formula would make the whole picture the centre.
void CCScale9Sprite::updateCapInsetsFromInsets() {
    if (m_insetLeft == 0 && m_insetTop == 0 && m_insetRight == 0 && m_insetBottom == 0) {
        m_capInsets = CCRectZero;
    } else {
        m_capInsets = CCRect(m_insetLeft, m_insetTop, m_originalSize.width - m_insetLeft - m_insetRight,
                             m_originalSize.height - m_insetTop - m_insetBottom);
    }
}

// One inset is enough to leave the middle third: with the others at 0 on a 30 by 20 picture, a
// left inset of 10 gives the centre (10,0,20,20).
void CCScale9Sprite::setInsetLeft(float insetLeft) {
    m_insetLeft = insetLeft;
    updateCapInsetsFromInsets();
}

void CCScale9Sprite::setInsetTop(float insetTop) {
    m_insetTop = insetTop;
    updateCapInsetsFromInsets();
}

void CCScale9Sprite::setInsetRight(float insetRight) {
    m_insetRight = insetRight;
    updateCapInsetsFromInsets();
}

void CCScale9Sprite::setInsetBottom(float insetBottom) {
    m_insetBottom = insetBottom;
    updateCapInsetsFromInsets();
}

// Without insets, a 30 by 21 picture gives (10,7,10,7).
CCRect CCScale9Sprite::getCenterSliceRect() const {
    if (!isZero(m_capInsets)) return m_capInsets;
    float w = m_originalSize.width / 3, h = m_originalSize.height / 3;
    return CCRect(w, h, w, h);
}

void CCScale9Sprite::setSpriteFrame(CCSpriteFrame* spriteFrame) {
    if (!spriteFrame) {
        CCLog("CCScale9Sprite: setSpriteFrame without a frame");
        return;
    }
    // An empty sprite takes the picture's size, as a new one would; otherwise the size stays.
    bool wasEmpty = m_pSpriteFrame == nullptr;
    // Sizes and insets are read before the frame is replaced, while they still describe the old
    // picture.
    CCSize size = wasEmpty ? spriteFrame->getOriginalSize() : getContentSize();
    CCSize preferred = wasEmpty ? size : m_preferredSize;
    CCRect insets = m_capInsets;
    CC_SAFE_RETAIN(spriteFrame);
    CC_SAFE_RELEASE(m_pSpriteFrame);
    m_pSpriteFrame = spriteFrame;
    m_originalSize = spriteFrame->getOriginalSize();
    // The centre rectangle stays and the far insets follow the new picture: with x 10 and width 8,
    // going from 30 to 40 wide moves the right inset from 12 to 22.
    setCapInsets(insets);
    m_preferredSize = preferred;
    CCNodeRGBA::setContentSize(size);
}

CCTexture2D* CCScale9Sprite::getTexture() const {
    return m_pSpriteFrame ? m_pSpriteFrame->getTexture() : nullptr;
}

}  // namespace extension
}  // namespace cocos2d
