#pragma once
// An off-screen canvas of a fixed size. Nodes visited between begin() and end() would be
// drawn into it; clearing fills it with a colour. saveToFile writes it as an image into the
// engine's writable folder. Its sprite (a child, flipped vertically as in the engine) shows
// the canvas texture.
//
// Headless: nothing is rasterised, so the canvas holds its clear colour (transparent black
// until cleared); the saved file is a valid image of the canvas size.
#include <string>
#include <vector>

#include "base_nodes/CCNode.h"
#include "textures/CCTexture2D.h"

namespace cocos2d {

class CCImage;
class CCSprite;

typedef enum {
    kCCImageFormatJPEG = 0,
    kCCImageFormatPNG = 1,
} tCCImageFormat;

class CCRenderTexture : public CCNode {
public:
    CCRenderTexture();
    ~CCRenderTexture() override;

    // Autoreleased; null, with a log line, for a size below one pixel.
    static CCRenderTexture* create(int w, int h, CCTexture2DPixelFormat eFormat, GLuint uDepthStencilFormat);
    static CCRenderTexture* create(int w, int h, CCTexture2DPixelFormat eFormat);
    static CCRenderTexture* create(int w, int h);
    bool initWithWidthAndHeight(int w, int h, CCTexture2DPixelFormat eFormat);
    bool initWithWidthAndHeight(int w, int h, CCTexture2DPixelFormat eFormat, GLuint uDepthStencilFormat);

    std::string describe() override;

    // Rendering passes; visits in between draw nothing headless.
    void begin();
    void beginWithClear(float r, float g, float b, float a);
    void beginWithClear(float r, float g, float b, float a, float depthValue);
    void beginWithClear(float r, float g, float b, float a, float depthValue, int stencilValue);
    void end();
    bool isRendering() const { return m_bRendering; }
    // Fills the canvas with the colour (components 0 to 1).
    void clear(float r, float g, float b, float a);
    void clearDepth(float depthValue) { (void)depthValue; }
    void clearStencil(int stencilValue) { (void)stencilValue; }

    // A new image of the canvas (one reference, the caller releases it); rows top first.
    CCImage* newCCImage(bool flipImage = true);
    // Writes getWritablePath() + fileName; PNG or JPEG by format. False, with a log line,
    // when the file cannot be written.
    bool saveToFile(const char* szFilePath);
    bool saveToFile(const char* name, tCCImageFormat format);

    CCSprite* getSprite() const { return m_pSprite; }
    void setSprite(CCSprite* sprite);
    int getPixelsWide() const { return m_nWidth; }
    int getPixelsHigh() const { return m_nHeight; }
    CCTexture2DPixelFormat getPixelFormat() const { return m_ePixelFormat; }
    const ccColor4F& getClearColor() const { return m_sClearColor; }
    void setClearColor(const ccColor4F& color) { m_sClearColor = color; }

protected:
    int m_nWidth = 0;
    int m_nHeight = 0;
    CCTexture2DPixelFormat m_ePixelFormat = kCCTexture2DPixelFormat_RGBA8888;
    std::vector<unsigned char> m_pixels;  // RGBA8888, rows bottom first
    ccColor4F m_sClearColor = {0, 0, 0, 0};
    CCTexture2D* m_pTexture = nullptr;  // retained
    CCSprite* m_pSprite = nullptr;      // retained, also a child
    bool m_bRendering = false;
};

}  // namespace cocos2d
