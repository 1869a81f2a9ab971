#pragma once
// A decoded bitmap in memory: the pixels textures are made from, and what render textures
// save. Decodes PNG (libpng), JPEG (libjpeg) and WebP (libwebp), or takes raw RGBA8888.
//
// Pixel layouts after a successful init:
//   PNG   RGBA8888 for every PNG colour type (palette, grey and 16-bit are expanded); when the
//         file has an alpha channel or transparency chunk, hasAlpha() and the colours are
//         premultiplied by alpha (isPremultipliedAlpha()), as the engine keeps them.
//   WebP  RGBA8888; with alpha, premultiplied like PNG.
//   JPEG  RGB888 (3 bytes per pixel), no alpha.
//   raw   RGBA8888 as given, taken as not premultiplied.
// TIFF is recognised but not decoded on this platform: init fails with a log line.
// A missing, corrupt or truncated image makes init return false with one log line; the image
// then holds no pixels.
#include "cocoa/CCObject.h"

#include <string>
#include <vector>

namespace cocos2d {

class CCImage : public CCObject {
public:
    typedef enum {
        kFmtJpg = 0,
        kFmtPng = 1,
        kFmtTiff = 2,
        kFmtWebp = 3,
        kFmtRawData = 4,
        kFmtUnKnown = 5,
    } EImageFormat;

    // Larger images are refused as corrupt: no asset of this game comes near it.
    static const int kMaxPixels = 4096 * 4096;

    CCImage();
    ~CCImage() override;

    // Decodes the bytes (borrowed for the call). kFmtUnKnown picks the format from the magic
    // bytes. kFmtRawData takes width × height RGBA8888 pixels (len at least width × height × 4)
    // with bitsPerComponent 8.
    bool initWithImageData(void* data, int len, EImageFormat fmt = kFmtUnKnown, int width = 0, int height = 0,
                           int bitsPerComponent = 8);
    // Reads the bytes through CCFileUtils::getResourceData (so installed resource sources come
    // first) and decodes them as fmt.
    bool initWithImageFile(const char* path, EImageFormat fmt = kFmtPng);

    // Writes the pixels as PNG (".png") or JPEG (".jpg", ".jpeg"), by the path's extension.
    // isToRGB drops the alpha channel. False, with a log line, when nothing could be written.
    bool saveToFile(const char* path, bool isToRGB = true);

    unsigned char* getData() { return m_data.empty() ? nullptr : m_data.data(); }
    // The byte length of getData(): width × height × (4, or 3 for JPEG).
    int getDataLen() const { return static_cast<int>(m_data.size()); }
    unsigned short getWidth() const { return m_nWidth; }
    unsigned short getHeight() const { return m_nHeight; }
    int getBitsPerComponent() const { return m_nBitsPerComponent; }
    bool hasAlpha() const { return m_bHasAlpha; }
    bool isPremultipliedAlpha() const { return m_bPreMulti; }
    // Bytes per pixel of getData(): 4 (RGBA8888) or 3 (RGB888).
    int getBytesPerPixel() const { return m_bytesPerPixel; }

    // The format the magic bytes show, kFmtUnKnown when none.
    static EImageFormat detectFormat(const unsigned char* data, size_t len);

private:
    void clear();
    bool decodePng(const unsigned char* data, size_t len);
    bool decodeJpeg(const unsigned char* data, size_t len);
    bool decodeWebp(const unsigned char* data, size_t len);
    bool takeRaw(const unsigned char* data, size_t len, int width, int height, int bitsPerComponent);
    void premultiply();
    bool setSize(unsigned long width, unsigned long height, int bytesPerPixel);

    std::vector<unsigned char> m_data;
    unsigned short m_nWidth = 0;
    unsigned short m_nHeight = 0;
    int m_nBitsPerComponent = 0;
    int m_bytesPerPixel = 0;
    bool m_bHasAlpha = false;
    bool m_bPreMulti = false;
    // Names the image in log lines: the file, or "image data".
    std::string m_origin;
};

}  // namespace cocos2d
