// The new player's first campaign fight, played from the hub as the guides lead to it, on
// copies of the demo's scenario: the first fight's guide to the picker, the formation guide's
// talk and drag, the start, the props lesson in the fight, the results and, when the end reply
// raises the player's level, the level-up panel. At 960 and 1136 wide, both paces, and several
// seeds of the one random source for the fight.
#include "BattleSceneLayer.h"
#include "GameRandom.h"
#include "GuideIds.h"
#include "GuidePlaySupport.h"
#include "NewFounctionLayer.h"
#include "WzPassLayer.h"

#include <string>
#include <tuple>
#include <vector>

namespace {

using namespace guideplay;
using namespace cocos2d;

const char* const kGuidesScenario = "tests/e2e/guides/scenario";
const char* const kNewPlayer = "tests/e2e/guides/newplayer";

// The new player after the summon and line-up guides: the two summoned heroes in holes 5 and 8.
Changes linedUp() {
    const std::string heroes =
        "robotFs { robot { id: 21 charId: 10001 robotId: 2 fightable: 1 isLeader: 0 exp: 0 expMax: 100 "
        "level: 1 atk: 150 hp: 800 spd: 60 } fightPower: 100 }\n"
        "robotFs { robot { id: 22 charId: 10001 robotId: 3 fightable: 1 isLeader: 0 exp: 0 expMax: 100 "
        "level: 1 atk: 150 hp: 800 spd: 60 } fightPower: 100 }\n";
    return {{{"fightqArr: 11\n", heroes + "fightqArr: 11 fightqArr: 21 fightqArr: 22\n"},
             {"formationArr: 0 formationArr: 11 formationArr: 0 formationArr: 0 formationArr: 0\n"
              "formationArr: 0 formationArr: 0 formationArr: 0 formationArr: 0",
              "formationArr: 0 formationArr: 11 formationArr: 0 formationArr: 0 formationArr: 21\n"
              "formationArr: 0 formationArr: 0 formationArr: 22 formationArr: 0"}},
            {},
            {kGuidesScenario, kNewPlayer}};
}

// The demo's end of stage 1-1 (progress 0 from the server), raising the player to `level`.
std::string levelUpEnd(int level) {
    std::string reply = replaced(readText(kDemoScenario + "/scene/endFight.txt"), "level: 12",
                                 "level: " + std::to_string(level));
    return reply + "isUpgrade: true\nupgradeInfo { userId: 10001 previousLv: " + std::to_string(level - 1) +
           " upgradedLv: " + std::to_string(level) + " upgradedExp: 0 }\n";
}

using FightParam = std::tuple<int, Pace, unsigned>;  // the level reached (0: none), pace, seed

class FirstFightTest : public GuideControlsRun, public ::testing::WithParamInterface<FightParam> {
protected:
    FirstFightTest() : GuideControlsRun(std::get<1>(GetParam())) {}

