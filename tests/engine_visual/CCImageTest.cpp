/*
 * Feeds CCImage with pictures encoded in memory by libpng, libjpeg and libwebp and checks the
 * pixels, flags and log lines that result. The encoders turn a small pattern or a flat colour into
 * bytes, decodedCases pairs those with the expected outcome, and the decoding and truncation tests
 * both walk that table. Further tests cover bad input, an oversized header, raw pixels, saving,
 * and loading through a file source. A refused image must cost one log line, counted by a
 * LogCapture created before the call. The file source is shared state, so the test that installs
 * one also removes it.
 */
#include "textures/CCImage.h"

#include "LogCapture.h"
#include "TempDir.h"
#include "platform/CCFileUtils.h"

#include <gtest/gtest.h>
#include <jpeglib.h>
#include <png.h>
#include <webp/encode.h>
#include <zlib.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <memory>

using cocos2d::CCFileSource;
using cocos2d::CCFileUtils;
using cocos2d::CCImage;
using visualtest::LogCapture;

namespace {

using Bytes = std::vector<unsigned char>;

// Width and height differ, so code that swaps them fails the size and pixel checks.
constexpr int kW = 4;
constexpr int kH = 3;

// The test pattern: colour from the position, the first column half transparent.
void patternPixel(int x, int y, unsigned char* rgba) {
    // The largest values are 3 * 60 = 180 and 2 * 80 = 160, so no channel wraps in a byte and each
    // position keeps its own colour.
    rgba[0] = static_cast<unsigned char>(x * 60);
    rgba[1] = static_cast<unsigned char>(y * 80);
    rgba[2] = 200;
    rgba[3] = x == 0 ? 128 : 255;
}

// Rows are packed without padding, four bytes a pixel: pixel (3, 2) starts at (2 * 4 + 3) * 4 =
// 44, the last four of 48 bytes.
Bytes patternRGBA() {
    Bytes px(kW * kH * 4);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) patternPixel(x, y, &px[(y * kW + x) * 4]);
    return px;
}

// Writes twice: the call with a null buffer only reports the size needed, the second fills the
// buffer. The row stride of 0 tells libpng that the rows are tightly packed, so pixels must hold w
// * h pixels in the given format.
Bytes encodePng(png_uint_32 format, const void* pixels, int w = kW, int h = kH) {
    png_image image;
    // libpng's simplified API expects the opaque pointer and the unused fields to be zero before
    // the first call.
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = w;
    image.height = h;
    image.format = format;
    png_alloc_size_t size = 0;
    EXPECT_TRUE(png_image_write_to_memory(&image, nullptr, &size, 0, pixels, 0, nullptr));
    Bytes out(size);
    EXPECT_TRUE(png_image_write_to_memory(&image, out.data(), &size, 0, pixels, 0, nullptr));
    out.resize(size);
    return out;
}

Bytes pngRGBA() {
    return encodePng(PNG_FORMAT_RGBA, patternRGBA().data());
}

Bytes pngRGB() {
    Bytes rgb;
    Bytes rgba = patternRGBA();
    // Copies three bytes and skips the alpha, turning 48 bytes into 36.
    for (size_t i = 0; i < rgba.size(); i += 4) rgb.insert(rgb.end(), rgba.begin() + i, rgba.begin() + i + 3);
    return encodePng(PNG_FORMAT_RGB, rgb.data());
}

Bytes pngGray() {
    Bytes gray(kW * kH);
    // Pixel (0, 1) is index 4 and gets 80; pixel (3, 2) is index 11 and gets 220. The table in
    // decodedCases relies on both.
    for (size_t i = 0; i < gray.size(); ++i) gray[i] = static_cast<unsigned char>(i * 20);
    return encodePng(PNG_FORMAT_GRAY, gray.data());
}

