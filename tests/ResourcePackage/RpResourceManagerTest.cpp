/*
 * Each test lays out a bundle folder and a writable folder in a temporary directory, starts a
 * manager on them and checks which copy of an asset it serves. The fixture passes the folders
 * through global settings, so these must be set before the manager starts and cleared afterwards.
 * Packages and their index are built by pack(), and initialize() then chooses, copies or merges
 * the index. Most tests distinguish the sources by giving each copy different bytes. The later
 * tests cover the manager's role as the engine's file source and its lifetime.
 */
#include "RpResourceManager.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <map>
#include <memory>

#include "RpFileData.h"
#include "RpResourcePackageLoader.h"
#include "ResTestSupport.h"
#include "Settings.h"
#include "TempDir.h"
#include "platform/CCFileUtils.h"

using cocos2d::CCFileUtils;
using cocos2d::RpFileData;
using cocos2d::RpResourceManager;
namespace fs = std::filesystem;

namespace {

// Takes ownership of the returned data. A missing asset becomes "<null>", which keeps it apart
// from a present but empty one, which gives "".
std::string bytesOf(RpFileData* data) {
    std::unique_ptr<RpFileData> owned(data);
    if (!owned || !owned->getBytes()) return "<null>";
    return std::string(reinterpret_cast<const char*>(owned->getBytes()), owned->getSize());
}

// A bundle folder and a writable folder (absent until the manager creates it), named
// to the manager through its settings.
class ManagerTest : public ::testing::Test {
protected:
    // Only the bundle folder is created. The writable path is left absent, two levels deep, so the
    // manager has to create it.
    void SetUp() override {
        bundle = root.path() / "bundle";
        writable = root.path() / "home" / "data";
        fs::create_directories(bundle);
        wz::Settings::instance().set("paths.resources", bundle.string());
        wz::Settings::instance().set("paths.writable", writable.string());
    }
    // The settings are global to the process, so they are emptied to keep one test's folders from
    // reaching the next.
    void TearDown() override {
        wz::Settings::instance().set("paths.resources", "");
        wz::Settings::instance().set("paths.writable", "");
    }

    // Packs assets (staged under a scratch folder) into `out`.
    void pack(const std::map<std::string, std::string>& assets, const fs::path& out, uint32_t version,
              float scale = 1.0f, const std::string& package = "res") {
        // The counter gives every call its own staging folder, so assets from an earlier pack()
        // cannot slip into a later package.
        fs::path staging = root.path() / ("staging" + std::to_string(++m_staging));
        // A failed ASSERT here returns from this helper only; the calling test is marked as failed
        // but keeps running.
        ASSERT_TRUE(
            restest::packAssets(assets, staging.string(), out.string(), version, scale, false, package));
    }

    // No resolver is passed, as the version comes from the index alone and no package needs to be
    // found.
    std::string indexVersionOf(const fs::path& index) {
        cocos2d::RpResourcePackageLoader loader(index.string().c_str());
        return std::to_string(loader.getVersion());
    }

    wztest::TempDir root;
    fs::path bundle;
    fs::path writable;

private:
    int m_staging = 0;
};

}  // namespace

TEST_F(ManagerTest, SearchFoldersGetOneTrailingSlash) {
    // The slash is added only where the name does not end in one, and the empty folder becomes
    // "/". The given order is kept, and repeats are not removed: "/a/b" and "/a/b/" give two equal
    // entries.
    RpResourceManager manager;
    for (const char* folder : {"/a/b", "/a/b/", "", "rel"}) manager.addFileSearchPath(folder);
    EXPECT_EQ((std::vector<std::string>{"/a/b/", "/a/b/", "/", "rel/"}), manager.getSearchPaths());
}

