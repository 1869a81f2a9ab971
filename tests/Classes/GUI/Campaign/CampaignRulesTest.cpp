// The campaign's rules as plain state: the map's bounds and fling, the gold runner's stop and
// its kept amount, and the order of the stage entry's refusals.
#include "GoldCollector.h"
#include "MapScroll.h"
#include "StageEntry.h"
#include "stageprogress.h"

#include <gtest/gtest.h>

namespace {

Point_Name sample(float x, double seconds) {
    Point_Name p;
    p.location = cocos2d::CCPoint(x, 300);
    p.seconds = static_cast<long>(seconds);
    p.microseconds = static_cast<long>((seconds - static_cast<long>(seconds)) * 1000000 + 0.5);
    return p;
}

TEST(MapScrollTest, TheMapAndTheCloudsStayWithinTheirBoundsOnANineHundredSixtyPointWindow) {
    // A 2280 wide map on a 960 wide window can move 2280 - 960 = 1320 points, so x runs from -1320
    // to 0. Standing exactly on a limit does not count as being at the bound; only a position that
    // had to be pulled back does.
    MapScroll scroll(2280, 960);
    struct Case {
        float x;
        float map;
        bool atBound;
    } cases[] = {
        {10, 0, true}, {0, 0, false}, {-700, -700, false}, {-1320, -1320, false}, {-1400, -1320, true}};
    for (const Case& c : cases) {
        bool atBound = false;
        EXPECT_FLOAT_EQ(scroll.boundMapX(c.x, &atBound), c.map) << c.x;
        EXPECT_EQ(atBound, c.atBound) << c.x;
    }
    // The clouds have a narrower range, from -410 to -170, and are held at either end.
    EXPECT_FLOAT_EQ(scroll.boundCloudX(-100), -170);
    EXPECT_FLOAT_EQ(scroll.boundCloudX(-300), -300);
    EXPECT_FLOAT_EQ(scroll.boundCloudX(-500), -410);
}

TEST(MapScrollTest, AFlingStartsFromTheFirstSampleWithinTheWindowAndIsCapped) {
    struct Case {
        float distance;
        double seconds;
        // 60 points in 0.1 seconds is 600 a second and gives 10. On that scale 400 points would
        // give about 67, which is held to 30, in either direction. The window leaves out its own
        // end: at exactly 0.2 seconds there is no fling.
        float speed;
    } cases[] = {{60, 0.1, 10},    {-60, 0.1, -10}, {400, 0.1, 30},
                 {-400, 0.1, -30}, {60, 0.3, 0},    {60, 0.2, 0}};
    for (const Case& c : cases) {
        std::vector<Point_Name> samples{sample(100, 5.0), sample(100 + c.distance, 5.0 + c.seconds)};
        EXPECT_FLOAT_EQ(MapScroll::flingSpeed(samples), c.speed) << c.distance << " in " << c.seconds;
    }
    // Seconds and microseconds both count across a second's edge.
    std::vector<Point_Name> samples{sample(0, 7.95), sample(60, 8.05)};
    // The whole seconds differ by 1 while the microseconds fall from 950000 to 50000; together
    // that is 0.1 seconds, the same 10 as above. Whole seconds alone would put the pair outside
    // the window.
    EXPECT_FLOAT_EQ(MapScroll::flingSpeed(samples), 10);
}

TEST(MapScrollTest, TheSpeedFallsByTwoEachFrameAndStopsAtZero) {
    // 10 moves the map 10, 8, 6, 4 and then stops: 28 points.
    float speed = 10, moved = 0;
    std::vector<float> steps;
    // The limit of 10 frames ends the loop even if the speed never came to zero.
    for (int frame = 0; frame < 10; ++frame) {
        float step = speed;
        speed = MapScroll::decay(speed);
        // Leaves before the step is counted, so the last speed of 2, which decays to 0, moves
        // nothing: 10 + 8 + 6 + 4 = 28 and not 30.
        if (speed == 0) break;
        steps.push_back(step);
        moved += step;
    }
    EXPECT_EQ(steps, (std::vector<float>{10, 8, 6, 4}));
    EXPECT_FLOAT_EQ(moved, 28);
    // Negative speeds rise toward zero, and a speed nearer to zero than 2 stops there instead of
    // changing sign.
    EXPECT_FLOAT_EQ(MapScroll::decay(-3), -1);
    EXPECT_FLOAT_EQ(MapScroll::decay(-1), 0);
    EXPECT_FLOAT_EQ(MapScroll::decay(1), 0);
}

TEST(GoldCollectorTest, CollectingStopsAtZeroOrBelowForOddAndEvenLimits) {
    for (int limit : {4, 5, 1, 2}) {
        LoginResp login;
        login.set_goldcollectionlimit(limit);
        login.mutable_characters()->set_gold(100);
        GoldCollector gold;
        int coins = 0;
        // The coin count is bounded too, so a limit that is never reached fails the checks below
        // instead of hanging the test.
        while (!GoldCollector::limitReached(login) && coins < 10) {
            gold.coinLanded(login);
            ++coins;
        }
        // Each coin is worth 2, and an odd limit takes one coin more than its half: 5 goes to 3, 1
        // and -1, which is 3 coins and 6 gold. The limit may thus end below zero, so a stop that
        // waits for exactly 0 would miss it.
        EXPECT_EQ(coins, (limit + 1) / 2) << limit;
        EXPECT_LE(login.goldcollectionlimit(), 0) << limit;
        EXPECT_EQ(login.characters().gold(), 100 + 2 * coins) << limit;
        EXPECT_EQ(gold.collected(), 2 * coins) << limit;
    }
}

TEST(GoldCollectorTest, TheCollectedAmountIsKeptUntilTheReportIsConfirmed) {
    LoginResp login;
    login.set_goldcollectionlimit(100);
    GoldCollector gold;
    for (int i = 0; i < 3; ++i) gold.coinLanded(login);
    EXPECT_EQ(gold.takeForReport(), 6);
    // One report at a time; coins meanwhile wait for the next one.
    gold.coinLanded(login);
    // A report of 6 is still unanswered, so nothing is handed out although 2 more have been
    // collected.
    EXPECT_EQ(gold.takeForReport(), 0);
    // A failed report gives nothing up: its 6 and the later 2 make the 8 that the next report
    // carries. The confirmed one then takes the 8 away.
    gold.reportAnswered(false);
    EXPECT_EQ(gold.collected(), 8);
    EXPECT_EQ(gold.takeForReport(), 8);
    gold.reportAnswered(true);
    EXPECT_EQ(gold.collected(), 0);
    EXPECT_EQ(gold.takeForReport(), 0);
}

// Without a formation the list stays empty, which is the state checkStart refuses as NoFormation.
LoginResp player(int level, int energy, int lancoin, bool formation) {
    LoginResp login;
    login.mutable_characters()->set_level(level);
    login.mutable_characters()->set_energy(energy);
    login.mutable_characters()->set_lancoin(lancoin);
    if (formation) login.add_formationarr(11);
    return login;
}

// Appends at the end, and the tests depend on that order. The id is the list's size after the add,
// so the first counter gets 1. A second counter of the same type is kept beside the first.
void counter(LoginResp& login, int type, int value, int max) {
    CharDailyCounter* c = login.add_dailycounterlist();
    c->set_id(login.dailycounterlist_size());
    c->set_type(type);
    c->set_value(value);
    c->set_maxvalue(max);
}

TEST(StageEntryTest, StartRefusalsComeInOrderAndEnergyEqualToTheCostPasses) {
    using StageEntry::Start;
    // The cost is 5 throughout. The first row fails on attempts, energy and formation together, so
    // its result shows which is checked first; the third fails on energy and formation. A stage
    // that is not elite starts with 0 attempts.
    struct Case {
        bool elite;
        int attempts;
        int energy;
        bool formation;
        Start expected;
    } cases[] = {
        {true, 0, 0, false, Start::NoAttempts}, {false, 0, 5, true, Start::Go},
        {true, 1, 4, false, Start::NoEnergy},   {false, 0, 5, false, Start::NoFormation},
        {true, 1, 5, true, Start::Go},
    };
    for (const Case& c : cases) {
        LoginResp login = player(5, c.energy, 0, c.formation);
        EXPECT_EQ(StageEntry::checkStart(login, c.elite, c.attempts, 5), c.expected)
            << c.elite << c.attempts << c.energy << c.formation;
    }
    EXPECT_STREQ(StageEntry::startTip(Start::NoAttempts), "今日次数已用尽");
    EXPECT_STREQ(StageEntry::startTip(Start::NoEnergy), "体力不足！");
    EXPECT_STREQ(StageEntry::startTip(Start::NoFormation), "布阵信息为空！");
}

TEST(StageEntryTest, SweepChecksLevelThenSweepsThenEnergyThenEliteAttempts) {
    using StageEntry::Sweep;
    // Level 9 with no sweeps, no energy and no elite attempts: every check would refuse, and the
    // level answers first. Level 10 is enough.
    LoginResp low = player(9, 0, 0, true);
    EXPECT_EQ(StageEntry::checkSweep(low, true, 0, 5), Sweep::LevelTooLow);
    LoginResp none = player(10, 50, 0, true);
    EXPECT_EQ(StageEntry::checkSweep(none, false, 0, 5), Sweep::NoSweeps);
    // A counter at 0 is refused just like a missing one.
    counter(none, COUNTER_WIPE_OUT, 0, 3);
    EXPECT_EQ(StageEntry::checkSweep(none, false, 0, 5), Sweep::NoSweeps);
    LoginResp ok = player(10, 4, 0, true);
    counter(ok, COUNTER_WIPE_OUT, 2, 3);
    EXPECT_EQ(StageEntry::checkSweep(ok, false, 0, 5), Sweep::NoEnergy);
    // Energy equal to the cost passes, which lets the elite check be reached. That check refuses 0
    // attempts, and with 1 left the sweep goes ahead.
    ok.mutable_characters()->set_energy(5);
    EXPECT_EQ(StageEntry::checkSweep(ok, true, 0, 5), Sweep::NeedReset);
    EXPECT_EQ(StageEntry::checkSweep(ok, true, 1, 5), Sweep::Go);
    EXPECT_EQ(StageEntry::sweepTimes(ok, COUNTER_WIPE_OUT), "2/3");
    EXPECT_EQ(StageEntry::sweepTimes(ok, COUNTER_BUY_GOLD), "");
}

TEST(StageEntryTest, TheResetComparesWithItsPriceAndTheLastCounterCounts) {
    using StageEntry::Reset;
    LoginResp login = player(20, 0, 29, true);
    // There is no reset counter yet and the price is also one short, so the missing counter is
    // reported ahead of the price.
    EXPECT_EQ(StageEntry::checkReset(login, 30), Reset::NoResets);
    // Two counters of one type: the earlier has nothing left and the later has 1. Getting as far
    // as the price check shows that the later one is read.
    counter(login, COUNTER_RESET_PVE_ELITE, 0, 2);
    counter(login, COUNTER_RESET_PVE_ELITE, 1, 3);
    EXPECT_EQ(StageEntry::checkReset(login, 30), Reset::NoLan);
    login.mutable_characters()->set_lancoin(30);
    EXPECT_EQ(StageEntry::checkReset(login, 30), Reset::Go);
    EXPECT_EQ(StageEntry::lastMax(login, COUNTER_RESET_PVE_ELITE), 3);
    // Takes the later counter from 1 to 0; had the first been lowered, it would now be -1.
    StageEntry::lower(login, COUNTER_RESET_PVE_ELITE);
    EXPECT_EQ(login.dailycounterlist(0).value(), 0) << "only the counter that counts is lowered";
    EXPECT_EQ(StageEntry::lastValue(login, COUNTER_RESET_PVE_ELITE), 0);
    // Without a cost from the server the reset has its own price, never a free one.
    EXPECT_EQ(StageEntry::resetPrice(30), 30);
    EXPECT_EQ(StageEntry::resetPrice(0), StageEntry::kResetPrice);
    EXPECT_EQ(StageEntry::kResetPrice, 10);
}

TEST(StageEntryTest, TheLastCounterOfATypeIsReadShownAndLowered) {
    struct Case {
        int first, last;  // values of two sweep counters, in list order
        bool sweeps;
        const char* shown;
    } cases[] = {{0, 2, true, "2/3"}, {2, 0, false, "0/3"}, {1, 1, true, "1/3"}};
    // In the case 2 then 0 the first counter still has sweeps, yet the sweep is refused and "0/3"
    // is shown. The gold counter placed between the two must be skipped and left alone.
    for (const Case& c : cases) {
        LoginResp login = player(10, 50, 0, true);
        counter(login, COUNTER_WIPE_OUT, c.first, 3);
        counter(login, COUNTER_BUY_GOLD, 5, 5);
        counter(login, COUNTER_WIPE_OUT, c.last, 3);
        EXPECT_EQ(StageEntry::haveTimes(login, COUNTER_WIPE_OUT), c.sweeps) << c.first << "," << c.last;
        EXPECT_EQ(StageEntry::checkSweep(login, false, 0, 5) == StageEntry::Sweep::Go, c.sweeps)
            << c.first << "," << c.last;
        EXPECT_EQ(StageEntry::sweepTimes(login, COUNTER_WIPE_OUT), c.shown) << c.first << "," << c.last;
        StageEntry::lower(login, COUNTER_WIPE_OUT);
        EXPECT_EQ(login.dailycounterlist(0).value(), c.first) << c.first << "," << c.last;
        EXPECT_EQ(login.dailycounterlist(1).value(), 5);
        // Lowering does not stop at zero: a last value of 0 becomes -1, so the caller has to check
        // for remaining times first.
        EXPECT_EQ(login.dailycounterlist(2).value(), c.last - 1) << c.first << "," << c.last;
    }
}

TEST(StageProgressTest, AStageIsReachedWhenItsListHoldsItsStatus) {
    LoginResp login;
    // The chapter entry and the stage entry belong together by their place in the two lists, each
    // being the first of its own.
    login.add_chapterstatuslist()->set_chapterid(1);
    StagesOfChapterStatus* stages = login.add_stagesstatuslist();
    stages->add_commonstatustypes(STAR_3);
    stages->add_commonstatustypes(UNLOCK_STAGE);
    stages->add_difficultystatustypes(UNLOCK_STAGE);
    // The arguments after the login are chapter, stage and type, all counted from 1. Type 1 reads
    // the common list, which holds two stages, and type 2 the difficulty list, which holds one, so
    // stage 2 is reached in the first and not in the second.
    EXPECT_TRUE(ispassCharpter(&login, 1, 2, 1));
    EXPECT_FALSE(ispassCharpter(&login, 1, 3, 1));
    EXPECT_TRUE(ispassCharpter(&login, 1, 1, 2));
    EXPECT_FALSE(ispassCharpter(&login, 1, 2, 2));
    EXPECT_FALSE(ispassCharpter(&login, 2, 1, 1));
    // A chapter status without its stage list is not reached.
    login.add_chapterstatuslist()->set_chapterid(2);
    EXPECT_FALSE(ispassCharpter(&login, 2, 1, 1));
    // Chapter 0 lies below the first chapter and must be refused without looking into the lists at
    // -1.
    EXPECT_FALSE(ispassCharpter(&login, 0, 1, 1));
}

}  // namespace
