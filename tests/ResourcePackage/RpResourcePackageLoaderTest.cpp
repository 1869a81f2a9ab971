/*
 * Indexes and packages are built by hand, loaded, and read back by path, so that every field can
 * be right, damaged or cut short on purpose. A PackageBuilder collects entries, writes the package
 * files and returns the index bytes; loaderOf() turns those into a loader, whose resolver finds
 * the packages in the test's folder. A path is hashed to a 16-byte key, located by binary search
 * in the sorted entries, and its bytes are then taken from the package. Other tests merge two
 * indexes, write one out again, or read from several threads.
 */
#include "RpResourcePackageLoader.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <thread>

#include "RpFileData.h"
#include "RpResourceManager.h"
#include "ResTestSupport.h"
#include "TempDir.h"
#include "indexwriter.h"

using cocos2d::RpFileData;
using cocos2d::RpResourceManager;
using cocos2d::RpResourcePackageLoader;
using Record = RpResourcePackageLoader::resfileindex;

namespace {

// Builds package files and a matching index by hand, so tests control every field.
class PackageBuilder {
public:
    // Each package gets its own byte buffer, and the package number in an entry is an index into
    // both lists.
    explicit PackageBuilder(std::vector<std::string> packages) : m_packages(std::move(packages)) {
        m_bytes.resize(m_packages.size());
    }

    // Returns the stored entry so that a test can falsify a field. The reference is good only
    // until the next add(), which may move the list, so it has to be used at once.
    respack::IndexEntry& add(const std::string& path, const std::string& bytes, uint16_t package,
                             bool compress = false) {
        respack::IndexEntry entry;
        respack::keyOfPath(path, entry.key);
        entry.package = package;
        // Assets lie end to end without padding: if the first one in a package takes 3000 bytes,
        // the next starts at offset 3000.
        entry.offset = static_cast<uint32_t>(m_bytes[package].size());
        std::string stored = bytes;
        if (compress) {
            // compressBound gives the worst-case size. compress2 then sets length to the real one,
            // and the buffer is cut to it.
            uLongf length = compressBound(static_cast<uLong>(bytes.size()));
            stored.assign(length, '\0');
            compress2(reinterpret_cast<Bytef*>(&stored[0]), &length,
                      reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uLong>(bytes.size()), 9);
            stored.resize(length);
            entry.compressed = 1;
            entry.rawSize = static_cast<uint32_t>(bytes.size());
        }
        // This is the size inside the package. For a compressed asset it differs from rawSize,
        // which holds the length after inflating.
        entry.size = static_cast<uint32_t>(stored.size());
        m_bytes[package] += stored;
        m_entries.push_back(entry);
        return m_entries.back();
    }

    // Writes the packages below `dir` and returns the sorted index bytes.
    std::string write(const wztest::TempDir& dir, uint32_t version = 1, float scale = 1.0f) {
        for (size_t i = 0; i < m_packages.size(); ++i) dir.write(m_packages[i] + ".pak", m_bytes[i]);
        std::vector<respack::IndexEntry> sorted = m_entries;
        // The loader searches the entries by halving the list, so they must be ordered by key. The
        // builder's own list keeps the order of adding.
        respack::sortByKey(sorted);
        return respack::encodeIndex(version, scale, m_packages, sorted);
    }

private:
    std::vector<std::string> m_packages;
    std::vector<std::string> m_bytes;
    std::vector<respack::IndexEntry> m_entries;
};

// Frees the data and gives "<null>" when there is none, so that a failed read differs from an
// empty asset.
std::string bytesOf(RpFileData* data) {
    std::unique_ptr<RpFileData> owned(data);
    if (!owned || !owned->getBytes()) return "<null>";
    return std::string(reinterpret_cast<const char*>(owned->getBytes()), owned->getSize());
}

// The file data lives only until this function returns, so the loader must have taken what it
// needs from the bytes during construction.
std::unique_ptr<RpResourcePackageLoader> loaderOf(const std::string& bytes, RpResourceManager* resolver) {
    RpFileData data(reinterpret_cast<unsigned char*>(new char[bytes.size()]), bytes.size());
    std::memcpy(data.getBytes(), bytes.data(), bytes.size());
    return std::make_unique<RpResourcePackageLoader>(&data, resolver);
}

// A path that is not found gives index -1, for which getFileData returns null, so the result is
// "<null>".
std::string read(RpResourcePackageLoader& loader, const char* path) {
    return bytesOf(loader.getFileData(loader.findFileIndex(path)));
}

// Equal neighbours fail too, because the comparison must be strictly below zero. The keys are
// compared as 16 unsigned bytes, the order the search depends on.
bool isSortedAndUnique(const RpResourcePackageLoader& loader) {
    for (size_t i = 1; i < loader.getEntryCount(); ++i) {
        if (std::memcmp(loader.getEntry(i - 1)->key, loader.getEntry(i)->key, 16) >= 0) return false;
    }
    return true;
}

class LoaderTest : public ::testing::Test {
protected:
    // The resolver is given a search folder but never initialised: it serves only to turn package
    // names into paths.
    void SetUp() override { resolver.addFileSearchPath(dir.str().c_str()); }

