/*
 * Checks how command-line words become client options, which defaults apply, and how a bad command
 * line is refused. Parsing reports through its return value and fills the options, the error text
 * and the help flag passed in by the caller. The last test covers the default writable folder,
 * which depends on an environment variable shared by the whole process.
 */
#include "ClientOptions.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

TEST(ClientOptionsTest, ReadsEveryOption) {
    ClientOptions options;
    std::string error;
    // Starts as true so that the check below proves parse() clears it.
    bool help = true;
    ASSERT_TRUE(
        ClientOptions::parse({"--resources", "/r", "--writable", "/w", "--settings", "/s.ini", "--script",
                              "demo.txt", "--manual-clock", "--screen", "960x640", "--system-version", "5"},
                             options, error, help))
        << error;
    EXPECT_FALSE(help);
    EXPECT_EQ(options.resources, "/r");
    EXPECT_EQ(options.writable, "/w");
    EXPECT_EQ(options.settingsFile, "/s.ini");
    EXPECT_TRUE(options.settingsGiven);
    EXPECT_EQ(options.script, "demo.txt");
    EXPECT_TRUE(options.manualClock);
    EXPECT_EQ(options.screenWidth, 960);
    EXPECT_EQ(options.screenHeight, 640);
    EXPECT_EQ(options.systemVersion, 5);
}

TEST(ClientOptionsTest, DefaultsReadStandardInputOnTheRealClock) {
    ClientOptions options;
    std::string error;
    bool help = false;
    ASSERT_TRUE(ClientOptions::parse({}, options, error, help));
    EXPECT_EQ(options.script, "-");
    EXPECT_FALSE(options.manualClock);
    EXPECT_FALSE(options.settingsGiven);
    EXPECT_EQ(options.screenWidth, 1136);
    EXPECT_EQ(options.screenHeight, 640);
}

// A value that is absent and one that is empty give the same error. A screen size needs both
// numbers, each above zero and not too large: 0x640, 960x-1 and 99999x640 all fail with the same
// text.
TEST(ClientOptionsTest, RefusesBadCommandLines) {
    struct Case {
        std::vector<std::string> args;
        const char* error;
    };
    const Case cases[] = {
        {{"--resources"}, "--resources needs a value"},
        {{"--script", ""}, "--script needs a value"},
        {{"--screen", "960"}, "--screen takes WIDTHxHEIGHT, e.g. 1136x640"},
        {{"--screen", "0x640"}, "--screen takes WIDTHxHEIGHT, e.g. 1136x640"},
        {{"--screen", "960x-1"}, "--screen takes WIDTHxHEIGHT, e.g. 1136x640"},
        {{"--screen", "99999x640"}, "--screen takes WIDTHxHEIGHT, e.g. 1136x640"},
        {{"--system-version", "six"}, "--system-version takes a whole number"},
        {{"--fast"}, "unknown argument --fast"},
    };
    for (const Case& c : cases) {
        ClientOptions options;
        std::string error;
        bool help = false;
        EXPECT_FALSE(ClientOptions::parse(c.args, options, error, help)) << c.error;
        EXPECT_EQ(error, c.error);
    }
}

TEST(ClientOptionsTest, DefaultFoldersFollowTheXdgRules) {
    const char* oldData = std::getenv("XDG_DATA_HOME");
    // Copied into a string because the setenv calls below may invalidate the pointer from getenv;
    // after them oldData serves only as a was-it-set flag.
    std::string saved = oldData ? oldData : "";
    ::setenv("XDG_DATA_HOME", "/data", 1);
    EXPECT_EQ(ClientOptions::defaultWritableFolder(), "/data/wzclient/");
    ::setenv("XDG_DATA_HOME", "relative", 1);
    // A relative path is ignored in favour of the folder under the home directory, whose front
    // part varies by machine, so only the tail is compared.
    EXPECT_NE(ClientOptions::defaultWritableFolder().find("/.local/share/wzclient/"), std::string::npos);
    // The checks above are EXPECT, not ASSERT, so a failure still reaches this restore and later
    // tests see the old environment.
    if (oldData) {
        ::setenv("XDG_DATA_HOME", saved.c_str(), 1);
    } else {
        ::unsetenv("XDG_DATA_HOME");
    }
}

}  // namespace
