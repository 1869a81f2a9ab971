/*
 * Records a texture's size, format and alpha flags without storing pixels. Both initialisers end
 * in the same field setup: initWithImage() picks a format from the image, calls initWithData(),
 * then corrects the flags from the image. The default alpha format is shared by the whole process.
 */
#include "textures/CCTexture2D.h"

#include "CCDirector.h"
#include "platform/CCCommon.h"
#include "textures/CCImage.h"

namespace cocos2d {

namespace {

GLuint nextTextureName() {
    // Counting starts at 1, which leaves 0 free, the value OpenGL reserves for no texture.
    static GLuint counter = 0;
    return ++counter;
}

CCTexture2DPixelFormat g_defaultAlphaPixelFormat = kCCTexture2DPixelFormat_Default;

}  // namespace

CCTexture2D::CCTexture2D() : m_uName(nextTextureName()) {}

CCTexture2D::~CCTexture2D() = default;

bool CCTexture2D::initWithImage(CCImage* image) {
    if (!image || !image->getData() || image->getWidth() == 0 || image->getHeight() == 0) {
        CCLog("CCTexture2D: cannot make a texture from an empty image");
        return false;
    }
    CCTexture2DPixelFormat format = image->hasAlpha()
                                        ? g_defaultAlphaPixelFormat
                                        : (image->getBytesPerPixel() == 3 ? kCCTexture2DPixelFormat_RGB888
                                                                          : kCCTexture2DPixelFormat_RGBA8888);
    if (!initWithData(nullptr, format, image->getWidth(), image->getHeight(),
                      CCSize(image->getWidth(), image->getHeight())))
        return false;
    // Must follow initWithData(), which guesses alpha from the format and clears the premultiplied
    // flag. An opaque image with four bytes per pixel becomes RGBA8888 and would otherwise be
    // marked as having alpha.
    m_bHasAlpha = image->hasAlpha();
    m_bHasPremultipliedAlpha = image->isPremultipliedAlpha();
    return true;
}

bool CCTexture2D::initWithData(const void* data, CCTexture2DPixelFormat pixelFormat, unsigned int pixelsWide,
                               unsigned int pixelsHigh, const CCSize& contentSize) {
    (void)data;
    m_ePixelFormat = pixelFormat;
    m_uPixelsWide = pixelsWide;
    m_uPixelsHigh = pixelsHigh;
    m_tContentSize = contentSize;
    m_bHasAlpha =
        pixelFormat != kCCTexture2DPixelFormat_RGB888 && pixelFormat != kCCTexture2DPixelFormat_RGB565;
    m_bHasPremultipliedAlpha = false;
    m_bHasMipmaps = false;
    return true;
}

// A 200x100 pixel texture at scale 2 measures 100x50 points; a scale of zero or less counts as 1.
CCSize CCTexture2D::getContentSize() const {
    float scale = CCDirector::sharedDirector()->getContentScaleFactor();
    if (scale <= 0) scale = 1;
    return CCSize(m_tContentSize.width / scale, m_tContentSize.height / scale);
}

void CCTexture2D::setTexParameters(ccTexParams* texParams) {
    if (!texParams) return;
    m_bAntiAlias = texParams->minFilter != 0x2600 /* GL_NEAREST */;
}

// Affects later initWithImage() calls for images with alpha; existing textures keep their format.
void CCTexture2D::setDefaultAlphaPixelFormat(CCTexture2DPixelFormat format) {
    g_defaultAlphaPixelFormat = format;
}

CCTexture2DPixelFormat CCTexture2D::defaultAlphaPixelFormat() {
    return g_defaultAlphaPixelFormat;
}

}  // namespace cocos2d
