// Every newbie guide played to its end as a new player plays it: the client's resource manager
// on the demo's packed resources and game data, the local game server answering from
// tests/e2e/guides/scenario (over the demo's replies), the progress value as the client starts
// each guide, on 960 x 640 and 1136 x 640. The run taps only where the ring points (the talks
// anywhere, the hidden steps that let the whole screen be used where the screen waits for a
// touch), step after step, until the guide ends, and after each tap lets the clock run on as a
// player's hand would: half a second, and the whole table again with two seconds. A run that
// reaches a fight plays it under many seeds of the one random source. At each step it checks
// that the screen the step names is up and that the ring lies inside the control the step
// names; at every look, that no guide layer stands beside another and that the fight stands
// still while a sun step waits; at the end, the stored progress value; and that no step needed
// the overlay's ten-second give-up.
#include "GuideRoad.h"
#include "GuideTable.h"

namespace {

using namespace guiderun;

struct Param {
    int width;
    float pace;  // seconds the clock runs on after each tap
    GuideRun run;
    unsigned seed;  // of the one random source
};

void PrintTo(const Param& p, std::ostream* os) {
    *os << p.run.name << " at " << p.width << ", " << p.pace << " s after each tap, seed " << p.seed;
}

class GuideRunTest : public GuideRoad, public ::testing::WithParamInterface<Param> {
protected:
    GuideRunTest() : GuideRoad(GetParam().width) {}

    bool ended(const GuideRun& run, size_t reached) {
        // A run into a fight ends when the fight's scene has gone after its last stop.
        if (fights(run)) return reached == run.stops.size() && !BattleSceneLayer::existing();
        switch (run.start) {
            case Start::Hub:
                // A hub's guide lives in the root layer's guide slot until its script ends it.
                return !RootLayer::getInstance()->getChildByTag(RootLayer::kGuideTag);
            case Start::Formation:
                return !overlay() && !dragHint() && login()->characters().guidestatus() == run.endProgress;
            case Start::Stage:
            case Start::Tutorial:
                return !BattleSceneLayer::existing();
        }
        return false;
    }