TEST_F(ManagerTest, ResolvesFromTheLastFolderBackAndAbsoluteNamesAsThemselves) {
    root.write("bundle/both.png", "bundle");
    root.write("bundle/only-bundle.png", "bundle");
    root.write("home/data/both.png", "writable");
    RpResourceManager manager;
    // The writable folder is searched before the bundle because it comes later in the list, which
    // is why "both.png" resolves to it.
    manager.initResourcePathsNative();
    ASSERT_TRUE(fs::is_directory(writable));
    const std::string w = manager.getWritablePath();
    const std::string b = bundle.string() + "/";
    EXPECT_EQ(writable.string() + "/", w);

    const std::string absolute = (bundle / "only-bundle.png").string();
    const std::string absentAbsolute = (bundle / "nothing.png").string();
    struct Case {
        std::string name;
        std::string expected;
    };
    // An empty name joins to the writable folder itself. Absolute names skip the search and are
    // returned as they are if they exist, and the two 600-character names give an empty path
    // rather than a cut-off one.
    const Case cases[] = {
        {"both.png", w + "both.png"}, {"only-bundle.png", b + "only-bundle.png"},
        {"missing.png", ""},          {"", w},  // the existence test accepts folders
        {absolute, absolute},         {absentAbsolute, ""},
        {std::string(600, 'x'), ""},  {"/" + std::string(600, 'x'), ""},
    };
    for (const Case& c : cases) {
        // The buffer form and the string form must agree, and fileExists must be true exactly when
        // the path is not empty.
        char out[RpResourceManager::kPathLength];
        manager.getSysPathForFile(c.name.c_str(), out);
        EXPECT_EQ(c.expected, out) << c.name;
        EXPECT_EQ(c.expected, manager.getSysPathForFile(c.name.c_str())) << c.name;
        EXPECT_EQ(!c.expected.empty(), manager.fileExists(c.name.c_str())) << c.name;
    }
    EXPECT_EQ("writable", bytesOf(manager.getFileData("both.png")));
    // This call bypasses the search order: the writable copy exists, yet the bundle's bytes are
    // returned.
    EXPECT_EQ("bundle", bytesOf(manager.getFileDataInAppBundle("both.png")));
    EXPECT_EQ(nullptr, manager.getFileData("missing.png"));
}

TEST_F(ManagerTest, FirstStartServesTheBundleIndexAndCopiesIt) {
    // The assets include an empty one, which must come back as present with zero bytes.
    std::map<std::string, std::string> assets = {
        {"main/gold.png", restest::randomBytes(7000, 1)},
        {"ccb/shop.ccbi", restest::compressibleBytes(9000, 2)},
        {"bag/bag.tpb", restest::randomBytes(300, 3)},
        {"empty.bin", ""},
    };
    pack(assets, bundle, 3, 1.0f);
    // Loose files of the same names lose to the packed bytes.
    root.write("bundle/main/gold.png", "loose copy");

    RpResourceManager manager;
    // This value is meant to be overwritten: the index was packed with scale 1.0, and initialize()
    // takes the scale from there.
    manager.setResourceScale(0.5f);
    manager.initialize();
    ASSERT_NE(nullptr, manager.getLoader());
    EXPECT_EQ(3u, manager.getVersion());
    EXPECT_FLOAT_EQ(1.0f, manager.getResourceScale());
    EXPECT_EQ((writable / "res.idx").string(), manager.getIndexPath());
    // With no writable copy to merge, the bundle index is copied byte for byte.
    EXPECT_EQ(wztest::readFile(bundle / "res.idx"), wztest::readFile(writable / "res.idx"));
    for (const auto& asset : assets) {
        EXPECT_TRUE(manager.fileExists(asset.first.c_str())) << asset.first;
        EXPECT_EQ(asset.second, bytesOf(manager.getFileData(asset.first.c_str()))) << asset.first;
    }
}