    wztest::TempDir dir;
    RpResourceManager resolver;
};

}  // namespace

TEST_F(LoaderTest, ReadsPackedAssetsByteExactStoredAndCompressed) {
    PackageBuilder builder({"ui", "fx"});
    const std::string png = restest::randomBytes(3000, 1);
    const std::string text = restest::compressibleBytes(5000, 2);
    builder.add("main/gold.png", png, 0);
    // The text goes into the second package, compressed, while the others are stored as they are
    // in the first.
    builder.add("ccb/shop.ccbi", text, 1, true);
    builder.add("empty.txt", "", 0);
    auto loader = loaderOf(builder.write(dir, 7, 0.5f), &resolver);

    EXPECT_EQ(7u, loader->getVersion());
    EXPECT_FLOAT_EQ(0.5f, loader->getResourceScale());
    EXPECT_EQ((std::vector<std::string>{"ui.pak", "fx.pak"}), loader->getPackageNames());
    EXPECT_EQ(png, read(*loader, "main/gold.png"));
    EXPECT_EQ(text, read(*loader, "ccb/shop.ccbi"));
    // The empty asset must be found and return no bytes, not null.
    EXPECT_EQ("", read(*loader, "empty.txt"));
    // The key is the exact spelling: no case folding, no separator or "./" clean-up.
    for (const char* other :
         {"Main/gold.png", "./main/gold.png", "/main/gold.png", "main//gold.png", "main/gold"}) {
        EXPECT_EQ(-1, loader->findFileIndex(other)) << other;
    }
}

TEST_F(LoaderTest, FileAndMemoryReadersAgree) {
    PackageBuilder builder({"res"});
    // Even numbers are compressed and odd ones stored, so the reads at the end cover both: "a/7"
    // is stored and holds 49, "a/10" is compressed and holds 100.
    for (int i = 0; i < 20; ++i) builder.add("a/" + std::to_string(i), std::to_string(i * i), 0, i % 2 == 0);
    const std::string index = builder.write(dir, 3, 2.0f);
    std::string path = dir.write("res.idx", index).string();

    RpResourcePackageLoader fromFile(path.c_str(), &resolver);
    auto fromMemory = loaderOf(index, &resolver);
    ASSERT_EQ(20u, fromFile.getEntryCount());
    ASSERT_EQ(fromFile.getEntryCount(), fromMemory->getEntryCount());
    EXPECT_EQ(fromFile.getVersion(), fromMemory->getVersion());
    // The scale is compared by its bits, which avoids any rounding in a float comparison.
    EXPECT_EQ(fromFile.getResourceScaleBits(), fromMemory->getResourceScaleBits());
    for (size_t i = 0; i < fromFile.getEntryCount(); ++i) {
        const Record* a = fromFile.getEntry(i);
        const Record* b = fromMemory->getEntry(i);
        EXPECT_EQ(0, std::memcmp(a->key, b->key, 16));
        EXPECT_EQ(a->offset, b->offset);
        EXPECT_EQ(a->size, b->size);
        EXPECT_EQ(a->compressed, b->compressed);
        EXPECT_EQ(a->rawSize, b->rawSize);
        // A freshly loaded entry counts one reference and carries no merge mark.
        EXPECT_EQ(1, a->refCount);
        EXPECT_EQ(0, a->mergeMark);
    }
    EXPECT_EQ("49", read(fromFile, "a/7"));
    EXPECT_EQ("100", read(*fromMemory, "a/10"));
}

