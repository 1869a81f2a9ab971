#include "ResTestSupport.h"

#include <filesystem>
#include <fstream>
#include <mutex>
#include <random>

#include "packer.h"
#include "platform/CCCommon.h"

namespace restest {

namespace {

std::mutex g_linesMutex;
std::vector<std::string> g_lines;

void sink(const std::string& line) {
    std::lock_guard<std::mutex> lock(g_linesMutex);
    g_lines.push_back(line);
}

}  // namespace

LogCapture::LogCapture() {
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
    return respack::packFolder(assetDir, outDir, options, report, error);
}

std::string compressibleBytes(size_t length, unsigned seed) {
    std::string out;
    out.reserve(length);
    std::string word = "frame_" + std::to_string(seed) + " ";
    while (out.size() < length) out += word;
    out.resize(length);
    return out;
}

std::string randomBytes(size_t length, unsigned seed) {
    std::mt19937 rng(seed);
    std::string out(length, '\0');
    for (char& c : out) c = static_cast<char>(rng() & 0xFF);
    return out;
}

}  // namespace restest
