// Reading 1,000 assets of mixed sizes through the resource manager: from a package
// against the same files loose in the search folders. The sets: incompressible bytes
// (images), and a mix in which a third compresses well (scene files, sheets).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cmath>

#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "RpFileData.h"
#include "RpResourceManager.h"
#include "Settings.h"
#include "packer.h"
#include "platform/CCCommon.h"

namespace fs = std::filesystem;

namespace {

const int kAssetCount = 1000;

// A log sink that drops its lines, so that logging does not add output to the benchmark's report.
void quiet(const std::string&) {}

// One folder tree per kind: assets/ (the loose bundle), packed/ (index and package), and
// an empty writable folder for each manager.
class AssetSet {
public:
    // Writes the loose files, packs them, then opens a manager on each form, in that order because
    // each step reads what the one before wrote. The fixed seeds give the same names, sizes and
    // bytes on every run.
    explicit AssetSet(bool mixed) {
        cocos2d::CCSetLogSink(&quiet);
        // The process id keeps two runs at the same time apart; the suffix does so for the two
        // sets, which live side by side in one process.
        m_root = fs::temp_directory_path() /
                 ("rp_bench_" + std::to_string(::getpid()) + (mixed ? "_mixed" : "_raw"));
        fs::remove_all(m_root);
        std::mt19937 rng(mixed ? 7 : 3);
        // Sizes spread evenly on a log scale from 256 bytes to 256 KiB.
        std::uniform_real_distribution<double> logSize(8.0, 18.0);
        for (int i = 0; i < kAssetCount; ++i) {
            // The draw is the exponent: 8.0 gives 256 bytes and 13.0 gives 8,192, so about half
            // the files are smaller than 8 KiB.
            size_t size = static_cast<size_t>(std::exp2(logSize(rng)));
            std::string name = "folder" + std::to_string(i % 20) + "/asset_" + std::to_string(i) +
                               (mixed && i % 3 == 0 ? ".ccbi" : ".png");
            std::string bytes(size, '\0');
            // In the mixed set indexes 0, 3, 6 up to 999 take this branch: 334 of the 1,000 files.
            // The phrase is 23 characters long, so k % 23 repeats it without its closing zero.
            if (mixed && i % 3 == 0) {
                for (size_t k = 0; k < size; ++k) bytes[k] = "node tag position size "[k % 23];
            } else {
                // Sizes and contents draw from the same generator, so a change to one file's size
                // changes the files after it as well.
                for (char& c : bytes) c = static_cast<char>(rng() & 0xFF);
            }
            fs::path file = m_root / "assets" / name;
            fs::create_directories(file.parent_path());
            std::ofstream(file, std::ios::binary)
                .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
            m_names.push_back(name);
        }
        respack::PackOptions options;
        respack::PackReport report;
        std::string error;
        respack::packFolder((m_root / "assets").string(), (m_root / "packed").string(), options, report,
                            error);
        m_loose = makeManager("assets", "loose_data");
        m_packed = makeManager("packed", "packed_data");
    }
    ~AssetSet() {
        // The managers go before the folder they read from is deleted.
        m_loose.reset();
        m_packed.reset();
        // With an error code remove_all reports a failed delete instead of throwing, which would
        // end the program from a destructor.
        std::error_code ec;
        fs::remove_all(m_root, ec);
    }

    const std::vector<std::string>& names() const { return m_names; }
    cocos2d::RpResourceManager& loose() { return *m_loose; }
    cocos2d::RpResourceManager& packed() { return *m_packed; }

private:
    // The settings are shared by the whole process, so the next call overwrites these folders. The
    // manager is therefore made and its paths set up before this returns.
    std::unique_ptr<cocos2d::RpResourceManager> makeManager(const char* bundle, const char* writable) {
        wz::Settings::instance().set("paths.resources", (m_root / bundle).string());
        wz::Settings::instance().set("paths.writable", (m_root / writable).string());
        auto manager = std::make_unique<cocos2d::RpResourceManager>();
        manager->initResourcePaths();
        return manager;
    }

    fs::path m_root;
    std::vector<std::string> m_names;
    std::unique_ptr<cocos2d::RpResourceManager> m_loose;
    std::unique_ptr<cocos2d::RpResourceManager> m_packed;
};

AssetSet& assets(bool mixed) {
    // The first call builds both sets, whichever is asked for. readAll calls this ahead of its
    // timed loop, so the building is not measured.
    static AssetSet raw(false);
    static AssetSet mix(true);
    return mixed ? mix : raw;
}

// One iteration reads the whole set once in the order it was written, so a reported time covers
// 1,000 reads, not one.
void readAll(benchmark::State& state, bool mixed, bool packed) {
    AssetSet& set = assets(mixed);
    cocos2d::RpResourceManager& manager = packed ? set.packed() : set.loose();
    size_t bytes = 0;
    for (auto _ : state) {
        for (const std::string& name : set.names()) {
            // The caller owns the returned data; freeing it here on each pass keeps memory flat
            // and makes the release part of the measured time.
            std::unique_ptr<cocos2d::RpFileData> data(manager.getFileData(name.c_str()));
            if (!data) state.SkipWithError("asset missing");
            bytes += data ? data->getSize() : 0;
            benchmark::DoNotOptimize(data.get());
        }
    }
    // The item count is multiplied by the iterations, but bytes is not, because it has already
    // added up over all of them.
    state.SetItemsProcessed(state.iterations() * kAssetCount);
    state.SetBytesProcessed(static_cast<int64_t>(bytes));
}

void BM_ReadLoose_Incompressible(benchmark::State& state) {
    readAll(state, false, false);
}
void BM_ReadPacked_Incompressible(benchmark::State& state) {
    readAll(state, false, true);
}
void BM_ReadLoose_Mixed(benchmark::State& state) {
    readAll(state, true, false);
}
void BM_ReadPacked_Mixed(benchmark::State& state) {
    readAll(state, true, true);
}

}  // namespace

BENCHMARK(BM_ReadLoose_Incompressible)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadPacked_Incompressible)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadLoose_Mixed)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadPacked_Mixed)->Unit(benchmark::kMillisecond);