Bytes pngPalette() {
    // Two colours, the second transparent: a palette with a transparency chunk.
    unsigned char colormap[2 * 4] = {255, 0, 0, 255, 0, 0, 255, 0};
    Bytes index(kW * kH);
    // Even indices are opaque red and odd ones transparent blue, so pixel (0, 1), index 4, is red,
    // and pixel (3, 2), index 11, premultiplies to all zeros.
    for (size_t i = 0; i < index.size(); ++i) index[i] = i % 2;
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = kW;
    image.height = kH;
    image.format = PNG_FORMAT_RGBA_COLORMAP;
    image.colormap_entries = 2;
    png_alloc_size_t size = 0;
    EXPECT_TRUE(png_image_write_to_memory(&image, nullptr, &size, 0, index.data(), 0, colormap));
    Bytes out(size);
    EXPECT_TRUE(png_image_write_to_memory(&image, out.data(), &size, 0, index.data(), 0, colormap));
    out.resize(size);
    return out;
}

// Encodes a flat colour, which JPEG keeps close to its source value, so the decoded result can be
// compared within a small tolerance.
Bytes jpegSolid(int w, int h, unsigned char r, unsigned char g, unsigned char b) {
    jpeg_compress_struct cinfo;
    jpeg_error_mgr err;
    // The error handler must be in place before jpeg_create_compress, which may already report
    // through it.
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_compress(&cinfo);
    unsigned char* mem = nullptr;
    unsigned long memSize = 0;
    jpeg_mem_dest(&cinfo, &mem, &memSize);
    cinfo.image_width = w;
    cinfo.image_height = h;
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    // The defaults depend on in_color_space, so that is set first; the quality comes afterwards
    // because the defaults would overwrite it.
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, 95, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    Bytes row(static_cast<size_t>(w) * 3);
    for (int x = 0; x < w; ++x) {
        row[x * 3] = r;
        row[x * 3 + 1] = g;
        row[x * 3 + 2] = b;
    }
    // The library advances next_scanline on each write, and the same row serves for the whole
    // height.
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW p = row.data();
        jpeg_write_scanlines(&cinfo, &p, 1);
    }
    jpeg_finish_compress(&cinfo);
    // The bytes are copied out because jpeg_mem_dest had the library allocate mem, which the
    // caller must free.
    Bytes out(mem, mem + memSize);
    jpeg_destroy_compress(&cinfo);
    free(mem);
    return out;
}

Bytes webpLossless(bool alpha) {
    Bytes rgba = patternRGBA();
    if (!alpha)
        for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
    uint8_t* out = nullptr;
    // Lossless coding lets the WebP cases demand exact pixels. The stride is in bytes, 4 * 4 = 16,
    // and the output belongs to the library until WebPFree.
    size_t size = WebPEncodeLosslessRGBA(rgba.data(), kW, kH, kW * 4, &out);
    Bytes bytes(out, out + size);
    WebPFree(out);
    return bytes;
}

// One row of the decoding table. make builds the encoded bytes on demand, format is both the label
// passed in and the one detection must find, and the expected pixels hold as many channels as the
// decoded layout has.
struct Decoded {
    const char* what;
    std::function<Bytes()> make;
    CCImage::EImageFormat format;
    int bytesPerPixel;
    bool alpha;
    bool premultiplied;
    // Expected pixel at (0, 1) and (3, 2), in the decoded layout.
    std::vector<int> at01, at32;
    int tolerance;
};

// Scales a colour by its alpha without a division. premul(80, 128) is 80 * 129 >> 8 = 40 and
// premul(200, 128) is 100; alpha 255 leaves the colour as it is and alpha 0 gives 0.
int premul(int c, int a) {
    return (c * (a + 1)) >> 8;
}

