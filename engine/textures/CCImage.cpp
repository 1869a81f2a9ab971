/*
 * Turns encoded or raw image bytes into one tightly packed 8-bit pixel buffer and writes that
 * buffer out again as PNG or JPEG. A file load reads the bytes, notes the path in m_origin and
 * hands over to initWithImageData, which picks a decoder by format. The library decoders learn the
 * dimensions first, call setSize to allocate m_data, have the pixels written straight into it and,
 * where alpha is present, end with premultiply. A decoder may fail with the buffer half filled;
 * initWithImageData then clears it.
 */
#include "textures/CCImage.h"

#include "platform/CCCommon.h"
#include "platform/CCFileUtils.h"

#include <jpeglib.h>
#include <png.h>
#include <webp/decode.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <memory>

namespace cocos2d {

namespace {

const unsigned char kPngMagic[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

// libjpeg reports fatal errors through error_exit, which must not return: it jumps back to the
// decoder's set-up point. Warnings (corrupt but decodable data) are counted so that a damaged
// file is refused rather than shown half grey.
struct JpegErrors {
    // Must stay the first member: the callbacks get a jpeg_error_mgr pointer from cinfo->err and
    // cast it back to JpegErrors, which works only while both share one address.
    jpeg_error_mgr mgr;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
    int warnings;
};

// Formats the message before jumping, because the text is built from error fields reached through
// cinfo. The setjmp in writeJpeg or decodeJpeg must still be on the stack when this runs.
void jpegErrorExit(j_common_ptr cinfo) {
    JpegErrors* errors = reinterpret_cast<JpegErrors*>(cinfo->err);
    (*cinfo->err->format_message)(cinfo, errors->message);
    std::longjmp(errors->jump, 1);
}

// libjpeg passes level -1 for a warning and 0 or more for trace output. Only the first warning's
// text is kept while the count goes on; a later fatal error overwrites the text through
// jpegErrorExit.
void jpegEmitMessage(j_common_ptr cinfo, int level) {
    if (level >= 0) return;  // trace messages
    JpegErrors* errors = reinterpret_cast<JpegErrors*>(cinfo->err);
    if (errors->warnings++ == 0) (*cinfo->err->format_message)(cinfo, errors->message);
}

void jpegOutputMessage(j_common_ptr) {}

void installJpegErrors(JpegErrors& errors) {
    // Fills in the default handlers, so the replacements below have to come after it.
    jpeg_std_error(&errors.mgr);
    errors.mgr.error_exit = jpegErrorExit;
    errors.mgr.emit_message = jpegEmitMessage;
    errors.mgr.output_message = jpegOutputMessage;
    errors.message[0] = '\0';
    errors.warnings = 0;
}

// Lowers only the letters of s, so suffix has to be given in lower case: "A.JPG" matches ".jpg",
// but a suffix of ".JPG" would match nothing.
bool endsWithNoCase(const std::string& s, const char* suffix) {
    size_t n = std::strlen(suffix);
    if (s.size() < n) return false;
    for (size_t i = 0; i < n; ++i) {
        char c = s[s.size() - n + i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != suffix[i]) return false;
    }
    return true;
}

// Writes RGB888 rows as a baseline JPEG. Only plain data crosses the jump.
bool writeJpeg(FILE* file, const unsigned char* rgb, int width, int height, char* message) {
    jpeg_compress_struct cinfo;
    JpegErrors errors;
    installJpegErrors(errors);
    cinfo.err = &errors.mgr;
    if (setjmp(errors.jump)) {
        std::strcpy(message, errors.message);
        jpeg_destroy_compress(&cinfo);
        return false;
    }
    jpeg_create_compress(&cinfo);
    jpeg_stdio_dest(&cinfo, file);
    cinfo.image_width = static_cast<JDIMENSION>(width);
    cinfo.image_height = static_cast<JDIMENSION>(height);
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    // Derives its settings from in_color_space, so the colour space has to be set before it, and
    // the quality after it, as the defaults would overwrite that.
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, 90, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(rgb + static_cast<size_t>(cinfo.next_scanline) * width * 3);
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    return true;
}

}  // namespace

CCImage::CCImage() = default;
CCImage::~CCImage() = default;

// Leaves m_origin alone: initWithImageFile sets it, and initWithImageData then calls this before
// decoding. shrink_to_fit asks the vector to give its memory back, which clearing alone does not
// do.
void CCImage::clear() {
    m_data.clear();
    m_data.shrink_to_fit();
    m_nWidth = m_nHeight = 0;
    m_nBitsPerComponent = 0;
    m_bytesPerPixel = 0;
    m_bHasAlpha = false;
    m_bPreMulti = false;
}

bool CCImage::setSize(unsigned long width, unsigned long height, int bytesPerPixel) {
    // The side limit protects the casts to unsigned short and, being tested first, keeps the
    // product within 32 bits: 65535 * 65535 is 4294836225. The pixel limit of 16777216 lets
    // 8192x2048 pass and refuses 8192x4096.
    if (width == 0 || height == 0 || width > 0xFFFF || height > 0xFFFF ||
        width * height > static_cast<unsigned long>(kMaxPixels)) {
        CCLog("CCImage: %s: unsupported size %lux%lu", m_origin.c_str(), width, height);
        return false;
    }
    m_nWidth = static_cast<unsigned short>(width);
    m_nHeight = static_cast<unsigned short>(height);
    m_bytesPerPixel = bytesPerPixel;
    m_nBitsPerComponent = 8;
    m_data.assign(static_cast<size_t>(width) * height * static_cast<size_t>(bytesPerPixel), 0);
    return true;
}

CCImage::EImageFormat CCImage::detectFormat(const unsigned char* data, size_t len) {
    if (!data) return kFmtUnKnown;
    if (len >= 8 && std::memcmp(data, kPngMagic, 8) == 0) return kFmtPng;
    if (len >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF) return kFmtJpg;
    if (len >= 12 && std::memcmp(data, "RIFF", 4) == 0 && std::memcmp(data + 8, "WEBP", 4) == 0)
        return kFmtWebp;
    if (len >= 4 && (std::memcmp(data, "II*\0", 4) == 0 || std::memcmp(data, "MM\0*", 4) == 0))
        return kFmtTiff;
    return kFmtUnKnown;
}

// width, height and bitsPerComponent count only for raw data. data must not point into this
// image's own pixels, because clear() releases them before the decode. A format named by the
// caller is not compared with the bytes: JPEG bytes passed as kFmtPng go to decodePng and fail
// there.
bool CCImage::initWithImageData(void* data, int len, EImageFormat fmt, int width, int height,
                                int bitsPerComponent) {
    clear();
    if (m_origin.empty()) m_origin = "image data";
    const unsigned char* bytes = static_cast<const unsigned char*>(data);
    bool ok = false;
    if (!bytes || len <= 0) {
        CCLog("CCImage: %s: no data", m_origin.c_str());
    } else {
        size_t size = static_cast<size_t>(len);
        if (fmt == kFmtUnKnown) fmt = detectFormat(bytes, size);
        switch (fmt) {
            case kFmtPng:
                ok = decodePng(bytes, size);
                break;
            case kFmtJpg:
                ok = decodeJpeg(bytes, size);
                break;
            case kFmtWebp:
                ok = decodeWebp(bytes, size);
                break;
            case kFmtRawData:
                ok = takeRaw(bytes, size, width, height, bitsPerComponent);
                break;
            case kFmtTiff:
                CCLog("CCImage: %s: TIFF images are not supported", m_origin.c_str());
                break;
            default:
                CCLog("CCImage: %s: unknown image format", m_origin.c_str());
                break;
        }
    }
    // A decoder can fail after setSize has allocated m_data, so a failure drops size, flags and
    // pixels together. Emptying m_origin afterwards keeps this name out of the log lines of a
    // later call.
    if (!ok) clear();
    m_origin.clear();
    return ok;
}

bool CCImage::initWithImageFile(const char* path, EImageFormat fmt) {
    clear();
    std::string name = path ? path : "";
    std::vector<unsigned char> bytes;
    CCFileUtils* files = CCFileUtils::sharedFileUtils();
    // Without an installed source, test first: the loose-file read would log a second line.
    bool reachable = !name.empty() && (files->getFileSource() || files->isFileExist(name));
    if (!reachable || !files->getResourceData(name.c_str(), bytes) || bytes.empty()) {
        CCLog("CCImage: cannot read image %s", name.c_str());
        return false;
    }
    if (bytes.size() > 0x7FFFFFFF) {
        CCLog("CCImage: %s: file too large", name.c_str());
        return false;
    }
    m_origin = name;
    return initWithImageData(bytes.data(), static_cast<int>(bytes.size()), fmt, 0, 0, 8);
}

bool CCImage::decodePng(const unsigned char* data, size_t len) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, data, len)) {
        CCLog("CCImage: %s: bad PNG (%s)", m_origin.c_str(), image.message);
        png_image_free(&image);
        return false;
    }
    // Read before format is overwritten below: at this point it still describes the file,
    // including alpha that comes from a transparency chunk.
    bool alpha = (image.format & PNG_FORMAT_FLAG_ALPHA) != 0;
    if (!setSize(image.width, image.height, 4)) {
        png_image_free(&image);
        return false;
    }
    image.format = PNG_FORMAT_RGBA;
    // A row stride of 0 means tightly packed rows, which matches the width * height * 4 bytes from
    // setSize.
    if (!png_image_finish_read(&image, nullptr, m_data.data(), 0, nullptr)) {
        CCLog("CCImage: %s: bad PNG (%s)", m_origin.c_str(), image.message);
        png_image_free(&image);
        return false;
    }
    png_image_free(&image);
    m_bHasAlpha = alpha;
    if (alpha) premultiply();
    return true;
}

