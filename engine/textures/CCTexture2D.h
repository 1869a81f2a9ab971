#pragma once
// A texture as the headless engine keeps it: the size of the picture it was made from, its
// pixel format and whether its colours are premultiplied. No GL object exists; getName() is a
// process-unique number standing in for one. Textures come from CCImage (or raw pixels, for
// render textures) and are usually owned by CCTextureCache, which retains them.
#include "cocoa/CCGeometry.h"
#include "cocoa/CCObject.h"
#include "include/ccTypes.h"

#include <string>

namespace cocos2d {

class CCImage;

typedef enum {
    kCCTexture2DPixelFormat_RGBA8888,
    kCCTexture2DPixelFormat_RGB888,
    kCCTexture2DPixelFormat_RGB565,
    kCCTexture2DPixelFormat_A8,
    kCCTexture2DPixelFormat_I8,
    kCCTexture2DPixelFormat_AI88,
    kCCTexture2DPixelFormat_RGBA4444,
    kCCTexture2DPixelFormat_RGB5A1,
    kCCTexture2DPixelFormat_PVRTC4,
    kCCTexture2DPixelFormat_PVRTC2,
    kCCTexture2DPixelFormat_Default = kCCTexture2DPixelFormat_RGBA8888,
} CCTexture2DPixelFormat;

// Texture parameters; kept, not applied.
struct ccTexParams {
    GLuint minFilter;
    GLuint magFilter;
    GLuint wrapS;
    GLuint wrapT;
};

class CCTexture2D : public CCObject {
public:
    CCTexture2D();
    ~CCTexture2D() override;

    // Takes the image's size and alpha. False, with a log line, for a null or empty image.
    bool initWithImage(CCImage* image);
    // Raw pixels of the given size (pixels wide × high); data may be null (a blank texture).
    // contentSize is the part in use, in pixels.
    bool initWithData(const void* data, CCTexture2DPixelFormat pixelFormat, unsigned int pixelsWide,
                      unsigned int pixelsHigh, const CCSize& contentSize);

    // Size in points (pixels over the content scale factor).
    CCSize getContentSize() const;
    const CCSize& getContentSizeInPixels() const { return m_tContentSize; }
    unsigned int getPixelsWide() const { return m_uPixelsWide; }
    unsigned int getPixelsHigh() const { return m_uPixelsHigh; }
    CCTexture2DPixelFormat getPixelFormat() const { return m_ePixelFormat; }
    bool hasPremultipliedAlpha() const { return m_bHasPremultipliedAlpha; }
    bool hasAlpha() const { return m_bHasAlpha; }
    GLuint getName() const { return m_uName; }
    float getMaxS() const { return 1.f; }
    float getMaxT() const { return 1.f; }

    // Kept for callers that set them; nothing is drawn.
    void setTexParameters(ccTexParams* texParams);
    void setAntiAliasTexParameters() { m_bAntiAlias = true; }
    void setAliasTexParameters() { m_bAntiAlias = false; }
    bool isAntiAlias() const { return m_bAntiAlias; }
    void generateMipmap() { m_bHasMipmaps = true; }
    bool hasMipmaps() const { return m_bHasMipmaps; }

    // The name the texture was loaded under (set by the texture cache; "" for others). Shown in
    // scene dumps.
    const std::string& getDebugName() const { return m_debugName; }
    void setDebugName(const std::string& name) { m_debugName = name; }

    // The format new textures take when the caller gives none (RGBA8888).
    static void setDefaultAlphaPixelFormat(CCTexture2DPixelFormat format);
    static CCTexture2DPixelFormat defaultAlphaPixelFormat();

private:
    GLuint m_uName;
    unsigned int m_uPixelsWide = 0;
    unsigned int m_uPixelsHigh = 0;
    CCSize m_tContentSize;
    CCTexture2DPixelFormat m_ePixelFormat = kCCTexture2DPixelFormat_Default;
    bool m_bHasPremultipliedAlpha = false;
    bool m_bHasAlpha = false;
    bool m_bHasMipmaps = false;
    bool m_bAntiAlias = true;
    std::string m_debugName;
};

}  // namespace cocos2d