TEST_F(LoaderTest, BinarySearchStaysInsideTheList) {
    // Keys of every size of list, looked up at and around every entry.
    for (int count : {1, 2, 3, 8, 33}) {
        PackageBuilder builder({"res"});
        for (int i = 0; i < count; ++i) builder.add("k" + std::to_string(i), "x", 0);
        auto loader = loaderOf(builder.write(dir), &resolver);
        ASSERT_EQ(static_cast<size_t>(count), loader->getEntryCount());
        for (int i = 0; i < count; ++i) {
            unsigned char key[16];
            std::memcpy(key, loader->getEntry(i)->key, 16);
            EXPECT_EQ(i, loader->findFileIndex(key)) << count;
            unsigned char below[16], above[16];
            std::memcpy(below, key, 16);
            std::memcpy(above, key, 16);
            // The neighbours of a key differ from it in the last byte only: never present.
            if (below[15] > 0) {
                --below[15];
                EXPECT_EQ(-1, loader->findFileIndex(below));
            }
            if (above[15] < 0xFF) {
                ++above[15];
                EXPECT_EQ(-1, loader->findFileIndex(above));
            }
        }
        unsigned char smallest[16] = {};
        unsigned char largest[16];
        // With every byte at 0xFF this key sorts after the whole list, and the other sorts before
        // it, so the search runs out at each end.
        std::memset(largest, 0xFF, 16);
        EXPECT_EQ(-1, loader->findFileIndex(smallest));
        EXPECT_EQ(-1, loader->findFileIndex(largest));
    }
}

TEST_F(LoaderTest, EmptyAndForeignIndexesLoadEmpty) {
    restest::LogCapture log;
    // This index is valid but lists no packages and no entries. It keeps its header, which sets it
    // apart from the damaged cases.
    const std::string emptyIndex = respack::encodeIndex(4, 1.0f, {}, {});
    std::string badMagic = emptyIndex;
    badMagic[0] = '?';
    struct Case {
        const char* what;
        std::string bytes;
        bool header;
    };
    const Case cases[] = {{"P=0 E=0", emptyIndex, true},
                          {"bad magic", badMagic, false},
                          {"nothing", "", false},
                          {"magic only", "!rpidx", false}};
    for (const Case& c : cases) {
        auto loader = loaderOf(c.bytes, &resolver);
        EXPECT_EQ(c.header, loader->hasHeader()) << c.what;
        EXPECT_EQ(0u, loader->getEntryCount()) << c.what;
        EXPECT_EQ(-1, loader->findFileIndex("main/gold.png")) << c.what;
        // Writing an empty loader leaves an existing file as it was.
        std::string target = dir.write("keep.idx", "old bytes").string();
        // Nothing is written for a loader without entries, so a failed load cannot wipe out a good
        // index on disk.
        loader->writeToFile(target.c_str());
        EXPECT_EQ("old bytes", wztest::readFile(target)) << c.what;
    }
    RpResourcePackageLoader missing((dir.str() + "/absent.idx").c_str(), &resolver);
    EXPECT_EQ(0u, missing.getEntryCount());
}