// PNG comes out as four bytes a pixel even from grey or RGB input, with alpha filled with 255,
// while JPEG stays at three. The premultiplied flag is expected just where the picture has alpha.
std::vector<Decoded> decodedCases() {
    return {
        {"PNG with alpha",
         pngRGBA,
         CCImage::kFmtPng,
         4,
         true,
         true,
         {0, premul(80, 128), premul(200, 128), 128},
         {180, 160, 200, 255},
         0},
        {"PNG opaque RGB",
         pngRGB,
         CCImage::kFmtPng,
         4,
         false,
         false,
         {0, 80, 200, 255},
         {180, 160, 200, 255},
         0},
        {"PNG grey", pngGray, CCImage::kFmtPng, 4, false, false, {80, 80, 80, 255}, {220, 220, 220, 255}, 0},
        {"PNG palette with transparency",
         pngPalette,
         CCImage::kFmtPng,
         4,
         true,
         true,
         {255, 0, 0, 255},
         {0, 0, 0, 0},
         0},
        {"JPEG",
         [] { return jpegSolid(16, 8, 200, 100, 50); },
         CCImage::kFmtJpg,
         3,
         false,
         false,
         {200, 100, 50},
         {200, 100, 50},
         6},
        {"WebP with alpha",
         [] { return webpLossless(true); },
         CCImage::kFmtWebp,
         4,
         true,
         true,
         {0, premul(80, 128), premul(200, 128), 128},
         {180, 160, 200, 255},
         0},
        {"WebP opaque",
         [] { return webpLossless(false); },
         CCImage::kFmtWebp,
         4,
         false,
         false,
         {0, 80, 200, 255},
         {180, 160, 200, 255},
         0},
    };
}

// Compares as many channels as expected holds, and assumes rows without padding. The image must
// have been loaded, since getData is read directly.
void expectPixel(CCImage& image, int x, int y, const std::vector<int>& expected, int tolerance) {
    const unsigned char* p = image.getData() + (y * image.getWidth() + x) * image.getBytesPerPixel();
    for (size_t c = 0; c < expected.size(); ++c) {
        EXPECT_NEAR(expected[c], p[c], tolerance) << "pixel " << x << "," << y << " channel " << c;
    }
}

TEST(CCImageTest, DecodesEachFormatGivenOrSniffed) {
    for (const Decoded& c : decodedCases()) {
        SCOPED_TRACE(c.what);
        Bytes bytes = c.make();
        // The second pass withholds the format, so the loader has to recognise it from the bytes
        // and reach the same result.
        for (CCImage::EImageFormat given : {c.format, CCImage::kFmtUnKnown}) {
            CCImage image;
            LogCapture log;
            ASSERT_TRUE(image.initWithImageData(bytes.data(), static_cast<int>(bytes.size()), given));
            EXPECT_EQ(0u, log.count());
            // The JPEG case is a 16 by 8 flat colour; the others use the 4 by 3 pattern.
            bool jpeg = c.format == CCImage::kFmtJpg;
            EXPECT_EQ(jpeg ? 16 : kW, image.getWidth());
            EXPECT_EQ(jpeg ? 8 : kH, image.getHeight());
            EXPECT_EQ(c.bytesPerPixel, image.getBytesPerPixel());
            EXPECT_EQ(image.getWidth() * image.getHeight() * c.bytesPerPixel, image.getDataLen());
            EXPECT_EQ(8, image.getBitsPerComponent());
            EXPECT_EQ(c.alpha, image.hasAlpha());
            EXPECT_EQ(c.premultiplied, image.isPremultipliedAlpha());
            expectPixel(image, 0, 1, c.at01, c.tolerance);
            expectPixel(image, 3, 2, c.at32, c.tolerance);
        }
        EXPECT_EQ(c.format, CCImage::detectFormat(bytes.data(), bytes.size()));
    }
}

