// The client's one random source: what a test installs decides every draw.
#include "GameRandom.h"

#include "LogCapture.h"
#include "Settings.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Draw numbers trace the calls: 0 and 1 go through below(3), 2 comes back unchanged from next(),
// and 3 goes to the copied source.
TEST(GameRandomTest, AnInstalledSourceDecidesEveryDrawAndBelowIsSafe) {
    unsigned n = 0;
    // The lambda holds a reference to the local n, so install(nullptr) has to come before the test
    // returns, or a later draw would write to a dead variable.
    GameRandom::install([&n] { return n++; });
    EXPECT_EQ(GameRandom::below(3), 0);
    EXPECT_EQ(GameRandom::below(3), 1);
    EXPECT_EQ(GameRandom::next(), 2u);
    GameRandom::Source copy = GameRandom::source();
    EXPECT_EQ(copy(), 3u) << "a copy of the source draws from the installed one";
    // A bound of zero or less gives 0 without using up a draw. The final check depends on it: n
    // stays at 4 after both of these calls.
    EXPECT_EQ(GameRandom::below(0), 0) << "no division by zero";
    EXPECT_EQ(GameRandom::below(-4), 0);
    GameRandom::install(nullptr);
    const int value = GameRandom::below(5);
    EXPECT_GE(value, 0);
    EXPECT_LT(value, 5);
    EXPECT_EQ(n, 4u) << "the default generator is back";
}

// Each call moves the shared generator on by n steps, so two runs compare equal only when the
// generator was seeded again between them.
std::vector<unsigned> draws(int n) {
    std::vector<unsigned> out;
    for (int i = 0; i < n; ++i) out.push_back(GameRandom::next());
    return out;
}

// The seed setting, as the client reads it at start: from the settings file or the environment.
class GameRandomSeedTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The source, the settings and the environment outlive a test. Both places for the seed
        // are emptied, because a leftover variable would override what a test puts in the
        // settings.
        GameRandom::install(nullptr);
        wz::Settings::instance().clear();
        ::unsetenv("WZ_DEBUG_RANDOM_SEED");
    }
    void TearDown() override {
        wz::Settings::instance().clear();
        ::unsetenv("WZ_DEBUG_RANDOM_SEED");
    }
    bool logged(const std::string& text) const {
        for (const std::string& line : utilstest::LogCapture::lines())
            if (line.find(text) != std::string::npos) return true;
        return false;
    }
    // Built anew with the fixture for each test, which empties the shared line list, so logged()
    // finds no lines of an earlier test.
    utilstest::LogCapture log;
};

TEST_F(GameRandomSeedTest, AGivenSeedReplaysTheSameDraws) {
    wz::Settings::instance().set("debug.random_seed", "20261227");
    EXPECT_EQ(GameRandom::seedFromSettings(), 20261227u);
    const std::vector<unsigned> first = draws(16);
    GameRandom::seedFromSettings();
    EXPECT_EQ(draws(16), first) << "the same seed, the same run";
    EXPECT_TRUE(logged("random source: seed 20261227 from debug.random_seed"));

    ::setenv("WZ_DEBUG_RANDOM_SEED", "7", 1);
    EXPECT_EQ(GameRandom::seedFromSettings(), 7u) << "the environment over the file";
    EXPECT_NE(draws(16), first);
    // The variable still says 7 here, so the match also shows that seed() uses its argument and
    // not the environment.
    GameRandom::seed(20261227);
    EXPECT_EQ(draws(16), first) << "seed() starts the default generator again";
}

TEST_F(GameRandomSeedTest, UnsetOrBadTheSeedIsRandomAndLoggedForAReplay) {
    const unsigned a = GameRandom::seedFromSettings();
    const std::vector<unsigned> first = draws(16);
    const unsigned b = GameRandom::seedFromSettings();
    // Equal seeds alone do not fail the test; the sixteen draws must match as well. The draws are
    // compared only when a == b.
    EXPECT_FALSE(a == b && draws(16) == first) << "two starts without a seed draw alike";
    EXPECT_TRUE(logged("random source: seed " + std::to_string(b) + " (set debug.random_seed to replay"));

    // A sign, trailing letters, a value one above 4294967295 and a leading blank are each refused.
    // The call still returns the seed it fell back on, and seeding with that value must replay the
    // same eight draws.
    for (const char* bad : {"-1", "12x", "4294967296", " 5"}) {
        SCOPED_TRACE(bad);
        wz::Settings::instance().set("debug.random_seed", bad);
        const unsigned used = GameRandom::seedFromSettings();
        EXPECT_TRUE(logged(std::string("debug.random_seed \"") + bad + "\" is not a whole number"));
        const std::vector<unsigned> seeded = draws(8);
        GameRandom::seed(used);
        EXPECT_EQ(draws(8), seeded) << "the logged seed replays the run";
    }
    wz::Settings::instance().set("debug.random_seed", "4294967295");
    EXPECT_EQ(GameRandom::seedFromSettings(), 4294967295u);
}

}  // namespace