bool CCImage::decodeJpeg(const unsigned char* data, size_t len) {
    jpeg_decompress_struct cinfo;
    JpegErrors errors;
    installJpegErrors(errors);
    cinfo.err = &errors.mgr;
    // A fatal error in the calls below lands here. m_data may be allocated by then; it is a
    // member, so the jump skips no destructor for it, and initWithImageData clears it.
    if (setjmp(errors.jump)) {
        jpeg_destroy_decompress(&cinfo);
        CCLog("CCImage: %s: bad JPEG (%s)", m_origin.c_str(), errors.message);
        return false;
    }
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, const_cast<unsigned char*>(data), static_cast<unsigned long>(len));
    jpeg_read_header(&cinfo, TRUE);
    cinfo.out_color_space = JCS_RGB;
    jpeg_calc_output_dimensions(&cinfo);
    if (cinfo.output_components != 3 || !setSize(cinfo.output_width, cinfo.output_height, 3)) {
        if (cinfo.output_components != 3)
            CCLog("CCImage: %s: unsupported JPEG colour space", m_origin.c_str());
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    jpeg_start_decompress(&cinfo);
    while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW row = m_data.data() + static_cast<size_t>(cinfo.output_scanline) * m_nWidth * 3;
        jpeg_read_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    // Checked only after the last row, since warnings can come up to the end of the data, for
    // instance when the file is cut short.
    if (errors.warnings > 0) {
        CCLog("CCImage: %s: corrupt JPEG (%s)", m_origin.c_str(), errors.message);
        return false;
    }
    m_bHasAlpha = false;
    return true;
}

