/*
 * Builds sprite frames and keeps their geometry in points and in pixels side by side. The
 * factories go through makeFrame into an initialiser that either retains a given texture or just
 * stores a file name. In the second case getTexture asks the shared texture cache for the image
 * later. The rectangle, offset and original size are converted when they are set, so a later
 * change of the conversion scale does not reach values already stored.
 */
#include "sprite_nodes/CCSpriteFrame.h"

#include "include/ccMacros.h"
#include "CCDirector.h"
#include "platform/CCCommon.h"
#include "platform/CCPlatformMacros.h"
#include "textures/CCTexture2D.h"
#include "textures/CCTextureCache.h"

namespace cocos2d {

namespace {

// The new frame starts with one reference, owned here. On success that reference goes to the
// autorelease pool, so a caller that keeps the frame must retain it; on failure the release
// destroys the frame at once.
template <typename Init>
CCSpriteFrame* makeFrame(Init init) {
    CCSpriteFrame* frame = new CCSpriteFrame();
    if (init(frame)) {
        frame->autorelease();
        return frame;
    }
    frame->release();
    return nullptr;
}

}  // namespace

CCSpriteFrame::~CCSpriteFrame() {
    CC_SAFE_RELEASE(m_pobTexture);
}

CCSpriteFrame* CCSpriteFrame::create(const char* filename, const CCRect& rect) {
    return makeFrame([&](CCSpriteFrame* f) { return f->initWithTextureFilename(filename, rect); });
}

CCSpriteFrame* CCSpriteFrame::create(const char* filename, const CCRect& rect, bool rotated,
                                     const CCPoint& offset, const CCSize& originalSize) {
    return makeFrame([&](CCSpriteFrame* f) {
        return f->initWithTextureFilename(filename, rect, rotated, offset, originalSize);
    });
}

CCSpriteFrame* CCSpriteFrame::createWithTexture(CCTexture2D* texture, const CCRect& rect) {
    return makeFrame([&](CCSpriteFrame* f) { return f->initWithTexture(texture, rect); });
}

CCSpriteFrame* CCSpriteFrame::createWithTexture(CCTexture2D* texture, const CCRect& rect, bool rotated,
                                                const CCPoint& offset, const CCSize& originalSize) {
    return makeFrame(
        [&](CCSpriteFrame* f) { return f->initWithTexture(texture, rect, rotated, offset, originalSize); });
}

// The short form describes an untrimmed, unrotated picture: a 32 by 16 rectangle gets a zero
// offset and an original size of 32 by 16.
bool CCSpriteFrame::initWithTexture(CCTexture2D* texture, const CCRect& rect) {
    return initWithTexture(texture, rect, false, CCPointZero, rect.size);
}

bool CCSpriteFrame::initWithTextureFilename(const char* filename, const CCRect& rect) {
    return initWithTextureFilename(filename, rect, false, CCPointZero, rect.size);
}

bool CCSpriteFrame::initWithTexture(CCTexture2D* texture, const CCRect& rect, bool rotated,
                                    const CCPoint& offset, const CCSize& originalSize) {
    // Checked before a field is touched, so a failed call leaves the frame as it was.
    if (!texture) {
        CCLog("CCSpriteFrame: no texture");
        return false;
    }
    setTexture(texture);
    m_bRotated = rotated;
    setRect(rect);
    setOffset(offset);
    setOriginalSize(originalSize);
    return true;
}

bool CCSpriteFrame::initWithTextureFilename(const char* filename, const CCRect& rect, bool rotated,
                                            const CCPoint& offset, const CCSize& originalSize) {
    if (!filename || !*filename) {
        CCLog("CCSpriteFrame: no texture file name");
        return false;
    }
    // Drops a texture left from an earlier initialisation. If it stayed, getTexture would find it
    // and not load the new file.
    CC_SAFE_RELEASE_NULL(m_pobTexture);
    m_strTextureFilename = filename;
    m_bRotated = rotated;
    setRect(rect);
    setOffset(offset);
    setOriginalSize(originalSize);
    return true;
}

void CCSpriteFrame::setRect(const CCRect& rect) {
    m_obRect = rect;
    m_obRectInPixels = CC_RECT_POINTS_TO_PIXELS(rect);
}

// Pixels are the given value here and points the derived one: at a content scale of 2, a width of
// 64 pixels is stored as 32 points.
void CCSpriteFrame::setRectInPixels(const CCRect& rectInPixels) {
    m_obRectInPixels = rectInPixels;
    m_obRect = CC_RECT_PIXELS_TO_POINTS(rectInPixels);
}

void CCSpriteFrame::setOffset(const CCPoint& offset) {
    m_obOffset = offset;
    m_obOffsetInPixels = CC_POINT_POINTS_TO_PIXELS(offset);
}

void CCSpriteFrame::setOffsetInPixels(const CCPoint& offsetInPixels) {
    m_obOffsetInPixels = offsetInPixels;
    m_obOffset = CC_POINT_PIXELS_TO_POINTS(offsetInPixels);
}

void CCSpriteFrame::setOriginalSize(const CCSize& size) {
    m_obOriginalSize = size;
    m_obOriginalSizeInPixels = CC_SIZE_POINTS_TO_PIXELS(size);
}

void CCSpriteFrame::setOriginalSizeInPixels(const CCSize& sizeInPixels) {
    m_obOriginalSizeInPixels = sizeInPixels;
    m_obOriginalSize = CC_SIZE_PIXELS_TO_POINTS(sizeInPixels);
}

// When the load gives null the pointer stays null, so the next call tries the file again.
CCTexture2D* CCSpriteFrame::getTexture() {
    if (!m_pobTexture && !m_strTextureFilename.empty()) {
        setTexture(CCTextureCache::sharedTextureCache()->addImage(m_strTextureFilename.c_str()));
    }
    return m_pobTexture;
}

void CCSpriteFrame::setTexture(CCTexture2D* texture) {
    if (m_pobTexture == texture) return;
    // Retaining first keeps the new texture alive even if the old one held the last reference to
    // it. Null is accepted and clears the texture.
    CC_SAFE_RETAIN(texture);
    CC_SAFE_RELEASE(m_pobTexture);
    m_pobTexture = texture;
}

// The caller owns the copy's single reference, as it is not autoreleased. Both units are copied
// directly instead of through the setters, which avoids a second conversion. A texture not loaded
// yet stays unloaded; the copy has the file name and can load it itself.
CCObject* CCSpriteFrame::copyWithZone(CCZone* zone) {
    (void)zone;
    CCSpriteFrame* copy = new CCSpriteFrame();
    copy->m_strTextureFilename = m_strTextureFilename;
    copy->setTexture(m_pobTexture);
    copy->m_bRotated = m_bRotated;
    copy->m_obRect = m_obRect;
    copy->m_obRectInPixels = m_obRectInPixels;
    copy->m_obOffset = m_obOffset;
    copy->m_obOffsetInPixels = m_obOffsetInPixels;
    copy->m_obOriginalSize = m_obOriginalSize;
    copy->m_obOriginalSizeInPixels = m_obOriginalSizeInPixels;
    copy->m_debugName = m_debugName;
    return copy;
}

}  // namespace cocos2d