    // Checks the stop the overlay has reached against the next one of the table.
    void arrive(const GuideRun& run, size_t index, NewbieguideLayer* g, CCSprite* hint) {
        trace += g ? "(" + std::to_string(g->getGuideId()) + "," + std::to_string(g->getStep()) + "," +
                         std::to_string(g->getSubStep()) + (g->isConversationMode() ? ",talk" : "") + ") "
                   : std::string("(drag) ");
        SCOPED_TRACE(trace);
        ASSERT_LT(index, run.stops.size()) << "a step beyond the table: guide " << (g ? g->getGuideId() : 14)
                                           << " step " << (g ? g->getStep() : -1);
        const Stop& stop = run.stops[index];
        std::string where = std::string(run.name) + " stop " + std::to_string(index);
        if (stop.kind == Kind::Drag) {
            ASSERT_NE(hint, nullptr) << where << ": the drag hint";
        } else {
            ASSERT_NE(g, nullptr) << where;
            where +=
                " (guide " + std::to_string(g->getGuideId()) + " step " + std::to_string(g->getStep()) + ")";
            EXPECT_EQ(g->getGuideId(), stop.guide) << where;
            if (stop.step >= 0) EXPECT_EQ(g->getStep(), stop.step) << where;
            if (stop.subStep >= 0) EXPECT_EQ(g->getSubStep(), stop.subStep) << where;
            const Kind kind = g->isConversationMode()      ? Kind::Talk
                              : g->letsEveryTouchThrough() ? Kind::Pass
                                                           : Kind::Point;
            EXPECT_EQ(static_cast<int>(kind), static_cast<int>(stop.kind)) << where;
        }
        if (stop.kind != Kind::Pass)
            EXPECT_TRUE(screenUp(running(), stop.screen)) << where << ": " << stop.screen;
        if (stop.control) {
            const CCPoint at = hint ? hint->getParent()->convertToWorldSpace(hint->getPosition())
                                    : g->convertToWorldSpace(g->getRing()->getPosition());
            const CCRect control = stop.control();
            EXPECT_GT(control.size.width, 0) << where << ": the control is missing";
            EXPECT_TRUE(control.containsPoint(at))
                << where << ": the ring at " << at.x << "," << at.y << ", the control from "
                << control.getMinX() << "," << control.getMinY() << " to " << control.getMaxX() << ","
                << control.getMaxY();
        }
    }
};

TEST_P(GuideRunTest, TappingWhereTheRingPointsPlaysTheGuideToItsEnd) {
    const GuideRun& run = GetParam().run;
    GameRandom::seed(GetParam().seed);
    prepare(run.progress, *login());
    login()->mutable_characters()->set_guidestatus(run.progress);
    ASSERT_NO_FATAL_FAILURE(start(run.start));

    size_t reached = 0;
    LastStop last;
    bool passTapped = false;
    int tapsHere = 0;  // taps on the ring of the stop reached last
    // The pausing guide step up at the last look, and how the fight stood when it came.
    int underStep = 0;
    std::vector<float> stood;
    constexpr double kLook = 0.1;        // seconds between two looks at the screen
    constexpr double kCapSeconds = 900;  // of play: far above any guide's length
    constexpr int kTapsOnOneRing = 4;    // a player tries a ring that often, then gives up
    const double began = driver.elapsedSeconds();
    // A player's tap, then the clock runs on at the player's pace.
    auto tap = [&](const CCPoint& at) {
        driver.tap(at);
        settle();
        driver.advanceSeconds(GetParam().pace);
    };
    while (driver.elapsedSeconds() - began < kCapSeconds && !ended(run, reached)) {
        ASSERT_NO_FATAL_FAILURE(settle());
        driver.advanceSeconds(kLook);
        ASSERT_NO_FATAL_FAILURE(checkOneOverlay(run.name));
        ASSERT_NO_FATAL_FAILURE(checkStandingStill(underStep, stood));
        if (CCSprite* hint = dragHint()) {
            ASSERT_NO_FATAL_FAILURE(arrive(run, reached++, nullptr, hint));
            CCNode* holeOne = onStage<FormationLayer>()->getPlayerCell(0);
            driver.drag(hint->getParent()->convertToWorldSpace(hint->getPosition()),
                        holeOne->getParent()->convertToWorldSpace(holeOne->getPosition()));
            driver.advanceSeconds(GetParam().pace);
            continue;
        }
        NewbieguideLayer* g = overlay();
        if (g) {
            ASSERT_FALSE(g->hasGivenUpWaiting()) << run.name << ": guide " << g->getGuideId() << " step "
                                                 << g->getStep() << " needed the give-up";
        }
        const bool pointing = g && !g->isConversationMode();
        // A stage's own talk (not the guide's) takes a touch anywhere.
        if ((!g || !pointing) && onStage<BattleGuideLayer>() && !(g && g->getTalkBox()->isVisible())) {
            tap(CCPoint(width() / 2, 320));
            continue;
        }
        if (!g) continue;
        const int mode = modeOf(g);
        if (!readyFor(g, mode)) continue;
        if (last.moveTo(g, mode)) {
            passTapped = false;
            tapsHere = 0;
            ASSERT_NO_FATAL_FAILURE(arrive(run, reached++, g, nullptr));
        }
        SCOPED_TRACE(trace);
        if (mode == kTalkMode) {
            tap(CCPoint(width() / 2, 600));
        } else if (mode == kRingMode) {
            ASSERT_LT(tapsHere++, kTapsOnOneRing)
                << run.name << ": guide " << g->getGuideId() << " step " << g->getStep()
                << ": the control under the ring takes no tap";
            BattleSkillLayer* bar = onStage<BattleSkillLayer>();
            const bool sunStep = g->getGuideId() == 5;
            const int sunBefore = bar ? bar->getSun() : 0;
            tap(g->convertToWorldSpace(g->getRing()->getPosition()));
            if (sunStep) {
                // The tap on a sun step's ring collects the sun under it.
                bar = onStage<BattleSkillLayer>();
                ASSERT_NE(bar, nullptr) << "the fight went on under the sun step and ended";
                EXPECT_GT(bar->getSun(), sunBefore) << "the tap on the sun step's ring collected no sun";
            }
        } else if (!passTapped && screenUp(running(), run.stops[reached - 1].screen)) {
            // The screen that waits for the touch is up: the player touches it.
            tap(CCPoint(width() / 2, 320));
            passTapped = true;
        }
    }
    ASSERT_NO_FATAL_FAILURE(settle());
    driver.advanceFrames(1);
    SCOPED_TRACE(trace);
    ASSERT_TRUE(ended(run, reached)) << run.name << ": the guide did not end; " << reached << " of "
                                     << run.stops.size() << " steps reached";
    ASSERT_NO_FATAL_FAILURE(checkOneOverlay(run.name));
    EXPECT_EQ(reached, run.stops.size()) << run.name;
    EXPECT_EQ(login()->characters().guidestatus(), run.endProgress) << run.name;
    if (run.endScreen) {
        EXPECT_TRUE(screenUp(running(), run.endScreen)) << run.name << ": " << run.endScreen;
    }
    // The guide's own complaints: its art or lines missing, a control missing, the give-up.
    for (const std::string& line : logs) EXPECT_EQ(line.find("newbie guide: "), std::string::npos) << line;
}

// A run that reaches a fight plays it under this many seeds of the random source. The long
// roads from the summon and line-up guides reach the same first fight as the first-fight,
// formation and props-lesson runs, which play it under every seed; they play it under a few.
constexpr unsigned kFightSeeds = 20;
constexpr unsigned kLongRoadSeeds = 5;

unsigned seedsFor(const GuideRun& run) {
    if (!fights(run)) return 1;
    return run.progress == 2 || run.progress == 3 ? kLongRoadSeeds : kFightSeeds;
}

std::vector<Param> params(float pace) {
    std::vector<Param> all;
    for (int width : {960, 1136})
        for (const GuideRun& run : runs())
            for (unsigned seed = 1; seed <= seedsFor(run); ++seed) all.push_back({width, pace, run, seed});
    return all;
}

std::string paramName(const ::testing::TestParamInfo<Param>& info) {
    return std::string(info.param.run.name) + "At" + std::to_string(info.param.width) + "Seed" +
           std::to_string(info.param.seed);
}

// After each tap the clock runs on half a second, and the whole table again with two.
INSTANTIATE_TEST_SUITE_P(HalfASecond, GuideRunTest, ::testing::ValuesIn(params(0.5f)), paramName);
INSTANTIATE_TEST_SUITE_P(TwoSeconds, GuideRunTest, ::testing::ValuesIn(params(2.0f)), paramName);

}  // namespace