TEST_F(LoaderTest, TruncatedIndexKeepsTheEntriesBeforeTheCut) {
    PackageBuilder builder({"first", "second"});
    for (int i = 0; i < 6; ++i)
        builder.add("f" + std::to_string(i), "bytes" + std::to_string(i), i % 2, i % 3 == 0);
    const std::string index = builder.write(dir);
    auto full = loaderOf(index, &resolver);
    ASSERT_EQ(6u, full->getEntryCount());

    restest::LogCapture log;
    // Every length short of the full one is tried, so cuts fall inside the header, the package
    // names and each entry. At least the last entry is always lost.
    for (size_t cut = 0; cut < index.size(); ++cut) {
        auto loader = loaderOf(index.substr(0, cut), &resolver);
        ASSERT_LT(loader->getEntryCount(), 6u) << cut;
        for (size_t i = 0; i < loader->getEntryCount(); ++i) {
            // The survivors must be the first entries of the full index in the same order, never a
            // half-read one.
            EXPECT_EQ(0, std::memcmp(full->getEntry(i)->key, loader->getEntry(i)->key, 16)) << cut;
            EXPECT_EQ(full->getEntry(i)->size, loader->getEntry(i)->size) << cut;
        }
        // What survived still reads correctly.
        for (int i = 0; i < 6; ++i) {
            std::string path = "f" + std::to_string(i);
            // Entries beyond the cut are simply not found; the ones that remain must still lead to
            // the right bytes.
            if (loader->findFileIndex(path.c_str()) >= 0) {
                EXPECT_EQ("bytes" + std::to_string(i), read(*loader, path.c_str())) << cut;
            }
        }
    }
    EXPECT_TRUE(log.contains("truncated"));
}

TEST_F(LoaderTest, DamagedEntriesGiveNullNeverAReadPastTheData) {
    PackageBuilder builder({"res"});
    const std::string good = restest::compressibleBytes(4000, 3);
    builder.add("good", good, 0, true);
    // Only 8 bytes are stored, but the entry claims 1000.
    builder.add("past-end", "12345678", 0).size = 1000;
    builder.add("offset-past-end", "abc", 0).offset = 0xFFFFFFF0u;
    // The stream is sound but inflates to 4000 bytes, and the entry leaves room for 10.
    builder.add("raw-too-small", good, 0, true).rawSize = 10;
    // The entry claims almost 4 GB from a few stored bytes. It must be refused, not used as a size
    // to allocate.
    builder.add("impossible-ratio", "tiny", 0, true).rawSize = 0xFFFFFFFFu;
    builder.add("not-zlib", "this is not a zlib stream", 0).compressed = 1;
    builder.add("foreign-package", "zzz", 0).package = 5;
    auto loader = loaderOf(builder.write(dir), &resolver);

    restest::LogCapture log;
    EXPECT_EQ(good, read(*loader, "good"));
    for (const char* path :
         {"past-end", "offset-past-end", "raw-too-small", "impossible-ratio", "not-zlib"}) {
        EXPECT_EQ("<null>", read(*loader, path)) << path;
    }
    // An entry naming a package the index does not list is dropped when read.
    EXPECT_EQ(-1, loader->findFileIndex("foreign-package"));
    // Seven entries were added and one was dropped, which makes 6 the first index past the end in
    // the loop below.
    EXPECT_EQ(6u, loader->getEntryCount());
    for (int index : {-1, -100, 6, 1 << 30}) EXPECT_EQ(nullptr, loader->getFileData(index)) << index;
    EXPECT_TRUE(log.contains("runs past the end"));
    EXPECT_TRUE(log.contains("does not inflate"));
}

TEST_F(LoaderTest, MissingPackageHidesOnlyItsOwnEntries) {
    PackageBuilder builder({"present", "absent"});
    builder.add("here", "data-here", 0);
    builder.add("gone", "data-gone", 1);
    const std::string index = builder.write(dir);
    // The package is removed after the index was made, so the index still lists it.
    std::filesystem::remove(dir.path() / "absent.pak");
    auto loader = loaderOf(index, &resolver);

    restest::LogCapture log;
    // The entry is in the index, but the lookup reports it as not found because its package cannot
    // be opened.
    EXPECT_EQ(-1, loader->findFileIndex("gone"));
    EXPECT_EQ("data-here", read(*loader, "here"));
    EXPECT_TRUE(log.contains("absent.pak not found"));
}

