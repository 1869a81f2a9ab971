// Touches that miss the guided control, as a player's hand makes them, on copies of the demo's
// scenario: at every step of every hub guide that points, before the ring is tapped, a touch at
// points of the ring's box off its hole (the corners and the middles of the sides), then a drag
// that starts there, at 960 and 1136 wide and both paces. Only the control under the ring is
// the guide's: the touches beside it reach nothing, and the guide plays on, ring after ring, to
// the end it has without them.
#include "GuideIds.h"
#include "GuidePlaySupport.h"

#include <algorithm>
#include <cstdio>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace {

using namespace guideplay;
using namespace cocos2d;

const char* const kGuidesScenario = "tests/e2e/guides/scenario";
const char* const kNewPlayer = "tests/e2e/guides/newplayer";

// The new player's two summoned heroes, as the summon guide's purchases bring them.
const char* const kSummoned =
    "robotFs { robot { id: 21 charId: 10001 robotId: 2 fightable: %d isLeader: 0 exp: 0 expMax: 100 level: 1 "
    "atk: 150 hp: 800 spd: 60 } fightPower: 100 }\n"
    "robotFs { robot { id: 22 charId: 10001 robotId: 3 fightable: %d isLeader: 0 exp: 0 expMax: 100 level: 1 "
    "atk: 150 hp: 800 spd: 60 } fightPower: 100 }\n";

std::string summoned(bool linedUp) {
    char text[512];
    std::snprintf(text, sizeof text, kSummoned, linedUp ? 1 : 0, linedUp ? 1 : 0);
    return text;
}

// A hub guide as a player meets it: its progress value, the scenario and the progress once it
// has ended.
struct HubGuide {
    const char* name;
    int progress;
    Changes changes;
    int endProgress;
};

void PrintTo(const HubGuide& g, std::ostream* os) {
    *os << g.name;
}

std::vector<HubGuide> hubGuides() {
    const std::string leader = "fightqArr: 11\n";
    return {
        // Guides 2 to 4 end at the picker's start: the formation guide comes next.
        {"Summon", 2, {{}, {}, {kGuidesScenario, kNewPlayer}}, guideid::kFormation},
        {"LineUp",
         3,
         {{{leader, summoned(false) + leader}}, {}, {kGuidesScenario, kNewPlayer}},
         guideid::kFormation},
        {"FirstFight",
         4,
         {{{leader, summoned(true) + "fightqArr: 11 fightqArr: 21 fightqArr: 22\n"},
           {"formationArr: 0 formationArr: 11 formationArr: 0 formationArr: 0 formationArr: 0\n"
            "formationArr: 0 formationArr: 0 formationArr: 0 formationArr: 0",
            "formationArr: 0 formationArr: 11 formationArr: 0 formationArr: 0 formationArr: 21\n"
            "formationArr: 0 formationArr: 0 formationArr: 22 formationArr: 0"}},
          {},
          {kGuidesScenario, kNewPlayer}},
         guideid::kFormation},
        {"EquipAttribute", 6, {{}, {}, {kGuidesScenario}}, 0},
        {"EquipWear", 7, {{}, {}, {kGuidesScenario}}, 0},
        {"Props", 8, {{}, {}, {kGuidesScenario}}, 0},
        {"Rob", 9, {{}, {}, {kGuidesScenario}}, 0},
        {"Challenge", 10, {{}, {}, {kGuidesScenario}}, 0},
        {"HeroUpgrade", 11, {{}, {}, {kGuidesScenario}}, 0},
        {"HeroSoul",
         12,
         {{{"category: 1 itemId: 2101 type: 1 count: 7 ", "category: 1 itemId: 2101 type: 1 count: 22 "}},
          {},
          {kGuidesScenario}},
         0},
        {"HeroEvolution",
         13,
         {{{"exp: 40 expMax: 400 level: 5 ", "exp: 40 expMax: 400 level: 30 "}}, {}, {kGuidesScenario}},
         0},
    };
}

class StrayTouchTest : public GuideControlsRun,
                       public ::testing::WithParamInterface<std::tuple<HubGuide, Pace>> {
protected:
    StrayTouchTest() : GuideControlsRun(std::get<1>(GetParam())) {}

    // Points of the ring's box off its hole: the corners and the middles of the sides, a few
    // points inside the box's edge.
    static std::vector<CCPoint> besideTheHole(const Look& look) {
        const CCRect box = look.guide->getRing()->boundingBox();
        const float half = std::min(box.size.width, box.size.height) / 2 - 4;
        std::vector<CCPoint> points;
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy)
                if (dx != 0 || dy != 0)
                    points.push_back(CCPoint(look.ring.x + dx * half, look.ring.y + dy * half));
        return points;
    }
};

TEST_P(StrayTouchTest, TouchesInTheRingsBoxBesideItsHoleReachNothingAndTheGuidePlaysOn) {
    const HubGuide& g = std::get<0>(GetParam());
    ASSERT_NO_FATAL_FAILURE(serveDemo(g.progress, g.changes));
    ASSERT_NO_FATAL_FAILURE(startHub());
    ASSERT_NE(guide(), nullptr);
    std::set<std::pair<int, int>> disturbed;
    std::string beside;
    const Stops stops = playRoad(
        [this] { return guide() == nullptr; },
        [&](const Look& look) {
            // A control may act a moment after its tap: the ring seen again is tapped again.
            if (!disturbed.insert({look.guideId, look.step}).second) return true;
            const std::vector<CCPoint> points = besideTheHole(look);
            for (const CCPoint& at : points) {
                if (guide() != look.guide || look.guide->getStep() != look.step) break;
                tapAndWait(at);
            }
            if (guide() == look.guide && look.guide->getStep() == look.step) {
                driver.drag(points.front(), points.back());
                driver.advanceSeconds(pace.seconds);
                settle();
            }
            const bool same = guide() == look.guide && look.guide->getStep() == look.step &&
                              !look.guide->isConversationMode();
            if (!same) beside += " (" + std::to_string(look.guideId) + "," + std::to_string(look.step) + ")";
            return same;
        });
    EXPECT_EQ(beside, "") << "steps that a touch beside the hole moved on or ended; stops:" << trace(stops);
    // Guides 2 to 4 hand over to the formation's guide, on the fight's scene.
    expectTheHubGuidesEnded(g.endProgress, g.endProgress == guideid::kFormation ? guideid::kFormation : 0);
    EXPECT_TRUE(guideComplaints().empty()) << complaints();
}

INSTANTIATE_TEST_SUITE_P(HubGuides, StrayTouchTest,
                         ::testing::Combine(::testing::ValuesIn(hubGuides()), ::testing::ValuesIn(paces())),
                         [](const ::testing::TestParamInfo<std::tuple<HubGuide, Pace>>& info) {
                             return std::string(std::get<0>(info.param).name) +
                                    paceName(std::get<1>(info.param));
                         });

}  // namespace
