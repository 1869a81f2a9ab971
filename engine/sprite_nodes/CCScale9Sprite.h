#pragma once
// A nine-slice sprite: a picture whose corners keep their size while the edges and the
// centre stretch to the content size. The cap insets mark the centre slice inside the
// picture's rectangle; zero insets mean the middle third. Created at the picture's size
// (content size = preferred size = original size); setPreferredSize and setContentSize
// stretch it. Colour and opacity are the node's own.
//
// Headless: the nine parts are not built as nodes; the dump shows the frame (or texture),
// the preferred size and the insets.
#include <string>

#include "base_nodes/CCNodeRGBA.h"
#include "cocoa/CCGeometry.h"

namespace cocos2d {

class CCSpriteFrame;
class CCTexture2D;

namespace extension {

class CCScale9Sprite : public CCNodeRGBA {
public:
    CCScale9Sprite();
    ~CCScale9Sprite() override;

    // Factories return autoreleased sprites, or null when the picture cannot be had (the
    // loader logs why). A zero rect means the whole texture.
    static CCScale9Sprite* create();
    static CCScale9Sprite* create(const char* file, CCRect rect, CCRect capInsets);
    static CCScale9Sprite* create(CCRect capInsets, const char* file);
    static CCScale9Sprite* create(const char* file, CCRect rect);
    static CCScale9Sprite* create(const char* file);
    static CCScale9Sprite* createWithSpriteFrame(CCSpriteFrame* spriteFrame, CCRect capInsets);
    static CCScale9Sprite* createWithSpriteFrame(CCSpriteFrame* spriteFrame);
    static CCScale9Sprite* createWithSpriteFrameName(const char* spriteFrameName, CCRect capInsets);
    static CCScale9Sprite* createWithSpriteFrameName(const char* spriteFrameName);

    // An empty sprite (no picture, zero size).
    bool init() override;
    virtual bool initWithFile(const char* file, CCRect rect, CCRect capInsets);
    virtual bool initWithFile(const char* file, CCRect rect);
    virtual bool initWithFile(CCRect capInsets, const char* file);
    virtual bool initWithFile(const char* file);
    virtual bool initWithSpriteFrame(CCSpriteFrame* spriteFrame, CCRect capInsets);
    virtual bool initWithSpriteFrame(CCSpriteFrame* spriteFrame);
    virtual bool initWithSpriteFrameName(const char* spriteFrameName, CCRect capInsets);
    virtual bool initWithSpriteFrameName(const char* spriteFrameName);

    // A new autoreleased sprite of the same picture with other insets.
    CCScale9Sprite* resizableSpriteWithCapInsets(CCRect capInsets);

    std::string describe() override;

    // Sizes: the picture's own size, and the size it is stretched to.
    const CCSize& getOriginalSize() const { return m_originalSize; }
    virtual void setPreferredSize(CCSize size);
    virtual CCSize getPreferredSize() { return m_preferredSize; }
    void setContentSize(const CCSize& size) override;

    // Insets
    virtual void setCapInsets(CCRect capInsets);
    virtual CCRect getCapInsets() { return m_capInsets; }
    virtual void setInsetLeft(float insetLeft);
    virtual float getInsetLeft() { return m_insetLeft; }
    virtual void setInsetTop(float insetTop);
    virtual float getInsetTop() { return m_insetTop; }
    virtual void setInsetRight(float insetRight);
    virtual float getInsetRight() { return m_insetRight; }
    virtual void setInsetBottom(float insetBottom);
    virtual float getInsetBottom() { return m_insetBottom; }
    // The centre slice in use: the insets, or the middle third when they are zero.
    CCRect getCenterSliceRect() const;

    // The picture: replaces the frame, keeping the insets and the size (an empty sprite takes
    // the picture's size).
    virtual void setSpriteFrame(CCSpriteFrame* spriteFrame);
    CCSpriteFrame* getSpriteFrame() const { return m_pSpriteFrame; }
    CCTexture2D* getTexture() const;

    void setOpacityModifyRGB(bool value) override { m_bOpacityModifyRGB = value; }
    bool isOpacityModifyRGB() override { return m_bOpacityModifyRGB; }

protected:
    bool initWithFrame(CCSpriteFrame* frame, CCRect capInsets);
    void updateCapInsetsFromInsets();

    CCSpriteFrame* m_pSpriteFrame = nullptr;  // retained; null for an empty sprite
    CCSize m_originalSize;
    CCSize m_preferredSize;
    CCRect m_capInsets;
    float m_insetLeft = 0;
    float m_insetTop = 0;
    float m_insetRight = 0;
    float m_insetBottom = 0;
    bool m_bOpacityModifyRGB = false;
};

}  // namespace extension
}  // namespace cocos2d
