/*
 * Checks that the file-backed user defaults survive restarts, damaged files and failed writes. A
 * "launch" is played by building a second FileUserDefaults on the same folder, which can know a
 * value only from defaults.rec. Setters save at once and return whether the save worked, while the
 * value stays in memory either way. The last test covers the shared instance, which depends on the
 * engine's writable folder at the time of the call.
 */
#include "FileUserDefaults.h"

#include "PlatformTestSupport.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using platformtest::FailingWrites;
using platformtest::LogCapture;
using wzplatform::FileUserDefaults;
using wzplatform::UserDefaults;

TEST(UserDefaultsTest, ValuesPersistAcrossLaunchesWithTheirTypes) {
    wztest::TempDir dir;
    {
        FileUserDefaults defaults(dir.str());
        EXPECT_FALSE(defaults.getBool("isMovie"));
        EXPECT_FALSE(defaults.has("isMovie"));
        ASSERT_TRUE(defaults.setBool("isMovie", true));
        ASSERT_TRUE(defaults.setBool("off", false));
        // This is -(2^53 + 1), which a double cannot hold: a detour through floating point would
        // give back ...992.
        ASSERT_TRUE(defaults.setInteger("big", -9007199254740993LL));
        // The file separates fields with spaces and entries with newlines, so both must be escaped
        // in a value, and a percent sign in the text must survive too.
        ASSERT_TRUE(defaults.setString("text", "a b\n%c 名"));
        ASSERT_TRUE(defaults.setString("empty", ""));
        ASSERT_TRUE(defaults.setString("gone", "x"));
        ASSERT_TRUE(defaults.remove("gone"));
    }
    FileUserDefaults next(dir.str());
    EXPECT_TRUE(next.getBool("isMovie"));
    // The fallback is the opposite of the stored value, so a lost entry would read as true.
    EXPECT_FALSE(next.getBool("off", true));
    EXPECT_EQ(-9007199254740993LL, next.getInteger("big"));
    EXPECT_EQ("a b\n%c 名", next.getString("text"));
    EXPECT_TRUE(next.has("empty"));
    // An empty string that was stored counts as present and must win over the fallback.
    EXPECT_EQ("", next.getString("empty", "fallback"));
    EXPECT_FALSE(next.has("gone"));
    // A key of another type reads as the fallback.
    EXPECT_TRUE(next.getBool("big", true));
    EXPECT_TRUE(next.getBool("text", true));
    EXPECT_EQ(7, next.getInteger("isMovie", 7));
    EXPECT_EQ(7, next.getInteger("text", 7));
    EXPECT_EQ("fb", next.getString("isMovie", "fb"));
    EXPECT_EQ("fb", next.getString("big", "fb"));
}

TEST(UserDefaultsTest, UnreadableFileIsLoggedMovedAsideAndNotOverwritten) {
    const std::string cases[] = {
        "not a defaults file\n",
        "wzdefaults/1 1\nbool isMovie 1",        // torn
        "wzdefaults/1 1\nbool isMovie maybe\n",  // bad bool
        "wzdefaults/1 1\nint n 12x\n",           // bad number
        "wzdefaults/1 1\nfloat f 1.5\n",         // unknown type
        "wzdefaults/1 1\nstring s\n",            // missing value
    };
    for (const std::string& bytes : cases) {
        SCOPED_TRACE(bytes);
        wztest::TempDir dir;
        // Written before the object exists, since the damage is to be met on loading.
        auto file = dir.write("defaults.rec", bytes);
        LogCapture log;
        FileUserDefaults defaults(dir.str());
        EXPECT_FALSE(defaults.getBool("isMovie"));
        // The damage is logged once, and the moving aside adds no second line.
        EXPECT_EQ(1u, log.count());
        EXPECT_TRUE(log.contains("is unreadable"));
        // This save creates a new defaults.rec. The damaged bytes must still lie unchanged beside
        // it under ".corrupt", so nothing of the player's is lost.
        ASSERT_TRUE(defaults.setBool("isMovie", true));
        EXPECT_EQ(bytes, wztest::readFile(file.string() + ".corrupt"));
        EXPECT_TRUE(FileUserDefaults(dir.str()).getBool("isMovie"));
    }
}

TEST(UserDefaultsTest, FailedSaveLeavesTheStoredFileAsItWas) {
    for (FailingWrites::Mode mode :
         {FailingWrites::FileSizeLimit, FailingWrites::NoFreeDescriptor, FailingWrites::ReadOnlyFolder}) {
        // Where a mode cannot block writes, the save would succeed and the test would fail for no
        // reason.
        if (!FailingWrites::isEffective(mode)) continue;
        SCOPED_TRACE(FailingWrites::name(mode));
        wztest::TempDir dir;
        FileUserDefaults defaults(dir.str());
        ASSERT_TRUE(defaults.setBool("isMovie", true));
        LogCapture log;
        bool saved;
        {
            // With the size limit, 65536 characters cannot fit into 4096 bytes. The block ends the
            // failure, so the reads and the later save run normally.
            FailingWrites failing(mode, dir.str(), 4096);
            saved = defaults.setString("huge", std::string(64 * 1024, 'h'));
        }
        EXPECT_FALSE(saved);
        EXPECT_TRUE(log.contains("save failed"));
        // This run keeps the value; the file keeps what it had.
        EXPECT_EQ(64u * 1024, defaults.getString("huge").size());
        // Built while the first object still holds "huge", so it shows what is on disk: the good
        // save from before, whole and without the new key.
        FileUserDefaults stored(dir.str());
        EXPECT_TRUE(stored.getBool("isMovie"));
        EXPECT_FALSE(stored.has("huge"));
        // The next save that works writes everything held.
        EXPECT_TRUE(defaults.synchronize());
        EXPECT_TRUE(FileUserDefaults(dir.str()).has("huge"));
    }
}

TEST(UserDefaultsTest, StandardDefaultsFollowTheEnginesWritableFolder) {
    wztest::TempDir first;
    wztest::TempDir second;
    // Drops an instance set earlier, so standard() starts from the default one.
    UserDefaults::install(nullptr);
    {
        platformtest::WritableFolder writable(first.str());
        ASSERT_TRUE(UserDefaults::standard().setBool("isMovie", true));
        EXPECT_TRUE(std::filesystem::exists(first.path() / "platform" / "defaults.rec"));
    }
    {
        platformtest::WritableFolder writable(second.str());
        // The flag set under the first folder must not leak into the second, and it must be found
        // again once the first folder is back.
        EXPECT_FALSE(UserDefaults::standard().getBool("isMovie"));
    }
    platformtest::WritableFolder writable(first.str());
    EXPECT_TRUE(UserDefaults::standard().getBool("isMovie"));
}

}  // namespace