TEST_F(ManagerTest, LaterStartKeepsAWritableCopyThatIsNotOlder) {
    pack({{"a.png", "bundle-a"}, {"b.png", "bundle-b"}}, bundle, 4);
    struct Case {
        const char* what;
        uint32_t writableVersion;
    };
    // The bundle has version 4. A writable 4 is a tie and a writable 9 is newer, and in neither
    // case may the bundle index replace or extend it.
    for (const Case& c : {Case{"equal", 4}, Case{"higher", 9}}) {
        // The writable folder is emptied so that the second case does not start with the first
        // one's index and package.
        fs::remove_all(writable);
        // A writable index of its own: only "a.png", in a package of the writable folder.
        pack({{"a.png", "writable-a"}}, writable, c.writableVersion, 1.0f, "mine");
        const std::string before = wztest::readFile(writable / "res.idx");

        RpResourceManager manager;
        manager.initialize();
        EXPECT_EQ(c.writableVersion, manager.getVersion()) << c.what;
        EXPECT_EQ(before, wztest::readFile(writable / "res.idx")) << c.what;
        EXPECT_EQ("writable-a", bytesOf(manager.getFileData("a.png"))) << c.what;
        // Only the bundle index lists "b.png" and there is no loose copy, so finding it would mean
        // that the two indexes had been merged.
        EXPECT_FALSE(manager.fileExists("b.png")) << c.what;
    }
}

TEST_F(ManagerTest, UpdateMergesTheNewerBundleIndexIntoTheWritableCopy) {
    // The writable copy names "extra" (downloaded later, in the writable folder) and "res".
    fs::path oldIndexes = root.path() / "old";
    // The two indexes are packed separately because each pack() call makes one package. They are
    // joined below into the two-package index that the writable folder starts with.
    pack({{"extra/e.png", "extra-e"}}, oldIndexes / "extra", 1, 1.0f, "extra");
    pack({{"shared.png", "old-shared"}, {"gone.png", "old-gone"}}, oldIndexes / "res", 1, 1.0f, "res");
    {
        RpResourceManager scratch;
        // Both folders are registered so that "extra.pak" and "res.pak" can each be resolved while
        // the indexes are merged.
        scratch.addFileSearchPath((oldIndexes / "extra").string().c_str());
        scratch.addFileSearchPath((oldIndexes / "res").string().c_str());
        cocos2d::RpResourcePackageLoader merged((oldIndexes / "extra" / "res.idx").string().c_str(),
                                                &scratch);
        // The caller gives up the loader it passes: nothing here deletes it.
        ASSERT_TRUE(merged.updateWithLoader(new cocos2d::RpResourcePackageLoader(
            (oldIndexes / "res" / "res.idx").string().c_str(), &scratch)));
        fs::create_directories(writable);
        merged.writeToFile((writable / "res.idx").string().c_str());
    }
    // Only "extra.pak" is put in the writable folder. The old "res.pak" is left out, so "res.pak"
    // resolves to the bundle's new one.
    fs::copy_file(oldIndexes / "extra" / "extra.pak", writable / "extra.pak");
    // Version 7 is above the writable copy's 1, which is what triggers the merge. The new index
    // lists "res" but not "extra".
    pack({{"shared.png", "new-shared"}, {"new.png", "new-new"}}, bundle, 7);

    RpResourceManager manager;
    manager.initialize();
    EXPECT_EQ(7u, manager.getVersion());
    EXPECT_EQ("7", indexVersionOf(writable / "res.idx"));
    // The merge works by package. "extra" is unknown to the newer index and is kept, while "res"
    // is listed there and is replaced as a whole, which is why "gone.png" disappears even though
    // nothing took its place.
    EXPECT_EQ((std::vector<std::string>{"extra.pak", "res.pak"}), manager.getLoader()->getPackageNames());
    EXPECT_EQ("extra-e", bytesOf(manager.getFileData("extra/e.png")));
    EXPECT_EQ("new-shared", bytesOf(manager.getFileData("shared.png")));
    EXPECT_EQ("new-new", bytesOf(manager.getFileData("new.png")));
    EXPECT_EQ("<null>", bytesOf(manager.getFileData("gone.png")));

    // The rewritten copy is what the next start reads, unchanged.
    const std::string rewritten = wztest::readFile(writable / "res.idx");
    // The second start finds equal versions, 7 and 7, so it must not merge or rewrite again.
    RpResourceManager next;
    next.initialize();
    EXPECT_EQ(rewritten, wztest::readFile(writable / "res.idx"));
    EXPECT_EQ("extra-e", bytesOf(next.getFileData("extra/e.png")));
}