// A prefix of an image in a buffer of exactly its size: refused with one log line, except a
// PNG cut only in its closing chunk, whose pixels are all there.
TEST(CCImageTest, TruncatedImagesFailCleanly) {
    for (const Decoded& c : decodedCases()) {
        SCOPED_TRACE(c.what);
        Bytes bytes = c.make();
        // A PNG's closing chunk has no data: 4 bytes of length, 4 of type and 4 of checksum.
        const size_t kEndChunk = 12;
        for (size_t n = 0; n < bytes.size(); ++n) {
            // A heap block of the exact length lets a memory checker notice a read past the cut,
            // which a longer buffer would hide. Length 0 still gets one byte.
            std::unique_ptr<unsigned char[]> prefix(new unsigned char[n ? n : 1]);
            std::memcpy(prefix.get(), bytes.data(), n);
            CCImage image;
            LogCapture log;
            bool ok = image.initWithImageData(prefix.get(), static_cast<int>(n), c.format);
            if (ok) {
                EXPECT_EQ(CCImage::kFmtPng, c.format) << "cut at " << n;
                EXPECT_GE(n, bytes.size() - kEndChunk) << "cut at " << n;
                EXPECT_EQ(0u, log.count());
            } else {
                EXPECT_EQ(1u, log.count()) << "cut at " << n;
                // A failed load must leave the image empty, without partly decoded rows or a stale
                // size.
                EXPECT_EQ(nullptr, image.getData());
                EXPECT_EQ(0, image.getWidth());
            }
        }
    }
}

TEST(CCImageTest, GarbageAndMislabelledDataFailWithOneLogLine) {
    Bytes garbage(1000);
    // The fixed seed gives the same bytes on each run, so a failure can be repeated. The upper
    // bits are taken because the low bits of such a generator repeat quickly.
    uint32_t seed = 12345;
    for (unsigned char& b : garbage) {
        seed = seed * 1103515245u + 12345u;
        b = static_cast<unsigned char>(seed >> 16);
    }
    Bytes pngHead = garbage, jpegHead = garbage, webpHead = garbage;
    // The signatures are copied by length, as the WebP one contains zero bytes that would end a
    // string copy. They get the garbage past format detection and into the decoders.
    std::memcpy(pngHead.data(), "\x89PNG\r\n\x1a\n", 8);
    std::memcpy(jpegHead.data(), "\xff\xd8\xff", 3);
    std::memcpy(webpHead.data(), "RIFF\x10\0\0\0WEBPVP8 ", 16);
    Bytes tiff = {'I', 'I', '*', 0, 8, 0, 0, 0};
    struct Case {
        const char* what;
        Bytes bytes;
        CCImage::EImageFormat format;
    } cases[] = {
        {"garbage as PNG", garbage, CCImage::kFmtPng},
        {"garbage as JPEG", garbage, CCImage::kFmtJpg},
        {"garbage as WebP", garbage, CCImage::kFmtWebp},
        {"garbage of no format", garbage, CCImage::kFmtUnKnown},
        {"PNG magic then garbage", pngHead, CCImage::kFmtUnKnown},
        {"JPEG magic then garbage", jpegHead, CCImage::kFmtUnKnown},
        {"WebP magic then garbage", webpHead, CCImage::kFmtUnKnown},
        {"JPEG given as PNG", jpegSolid(8, 8, 1, 2, 3), CCImage::kFmtPng},
        {"PNG given as JPEG", pngRGBA(), CCImage::kFmtJpg},
        {"TIFF", tiff, CCImage::kFmtUnKnown},
        {"raw data without a size", patternRGBA(), CCImage::kFmtRawData},
    };
    // A format that is given is binding: a valid JPEG labelled as PNG must fail and not be rescued
    // by detection.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CCImage image;
        LogCapture log;
        EXPECT_FALSE(image.initWithImageData(const_cast<unsigned char*>(c.bytes.data()),
                                             static_cast<int>(c.bytes.size()), c.format));
        EXPECT_EQ(1u, log.count()) << (log.count() ? log.last() : "");
        EXPECT_EQ(nullptr, image.getData());
    }
    CCImage image;
    LogCapture log;
    EXPECT_FALSE(image.initWithImageData(nullptr, 10));
    EXPECT_EQ(1u, log.count());
}

