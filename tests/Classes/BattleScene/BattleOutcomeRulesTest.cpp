// The end of a fight as numbers: battle time and stars from the bar's round times, the
// request text, and the round clock with its single time-out.
#include "BattleClock.h"
#include "BattleOutcome.h"

#include <gtest/gtest.h>

namespace {

TEST(BattleOutcomeRulesTest, BattleTimeAndStarsFromFirstRoundClockAndResult) {
    struct Case {
        int first, clock, result, time, stars;
    } cases[] = {
        {0, 0, 1, 0, 3},                         // nothing on the clock: T is 0, whatever round 1 took
        {40, 0, 1, 0, 3},    {0, 30, 1, 30, 3},  // one round
        {60, 30, 1, 60, 2},                      // two rounds: the longer one, not the sum
        {30, 60, 1, 60, 2},  {0, 50, 1, 50, 3},  // the boundaries
        {0, 51, 1, 51, 2},   {0, 100, 1, 100, 2},
        {0, 101, 1, 101, 1}, {0, 90, 0, 90, 0},  // a time-out loss keeps its time
        {70, 20, 0, 70, 0},  {0, 10, 2, 10, 0},  // anything but 1 is a loss
    };
    for (const Case& c : cases) {
        const int time = BattleOutcome::battleTime(c.first, c.clock);
        EXPECT_EQ(time, c.time) << c.first << "," << c.clock;
        EXPECT_EQ(BattleOutcome::stars(c.result, time), c.stars)
            << c.first << "," << c.clock << "," << c.result;
    }
}

TEST(BattleOutcomeRulesTest, BodyTextHasUnquotedKeysAndZeroFriendAndGold) {
    EXPECT_EQ(BattleOutcome::body(60, 2, 1), "{hiredFriendCharId:0,battleTime:60,star:2,result:1,gold:0}");
    EXPECT_EQ(BattleOutcome::body(0, 0, 0), "{hiredFriendCharId:0,battleTime:0,star:0,result:0,gold:0}");
}

TEST(BattleOutcomeRulesTest, ClockShowsTheCountdownAndTimesOutOnceOnTheLastTick) {
    BattleClock clock;
    clock.reset(90, false);
    BattleClock::Tick first = clock.tick();
    EXPECT_EQ(first.label, "01:29");
    EXPECT_FALSE(first.timedOut);
    int timeOuts = 0;
    std::string last;
    for (int tick = 2; tick <= 95; ++tick) {
        BattleClock::Tick t = clock.tick();
        if (!t.label.empty()) last = t.label;
        EXPECT_NE(t.label, "00:00");
        if (t.timedOut) {
            ++timeOuts;
            EXPECT_EQ(tick, 90);
        }
    }
    EXPECT_EQ(timeOuts, 1);
    EXPECT_EQ(last, "00:01");
    EXPECT_EQ(clock.elapsed(), 95);
}

TEST(BattleOutcomeRulesTest, TutorialClockStopsAtOneSecondWithoutTimeOut) {
    BattleClock clock;
    clock.reset(0, true);
    std::string last;
    for (int tick = 1; tick <= 200; ++tick) {
        BattleClock::Tick t = clock.tick();
        EXPECT_FALSE(t.timedOut);
        if (tick == 1) {
            EXPECT_EQ(t.label, "02:59");
        }
        if (!t.label.empty()) last = t.label;
    }
    EXPECT_EQ(last, "00:01");
    EXPECT_FALSE(clock.hasTimedOut());
}

}  // namespace