bool CCImage::decodeWebp(const unsigned char* data, size_t len) {
    WebPBitstreamFeatures features;
    if (WebPGetFeatures(data, len, &features) != VP8_STATUS_OK) {
        CCLog("CCImage: %s: bad WebP", m_origin.c_str());
        return false;
    }
    if (features.width <= 0 || features.height <= 0 ||
        !setSize(static_cast<unsigned long>(features.width), static_cast<unsigned long>(features.height),
                 4)) {
        return false;
    }
    if (!WebPDecodeRGBAInto(data, len, m_data.data(), m_data.size(), m_nWidth * 4)) {
        CCLog("CCImage: %s: bad WebP", m_origin.c_str());
        return false;
    }
    m_bHasAlpha = features.has_alpha != 0;
    if (m_bHasAlpha) premultiply();
    return true;
}

bool CCImage::takeRaw(const unsigned char* data, size_t len, int width, int height, int bitsPerComponent) {
    if (bitsPerComponent != 8 || width <= 0 || height <= 0) {
        CCLog("CCImage: %s: raw data needs a size and 8 bits per component", m_origin.c_str());
        return false;
    }
    if (!setSize(static_cast<unsigned long>(width), static_cast<unsigned long>(height), 4)) return false;
    // Extra bytes past the pixels are ignored: 2x2 needs 16 bytes, so 20 pass and 12 fail.
    if (len < m_data.size()) {
        CCLog("CCImage: %s: raw data shorter than %dx%d RGBA", m_origin.c_str(), width, height);
        return false;
    }
    std::memcpy(m_data.data(), data, m_data.size());
    m_bHasAlpha = true;
    m_bPreMulti = false;
    return true;
}

