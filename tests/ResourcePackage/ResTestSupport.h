#pragma once
// Helpers for the resource tests: captured engine log lines, and packages built on disk.
#include <map>
#include <string>
#include <vector>

#include "indexwriter.h"

namespace restest {

// Collects engine log lines while alive.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<std::string>& lines() const;
    bool contains(const std::string& fragment) const;
    void clear();
};

// Writes the assets below `assetDir`, packs them into `outDir` and returns false on error.
bool packAssets(const std::map<std::string, std::string>& assets, const std::string& assetDir,
                const std::string& outDir, uint32_t version = 1, float scale = 1.0f, bool byFolder = false,
                const std::string& package = "res");

// Encoded images of w × h opaque pixels, for tests that tell formats apart by size.
std::string pngBytes(int w, int h);
std::string webpBytes(int w, int h);

// One frame of a test sprite sheet.
struct SheetFrame {
    std::string name;
    int x, y, width, height;
    int offsetX, offsetY;
    bool rotated;
    int sourceWidth, sourceHeight;
};

// A format-2 XML property-list sheet; an empty texture name leaves the metadata without one.
std::string plistSheet(const std::vector<SheetFrame>& frames, const std::string& textureName = "");
// The same sheet in the binary form, converted the way the respack tool converts it.
std::string tpbSheet(const std::vector<SheetFrame>& frames, const std::string& textureName = "");

// Bytes that compress well, and bytes that do not.
std::string compressibleBytes(size_t length, unsigned seed);
std::string randomBytes(size_t length, unsigned seed);

}  // namespace restest
