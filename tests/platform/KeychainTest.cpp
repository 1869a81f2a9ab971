/*
 * Runs FileKeychain against real temporary folders and checks both what it returns and what it
 * leaves on disk: file names, file counts and permission bits. An item is a dictionary kept in one
 * file, and saveText and loadText work on the entry that has the item's own name. The tests keep
 * three outcomes apart: a missing item is silent, a corrupt one gives one log line, and a failed
 * save leaves the earlier item readable. The last test goes through Keychain::shared(), which
 * install() can redirect to another store.
 */
#include "FileKeychain.h"

#include "PlatformTestSupport.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>

namespace {

using platformtest::FailingWrites;
using platformtest::LogCapture;
using wzplatform::FileKeychain;
using wzplatform::Keychain;

// The mask drops the file type and keeps the permission bits with setuid, setgid and sticky, so a
// comparison with 0700 also fails on a stray special bit.
mode_t modeOf(const std::filesystem::path& path) {
    struct stat st;
    EXPECT_EQ(0, ::stat(path.c_str(), &st)) << path;
    return st.st_mode & 07777;
}

// Counts entries of any kind directly in the folder, dot files included, so a leftover temporary
// file raises the number.
std::size_t filesIn(const std::filesystem::path& folder) {
    std::size_t n = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        (void)entry;
        ++n;
    }
    return n;
}

TEST(KeychainTest, ItemsRoundTripAndOutliveTheStore) {
    struct Case {
        std::string key;
        std::string value;
    };
    // The values hold what a format of lines and spaces could trip over: the escape sign '%', tab,
    // newline, carriage return and nothing at all. The last two names would leave the folder or
    // make a hidden file if they were used as they stand.
    const Case cases[] = {
        {"com.wz.udid1", "6F9619FF-8B86-4011-B42D-00C04FC964FF"},
        {"vsl.ma.GZVB3", "player one"},
        {"com.wz.weiboid", "1234567890"},
        {"com.wz.weibotk", "2.00token%with=odd\tbytes\nand lines\r"},
        {"com.wz.weibort", "-1"},
        {"empty.value", ""},
        {"unicode", "帐号 名字"},
        {"../escape/attempt", "stays inside"},
        {".hidden", "not a dot file"},
    };
    wztest::TempDir dir;
    std::string folder = (dir.path() / "kc").string();
    {
        // This store is destroyed before the next one opens the folder, so what is read below was
        // kept outside the first object.
        FileKeychain keychain(folder);
        for (const Case& c : cases) ASSERT_TRUE(keychain.saveText(c.key, c.value)) << c.key;
        ASSERT_TRUE(keychain.save("multi", {{"a", "1"}, {"b c", "2 3"}}));
    }
    FileKeychain reopened(folder);
    for (const Case& c : cases) {
        EXPECT_EQ(c.value, reopened.loadText(c.key).value_or("<missing>")) << c.key;
        Keychain::Dictionary item = reopened.load(c.key).value_or(Keychain::Dictionary{});
        EXPECT_EQ(1u, item.size()) << c.key;
    }
    EXPECT_EQ((Keychain::Dictionary{{"a", "1"}, {"b c", "2 3"}}), reopened.load("multi"));
    // Every item is a file of the store's own folder, whatever its name.
    EXPECT_EQ(std::size(cases) + 1, filesIn(folder));
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "escape"));

    // Saving again replaces; removing leaves nothing; removing twice is fine.
    ASSERT_TRUE(reopened.saveText("vsl.ma.GZVB3", "player two"));
    EXPECT_EQ("player two", reopened.loadText("vsl.ma.GZVB3"));
    EXPECT_TRUE(reopened.remove("vsl.ma.GZVB3"));
    EXPECT_TRUE(reopened.remove("vsl.ma.GZVB3"));
    EXPECT_FALSE(reopened.load("vsl.ma.GZVB3").has_value());
    // An item without the entry of its own name reads as no text.
    EXPECT_FALSE(reopened.loadText("multi").has_value());
}

// Absence is an ordinary answer, for instance on a first start, so it must not look like the
// corrupt item further down, which is logged.
TEST(KeychainTest, MissingItemIsNothingWithoutALogLine) {
    wztest::TempDir dir;
    FileKeychain keychain(dir.str());
    LogCapture log;
    EXPECT_FALSE(keychain.load("com.wz.udid1").has_value());
    EXPECT_FALSE(keychain.loadText("com.wz.udid1").has_value());
    EXPECT_EQ(0u, log.count());
}

TEST(KeychainTest, StoreIsOwnerOnlyWhateverTheUmask) {
    wztest::TempDir dir;
    std::filesystem::path folder = dir.path() / "kc";
    // This folder exists with 0755 before the store opens it, so the 0700 expected below shows
    // that an existing folder is tightened, not just a new one created narrowly.
    std::filesystem::path loose = dir.path() / "loose";
    std::filesystem::create_directory(loose);
    ::chmod(loose.c_str(), 0755);
    // With a umask of 0 nothing is masked off, so the modes seen below come from the store itself.
    mode_t oldMask = ::umask(0);
    FileKeychain fresh(folder.string());
    FileKeychain existing(loose.string());
    // The result is kept and asserted later: a failing ASSERT returns at once and would leave the
    // whole process with a umask of 0.
    bool saved = fresh.saveText("com.wz.weibotk", "secret") && existing.saveText("com.wz.udid1", "id");
    ::umask(oldMask);
    ASSERT_TRUE(saved);
    EXPECT_EQ(0700u, modeOf(folder));
    EXPECT_EQ(0700u, modeOf(loose));
    EXPECT_EQ(0600u, modeOf(fresh.itemPath("com.wz.weibotk")));
    EXPECT_EQ(0600u, modeOf(existing.itemPath("com.wz.udid1")));
}

