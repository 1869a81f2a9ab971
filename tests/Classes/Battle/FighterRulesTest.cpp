// The fighters' rules in plain state: attack-timer waits and the skill rhythm, hit points and
// death at the end of a bar run, poison ticks and prop powers.
#include "AttackRhythm.h"
#include "HitPoints.h"
#include "PoisonTicker.h"
#include "PropRules.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(AttackRhythm, WaitsOfRoundOneAndRoundTwo) {
    // Delay 2000 ms, period 1500 ms: the entrance arms 2.0 s, the arming after the first
    // action 2.0 s again, then 1.5 s each.
    AttackRhythm rhythm(2000, 1700, 200, 3);
    std::vector<float> waits = {rhythm.entranceDelay()};
    for (int i = 0; i < 3; ++i) waits.push_back(rhythm.nextDelay());
    // Exact comparison of floats works because 2.0 and 1.5 have exact binary forms.
    EXPECT_EQ((std::vector<float>{2.0f, 2.0f, 1.5f, 1.5f}), waits);
    EXPECT_FLOAT_EQ(0.5f, rhythm.secondRoundDelay());
    EXPECT_FLOAT_EQ(1.5f, rhythm.nextDelay());
    // The period is 500 - 600 = -100 ms. Clearing isFirstTimer skips the longer first wait, so
    // nextDelay() returns that negative period as it is.
    AttackRhythm fast(1000, 500, 600, 3);
    fast.isFirstTimer = false;
    EXPECT_LE(fast.nextDelay(), 0.0f) << "unclamped: fires on the next frame";
}

// A cast starts the count again, so a threshold of 3 casts on expiries 3 and 6. Thresholds of 1, 0
// and below cast on each expiry.
TEST(AttackRhythm, EveryFewExpiriesCastTheSkill) {
    struct Case {
        int beforeSkill;
        int hitsBeforeFirst;
        std::vector<bool> casts;
    } cases[] = {
        {3, 0, {false, false, true, false, false, true}},
        {1, 0, {true, true, true}},
        {0, 0, {true, true}},
        {-2, 0, {true}},
        {3, 1, {false, true, false, false, true}},
    };
    for (const Case& c : cases) {
        AttackRhythm rhythm(1000, 1000, 0, c.beforeSkill);
        // Hits and expiries feed the same count: with one hit beforehand the first cast comes on
        // the second expiry, the following one three later.
        for (int i = 0; i < c.hitsBeforeFirst; ++i) rhythm.countHit();
        std::vector<bool> casts;
        for (size_t i = 0; i < c.casts.size(); ++i) casts.push_back(rhythm.expire());
        EXPECT_EQ(c.casts, casts) << "before skill " << c.beforeSkill << ", hits " << c.hitsBeforeFirst;
    }
}

// damage() and heal() return whether they took effect, not whether the fighter died. Only
// runEnded() sets dead, which leaves time for a heal between the lethal blow and the end of the
// bar run.
TEST(HitPoints, DeathComesAtTheEndOfABarRunOnce) {
    HitPoints hp(100);
    EXPECT_FALSE(hp.damage(0));
    EXPECT_FALSE(hp.heal(-5));
    EXPECT_TRUE(hp.damage(150));
    EXPECT_EQ(0, hp.hp);
    EXPECT_TRUE(hp.damage(10)) << "still alive until the run ends";
    EXPECT_TRUE(hp.runEnded());
    EXPECT_TRUE(hp.dead);
    EXPECT_FALSE(hp.runEnded()) << "the second lethal run dies with the fighter";
    EXPECT_FALSE(hp.damage(10));

    HitPoints saved(100);
    saved.damage(100);
    saved.heal(30);
    // Two changes mean two bar runs; neither may kill, since the hit points are 30 by the time the
    // first one ends.
    EXPECT_FALSE(saved.runEnded());
    EXPECT_FALSE(saved.runEnded());
    EXPECT_FLOAT_EQ(30, saved.hp);
    saved.heal(500);
    EXPECT_FLOAT_EQ(100, saved.hp) << "never above the maximum";

    HitPoints killed(5000);
    // With the second argument true the amount no longer matters: 10 damage finishes a fighter
    // with 5000.
    killed.damage(10, true);
    EXPECT_FLOAT_EQ(HitPoints::kKilled, killed.hp);
    EXPECT_FLOAT_EQ(0, killed.percent());
    EXPECT_TRUE(killed.runEnded());
}

TEST(PoisonTicker, TickCounts) {
    struct Case {
        int duration, interval, ticks;
    } cases[] = {{3000, 1000, 3}, {500, 1000, 1}, {3500, 1000, 3}, {0, 1000, 1}};
    for (const Case& c : cases) {
        ASSERT_TRUE(PoisonTicker::accepts(c.interval));
        PoisonTicker ticker(50, c.duration, c.interval);
        // Starts at 1 because the last tick also counts although tick() returns false for it. The
        // number is duration / interval rounded down, but at least 1: 3500 / 1000 gives 3, 500 /
        // 1000 gives 1.
        int ticks = 1;
        while (ticker.tick()) ++ticks;
        EXPECT_EQ(c.ticks, ticks) << c.duration << "/" << c.interval;
    }
    EXPECT_FALSE(PoisonTicker::accepts(0));
    EXPECT_FALSE(PoisonTicker::accepts(-100));
}

// Types 1 to 3 fit fightPower * factor / 30000 / heroes: 600000 * 3000 / 30000 / 5 = 12000, and
// 1000 * 3000 / 30000 / 9 rounds down to 11. No heroes gives 0 instead of a division by zero. The
// row with 2000000000 has a product far beyond 32 bits. Type 4 gives 8000 in both rows, whatever
// the fight power.
TEST(PropRules, Powers) {
    struct Case {
        int type, fightPower, factor, heroes, power;
    } cases[] = {
        {1, 600000, 3000, 5, 12000}, {1, 0, 3000, 5, 0},      {4, 0, 1, 3, 8000},
        {4, 600000, 3000, 5, 8000},  {1, 600000, 3000, 0, 0}, {2, 2000000000, 30000, 1, 2000000000},
        {3, 1000, 3000, 9, 11},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.power, PropRules::power(c.type, c.fightPower, c.factor, c.heroes))
            << c.type << " " << c.fightPower << " " << c.factor << " " << c.heroes;
    EXPECT_FLOAT_EQ(3.45f, PropRules::sheepSleepSeconds(3000));
}

}  // namespace
