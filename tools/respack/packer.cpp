/*
 * Packs a folder in one pass over a sorted list of its files. Each file is assigned a package,
 * compressed if that makes it smaller, and appended to that package, while an index entry records
 * where it went. The names, streams and lengths of the packages sit in parallel vectors sharing
 * one package number. The index is written last, after the packages have closed without error, so
 * a failed run can leave packages behind with no matching index.
 */
#include "packer.h"

#include <zlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <vector>

#include "indexwriter.h"

namespace fs = std::filesystem;

namespace respack {

namespace {

const char kIndexName[] = "res.idx";
const char kPackageExtension[] = ".pak";
const uint64_t kMaxPackageLength = 0xFFFFFFFFull;
const size_t kMaxNameLength = 255;

bool readWhole(const fs::path& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

bool endsWith(const std::string& s, const std::string& suffix) {
    return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

}  // namespace

bool packFolder(const std::string& assetDir, const std::string& outDir, const PackOptions& options,
                PackReport& report, std::string& error) {
    report = PackReport();
    std::error_code ec;
    if (!fs::is_directory(assetDir, ec)) {
        error = "not a folder: " + assetDir;
        return false;
    }
    std::vector<std::string> files;
    for (auto it = fs::recursive_directory_iterator(assetDir, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        if (!it->is_regular_file(ec)) continue;
        // Forward slashes are used on each platform, because this exact spelling is hashed into
        // the key and is also split at '/' to find the top folder.
        std::string relative = fs::relative(it->path(), assetDir, ec).generic_string();
        if (ec) break;
        // Leaves out earlier results, so the output folder may be the asset folder itself.
        if (relative == kIndexName || endsWith(relative, kPackageExtension)) continue;
        files.push_back(relative);
    }
    if (ec) {
        error = "cannot list " + assetDir + ": " + ec.message();
        return false;
    }
    // Directory order differs between file systems; sorting makes package numbers and offsets
    // depend only on the file names.
    std::sort(files.begin(), files.end());

    fs::create_directories(outDir, ec);
    if (ec) {
        error = "cannot create " + outDir + ": " + ec.message();
        return false;
    }

    std::vector<std::string> packageNames;
    std::map<std::string, uint16_t> packageNumbers;
    std::vector<std::ofstream> packageFiles;
    std::vector<uint64_t> packageLengths;
    std::vector<IndexEntry> entries;
    for (const std::string& relative : files) {
        std::string package = options.package;
        size_t slash = relative.find('/');
        // With byFolder, "ui/gold.png" goes to package "ui", while "gold.png" at the top keeps the
        // default package. A folder named like the default package shares it.
        if (options.byFolder && slash != std::string::npos) package = relative.substr(0, slash);
        if (package.empty() || package.size() > kMaxNameLength) {
            error = "package name does not fit the index: " + package;
            return false;
        }
        auto found = packageNumbers.find(package);
        // The first file of a package creates it. Its number is the current count of names, so all
        // the vectors must grow together here to stay aligned.
        if (found == packageNumbers.end()) {
            if (packageNames.size() >= 0xFFFF) {
                error = "too many packages";
                return false;
            }
            uint16_t number = static_cast<uint16_t>(packageNames.size());
            found = packageNumbers.emplace(package, number).first;
            packageNames.push_back(package);
            packageFiles.emplace_back((fs::path(outDir) / (package + kPackageExtension)),
                                      std::ios::binary | std::ios::trunc);
            packageLengths.push_back(0);
            if (!packageFiles.back()) {
                error = "cannot write package " + package;
                return false;
            }
        }
        uint16_t number = found->second;

        std::string raw;
        if (!readWhole(fs::path(assetDir) / relative, raw)) {
            error = "cannot read " + relative;
            return false;
        }
        // The raw size has to fit the entry's 32-bit field even if the compressed form would be
        // much smaller.
        if (raw.size() > kMaxPackageLength) {
            error = "file too large for a package: " + relative;
            return false;
        }
        // compressBound gives the worst-case size, so the buffer is large enough for data that
        // does not shrink. compress2 then replaces packedLength with the length actually used.
        uLongf packedLength = compressBound(static_cast<uLong>(raw.size()));
        std::vector<unsigned char> packed(packedLength);
        // Compression must save at least one byte to be kept. An empty file therefore stays plain
        // with size 0, since zlib output is never empty.
        bool compress = compress2(packed.data(), &packedLength, reinterpret_cast<const Bytef*>(raw.data()),
                                  static_cast<uLong>(raw.size()), Z_BEST_COMPRESSION) == Z_OK &&
                        packedLength < raw.size();
        const char* bytes = compress ? reinterpret_cast<const char*>(packed.data()) : raw.data();
        uint64_t length = compress ? packedLength : raw.size();
        // The sum is made in 64 bits and checked before anything is narrowed, so the offset and
        // size below both fit 32 bits.
        if (packageLengths[number] + length > kMaxPackageLength) {
            error = "package " + package + " would pass 4 GiB";
            return false;
        }

        IndexEntry entry;
        keyOfPath(relative, entry.key);
        entry.package = number;
        // The package length before this write is the file's offset: after a first file of 100
        // stored bytes, the next one starts at 100.
        entry.offset = static_cast<uint32_t>(packageLengths[number]);
        entry.size = static_cast<uint32_t>(length);
        entry.compressed = compress ? 1 : 0;
        entry.rawSize = compress ? static_cast<uint32_t>(raw.size()) : 0;
        entries.push_back(entry);

        packageFiles[number].write(bytes, static_cast<std::streamsize>(length));
        packageLengths[number] += length;
        ++report.files;
        if (compress) ++report.compressed;
        report.storedBytes += length;
        report.rawBytes += raw.size();
    }
    // Write errors stay set in a stream, so one check after closing catches a failure in any
    // earlier write as well as in the final flush.
    for (size_t i = 0; i < packageFiles.size(); ++i) {
        packageFiles[i].close();
        if (!packageFiles[i]) {
            error = "cannot write package " + packageNames[i];
            return false;
        }
    }
    // Only the index is reordered. The package bytes stay in path order, and each entry still
    // finds its own through its package number and offset.
    sortByKey(entries);
    std::string index = encodeIndex(options.version, options.scale, packageNames, entries);
    std::ofstream out(fs::path(outDir) / kIndexName, std::ios::binary | std::ios::trunc);
    out.write(index.data(), static_cast<std::streamsize>(index.size()));
    out.close();
    if (!out) {
        error = "cannot write the index";
        return false;
    }
    report.packages = packageNames.size();
    return true;
}

}  // namespace respack