TEST(KeychainTest, FailedSaveKeepsTheOldItem) {
    const std::string oldValue = "old-token";
    // 65536 bytes against the limit of 4096 set below, so under FileSizeLimit the value cannot be
    // written whole.
    const std::string newValue(64 * 1024, 'n');
    for (FailingWrites::Mode mode :
         {FailingWrites::FileSizeLimit, FailingWrites::NoFreeDescriptor, FailingWrites::ReadOnlyFolder}) {
        if (!FailingWrites::isEffective(mode)) continue;
        SCOPED_TRACE(FailingWrites::name(mode));
        wztest::TempDir dir;
        FileKeychain keychain(dir.str());
        ASSERT_TRUE(keychain.saveText("com.wz.weibotk", oldValue));
        LogCapture log;
        bool saved;
        {
            // The limits hold for the whole process, so this block must close before anything is
            // checked. With no free descriptor, even reading the old item back would fail.
            FailingWrites failing(mode, dir.str(), 4096);
            saved = keychain.saveText("com.wz.weibotk", newValue);
        }
        EXPECT_FALSE(saved);
        EXPECT_EQ(oldValue, keychain.loadText("com.wz.weibotk").value_or("<lost>"));
        // The one file is the old item. Two would mean that the failed save did not clean up after
        // itself.
        EXPECT_EQ(1u, filesIn(dir.path())) << "a temporary file was left behind";
        EXPECT_TRUE(log.contains("saving com.wz.weibotk failed"));
        EXPECT_FALSE(log.contains(oldValue));
        // Once writes work again the new value goes in.
        EXPECT_TRUE(keychain.saveText("com.wz.weibotk", newValue));
        EXPECT_EQ(newValue, keychain.loadText("com.wz.weibotk"));
    }
}

TEST(KeychainTest, CorruptItemIsNothingWithOneLogLine) {
    const std::string secret = "s3cr3t-token";
    struct Case {
        const char* what;
        std::string bytes;
    };
    // A good file is a header with the format name and the row count, then one line per row with a
    // name, a space and a value. Each case breaks one of these rules: "torn write" lacks just the
    // last newline, "extra row" announces 0 rows but has 1, and "%G1" is no escape because G is
    // not a hex digit.
    const Case cases[] = {
        {"empty file", ""},
        {"other format", "bplist00\x01\x02garbage"},
        {"wrong magic", "wzdefaults/1 1\ncom.wz.weibotk " + secret + "\n"},
        {"torn write", "wzkeychain/1 1\ncom.wz.weibotk " + secret},
        {"missing row", "wzkeychain/1 2\ncom.wz.weibotk " + secret + "\n"},
        {"extra row", "wzkeychain/1 0\ncom.wz.weibotk " + secret + "\n"},
        {"bad count", "wzkeychain/1 x\n"},
        {"bad escape", "wzkeychain/1 1\ncom.wz.weibotk " + secret + "%G1\n"},
        {"three fields", "wzkeychain/1 1\ncom.wz.weibotk " + secret + " more\n"},
        {"one field", "wzkeychain/1 1\ncom.wz.weibotk\n"},
        {"duplicate entry", "wzkeychain/1 2\na 1\na 2\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        wztest::TempDir dir;
        FileKeychain keychain(dir.str());
        // Written under the name the store itself derives from the key, so load() finds the
        // damaged bytes and does not report a missing item.
        dir.write(FileKeychain::fileNameForKey("com.wz.weibotk"), c.bytes);
        LogCapture log;
        EXPECT_FALSE(keychain.load("com.wz.weibotk").has_value());
        ASSERT_EQ(1u, log.count());
        EXPECT_TRUE(log.contains("Unarchive of com.wz.weibotk failed"));
        // The log line may name the item but must not quote the content that failed to parse.
        EXPECT_FALSE(log.contains(secret));
        // A save over a corrupt item mends it.
        EXPECT_TRUE(keychain.saveText("com.wz.weibotk", "fresh"));
        EXPECT_EQ("fresh", keychain.loadText("com.wz.weibotk"));
    }
}

TEST(KeychainTest, SharedStoreFollowsTheEnginesWritableFolder) {
    wztest::TempDir dir;
    platformtest::WritableFolder writable(dir.str());
    // Drops whatever store was installed before, so shared() uses the file store under the
    // redirected folder.
    Keychain::install(nullptr);
    ASSERT_TRUE(Keychain::shared().saveText("com.wz.udid1", "device"));
    std::filesystem::path item = dir.path() / "platform" / "keychain" / "com.wz.udid1.item";
    EXPECT_TRUE(std::filesystem::exists(item));
    // The parent folder made on the way has to be closed to others as well, not just the keychain
    // folder in it.
    EXPECT_EQ(0700u, modeOf(dir.path() / "platform"));
    EXPECT_EQ("device", Keychain::shared().loadText("com.wz.udid1"));

    // A port's keychain takes over until it is removed again.
    struct NullKeychain : Keychain {
        // Overrides save, load and remove; loadText is inherited, and with a load() that finds
        // nothing it has to give nothing too.
        bool save(const std::string&, const Dictionary&) override { return false; }
        std::optional<Dictionary> load(const std::string&) override { return std::nullopt; }
        bool remove(const std::string&) override { return true; }
    };
    Keychain::install(std::make_unique<NullKeychain>());
    EXPECT_FALSE(Keychain::shared().loadText("com.wz.udid1").has_value());
    Keychain::install(nullptr);
    // The value saved before the switch is still there, so changing stores does not erase the
    // file.
    EXPECT_EQ("device", Keychain::shared().loadText("com.wz.udid1"));
}

}  // namespace
