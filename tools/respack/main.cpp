// respack: makes and inspects the client's resource formats.
//   respack pack [--version N] [--scale S] [--package NAME] [--by-folder] ASSET_DIR OUT_DIR
//   respack list INDEX
//   respack cat RESOURCE_DIR ASSET_PATH
//   respack tpb SHEET.plist OUT.tpb
//   respack xbin ATLAS.xml OUT.xbin
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "RpFileData.h"
#include "RpResourceManager.h"
#include "RpResourcePackageLoader.h"
#include "RpTpbSheet.h"
#include "atlasxml.h"
#include "packer.h"
#include "plistsheet.h"

namespace {

const char kUsage[] =
    "usage:\n"
    "  respack pack [--version N] [--scale S] [--package NAME] [--by-folder] ASSET_DIR OUT_DIR\n"
    "  respack list INDEX\n"
    "  respack cat RESOURCE_DIR ASSET_PATH\n"
    "  respack tpb SHEET.plist OUT.tpb\n"
    "  respack xbin ATLAS.xml OUT.xbin\n";

// Exit code 2 marks a wrong command line; the commands return 1 when the work itself fails.
int usage() {
    std::fputs(kUsage, stderr);
    return 2;
}

bool readText(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

// The stream is closed before it is tested, so a failure while flushing the last buffered bytes is
// reported too. A failed open also ends up here, since the write then does nothing and the stream
// stays in its failed state.
bool writeBytes(const std::string& path, const std::vector<unsigned char>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    out.close();
    return static_cast<bool>(out);
}

// Options and the two folders may come in any order, starting after the command name. An unknown
// option, or a known one with no value after it, begins with '-' and so leads to the usage text. A
// folder whose name starts with '-' has to be written as "./-name".
int pack(int argc, char** argv) {
    respack::PackOptions options;
    std::vector<std::string> positional;
    for (int i = 2; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--version" && i + 1 < argc) {
            options.version = static_cast<uint32_t>(std::strtoul(argv[++i], nullptr, 10));
        } else if (arg == "--scale" && i + 1 < argc) {
            options.scale = std::strtof(argv[++i], nullptr);
        } else if (arg == "--package" && i + 1 < argc) {
            options.package = argv[++i];
        } else if (arg == "--by-folder") {
            options.byFolder = true;
        } else if (!arg.empty() && arg[0] == '-') {
            return usage();
        } else {
            positional.push_back(arg);
        }
    }
    if (positional.size() != 2) return usage();
    respack::PackReport report;
    std::string error;
    if (!respack::packFolder(positional[0], positional[1], options, report, error)) {
        std::fprintf(stderr, "respack: %s\n", error.c_str());
        return 1;
    }
    std::printf("%zu files in %zu packages, %zu compressed, %" PRIu64 " of %" PRIu64 " bytes stored\n",
                report.files, report.packages, report.compressed, report.storedBytes, report.rawBytes);
    return 0;
}

// Prints a header line, then one line per entry in index order: key, package name, offset, stored
// size, compressed flag and unpacked size.
int list(const char* indexPath) {
    cocos2d::RpResourcePackageLoader loader(indexPath);
    if (!loader.hasHeader()) {
        std::fprintf(stderr, "respack: %s is not a resource index\n", indexPath);
        return 1;
    }
    std::printf("version %u scale %g packages %zu entries %zu\n", loader.getVersion(),
                loader.getResourceScale(), loader.getPackageNames().size(), loader.getEntryCount());
    for (size_t i = 0; i < loader.getEntryCount(); ++i) {
        const cocos2d::RpResourcePackageLoader::resfileindex* e = loader.getEntry(i);
        // The index holds only the MD5 of each path, so the key is shown as 32 hex digits and the
        // path itself cannot be listed.
        for (unsigned char byte : e->key) std::printf("%02x", byte);
        // Only compressed entries carry a raw size in the index; for the others the stored size is
        // already the full size.
        std::printf(" %s %u %u %u %u\n", loader.getPackageNames()[e->package].c_str(), e->offset, e->size,
                    e->compressed ? 1u : 0u, e->compressed ? e->rawSize : e->size);
    }
    return 0;
}

// Looks for the asset in the packages first and falls back to the manager's own file lookup when
// that gives nothing. The bytes go to stdout unchanged, so messages are kept to stderr.
int cat(const char* resourceDir, const char* assetPath) {
    cocos2d::RpResourceManager manager;
    manager.addFileSearchPath(resourceDir);
    // The file name is appended with no separator, so the path is read back from the manager and
    // must already end in one.
    std::string indexPath = std::string(manager.getSearchPaths().back()) + "res.idx";
    cocos2d::RpResourcePackageLoader loader(indexPath.c_str(), &manager);
    std::unique_ptr<cocos2d::RpFileData> data(loader.getFileData(loader.findFileIndex(assetPath)));
    if (!data) data.reset(manager.getFileData(assetPath));
    if (!data || !data->getBytes()) {
        std::fprintf(stderr, "respack: %s not found\n", assetPath);
        return 1;
    }
    std::fwrite(data->getBytes(), 1, data->getSize(), stdout);
    // Flushing here lets an error in writing the buffered bytes, such as a full disk behind a
    // redirect, reach the exit code.
    return std::fflush(stdout) == 0 ? 0 : 1;
}

int tpb(const char* sheetPath, const char* outPath) {
    std::string xml, error;
    respack::PlistSheet sheet;
    if (!readText(sheetPath, xml)) {
        std::fprintf(stderr, "respack: cannot read %s\n", sheetPath);
        return 1;
    }
    std::vector<unsigned char> bytes;
    // Encoding runs only if parsing succeeded. When the encoder is the step that fails, no error
    // text has been set, which is why the message below falls back to "cannot encode".
    if (!respack::parsePlistSheet(xml, sheet, error) ||
        !cocos2d::RpTpbSheet::encode(sheet.textureName, sheet.frames, bytes)) {
        std::fprintf(stderr, "respack: %s: %s\n", sheetPath, error.empty() ? "cannot encode" : error.c_str());
        return 1;
    }
    if (!writeBytes(outPath, bytes)) {
        std::fprintf(stderr, "respack: cannot write %s\n", outPath);
        return 1;
    }
    return 0;
}

// Nothing is opened for writing until the conversion has succeeded, so a bad atlas leaves an
// existing output file as it was.
int xbin(const char* atlasPath, const char* outPath) {
    std::string xml, error;
    if (!readText(atlasPath, xml)) {
        std::fprintf(stderr, "respack: cannot read %s\n", atlasPath);
        return 1;
    }
    std::vector<unsigned char> bytes;
    if (!respack::convertAtlasXml(xml, bytes, error)) {
        std::fprintf(stderr, "respack: %s: %s\n", atlasPath, error.c_str());
        return 1;
    }
    if (!writeBytes(outPath, bytes)) {
        std::fprintf(stderr, "respack: cannot write %s\n", outPath);
        return 1;
    }
    return 0;
}

}  // namespace

// The counts include the program and command names, so "list INDEX" has an argc of 3. The pack
// command checks its own arguments because its options make the count vary; anything that matches
// no command gets the usage text.
int main(int argc, char** argv) {
    if (argc < 2) return usage();
    std::string command = argv[1];
    if (command == "pack") return pack(argc, argv);
    if (command == "list" && argc == 3) return list(argv[2]);
    if (command == "cat" && argc == 4) return cat(argv[2], argv[3]);
    if (command == "tpb" && argc == 4) return tpb(argv[2], argv[3]);
    if (command == "xbin" && argc == 4) return xbin(argv[2], argv[3]);
    return usage();
}
