/*
 * Supplies the resource tests with log capture, packages and generated assets. Log lines arrive
 * through a plain function, so they are kept in file-level storage shared by all captures. Images,
 * sheets and byte runs are built in memory from sizes and seeds, so no sample files are needed.
 * packAssets() writes such assets to a staging folder and hands it to the packer. Most helpers
 * report failure through false or an empty string.
 */
#include "ResTestSupport.h"

#include <filesystem>
#include <fstream>
#include <mutex>
#include <cstring>
#include <random>

#include "RpTpbSheet.h"
#include "packer.h"
#include "platform/CCCommon.h"
#include "plistsheet.h"

#include <png.h>
#include <webp/encode.h>

#include <cstdlib>

namespace restest {

namespace {

// Guards g_lines where lines are added, searched and cleared, so a line logged from another thread
// cannot disturb a search.
std::mutex g_linesMutex;
std::vector<std::string> g_lines;

void sink(const std::string& line) {
    std::lock_guard<std::mutex> lock(g_linesMutex);
    g_lines.push_back(line);
}

}  // namespace

LogCapture::LogCapture() {
    // Old lines go before the sink is installed, so a line that arrives straight afterwards is not
    // lost.
    clear();
    cocos2d::CCSetLogSink(&sink);
}

LogCapture::~LogCapture() {
    cocos2d::CCSetLogSink(nullptr);
}

const std::vector<std::string>& LogCapture::lines() const {
    return g_lines;
}

bool LogCapture::contains(const std::string& fragment) const {
    std::lock_guard<std::mutex> lock(g_linesMutex);
    for (const std::string& line : g_lines) {
        if (line.find(fragment) != std::string::npos) return true;
    }
    return false;
}

void LogCapture::clear() {
    std::lock_guard<std::mutex> lock(g_linesMutex);
    g_lines.clear();
}

bool packAssets(const std::map<std::string, std::string>& assets, const std::string& assetDir,
                const std::string& outDir, uint32_t version, float scale, bool byFolder,
                const std::string& package) {
    namespace fs = std::filesystem;
    for (const auto& asset : assets) {
        fs::path file = fs::path(assetDir) / asset.first;
        // Asset names may contain folders, such as "main/gold.png", and opening a file for writing
        // does not create them.
        fs::create_directories(file.parent_path());
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(asset.second.data(), static_cast<std::streamsize>(asset.second.size()));
        if (!out) return false;
    }
    respack::PackOptions options;
    options.version = version;
    options.scale = scale;
    options.byFolder = byFolder;
    options.package = package;
    respack::PackReport report;
    std::string error;
    // The report and the error text are dropped here; the caller learns only whether packing
    // worked.
    return respack::packFolder(assetDir, outDir, options, report, error);
}

namespace {

std::vector<unsigned char> opaquePixels(int w, int h) {
    std::vector<unsigned char> rgba(static_cast<size_t>(w) * h * 4, 0x80);
    // Four bytes make a pixel and the last is alpha. For a 2 by 1 image the buffer has 8 bytes,
    // and indexes 3 and 7 become opaque.
    for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 0xFF;
    return rgba;
}

}  // namespace

std::string pngBytes(int w, int h) {
    std::vector<unsigned char> rgba = opaquePixels(w, h);
    png_image image;
    std::memset(&image, 0, sizeof image);
    // libpng checks this field before it does anything else, so it has to be set after the
    // structure is zeroed.
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(w);
    image.height = static_cast<png_uint_32>(h);
    image.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    // With no buffer given, this call only works out the size needed. The second call writes the
    // data and updates size to the bytes really used, which the string is then cut to.
    if (!png_image_write_to_memory(&image, nullptr, &size, 0, rgba.data(), 0, nullptr)) return "";
    std::string out(size, '\0');
    if (!png_image_write_to_memory(&image, &out[0], &size, 0, rgba.data(), 0, nullptr)) return "";
    out.resize(size);
    return out;
}

std::string webpBytes(int w, int h) {
    std::vector<unsigned char> rgba = opaquePixels(w, h);
    uint8_t* encoded = nullptr;
    // The stride is given in bytes, four for each pixel. The output buffer belongs to libwebp, so
    // it is copied into the string and then released with WebPFree.
    size_t size = WebPEncodeLosslessRGBA(rgba.data(), w, h, w * 4, &encoded);
    std::string out(reinterpret_cast<const char*>(encoded), size);
    WebPFree(encoded);
    return out;
}

std::string plistSheet(const std::vector<SheetFrame>& frames, const std::string& textureName) {
    auto pair = [](int a, int b) { return "{" + std::to_string(a) + "," + std::to_string(b) + "}"; };
    std::string xml =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict><key>frames</key><dict>";
    for (const SheetFrame& f : frames) {
        xml += "<key>" + f.name + "</key><dict>";
        // The frame is a pair of pairs: x 1, y 2, width 3 and height 4 give "{{1,2},{3,4}}".
        xml += "<key>frame</key><string>{" + pair(f.x, f.y) + "," + pair(f.width, f.height) + "}</string>";
        xml += "<key>offset</key><string>" + pair(f.offsetX, f.offsetY) + "</string>";
        xml += std::string("<key>rotated</key>") + (f.rotated ? "<true/>" : "<false/>");
        xml += "<key>sourceSize</key><string>" + pair(f.sourceWidth, f.sourceHeight) + "</string>";
        xml += "</dict>";
    }
    xml += "</dict><key>metadata</key><dict><key>format</key><integer>2</integer>";
    // Without a name the key is left out altogether, which lets a test cover sheets that do not
    // name their texture.
    if (!textureName.empty()) xml += "<key>textureFileName</key><string>" + textureName + "</string>";
    xml += "</dict></dict></plist>\n";
    return xml;
}

std::string tpbSheet(const std::vector<SheetFrame>& frames, const std::string& textureName) {
    respack::PlistSheet sheet;
    std::string error;
    std::vector<unsigned char> bytes;
    // The binary sheet is made from the text of plistSheet(), so both forms describe the same
    // frames. A failure in parsing or encoding gives an empty string.
    if (!respack::parsePlistSheet(plistSheet(frames, textureName), sheet, error) ||
        !cocos2d::RpTpbSheet::encode(sheet.textureName, sheet.frames, bytes)) {
        return "";
    }
    return std::string(bytes.begin(), bytes.end());
}

std::string compressibleBytes(size_t length, unsigned seed) {
    std::string out;
    out.reserve(length);
    std::string word = "frame_" + std::to_string(seed) + " ";
    while (out.size() < length) out += word;
    // The last word is cut to fit: length 10 with seed 1 gives "frame_1 fr". The steady repetition
    // is what makes the data shrink well.
    out.resize(length);
    return out;
}

std::string randomBytes(size_t length, unsigned seed) {
    // The C++ standard fixes the output of mt19937, so a seed gives the same bytes on every
    // platform. Such bytes hardly compress, unlike those of compressibleBytes().
    std::mt19937 rng(seed);
    std::string out(length, '\0');
    for (char& c : out) c = static_cast<char>(rng() & 0xFF);
    return out;
}

}  // namespace restest