// Scales with alpha + 1 and a shift instead of a division by 255. Alpha 255 gives 256 and leaves
// colours unchanged, alpha 0 gives 1 and turns 255 into 0, and alpha 128 turns 200 into 200 * 129
// >> 8 = 100. Running it twice would darken translucent pixels again, so a decode calls it at most
// once.
void CCImage::premultiply() {
    // Every pixel of every sheet a screen loads comes through here: walked by pointer, not by
    // the vector's checked index, so that sanitizer builds load screens at a usable speed.
    unsigned char* pixel = m_data.data();
    const unsigned char* const end = pixel + m_data.size() / 4 * 4;
    for (; pixel != end; pixel += 4) {
        const unsigned a = pixel[3] + 1u;
        pixel[0] = static_cast<unsigned char>((pixel[0] * a) >> 8);
        pixel[1] = static_cast<unsigned char>((pixel[1] * a) >> 8);
        pixel[2] = static_cast<unsigned char>((pixel[2] * a) >> 8);
    }
    m_bPreMulti = true;
}

bool CCImage::saveToFile(const char* path, bool isToRGB) {
    std::string name = path ? path : "";
    if (m_data.empty()) {
        CCLog("CCImage: nothing to save to %s", name.c_str());
        return false;
    }
    bool jpeg = endsWithNoCase(name, ".jpg") || endsWithNoCase(name, ".jpeg");
    if (!jpeg && !endsWithNoCase(name, ".png")) {
        CCLog("CCImage: cannot save %s: only .png and .jpg are written", name.c_str());
        return false;
    }
    const size_t pixels = static_cast<size_t>(m_nWidth) * m_nHeight;
    // JPEG has no alpha, and a 3-byte image has none to write, so isToRGB matters only for a
    // 4-byte image saved as PNG.
    bool rgb = jpeg || isToRGB || m_bytesPerPixel == 3;
    std::vector<unsigned char> converted;
    const unsigned char* pixelsData = m_data.data();
    if (rgb && m_bytesPerPixel == 4) {
        converted.resize(pixels * 3);
        for (size_t i = 0; i < pixels; ++i) std::memcpy(&converted[i * 3], &m_data[i * 4], 3);
        pixelsData = converted.data();
    }

    if (jpeg) {
        std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(name.c_str(), "wb"), &std::fclose);
        char message[JMSG_LENGTH_MAX] = "";
        if (!file || !writeJpeg(file.get(), pixelsData, m_nWidth, m_nHeight, message)) {
            CCLog("CCImage: cannot write %s %s", name.c_str(), message);
            return false;
        }
        // Pushes out bytes still held by stdio, so that a write error shows before success is
        // returned.
        if (std::fflush(file.get()) != 0) {
            CCLog("CCImage: cannot write %s", name.c_str());
            return false;
        }
        return true;
    }

    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = m_nWidth;
    image.height = m_nHeight;
    image.format = rgb ? PNG_FORMAT_RGB : PNG_FORMAT_RGBA;
    if (!png_image_write_to_file(&image, name.c_str(), 0, pixelsData, 0, nullptr)) {
        CCLog("CCImage: cannot write %s (%s)", name.c_str(), image.message);
        png_image_free(&image);
        return false;
    }
    png_image_free(&image);
    return true;
}

}  // namespace cocos2d