TEST(CCImageTest, ImagesLargerThanTheLimitAreRefused) {
    // Starts from a valid one-pixel PNG and rewrites its header, so a huge size can be claimed
    // without building a huge picture.
    Bytes png = encodePng(PNG_FORMAT_GRAY, "\x10", 1, 1);
    // IHDR: length(4) "IHDR"(4) width(4) height(4) ... CRC over type and data.
    const size_t ihdr = 8;
    // PNG stores numbers with the high byte first: 60000 is 0xEA60 and becomes 00 00 EA 60.
    auto be32 = [&](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) png[at + i] = static_cast<unsigned char>(v >> (24 - 8 * i));
    };
    be32(ihdr + 8, 60000);
    be32(ihdr + 12, 60000);
    // The checksum covers 4 bytes of type and 13 of data, starting at offset 12, and sits at
    // offset 29. With the old value the header would be refused as damaged before its size
    // mattered.
    be32(ihdr + 8 + 13, static_cast<uint32_t>(crc32(0, png.data() + ihdr + 4, 17)));
    CCImage image;
    LogCapture log;
    EXPECT_FALSE(image.initWithImageData(png.data(), static_cast<int>(png.size())));
    ASSERT_EQ(1u, log.count());
    // The size in the message shows that the limit caused the refusal and not some other decoding
    // error.
    EXPECT_NE(std::string::npos, log.last().find("60000x60000"));
}

TEST(CCImageTest, RawDataIsTakenAsGiven) {
    Bytes px = patternRGBA();
    CCImage image;
    ASSERT_TRUE(
        image.initWithImageData(px.data(), static_cast<int>(px.size()), CCImage::kFmtRawData, kW, kH, 8));
    EXPECT_EQ(kW, image.getWidth());
    EXPECT_TRUE(image.hasAlpha());
    // Raw pixels are kept byte for byte, so the half transparent column is not multiplied as it
    // would be for a PNG.
    EXPECT_FALSE(image.isPremultipliedAlpha());
    EXPECT_EQ(0, std::memcmp(px.data(), image.getData(), px.size()));

    LogCapture log;
    // 4 * 3 * 4 needs 48 bytes, so 47 are refused; the next call has enough bytes but asks for 16
    // bits a component.
    EXPECT_FALSE(
        image.initWithImageData(px.data(), static_cast<int>(px.size()) - 1, CCImage::kFmtRawData, kW, kH, 8));
    EXPECT_FALSE(
        image.initWithImageData(px.data(), static_cast<int>(px.size()), CCImage::kFmtRawData, kW, kH, 16));
    EXPECT_EQ(2u, log.count());
}

