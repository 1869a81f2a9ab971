// The client's one random source: what a test installs decides every draw.
#include "GameRandom.h"

#include <gtest/gtest.h>

namespace {

TEST(GameRandomTest, AnInstalledSourceDecidesEveryDrawAndBelowIsSafe) {
    unsigned n = 0;
    GameRandom::install([&n] { return n++; });
    EXPECT_EQ(GameRandom::below(3), 0);
    EXPECT_EQ(GameRandom::below(3), 1);
    EXPECT_EQ(GameRandom::next(), 2u);
    GameRandom::Source copy = GameRandom::source();
    EXPECT_EQ(copy(), 3u) << "a copy of the source draws from the installed one";
    EXPECT_EQ(GameRandom::below(0), 0) << "no division by zero";
    EXPECT_EQ(GameRandom::below(-4), 0);
    GameRandom::install(nullptr);
    const int value = GameRandom::below(5);
    EXPECT_GE(value, 0);
    EXPECT_LT(value, 5);
    EXPECT_EQ(n, 4u) << "the default generator is back";
}

}  // namespace