TEST_F(ManagerTest, DamagedWritableCopies) {
    pack({{"a.png", "packed-a"}}, bundle, 3);
    root.write("bundle/loose.png", "loose");
    struct Case {
        const char* what;
        std::string bytes;
        bool packedServed;  // whether a.png comes from the package afterwards
        bool rewritten;
    };
    // The damaged index is made from the bundle's own, so everything but the two changed bytes is
    // well formed.
    std::string badMagicHigher = wztest::readFile(bundle / "res.idx");
    badMagicHigher[0] = '#';
    // The version begins at offset 6, right after the six-character magic "!rpidx". Setting this
    // byte to 50 puts it above the bundle's 3.
    badMagicHigher[6] = 50;
    const Case cases[] = {
        // Too short to hold a version: taken as version 0, so the bundle index is merged in.
        {"short", "!rp", true, true},
        // A wrong magic with a version not below the bundle's is still chosen: disk only.
        {"bad magic, higher version", badMagicHigher, false, false},
    };
    for (const Case& c : cases) {
        fs::remove_all(writable);
        // The damaged copy has to be in place before the manager is made, since initialize() is
        // what compares the two versions.
        root.write("home/data/res.idx", c.bytes);
        RpResourceManager manager;
        manager.initialize();
        // A rejected index costs only the packed assets. "loose.png" must be served in both cases.
        EXPECT_EQ(c.packedServed ? "packed-a" : "<null>", bytesOf(manager.getFileData("a.png"))) << c.what;
        EXPECT_EQ("loose", bytesOf(manager.getFileData("loose.png"))) << c.what;
        EXPECT_EQ(c.rewritten, wztest::readFile(writable / "res.idx") != c.bytes) << c.what;
    }
}

TEST_F(ManagerTest, MissingPackageOrIndexFallsBackToLooseFiles) {
    pack({{"a.png", "packed-a"}, {"b.png", "packed-b"}}, bundle, 1);
    // The index still lists both assets, but their bytes are gone. "a.png" has a loose copy to
    // fall back on and "b.png" has none.
    fs::remove(bundle / "res.pak");
    root.write("bundle/a.png", "loose-a");
    {
        RpResourceManager manager;
        manager.initialize();
        ASSERT_NE(nullptr, manager.getLoader());
        EXPECT_EQ("loose-a", bytesOf(manager.getFileData("a.png")));
        EXPECT_EQ(nullptr, manager.getFileData("b.png"));
        // Being listed in the index is not enough for fileExists; the package must be there as
        // well.
        EXPECT_FALSE(manager.fileExists("b.png"));
    }
    fs::remove(bundle / "res.idx");
    // The first manager left a copy of the index in the writable folder. It is removed as well, so
    // that the next start finds no index in either place.
    fs::remove_all(writable);
    RpResourceManager manager;
    manager.initialize();
    EXPECT_EQ(nullptr, manager.getLoader());
    EXPECT_EQ("loose-a", bytesOf(manager.getFileData("a.png")));
    EXPECT_FALSE(fs::exists(writable / "res.idx"));
}

