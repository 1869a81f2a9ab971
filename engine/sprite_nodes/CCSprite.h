#pragma once
// A textured rectangle: a whole texture, a part of one, or a sprite frame of a sheet. The
// content size is the frame's original (untrimmed) size; the anchor is the centre. A sprite
// without a texture is valid and empty (it draws nothing), which is what a sprite made
// from a missing picture becomes where a node must exist anyway.
//
// Headless: nothing is drawn. The scene dump shows the frame name (or the texture name),
// flips and the shader program when it is not the textured-sprite default.
#include <string>

#include "base_nodes/CCNodeRGBA.h"
#include "include/CCProtocols.h"

namespace cocos2d {

class CCSpriteFrame;
class CCTexture2D;
class CCGLProgram;

class CCSprite : public CCNodeRGBA, public CCTextureProtocol {
public:
    CCSprite();
    ~CCSprite() override;

    // Factories return autoreleased sprites. The file and frame forms return null when the
    // picture cannot be had (the loader logs why).
    static CCSprite* create();
    static CCSprite* create(const char* pszFileName);
    static CCSprite* create(const char* pszFileName, const CCRect& rect);
    static CCSprite* createWithTexture(CCTexture2D* pTexture);
    static CCSprite* createWithTexture(CCTexture2D* pTexture, const CCRect& rect);
    static CCSprite* createWithSpriteFrame(CCSpriteFrame* pSpriteFrame);
    static CCSprite* createWithSpriteFrameName(const char* pszSpriteFrameName);

    bool init() override;
    // A null texture gives an empty sprite (true).
    virtual bool initWithTexture(CCTexture2D* pTexture);
    virtual bool initWithTexture(CCTexture2D* pTexture, const CCRect& rect);
    virtual bool initWithTexture(CCTexture2D* pTexture, const CCRect& rect, bool rotated);
    virtual bool initWithSpriteFrame(CCSpriteFrame* pSpriteFrame);
    virtual bool initWithSpriteFrameName(const char* pszSpriteFrameName);
    virtual bool initWithFile(const char* pszFilename);
    virtual bool initWithFile(const char* pszFilename, const CCRect& rect);

    std::string describe() override;

    // Texture and the part of it shown
    CCTexture2D* getTexture() override { return m_pobTexture; }
    void setTexture(CCTexture2D* texture) override;
    virtual void setTextureRect(const CCRect& rect);
    // rect inside the texture; untrimmedSize becomes the content size.
    virtual void setTextureRect(const CCRect& rect, bool rotated, const CCSize& untrimmedSize);
    const CCRect& getTextureRect() const { return m_obRect; }
    bool isTextureRectRotated() const { return m_bRectRotated; }
    // Where the shown rectangle sits inside the content area (trim offset and flips).
    const CCPoint& getOffsetPosition() const { return m_obOffsetPosition; }

    // Frames
    virtual void setDisplayFrame(CCSpriteFrame* pNewFrame);
    virtual bool isFrameDisplayed(CCSpriteFrame* pFrame);
    // A new autoreleased frame describing what is shown.
    virtual CCSpriteFrame* displayFrame();
    // The frame of index frameIndex of the named animation in the animation cache.
    virtual void setDisplayFrameWithAnimationName(const char* animationName, int frameIndex);
    // The cache name of the frame last displayed; "" when the sprite shows a texture part.
    const std::string& getDisplayFrameName() const { return m_displayFrameName; }

    // Flips
    void setFlipX(bool bFlipX);
    bool isFlipX() const { return m_bFlipX; }
    void setFlipY(bool bFlipY);
    bool isFlipY() const { return m_bFlipY; }

    // Blending and colour
    void setBlendFunc(ccBlendFunc blendFunc) override { m_sBlendFunc = blendFunc; }
    ccBlendFunc getBlendFunc() override { return m_sBlendFunc; }
    void setOpacityModifyRGB(bool modify) override { m_bOpacityModifyRGB = modify; }
    bool isOpacityModifyRGB() override { return m_bOpacityModifyRGB; }

    // The program it draws with (retained); the textured-sprite program unless changed.
    virtual void setShaderProgram(CCGLProgram* program);
    virtual CCGLProgram* getShaderProgram() { return m_pShaderProgram; }

protected:
    void applyTextureRect(const CCRect& rect, bool rotated, const CCSize& untrimmedSize);
    void updateBlendFunc();
    // " frame=.. flipX shader=..": what the dump adds after the colour.
    std::string describeSprite();

    CCTexture2D* m_pobTexture = nullptr;      // retained
    CCGLProgram* m_pShaderProgram = nullptr;  // retained
    ccBlendFunc m_sBlendFunc = {CC_BLEND_SRC, CC_BLEND_DST};
    CCRect m_obRect;
    bool m_bRectRotated = false;
    CCPoint m_obOffsetPosition;
    CCPoint m_obUnflippedOffsetPositionFromCenter;
    bool m_bFlipX = false;
    bool m_bFlipY = false;
    bool m_bOpacityModifyRGB = false;
    std::string m_displayFrameName;
};

}  // namespace cocos2d
