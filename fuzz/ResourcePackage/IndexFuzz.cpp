// The index reader, search and merge on arbitrary index bytes; then the same bytes as the
// entries of an index whose one package holds those bytes, every entry read back.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "RpFileData.h"
#include "RpResourceManager.h"
#include "RpResourcePackageLoader.h"
#include "platform/CCCommon.h"

using cocos2d::RpFileData;
using cocos2d::RpResourcePackageLoader;

namespace {

void quiet(const std::string&) {}

struct Workspace {
    std::string dir;
    std::string package;
    cocos2d::RpResourceManager resolver;

    Workspace() {
        char pattern[] = "/tmp/fuzz_rp_index.XXXXXX";
        dir = ::mkdtemp(pattern) ? pattern : "/tmp";
        package = dir + "/fz.pak";
        resolver.addFileSearchPath(dir.c_str());
        cocos2d::CCSetLogSink(&quiet);
    }
    ~Workspace() {
        std::remove(package.c_str());
        ::rmdir(dir.c_str());
    }
};

Workspace& workspace() {
    static Workspace w;
    return w;
}

std::unique_ptr<RpResourcePackageLoader> loaderOf(const std::string& bytes) {
    unsigned char* copy = new unsigned char[bytes.size() ? bytes.size() : 1];
    std::memcpy(copy, bytes.data(), bytes.size());
    RpFileData data(copy, bytes.size());
    return std::make_unique<RpResourcePackageLoader>(&data, &workspace().resolver);
}

// An index header naming the single package "fz".
std::string fixedHeader() {
    std::string header("!rpidx", 6);
    header.append(4, '\x01');
    header.append(4, '\0');
    header.append(24, '\0');
    header.append(
        "\x01\x00\x02"
        "fz",
        5);
    return header;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Workspace& w = workspace();
    const std::string input(reinterpret_cast<const char*>(data), size);

    auto older = loaderOf(input);
    for (size_t i = 0; i < older->getEntryCount(); ++i) older->findFileIndex(older->getEntry(i)->key);
    older->findFileIndex(reinterpret_cast<const unsigned char*>("0123456789abcdef"));
    older->updateWithLoader(loaderOf(input.substr(size / 2)).release());
    for (size_t i = 0; i < older->getEntryCount(); ++i) older->findFileIndex(older->getEntry(i)->key);

    FILE* package = std::fopen(w.package.c_str(), "wb");
    if (!package) return 0;
    std::fwrite(data, 1, size, package);
    std::fclose(package);
    // The entry count comes from the input too: its first four bytes.
    auto reader = loaderOf(fixedHeader() + input);
    reader->findFileIndex("fz");  // opens the package whether or not the path is listed
    for (size_t i = 0; i < reader->getEntryCount() && i < 64; ++i) {
        delete reader->getFileData(static_cast<int>(i));
    }
    return 0;
}