TEST_F(ManagerTest, BecomesTheEngineFileSourceUntilDestroyed) {
    pack({{"ccb/shop.ccbi", "packed-ccbi"}}, bundle, 1);
    root.write("home/data/loose.png", "loose");
    CCFileUtils* utils = CCFileUtils::sharedFileUtils();
    {
        RpResourceManager manager;
        manager.initialize();
        // Starting the manager registers it with the engine's file utilities, which then answer
        // through it: packed bytes, writable paths and loose files alike.
        EXPECT_EQ(&manager, utils->getFileSource());
        EXPECT_EQ(manager.getWritablePath(), utils->getWritablePath());
        EXPECT_EQ((writable / "loose.png").string(), utils->fullPathForFilename("loose.png"));
        // An unresolved name comes back unchanged, unlike getSysPathForFile, which gives an empty
        // string.
        EXPECT_EQ("nowhere.png", utils->fullPathForFilename("nowhere.png"));
        std::vector<unsigned char> bytes;
        ASSERT_TRUE(utils->getResourceData("ccb/shop.ccbi", bytes));
        EXPECT_EQ("packed-ccbi", std::string(bytes.begin(), bytes.end()));
        EXPECT_FALSE(utils->getResourceData("nowhere.png", bytes));
    }
    // The manager withdraws itself when destroyed, so the engine is not left with a dangling
    // pointer.
    EXPECT_EQ(nullptr, utils->getFileSource());
}

// The instance is never initialised here, so it has no index and no folders. These defaults hold
// only while nothing else in the same process has set the singleton up.
TEST(RpResourceManagerSingletonTest, OneInstanceWithTheDefaults) {
    RpResourceManager* manager = cocos2d::CCSingleton<RpResourceManager>::getSingleton();
    EXPECT_EQ(manager, RpResourceManager::getSingleton());
    EXPECT_FLOAT_EQ(1.0f, manager->getResourceScale());
    EXPECT_EQ(0u, manager->getVersion());
    EXPECT_EQ(nullptr, manager->getLoader());
    EXPECT_TRUE(manager->getSearchPaths().empty());
}

// A relative resource folder is taken from the working folder at start-up, so the bundle
// index is found as the application's copy and an update is merged in.
TEST_F(ManagerTest, ARelativeResourceFolderStillSeesAnUpdatedBundleIndex) {
    const fs::path before = fs::current_path();
    // The working folder is changed first because the relative name "bundle" is resolved against
    // it.
    fs::current_path(root.path());
    wz::Settings::instance().set("paths.resources", "bundle");
    pack({{"a.png", "old-a"}}, bundle, 1);
    {
        RpResourceManager first;
        first.initialize();
        EXPECT_EQ("old-a", bytesOf(first.getFileData("a.png")));
    }
    // The first start copied version 1 to the writable folder. Packing version 2 over the bundle
    // imitates an updated application.
    pack({{"a.png", "new-a"}}, bundle, 2);
    RpResourceManager next;
    next.initialize();
    // The old working folder is restored before the checks, so the read of "a.png" below succeeds
    // only if the manager holds an absolute path.
    fs::current_path(before);

    EXPECT_EQ(bundle.string(), next.getBundlePath());
    EXPECT_EQ(2u, next.getVersion());
    EXPECT_EQ("new-a", bytesOf(next.getFileData("a.png")));
}

// The application's own asset wins over a file of the same name the game wrote.
TEST_F(ManagerTest, ApplicationFileDataNeverComesFromTheWritableFolder) {
    pack({{"packed.png", "packed"}}, bundle, 1);
    root.write("bundle/loose.png", "loose");
    RpResourceManager manager;
    manager.initialize();
    // The written files appear after start-up, in the folder that the ordinary search tries first.
    root.write("home/data/packed.png", "written");
    root.write("home/data/loose.png", "written");
    root.write("home/data/only.png", "written");

    EXPECT_EQ("written", bytesOf(manager.getFileData("loose.png"))) << "the search finds the writable copy";
    EXPECT_EQ("packed", bytesOf(manager.getApplicationFileData("packed.png")));
    EXPECT_EQ("loose", bytesOf(manager.getApplicationFileData("loose.png")));
    // The file exists in the writable folder, yet the application has no asset of this name, so
    // the result is null.
    EXPECT_EQ("<null>", bytesOf(manager.getApplicationFileData("only.png")));
    EXPECT_EQ("<null>", bytesOf(manager.getApplicationFileData(nullptr)));
}
