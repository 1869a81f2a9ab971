/*
 * Keeps a canvas as RGBA bytes in m_pixels, gives it a texture and a child sprite for display, and
 * writes it out as an image. Init must succeed first: it sizes the bytes, which clearing fills and
 * newCCImage copies row by row into a CCImage for saveToFile. Width and height are held in pixels,
 * after the content scale. The begin and end calls only switch a flag, which neither clearing nor
 * saving looks at.
 */
#include "misc_nodes/CCRenderTexture.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "CCDirector.h"
#include "platform/CCCommon.h"
#include "platform/CCFileUtils.h"
#include "platform/CCPlatformMacros.h"
#include "sprite_nodes/CCSprite.h"
#include "textures/CCImage.h"

namespace cocos2d {

namespace {

// Longest side in pixels, after scaling; it bounds the buffer at 4096 x 4096 x 4 bytes, which is
// 64 MiB.
const int kMaxSide = 4096;

// Clamps first, then rounds to nearest: 0.5 gives 127.5 + 0.5 = 128, and 1.7 gives 255.
GLubyte toByte(float v) {
    return static_cast<GLubyte>(std::min(1.0f, std::max(0.0f, v)) * 255.0f + 0.5f);
}

}  // namespace

CCRenderTexture::CCRenderTexture() = default;

CCRenderTexture::~CCRenderTexture() {
    CC_SAFE_RELEASE(m_pSprite);
    CC_SAFE_RELEASE(m_pTexture);
}

CCRenderTexture* CCRenderTexture::create(int w, int h, CCTexture2DPixelFormat eFormat,
                                         GLuint uDepthStencilFormat) {
    CCRenderTexture* rt = new CCRenderTexture();
    if (rt->initWithWidthAndHeight(w, h, eFormat, uDepthStencilFormat)) {
        rt->autorelease();
        return rt;
    }
    delete rt;
    return nullptr;
}

CCRenderTexture* CCRenderTexture::create(int w, int h, CCTexture2DPixelFormat eFormat) {
    return create(w, h, eFormat, 0);
}

CCRenderTexture* CCRenderTexture::create(int w, int h) {
    return create(w, h, kCCTexture2DPixelFormat_RGBA8888, 0);
}

bool CCRenderTexture::initWithWidthAndHeight(int w, int h, CCTexture2DPixelFormat eFormat) {
    return initWithWidthAndHeight(w, h, eFormat, 0);
}

bool CCRenderTexture::initWithWidthAndHeight(int w, int h, CCTexture2DPixelFormat eFormat,
                                             GLuint uDepthStencilFormat) {
    (void)uDepthStencilFormat;
    float scale = CCDirector::sharedDirector()->getContentScaleFactor();
    // A scale of zero or less would turn each size into an invalid one, so it counts as 1.
    if (scale <= 0) scale = 1;
    // Fractions are cut off: 101 at scale 1.5 is 151.5 and becomes 151. The limits below apply to
    // these pixels, while the log prints the unscaled size.
    int pw = static_cast<int>(w * scale), ph = static_cast<int>(h * scale);
    if (pw < 1 || ph < 1 || pw > kMaxSide || ph > kMaxSide) {
        CCLog("CCRenderTexture: cannot make a %dx%d canvas", w, h);
        return false;
    }
    if (!CCNode::init()) return false;
    m_nWidth = pw;
    m_nHeight = ph;
    m_ePixelFormat = eFormat;
    // Four bytes per pixel whatever eFormat says. The cast comes first so that the product is
    // computed in size_t.
    m_pixels.assign(static_cast<size_t>(pw) * ph * 4, 0);
    // A second init drops the earlier texture here, and setSprite drops the earlier sprite.
    CC_SAFE_RELEASE_NULL(m_pTexture);
    m_pTexture = new CCTexture2D();
    m_pTexture->initWithData(nullptr, eFormat, pw, ph,
                             CCSize(static_cast<float>(pw), static_cast<float>(ph)));
    m_pTexture->setDebugName("render texture");
    setSprite(CCSprite::createWithTexture(m_pTexture));
    m_pSprite->setScaleY(-1);
    return true;
}

std::string CCRenderTexture::describe() {
    char buf[64];
    std::snprintf(buf, sizeof buf, " canvas=%dx%d", m_nWidth, m_nHeight);
    return CCNode::describe() + buf;
}

void CCRenderTexture::begin() {
    m_bRendering = true;
}

void CCRenderTexture::beginWithClear(float r, float g, float b, float a) {
    begin();
    clear(r, g, b, a);
}

void CCRenderTexture::beginWithClear(float r, float g, float b, float a, float depthValue) {
    (void)depthValue;
    beginWithClear(r, g, b, a);
}

void CCRenderTexture::beginWithClear(float r, float g, float b, float a, float depthValue, int stencilValue) {
    (void)depthValue;
    (void)stencilValue;
    beginWithClear(r, g, b, a);
}

void CCRenderTexture::end() {
    m_bRendering = false;
}

// The colour is remembered as given, while the bytes are clamped. Before init m_pixels is empty,
// so only the colour is stored.
void CCRenderTexture::clear(float r, float g, float b, float a) {
    m_sClearColor = ccc4f(r, g, b, a);
    GLubyte px[4] = {toByte(r), toByte(g), toByte(b), toByte(a)};
    for (size_t i = 0; i < m_pixels.size(); i += 4) std::copy(px, px + 4, m_pixels.begin() + i);
}

CCImage* CCRenderTexture::newCCImage(bool flipImage) {
    if (m_pixels.empty()) return nullptr;
    std::vector<unsigned char> rows(m_pixels.size());
    size_t stride = static_cast<size_t>(m_nWidth) * 4;
    for (int y = 0; y < m_nHeight; ++y) {
        // Stored rows run bottom first, so flipping puts the top row first: with height 3, output
        // rows 0, 1, 2 read stored rows 2, 1, 0.
        int from = flipImage ? m_nHeight - 1 - y : y;
        std::copy(m_pixels.begin() + from * stride, m_pixels.begin() + (from + 1) * stride,
                  rows.begin() + y * stride);
    }
    CCImage* image = new CCImage();
    if (!image->initWithImageData(rows.data(), static_cast<int>(rows.size()), CCImage::kFmtRawData, m_nWidth,
                                  m_nHeight, 8)) {
        image->release();
        return nullptr;
    }
    return image;
}

bool CCRenderTexture::saveToFile(const char* szFilePath) {
    std::string name = szFilePath ? szFilePath : "";
    std::string lower = name;
    // The lambda takes unsigned char because tolower is undefined for negative char values.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    // The length tests come first because size() - 4 would wrap around for a shorter name.
    // "Shot.JPG" gives JPEG; other endings give PNG.
    bool jpeg =
        lower.size() >= 4 && (lower.compare(lower.size() - 4, 4, ".jpg") == 0 ||
                              (lower.size() >= 5 && lower.compare(lower.size() - 5, 5, ".jpeg") == 0));
    return saveToFile(szFilePath, jpeg ? kCCImageFormatJPEG : kCCImageFormatPNG);
}

bool CCRenderTexture::saveToFile(const char* name, tCCImageFormat format) {
    if (!name || !*name) {
        CCLog("CCRenderTexture: saveToFile without a name");
        return false;
    }
    CCImage* image = newCCImage(true);
    if (!image) {
        CCLog("CCRenderTexture: nothing to save to %s", name);
        return false;
    }
    std::string path = CCFileUtils::sharedFileUtils()->getWritablePath() + name;
    bool saved = image->saveToFile(path.c_str(), format == kCCImageFormatJPEG);
    image->release();
    return saved;  // CCImage logs a failed write
}

// Passing the current sprite changes nothing; null just takes the old one away. The reference held
// here keeps the old sprite alive while removeChild works on it.
void CCRenderTexture::setSprite(CCSprite* sprite) {
    if (sprite == m_pSprite) return;
    if (m_pSprite) {
        removeChild(m_pSprite, true);
        m_pSprite->release();
    }
    m_pSprite = sprite;
    if (m_pSprite) {
        m_pSprite->retain();
        addChild(m_pSprite);
    }
}

}  // namespace cocos2d