TEST(CCImageTest, SavedFilesReadBack) {
    wztest::TempDir dir;
    Bytes px = patternRGBA();
    for (size_t i = 3; i < px.size(); i += 4) px[i] = 255;  // opaque, so premultiplying changes nothing
    CCImage image;
    ASSERT_TRUE(
        image.initWithImageData(px.data(), static_cast<int>(px.size()), CCImage::kFmtRawData, kW, kH));

    struct Case {
        const char* file;
        bool toRGB;
        bool alpha;
        int bytesPerPixel;
        int tolerance;
    } cases[] = {
        {"rgba.png", false, true, 4, 0},
        {"rgb.png", true, false, 4, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        std::string path = dir.str() + "/" + c.file;
        // With toRGB the file loses its alpha, yet it reads back as four bytes a pixel with alpha
        // 255, so the same opaque source serves both cases.
        ASSERT_TRUE(image.saveToFile(path.c_str(), c.toRGB));
        CCImage back;
        ASSERT_TRUE(back.initWithImageFile(path.c_str(), CCImage::kFmtUnKnown));
        EXPECT_EQ(kW, back.getWidth());
        EXPECT_EQ(kH, back.getHeight());
        EXPECT_EQ(c.alpha, back.hasAlpha());
        ASSERT_EQ(c.bytesPerPixel, back.getBytesPerPixel());
        for (int y = 0; y < kH; ++y) {
            for (int x = 0; x < kW; ++x) {
                std::vector<int> want(px.begin() + (y * kW + x) * 4,
                                      px.begin() + (y * kW + x) * 4 + c.bytesPerPixel);
                expectPixel(back, x, y, want, c.tolerance);
            }
        }
    }

    // JPEG is lossy: a flat colour comes back close.
    Bytes flat(16 * 16 * 4);
    for (size_t i = 0; i < flat.size(); i += 4) {
        flat[i] = 200;
        flat[i + 1] = 100;
        flat[i + 2] = 50;
        flat[i + 3] = 255;
    }
    CCImage photo;
    ASSERT_TRUE(
        photo.initWithImageData(flat.data(), static_cast<int>(flat.size()), CCImage::kFmtRawData, 16, 16));
    // The upper-case extension must still select JPEG. Reading back with kFmtJpg proves it,
    // because PNG bytes under that label are refused.
    std::string jpegPath = dir.str() + "/photo.JPG";
    ASSERT_TRUE(photo.saveToFile(jpegPath.c_str(), false));
    CCImage jpegBack;
    ASSERT_TRUE(jpegBack.initWithImageFile(jpegPath.c_str(), CCImage::kFmtJpg));
    EXPECT_EQ(3, jpegBack.getBytesPerPixel());
    expectPixel(jpegBack, 7, 9, {200, 100, 50}, 6);

    LogCapture log;
    // Three refusals, one log line each: an unsupported extension, a folder that does not exist
    // and an image that holds no pixels.
    EXPECT_FALSE(image.saveToFile((dir.str() + "/image.bmp").c_str(), false));
    EXPECT_FALSE(image.saveToFile((dir.str() + "/no/such/folder/a.png").c_str(), false));
    CCImage empty;
    EXPECT_FALSE(empty.saveToFile((dir.str() + "/empty.png").c_str(), false));
    EXPECT_EQ(3u, log.count());
}

// Serves files from memory, as the client's resource packages do.
class MemorySource : public CCFileSource {
public:
    // Keyed by the exact name passed to the loader; a name not in the map counts as a missing
    // file.
    std::map<std::string, Bytes> files;
    std::string fullPathForFilename(const std::string&) override { return ""; }
    bool readFileData(const std::string& name, std::vector<unsigned char>& out) override {
        auto it = files.find(name);
        if (it == files.end()) return false;
        out = it->second;
        return true;
    }
    bool fileExists(const std::string& name) override { return files.count(name) != 0; }
};

TEST(CCImageTest, FilesAreReadThroughTheInstalledSourceFirst) {
    MemorySource source;
    source.files["main/gold.png"] = pngRGBA();
    Bytes png = pngRGBA();
    // 40 bytes hold the 8-byte signature and the 25-byte header chunk plus 7 bytes more, so the
    // data is recognised as PNG but has no pixels to decode.
    source.files["main/broken.png"] = Bytes(png.begin(), png.begin() + 40);
    CCFileUtils::sharedFileUtils()->setFileSource(&source);
    {
        CCImage image;
        EXPECT_TRUE(image.initWithImageFile("main/gold.png"));
        EXPECT_EQ(kW, image.getWidth());
        LogCapture log;
        EXPECT_FALSE(image.initWithImageFile("main/missing.png"));
        EXPECT_FALSE(image.initWithImageFile("main/broken.png"));
        EXPECT_FALSE(image.initWithImageFile(nullptr));
        // One line for each failure, in call order, so entries 0 and 1 can be matched to their
        // file names; the null path has no name to look for.
        EXPECT_EQ(3u, log.count());
        EXPECT_NE(std::string::npos, log.all()[0].find("main/missing.png"));
        EXPECT_NE(std::string::npos, log.all()[1].find("main/broken.png"));
    }
    // The source is a local object, so the shared file utilities must drop the pointer before the
    // test ends; the check below then goes to the disk.
    CCFileUtils::sharedFileUtils()->setFileSource(nullptr);

    wztest::TempDir dir;
    LogCapture log;
    CCImage image;
    EXPECT_FALSE(image.initWithImageFile((dir.str() + "/none.png").c_str()));
    EXPECT_EQ(1u, log.count());
}

}  // namespace
