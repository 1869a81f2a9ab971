#pragma once
// Packs a folder of assets into "res.idx" and ".pak" files. Every regular file below the
// folder is keyed by its path relative to the folder ("ui/gold.png"), the spelling the
// game code uses; its bytes are stored zlib-compressed when that saves space.
#include <cstdint>
#include <string>

namespace respack {

struct PackOptions {
    uint32_t version = 1;
    float scale = 1.0f;
    // Package of every file, or of the files at the top of the folder with byFolder.
    std::string package = "res";
    // One package per top-level sub-folder, named after it.
    bool byFolder = false;
};

struct PackReport {
    size_t files = 0;
    size_t compressed = 0;
    size_t packages = 0;
    uint64_t storedBytes = 0;
    uint64_t rawBytes = 0;
};

// Writes outDir/res.idx and outDir/<package>.pak (outDir is created). A file called
// "res.idx" or ending in ".pak" is not packed. False with `error` set when a file cannot
// be read, a package would pass 4 GiB or a name does not fit the index.
bool packFolder(const std::string& assetDir, const std::string& outDir, const PackOptions& options,
                PackReport& report, std::string& error);

}  // namespace respack