TEST_F(LoaderTest, MergeKeepsOlderOnlyPackagesAndTakesTheRestFromNewer) {
    wztest::TempDir newerDir;
    PackageBuilder older({"a", "b"});
    older.add("only-a", "old-a", 0);
    older.add("shared-key", "old-shared", 0);
    older.add("only-old-b", "old-b", 1);
    auto merged = loaderOf(older.write(dir, 5), &resolver);

    PackageBuilder newer({"b", "c"});
    newer.add("new-b", "new-b-bytes", 0);
    newer.add("new-c", "new-c-bytes", 1);
    newer.add("shared-key", "new-shared", 1);
    // The newer packages go into the same folder, so "b.pak" is overwritten and "c.pak" is added,
    // while "a.pak" stays as it was.
    const std::string newerIndex = newer.write(dir, 9);
    // Opening the handles before the merge: they must be reopened with the longer list.
    EXPECT_EQ("old-a", read(*merged, "only-a"));

    // release() hands the newer loader over to the merge. Package "a" is unknown to it and keeps
    // number 0. The newer "b" and "c" follow, so their entries move from packages 0 and 1 to 1 and
    // 2.
    ASSERT_TRUE(merged->updateWithLoader(loaderOf(newerIndex, &resolver).release()));
    EXPECT_EQ((std::vector<std::string>{"a.pak", "b.pak", "c.pak"}), merged->getPackageNames());
    EXPECT_EQ(9u, merged->getVersion());
    EXPECT_TRUE(isSortedAndUnique(*merged));
    // The four are "only-a", "new-b", "new-c" and a single "shared-key". "only-old-b" is dropped
    // because the newer index lists package "b" without it.
    EXPECT_EQ(4u, merged->getEntryCount());
    EXPECT_EQ(-1, merged->findFileIndex("only-old-b"));

    // The package column is the number in the merged list. "shared-key" was in package 0 of the
    // older index and must now point to 2, where the newer bytes are.
    struct Expect {
        const char* path;
        uint16_t package;
        const char* bytes;
    };
    const Expect expects[] = {{"only-a", 0, "old-a"},
                              {"new-b", 1, "new-b-bytes"},
                              {"new-c", 2, "new-c-bytes"},
                              {"shared-key", 2, "new-shared"}};
    for (const Expect& e : expects) {
        int index = merged->findFileIndex(e.path);
        ASSERT_GE(index, 0) << e.path;
        EXPECT_EQ(e.package, merged->getEntry(index)->package) << e.path;
        EXPECT_EQ(1, merged->getEntry(index)->refCount) << e.path;
        EXPECT_EQ(e.bytes, read(*merged, e.path)) << e.path;
    }
}

TEST_F(LoaderTest, MergeWithoutNewerPackagesChangesNothing) {
    PackageBuilder older({"a"});
    older.add("x", "x-bytes", 0);
    auto loader = loaderOf(older.write(dir, 5), &resolver);
    // A newer index without packages is refused as a whole: its version 99 is not taken over
    // either.
    EXPECT_FALSE(
        loader->updateWithLoader(loaderOf(respack::encodeIndex(99, 1.0f, {}, {}), &resolver).release()));
    EXPECT_EQ(5u, loader->getVersion());
    EXPECT_EQ(1u, loader->getEntryCount());
    EXPECT_EQ("x-bytes", read(*loader, "x"));
    // A lower newer version never lowers the merged one.
    PackageBuilder newer({"a"});
    newer.add("x", "x-bytes", 0);
    // The merge itself succeeds, but the version is the higher of 5 and 2.
    ASSERT_TRUE(loader->updateWithLoader(loaderOf(newer.write(dir, 2), &resolver).release()));
    EXPECT_EQ(5u, loader->getVersion());
}

