/*
 * Checks how a device identifier and a user name are stored, read back and replaced in a keychain
 * kept as files in a temporary folder. Each test builds a PlatformStores before it touches the
 * keychain, which clears the settings and installs fresh stores, so nothing carries over between
 * tests. The identifier comes from a counting provider, and the count tells a stored identifier
 * from a newly asked one.
 */
#include "KeychainStore.h"

#include "ShellTestSupport.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

const char kDeviceId[] = "6D1B3C1E-0F2A-4B7C-9D8E-112233445566";

TEST(KeychainStoreTest, NoStoredIdentifierReadsEmptyNotAPlaceholder) {
    shelltest::PlatformStores stores;
    EXPECT_EQ(getDeviceId(), "");
    EXPECT_EQ(getUser(), "");
}

TEST(KeychainStoreTest, FirstLaunchStoresTheProvidersIdentifierAndLaterLaunchesKeepIt) {
    shelltest::PlatformStores stores;
    shelltest::LogCapture log;
    int asked = 0;
    stores.provideDeviceId(kDeviceId, &asked);

    EXPECT_TRUE(ensureDeviceId());
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(getDeviceId(), kDeviceId);
    // The item keeps the one-entry form that other readers of the keychain expect.
    std::optional<KeychainStore::Dictionary> item = KeychainStore::load(KEY_UDID);
    ASSERT_TRUE(item);
    EXPECT_EQ(*item, (KeychainStore::Dictionary{{KEY_UDID, kDeviceId}}));

    // The new provider shares the counter of the first, so a count still at 1 proves that the
    // stored identifier was used and nobody was asked again.
    stores.provideDeviceId("ANOTHER-ID", &asked);
    EXPECT_TRUE(ensureDeviceId());
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(getDeviceId(), kDeviceId);
    for (const std::string& line : log.all()) EXPECT_EQ(line.find(kDeviceId), std::string::npos) << line;
}

TEST(KeychainStoreTest, AProviderWithoutAnIdentifierStoresNothingAndIsAskedAgain) {
    shelltest::PlatformStores stores;
    int asked = 0;
    stores.provideDeviceId("", &asked);
    EXPECT_FALSE(ensureDeviceId());
    EXPECT_FALSE(KeychainStore::load(KEY_UDID));
    EXPECT_FALSE(ensureDeviceId());
    EXPECT_EQ(asked, 2);
}

TEST(KeychainStoreTest, AnUnreadableOrForeignItemCountsAsNoIdentifier) {
    struct Case {
        const char* name;
        void (*spoil)(const std::string& folder);
    };
    const Case cases[] = {
        {"corrupt file",
         [](const std::string& folder) {
             // The stream creates the file but not its folder, so the keychain folder has to exist
             // by now.
             std::ofstream(folder + "/keychain/com.wz.udid1.item") << "not a keychain item";
         }},
        {"entry under another name",
         [](const std::string&) {
             KeychainStore::save(KEY_UDID, {{"other", kDeviceId}});
         }},
        {"empty identifier", [](const std::string&) { KeychainStore::saveText(KEY_UDID, ""); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        shelltest::PlatformStores stores;
        shelltest::LogCapture log;
        int asked = 0;
        stores.provideDeviceId("FRESH-ID", &asked);
        // Saved before the spoiling, so that the last check shows that replacing a bad identifier
        // leaves the other item alone.
        KeychainStore::saveText(KEY_USER, "keep me");
        c.spoil(stores.dir().str());
        EXPECT_EQ(getDeviceId(), "");
        EXPECT_TRUE(ensureDeviceId());
        EXPECT_EQ(asked, 1);
        EXPECT_EQ(getDeviceId(), "FRESH-ID");
        EXPECT_EQ(getUser(), "keep me");
    }
}

TEST(KeychainStoreTest, SaveUserTwiceKeepsOnlyTheSecondName) {
    shelltest::PlatformStores stores;
    saveUser("first");
    saveUser("第二个");
    EXPECT_EQ(getUser(), "第二个");
    // One entry means that the second save replaced the first instead of adding to it.
    EXPECT_EQ(KeychainStore::load(KEY_USER)->size(), 1u);
    KeychainStore::remove(KEY_USER);
    EXPECT_EQ(getUser(), "");
}

}  // namespace
