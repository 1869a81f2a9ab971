#pragma once
// One picture inside a texture: its rectangle (in points), whether the sheet stored it
// rotated, the offset of the trimmed picture from the centre of its original, and that
// original (untrimmed) size. A frame retains its texture; a frame made from a file name loads
// the texture through the texture cache when first asked for it.
#include <string>

#include "cocoa/CCGeometry.h"
#include "cocoa/CCObject.h"

namespace cocos2d {

class CCTexture2D;

class CCSpriteFrame : public CCObject {
public:
    ~CCSpriteFrame() override;

    // Autoreleased; null for a null texture or an empty file name (with a log line).
    static CCSpriteFrame* create(const char* filename, const CCRect& rect);
    static CCSpriteFrame* create(const char* filename, const CCRect& rect, bool rotated,
                                 const CCPoint& offset, const CCSize& originalSize);
    static CCSpriteFrame* createWithTexture(CCTexture2D* texture, const CCRect& rect);
    static CCSpriteFrame* createWithTexture(CCTexture2D* texture, const CCRect& rect, bool rotated,
                                            const CCPoint& offset, const CCSize& originalSize);

    bool initWithTexture(CCTexture2D* texture, const CCRect& rect);
    bool initWithTextureFilename(const char* filename, const CCRect& rect);
    bool initWithTexture(CCTexture2D* texture, const CCRect& rect, bool rotated, const CCPoint& offset,
                         const CCSize& originalSize);
    bool initWithTextureFilename(const char* filename, const CCRect& rect, bool rotated,
                                 const CCPoint& offset, const CCSize& originalSize);

    const CCRect& getRect() const { return m_obRect; }
    void setRect(const CCRect& rect);
    const CCRect& getRectInPixels() const { return m_obRectInPixels; }
    void setRectInPixels(const CCRect& rectInPixels);
    bool isRotated() const { return m_bRotated; }
    void setRotated(bool rotated) { m_bRotated = rotated; }
    const CCPoint& getOffset() const { return m_obOffset; }
    void setOffset(const CCPoint& offset);
    const CCPoint& getOffsetInPixels() const { return m_obOffsetInPixels; }
    void setOffsetInPixels(const CCPoint& offsetInPixels);
    const CCSize& getOriginalSize() const { return m_obOriginalSize; }
    void setOriginalSize(const CCSize& size);
    const CCSize& getOriginalSizeInPixels() const { return m_obOriginalSizeInPixels; }
    void setOriginalSizeInPixels(const CCSize& sizeInPixels);

    // The texture; for a frame made from a file name, loaded on first use (null when the
    // image cannot be loaded).
    CCTexture2D* getTexture();
    void setTexture(CCTexture2D* texture);

    // The name the frame is cached under (set by the sprite-frame cache; "" for others).
    // Scene dumps show it.
    const std::string& getDebugName() const { return m_debugName; }
    void setDebugName(const std::string& name) { m_debugName = name; }

    // A fresh frame with the same texture and geometry.
    CCObject* copyWithZone(CCZone* zone) override;

private:
    CCPoint m_obOffset;
    CCSize m_obOriginalSize;
    CCRect m_obRectInPixels;
    bool m_bRotated = false;
    CCRect m_obRect;
    CCPoint m_obOffsetInPixels;
    CCSize m_obOriginalSizeInPixels;
    CCTexture2D* m_pobTexture = nullptr;  // retained
    std::string m_strTextureFilename;
    std::string m_debugName;
};

}  // namespace cocos2d