TEST_F(LoaderTest, WrittenIndexReadsBackTheSame) {
    PackageBuilder builder({"ui", "fx"});
    for (int i = 0; i < 12; ++i)
        builder.add("p" + std::to_string(i), restest::compressibleBytes(300 + i, i), i % 2, i % 4 == 0);
    // A version this close to the top of the 32-bit range would come back wrong if it were handled
    // as a signed number anywhere.
    std::string index = builder.write(dir, 0xFFFFFFF0u, 0.5f);
    // Reserved bytes carry garbage on the way in and come out zero.
    for (int i = 14; i < 38; ++i) index[i] = static_cast<char>(0xA5);
    auto original = loaderOf(index, &resolver);

    std::string path = (dir.path() / "out.idx").string();
    original->writeToFile(path.c_str());
    const std::string written = wztest::readFile(path);
    // The header is 38 bytes long. Stopping here on a shorter file keeps the substr below within
    // the string.
    ASSERT_GT(written.size(), 38u);
    EXPECT_EQ(std::string(24, '\0'), written.substr(14, 24));
    RpResourcePackageLoader back(path.c_str(), &resolver);
    EXPECT_EQ(original->getPackageNames(), back.getPackageNames());
    EXPECT_EQ(original->getVersion(), back.getVersion());
    EXPECT_EQ(original->getResourceScaleBits(), back.getResourceScaleBits());
    ASSERT_EQ(original->getEntryCount(), back.getEntryCount());
    for (size_t i = 0; i < back.getEntryCount(); ++i) {
        const Record* a = original->getEntry(i);
        const Record* b = back.getEntry(i);
        EXPECT_EQ(0, std::memcmp(a->key, b->key, 16));
        EXPECT_EQ(a->package, b->package);
        EXPECT_EQ(a->offset, b->offset);
        EXPECT_EQ(a->size, b->size);
        EXPECT_EQ(a->compressed, b->compressed);
        EXPECT_EQ(a->rawSize, b->rawSize);
    }
    // Byte for byte what went in, reserved bytes aside.
    std::string expected = index;
    std::fill(expected.begin() + 14, expected.begin() + 38, '\0');
    EXPECT_EQ(expected, written);
}

TEST_F(LoaderTest, ConcurrentReadsShareThePackageFiles) {
    PackageBuilder builder({"res"});
    std::vector<std::string> contents;
    for (int i = 0; i < 40; ++i) {
        contents.push_back(i % 2 ? restest::randomBytes(1000 + 37 * i, i)
                                 : restest::compressibleBytes(2000 + i, i));
        builder.add("asset" + std::to_string(i), contents.back(), 0, i % 2 == 0);
    }
    auto loader = loaderOf(builder.write(dir), &resolver);
    std::vector<int> indexes;
    // All lookups are done before the threads start, so only getFileData runs concurrently.
    for (int i = 0; i < 40; ++i)
        indexes.push_back(loader->findFileIndex(("asset" + std::to_string(i)).c_str()));

    // Each thread counts in its own element, so the counters need no lock. They are read only
    // after the join.
    std::vector<int> mismatches(4, 0);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        // The thread number is captured by value because the loop variable changes while the
        // threads run.
        threads.emplace_back([&, t] {
            for (int round = 0; round < 50; ++round) {
                // Threads start 13 assets apart and step by 7: thread 0 reads 0, 7, 14 and thread
                // 1 reads 13, 20, 27. As 7 and 40 share no factor, 40 rounds visit every asset
                // once and the last ten repeat some.
                int i = (round * 7 + t * 13) % 40;
                if (bytesOf(loader->getFileData(indexes[i])) != contents[i]) ++mismatches[t];
            }
        });
    }
    for (std::thread& thread : threads) thread.join();
    EXPECT_EQ((std::vector<int>{0, 0, 0, 0}), mismatches);
}