    // Plays from the hub to the fight's end and whatever screen it leads to.
    Stops playTheFirstFight() {
        return playRoad([this] {
            return sent("scene/endFight") > 0 && !BattleSceneLayer::existing() &&
                   (onStage<WzPassLayer>() != nullptr || onStage<NewFounctionLayer>() != nullptr);
        });
    }
};

TEST_P(FirstFightTest, TheLessonEndsWithTheLevelUpsContinueReachableAndThePlayerWhereItLeads) {
    const int level = std::get<0>(GetParam());
    GameRandom::seed(std::get<2>(GetParam()));
    Changes changes = linedUp();
    if (level > 0) changes.replies.push_back({"scene/endFight", levelUpEnd(level)});
    ASSERT_NO_FATAL_FAILURE(serveDemo(guideid::kFirstFight, changes));
    ASSERT_NO_FATAL_FAILURE(startHub());
    const Stops stops = playTheFirstFight();
    SCOPED_TRACE("stops:" + trace(stops));
    EXPECT_FALSE(BattleSceneLayer::existing()) << "the fight's scene has gone";
    EXPECT_EQ(topOverlay(), nullptr) << "no guide layer is left";
    EXPECT_EQ(login()->characters().guidestatus(), 0) << "the progress the end reply brings";
    EXPECT_EQ(sent("scene/endFight"), 1u);
    if (level == 7 || level == 14 || level == 24) {
        EXPECT_NE(onStage<NewFounctionLayer>(), nullptr) << "the new function's popup";
    } else {
        WzPassLayer* list = onStage<WzPassLayer>();
        ASSERT_NE(list, nullptr) << "the stage list";
    }
    if (level > 0) EXPECT_EQ(login()->characters().level(), level);
    // The lesson ran: its three suns and its prop, then the results.
    int lessonSteps = 0;
    for (const auto& [id, step] : stops) lessonSteps += id == guideid::kPropsLesson ? 1 : 0;
    EXPECT_EQ(lessonSteps, 3) << "the three suns";
    EXPECT_TRUE(guideComplaints().empty()) << complaints();
}

INSTANTIATE_TEST_SUITE_P(Levels, FirstFightTest,
                         ::testing::Combine(::testing::Values(0, 11, 7, 14, 24), ::testing::ValuesIn(paces()),
                                            ::testing::Values(1u, 2u, 3u)),
                         [](const ::testing::TestParamInfo<FightParam>& info) {
                             const int level = std::get<0>(info.param);
                             return (level ? "ToLevel" + std::to_string(level) : std::string("NoLevelUp")) +
                                    paceName(std::get<1>(info.param)) + "Seed" +
                                    std::to_string(std::get<2>(info.param));
                         });

// ---------------------------------------------------------------------------
// The lineup the first fight starts with

// A lineup join as the server answers it: the hero the request named, the lineup it holds now.
std::string joined(int robotId, const std::string& formation) {
    return "# type: JoinArmyResp\nresult: 0\neffectedRobotId: " + std::to_string(robotId) + "\n" + formation;
}
std::string formationOf(const std::vector<int>& holes) {
    std::string text;
    for (int id : holes) text += "formationArr: " + std::to_string(id) + " ";
    return text + "\n";
}

class FirstFightLineupTest : public FirstFightTest {};

TEST_P(FirstFightLineupTest, TheFirstFightStartsWithEveryHeroTheGuidesPutInTheLineup) {
    GameRandom::seed(std::get<2>(GetParam()));
    // The summon guide buys heroes 21 and 22; the line-up guide puts them in holes 1 and 3, beside
    // the leader in hole 2, and the picker's friends reply names that lineup as the server holds it.
    const std::vector<int> after = {21, 11, 22, 0, 0, 0, 0, 0, 0};
    std::string friends = readText(kDemoScenario + "/scene/getFriends.txt");
    friends = friends.substr(0, friends.find("formationArr:")) + formationOf(after);
    Changes changes{{},
                    {{"hero/joinArmy.1", joined(21, formationOf({21, 11, 0, 0, 0, 0, 0, 0, 0}))},
                     {"hero/joinArmy.2", joined(22, formationOf(after))},
                     {"scene/getFriends", friends}},
                    {kGuidesScenario, kNewPlayer}};
    ASSERT_NO_FATAL_FAILURE(serveDemo(guideid::kSummon, changes));
    ASSERT_NO_FATAL_FAILURE(startHub());
    const Stops stops = playRoad([this] { return sent("scene/startFight") > 0; });
    SCOPED_TRACE("stops:" + trace(stops));
    ASSERT_EQ(sent("scene/startFight"), 1u);
    const std::vector<std::string> params = paramsOf("scene/startFight");
    ASSERT_GE(params.size(), 5u);
    // The formation guide dragged the leader from hole 2 to hole 1, in the place of hero 21.
    EXPECT_EQ(params[4], "11,21,22,0,0,0,0,0,0");
    EXPECT_TRUE(guideComplaints().empty()) << complaints();
}

INSTANTIATE_TEST_SUITE_P(Paces, FirstFightLineupTest,
                         ::testing::Combine(::testing::Values(0), ::testing::ValuesIn(paces()),
                                            ::testing::Values(1u, 2u)),
                         [](const ::testing::TestParamInfo<FightParam>& info) {
                             return paceName(std::get<1>(info.param)) + "Seed" +
                                    std::to_string(std::get<2>(info.param));
                         });

// ---------------------------------------------------------------------------
// The friend the player hires at the picker

// Three friends, so the picker's own start without a friend is not offered and the guide's
// point lies on the third row: that friend is hired. Rows go by currency, rob coin first.
std::string threeFriends(int atk, int hp) {
    return "# type: GetFriendsResp\nresult: 0\n"
           "friends { charId: 20005 nickName: \"a\" level: 8 hireMoney: 1 hireCurrency: ROB_COIN isMale: "
           "true\n"
           "  robotF { robot { id: 805 charId: 20005 robotId: 2 fightable: 1 level: 8 atk: 210 hp: 1200 spd: "
           "66 } "
           "fightPower: 410 } }\n"
           "friends { charId: 20003 nickName: \"b\" level: 9 hireMoney: 5 hireCurrency: LAN_COIN isMale: "
           "false\n"
           "  robotF { robot { id: 802 charId: 20003 robotId: 3 fightable: 1 level: 9 atk: 160 hp: 1300 spd: "
           "45 } "
           "fightPower: 430 } }\n"
           "friends { charId: 20002 nickName: \"c\" level: 30 hireMoney: 300 hireCurrency: GOLD isMale: "
           "true\n"
           "  robotF { robot { id: 801 charId: 20002 robotId: 2 fightable: 1 level: 30 atk: " +
           std::to_string(atk) + " hp: " + std::to_string(hp) + " spd: 90 } fightPower: 9000 } }\n" +
           formationOf({0, 11, 0, 0, 21, 0, 0, 22, 0});
}

struct Hire {
    const char* name;
    int atk;
    int hp;
};

void PrintTo(const Hire& h, std::ostream* os) {
    *os << h.name;
}

class HiredFriendTest : public GuideControlsRun,
                        public ::testing::WithParamInterface<std::tuple<Hire, Pace, unsigned>> {
protected:
    HiredFriendTest() : GuideControlsRun(std::get<1>(GetParam())) {}
};

TEST_P(HiredFriendTest, ThePropsLessonRunsWhicheverFriendThePlayerHires) {
    const Hire& hire = std::get<0>(GetParam());
    GameRandom::seed(std::get<2>(GetParam()));
    Changes changes = linedUp();
    // The demo's server answers the start for the friend the request names (20002).
    changes.replies.push_back({"scene/getFriends", threeFriends(hire.atk, hire.hp)});
    ASSERT_NO_FATAL_FAILURE(serveDemo(guideid::kFirstFight, changes));
    ASSERT_NO_FATAL_FAILURE(startHub());
    const Stops stops =
        playRoad([this] { return sent("scene/endFight") > 0 && !BattleSceneLayer::existing(); });
    SCOPED_TRACE("stops:" + trace(stops));
    ASSERT_EQ(sent("scene/startFight"), 1u);
    const std::vector<std::string> params = paramsOf("scene/startFight");
    ASSERT_GE(params.size(), 4u);
    EXPECT_EQ(params[3], "{hiredFriendCharId:20002}") << "the third row's friend";
    int suns = 0;
    for (const auto& [id, step] : stops) suns += id == guideid::kPropsLesson ? 1 : 0;
    EXPECT_EQ(suns, 3) << "the lesson's three suns";
    EXPECT_EQ(sent("scene/endFight"), 1u);
    EXPECT_EQ(topOverlay(), nullptr);
    EXPECT_TRUE(guideComplaints().empty()) << complaints();
}

INSTANTIATE_TEST_SUITE_P(Friends, HiredFriendTest,
                         ::testing::Combine(::testing::Values(Hire{"Weak", 100, 600},
                                                              Hire{"Strong", 5000, 60000}),
                                            ::testing::ValuesIn(paces()), ::testing::Values(1u, 2u, 3u)),
                         [](const ::testing::TestParamInfo<std::tuple<Hire, Pace, unsigned>>& info) {
                             return std::string(std::get<0>(info.param).name) +
                                    paceName(std::get<1>(info.param)) + "Seed" +
                                    std::to_string(std::get<2>(info.param));
                         });

}  // namespace
