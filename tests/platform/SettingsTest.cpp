/*
 * Checks how wz::Settings finds a value: "section.key" names from an ini file, the environment
 * before the file, and the caller's fallback when a value is missing or unreadable.
 */
#include "Settings.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "TempDir.h"

TEST(SettingsTest, FileValuesAreOverriddenByTheEnvironment) {
    wztest::TempDir dir;
    auto file = dir.write("wz.ini", "[server]\ngate_host = 127.0.0.1\ngate_port = 8100\n[db]\nkey=123456789\n");
    wz::Settings settings;
    ASSERT_TRUE(settings.loadFile(file.string()));
    EXPECT_EQ("127.0.0.1", settings.get("server.gate_host"));
    EXPECT_EQ(8100, settings.getInt("server.gate_port", 0));
    EXPECT_EQ("fallback", settings.get("server.none", "fallback"));

    ::setenv("WZ_DB_KEY", "987654321", 1);
    // The variable is set after the file was loaded and still wins, so the environment is looked
    // up at each get().
    EXPECT_EQ("987654321", settings.get("db.key"));
    ::unsetenv("WZ_DB_KEY");
    EXPECT_EQ("123456789", settings.get("db.key"));
}

TEST(SettingsTest, UnreadableFileKeepsTheOldValues) {
    wz::Settings settings;
    settings.set("a.b", "kept");
    EXPECT_FALSE(settings.loadFile("/nonexistent/wz.ini"));
    EXPECT_EQ("kept", settings.get("a.b"));
}

TEST(SettingsTest, NumbersAndFlagsFallBackOnBadText) {
    wz::Settings settings;
    settings.set("n", "12x");
    settings.set("f", "maybe");
    // "12x" counts as no number at all; it is not cut down to 12.
    EXPECT_EQ(5, settings.getInt("n", 5));
    EXPECT_TRUE(settings.getBool("f", true));
}
