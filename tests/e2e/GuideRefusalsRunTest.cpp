// Every control a hub guide points at, with each refusal it has, played as a player plays it on
// a copy of the demo's scenario that refuses in that one way (the login's figures, the server's
// reply), at 960 and 1136 wide and both paces. A refused control never holds the player: the
// guide ends with one log line where the refusal comes, its tip or dialog is the player's, and
// no overlay is left anywhere. Guides 8 and 12, the rob and challenge screens' controls of
// guides 9 and 10 and the picker's hire are played in GuideControlsRunTest; the refusals after the guides'
// last steps (the first fight's start reply, the lesson's props) are the fight's.
//
// The guided controls, step by step, and what can refuse there (case names below; "-" for a
// control that only opens a screen or closes one, and cannot refuse):
//
//   guide 2   1 hub's summon ........... the offer refused (SummonScreenRefused, SummonScreenResult7)
//             2 free summon ............ none left (NoFreeSummon), cooling down (FreeSummonCoolingDown),
//                                        refused (FreeSummonRefused)
//             3, 7 an offered hero ..... none offered there (NoSecondHeroOffered)
//             4, 8 the card's buy ...... - (a card without its button ends the guide: SummonLayer)
//             5, 9 the dialog's OK ..... too little gold (TooLittleGold, TooLittleGoldForTheSecond),
//                                        the roster full (RosterFull),
//                                        refused (PurchaseRefused, PurchaseResult7), no hero
//                                        (PurchaseWithoutHero)
//             12 the summon screen's close ... -
//   guide 3   1 hub's heroes ........... -
//             3, 5 the next hero ....... none there (NoHeroToJoin)
//             4, 6 join ................ refused (JoinRefused, JoinResult7), the hero in the
//                                        lineup already (NoHeroToJoin)
//             7 the roster's close ..... -
//   guide 4   2 hub's map .............. -
//             3 chapter 1 .............. locked (ChapterLocked)
//             4 the stage's start ...... no energy (NoEnergy)
//             6 the picker's start ..... with three friends the third row's hire: too little gold
//                                        (HireTooLittleGold), no hero to lend (HireFriendWithoutAHero)
//   guide 6   1 hub's bag .............. -
//             2 the first item ......... no equipment (NoEquipment: the bag opens without it)
//             3 the piece's reset ...... -
//             4 the reset's OK ......... too little premium coin (ResetTooLittleCoin), refused
//                                        (ResetRefused)
//             6 the bag's exit ......... -
//   guide 7   1 hub's heroes, 2 the roster's equipment ... -
//             3 the clothes slot ....... nothing to wear there (NothingToWear)
//             4 the list's first piece, 5 the list's OK ... refused (EquipRefused)
//             7 the screen's exit, 8 hub's map, 9 chapter 1 ... -
//   guide 9   1 hub's map .............. -
//             2 the map's raid entry ... the targets refused (RobTargetsRefused), no target sent
//                                        (NoRobTarget: the rob screen opens without rob button 1)
//   guide 10  1 hub's map .............. -
//             2 the map's challenge entry ... the status refused (SosStatusRefused, SosStatusResult7)
//   guide 11  1 hub's heroes, 2 the roster's upgrade ... -
//             3-7 the first material ... none (NoMaterial), too little gold (UpgradeTooLittleGold),
//                                        refused (UpgradeRefused)
//             9 the screen's exit ...... -
//   guide 13  1 hub's heroes, 2 the roster's evolution, 3-13 the slots and their popups' use ... -
//             15 evolve ................ too little gold (EvolveTooLittleGold), refused
//                                        (EvolveRefused)
#include "CCNetDialogLayer.h"
#include "GuideIds.h"
#include "GuidePlaySupport.h"

#include <string>
#include <tuple>
#include <vector>

namespace {

using namespace guideplay;
using namespace cocos2d;

const char* const kGuidesScenario = "tests/e2e/guides/scenario";
const char* const kNewPlayer = "tests/e2e/guides/newplayer";

// A reply whose header refuses, and one whose message does.
std::string headRefusal() {
    return "# head: result: 500 prompt: \"busy\"\n";
}
std::string resultSeven(const char* type) {
    return std::string("# type: ") + type + "\nresult: 7\n";
}

const std::string kSummoned =
    "robotFs { robot { id: 21 charId: 10001 robotId: 2 fightable: 0 isLeader: 0 exp: 0 expMax: 100 level: 1 "
    "atk: 150 hp: 800 spd: 60 } fightPower: 100 }\n"
    "robotFs { robot { id: 22 charId: 10001 robotId: 3 fightable: 0 isLeader: 0 exp: 0 expMax: 100 level: 1 "
    "atk: 150 hp: 800 spd: 60 } fightPower: 100 }\n";
const std::string kLeaderOnly = "fightqArr: 11\n";
const std::string kLineUp =
    "formationArr: 0 formationArr: 11 formationArr: 0 formationArr: 0 formationArr: 0\n"
    "formationArr: 0 formationArr: 0 formationArr: 0 formationArr: 0";
const std::string kLinedUp =
    "formationArr: 0 formationArr: 11 formationArr: 0 formationArr: 0 formationArr: 21\n"
    "formationArr: 0 formationArr: 0 formationArr: 22 formationArr: 0";
const std::string kArmour =
    "bagItems { id: 4 charId: 10001 category: 3 equipId: 502 type: 3 count: 1 status: 0 }\n";
// The demo's free leather armour, the one piece the player does not wear.
const std::string kFreeArmour =
    "equips { id: 502 charId: 10001 robotId: 0 equipId: 1002 slot: 2 hp: 60 atk: 0 spd: 0 }\n";
const std::string kLeaderLevel5 = "exp: 40 expMax: 400 level: 5 ";
// Three of the potion under the upgrade guide's ring, which the demo's bag lacks.
const std::pair<std::string, std::string> kGuidedPotion{
    "bagItems { id: 1 charId",
    "bagItems { id: 9 charId: 10001 category: 2 itemId: 20005 type: 2 count: 3 status: 0 }\nbagItems { id: 1 "
    "charId"};

// `count` heroes out of the lineup beside the leader (ids from 40): with the leader, a full
// roster at the player's level 12.
std::string spareHeroes(int count) {
    std::string text;
    for (int i = 0; i < count; ++i)
        text +=
            "robotFs { robot { id: " + std::to_string(40 + i) +
            " charId: 10001 robotId: 2 fightable: 0 isLeader: 0 exp: 0 expMax: 100 level: 1 atk: 150 hp: 800 "
            "spd: 60 } fightPower: 100 }\n";
    return text;
}

struct Refusal {
    const char* name;
    int progress;
    Changes changes;
    int guide;  // where the guide ends: the guide and the step pointing last
    int step;
    const char* tip;                // the refusal's tip, just after the tap; null for a dialog or none
    const char* notSent;            // a request the refusal keeps from being sent, or null
    const char* refuser = nullptr;  // the request whose reply refuses, sent once, or null
};

void PrintTo(const Refusal& r, std::ostream* os) {
    *os << r.name;
}

Changes summonGuide(std::vector<std::pair<std::string, std::string>> login = {},
                    std::vector<std::pair<std::string, std::string>> replies = {}) {
    return {std::move(login), std::move(replies), {kGuidesScenario, kNewPlayer}};
}
Changes lineUpGuide(std::vector<std::pair<std::string, std::string>> replies = {}, bool summoned = true) {
    std::vector<std::pair<std::string, std::string>> login;
    if (summoned) login.push_back({kLeaderOnly, kSummoned + kLeaderOnly});
    return {login, std::move(replies), {kGuidesScenario, kNewPlayer}};
}
// Three friends, so the guide's point at the picker lies on the third row (a gold friend of the
// demo's), with `from` in that friend's entry made `to`.
std::string threeFriends(const std::string& from, const std::string& to) {
    std::string friends = readText(kDemoScenario + "/scene/getFriends.txt");
    const size_t begin = friends.find("friends {");
    const std::string third = friends.substr(begin, friends.find("friends {", begin + 1) - begin);
    std::string changed = replaced(third, from, to);
    // Another friend, and the owner of the hero it lends.
    for (size_t at = changed.find("charId: 20002"); at != std::string::npos;
         at = changed.find("charId: 20002"))
        changed.replace(at, 13, "charId: 20009");
    // Rob coin first, premium coin next, gold last: the changed gold friend is the third row.
    std::string first = replaced(third, "hireCurrency: GOLD", "hireCurrency: ROB_COIN");
    first = replaced(first, "hireMoney: 300", "hireMoney: 1");
    return replaced(friends, third, first + changed);
}

Changes firstFightGuide(std::vector<std::pair<std::string, std::string>> login = {},
                        const std::string& friends = "") {
    std::string heroes = kSummoned;
    for (size_t at = heroes.find("fightable: 0"); at != std::string::npos; at = heroes.find("fightable: 0"))
        heroes.replace(at, 12, "fightable: 1");
    login.insert(login.begin(), {{kLeaderOnly, heroes + "fightqArr: 11 fightqArr: 21 fightqArr: 22\n"},
                                 {kLineUp, kLinedUp}});
    std::vector<std::pair<std::string, std::string>> replies;
    if (!friends.empty()) replies.push_back({"scene/getFriends", friends});
    return {login, replies, {kGuidesScenario, kNewPlayer}};
}
Changes demoGuide(std::vector<std::pair<std::string, std::string>> login = {},
                  std::vector<std::pair<std::string, std::string>> replies = {}) {
    return {std::move(login), std::move(replies), {kGuidesScenario}};
}

std::vector<Refusal> refusals() {
    const std::string offer =
        readText(std::string(WZ_SOURCE_DIR) + "/" + kGuidesScenario + "/lab/previousRefresh.txt");
    const std::string produce1 =
        readText(std::string(WZ_SOURCE_DIR) + "/" + kGuidesScenario + "/lab/produce.1.txt");
    return {
        // Guide 2: summoning.
        {"SummonScreenRefused", 2, summonGuide({}, {{"lab/previousRefresh", headRefusal()}}), 2, 1, nullptr,
         nullptr, "lab/previousRefresh"},
        {"SummonScreenResult7", 2,
         summonGuide({}, {{"lab/previousRefresh", resultSeven("PreviousRefreshResp")}}), 2, 1, nullptr,
         nullptr, "lab/previousRefresh"},
        {"NoFreeSummon", 2,
         summonGuide({}, {{"lab/previousRefresh", replaced(offer, "times: 2", "times: 0")}}), 2, 1, nullptr,
         "lab/refreshHero"},
        {"FreeSummonCoolingDown", 2,
         summonGuide({}, {{"lab/previousRefresh", replaced(offer, "totalCd: 0", "totalCd: 600")}}), 2, 1,
         nullptr, "lab/refreshHero"},
        {"FreeSummonRefused", 2, summonGuide({}, {{"lab/refreshHero", headRefusal()}}), 2, 2, nullptr,
         nullptr, "lab/refreshHero"},
        {"NoSecondHeroOffered", 2,
         summonGuide(
             {},
             {{"lab/refreshHero",
               "# type: RefreshHeroResp\nresult: 0\nrobotXmlIds: 2\ntimes: 1\nmaxTimes: 5\ntotalCd: 600\n"}}),
         2, 2, nullptr, nullptr},
        {"TooLittleGold", 2, summonGuide({{"gold: 12500", "gold: 1000"}}), 2, 5, nullptr, "lab/produce"},
        {"TooLittleGoldForTheSecond", 2,
         summonGuide({{"gold: 12500", "gold: 2000"}},
                     {{"lab/produce.1", replaced(produce1, "goldOfUser: 11300", "goldOfUser: 800")}}),
         2, 9, nullptr, nullptr},
        {"RosterFull", 2, summonGuide({{kLeaderOnly, spareHeroes(21) + kLeaderOnly}}), 2, 5,
         "角色数量已达上限", "lab/produce"},
        {"PurchaseRefused", 2, summonGuide({}, {{"lab/produce.1", headRefusal()}}), 2, 5, nullptr, nullptr,
         "lab/produce"},
        {"PurchaseResult7", 2, summonGuide({}, {{"lab/produce.1", resultSeven("ProduceResp")}}), 2, 5,
         nullptr, nullptr, "lab/produce"},
        {"PurchaseWithoutHero", 2,
         summonGuide({}, {{"lab/produce.1", "# type: ProduceResp\nresult: 0\ngoldOfUser: 11300\n"}}), 2, 5,
         nullptr, nullptr, "lab/produce"},
        // Guide 3: the line-up.
        {"JoinRefused", 3, lineUpGuide({{"hero/joinArmy.1", headRefusal()}}), 3, 4, nullptr, nullptr,
         "hero/joinArmy"},
        {"JoinResult7", 3, lineUpGuide({{"hero/joinArmy.1", resultSeven("JoinArmyResp")}}), 3, 4, nullptr,
         nullptr, "hero/joinArmy"},
        {"NoHeroToJoin", 3, lineUpGuide({}, false), 3, 4, nullptr, "hero/joinArmy"},
        // Guide 4: the first fight.
        {"ChapterLocked", 4,
         firstFightGuide({{"chapterStatusList { chapterId: 1 statusType: UNLOCK_CHAPTER",
                           "chapterStatusList { chapterId: 1 statusType: LOCK_CHAPTER"}}),
         4, 3, nullptr, nullptr},
        {"HireTooLittleGold", 4,
         firstFightGuide(
             {}, threeFriends("hireMoney: 300 hireCurrency: GOLD", "hireMoney: 90000 hireCurrency: GOLD")),
         4, 6, "金币不足", "scene/startFight"},
        {"HireFriendWithoutAHero", 4,
         firstFightGuide({}, threeFriends(" robotF { robot { id: 801 charId: 20002 robotId: 2 fightable: 1 "
                                          "level: 8 atk: 210 hp: 1200 spd: 66 } fightPower: 410 }",
                                          "")),
         4, 6, nullptr, "scene/startFight"},
        {"NoEnergy", 4, firstFightGuide({{"energy: 48 ", "energy: 0 "}}), 4, 4, "体力不足",
         "scene/getFriends"},
        // Guide 6: equipment attributes.
        {"NoEquipment", 6, demoGuide({{kArmour, ""}, {kFreeArmour, ""}}), 6, 1, nullptr, "equip/resetAttr"},
        {"ResetTooLittleCoin", 6, demoGuide({{"lancoin: 80 ", "lancoin: 0 "}}), 6, 4, nullptr,
         "equip/resetAttr"},
        {"ResetRefused", 6, demoGuide({}, {{"equip/resetAttr", headRefusal()}}), 6, 4, nullptr, nullptr,
         "equip/resetAttr"},
        // Guide 7: wearing equipment.
        {"NothingToWear", 7, demoGuide({{kArmour, ""}, {kFreeArmour, ""}}), 7, 3, nullptr, "hero/equip"},
        {"EquipRefused", 7, demoGuide({}, {{"hero/equip", headRefusal()}}), 7, 5, nullptr, nullptr,
         "hero/equip"},
        // Guide 9: robbing; guide 10: the daily challenge. The map's entries open their screens
        // from the server's reply.
        {"RobTargetsRefused", 9, demoGuide({}, {{"social/robTargets", headRefusal()}}), 9, 2, nullptr,
         "social/startRob", "social/robTargets"},
        {"NoRobTarget", 9,
         demoGuide({}, {{"social/robTargets",
                         "# type: SocialFindRobTargetResp\nrobLeftTimes: 5\nrobTotalTimes: "
                         "5\nrobCD: 0\n"}}),
         9, 2, nullptr, "social/startRob"},
        {"SosStatusRefused", 10, demoGuide({}, {{"sos/status", headRefusal()}}), 10, 2, nullptr, "sos/getNpc",
         "sos/status"},
        {"SosStatusResult7", 10, demoGuide({}, {{"sos/status", resultSeven("GetSosStatusResp")}}), 10, 2,
         nullptr, "sos/getNpc", "sos/status"},
        // Guide 11: upgrading a hero below the guide's level 5.
        {"NoMaterial", 11,
         demoGuide(
             {{kLeaderLevel5, "exp: 40 expMax: 400 level: 4 "},
              {"bagItems { id: 1 charId: 10001 category: 2 itemId: 2001 type: 2 count: 5 status: 0 }\n", ""},
              {"bagItems { id: 2 charId: 10001 category: 2 itemId: 2002 type: 2 count: 1 status: 0 }\n",
               ""}}),
         11, 3, nullptr, "hero/upgrade"},
        {"UpgradeTooLittleGold", 11,
         demoGuide({{kLeaderLevel5, "exp: 390 expMax: 400 level: 4 "}, {"gold: 12500", "gold: 0"}}), 11, 3,
         nullptr, "hero/upgrade"},
        {"UpgradeRefused", 11,
         demoGuide({{kLeaderLevel5, "exp: 40 expMax: 400 level: 4 "}, kGuidedPotion},
                   {{"hero/upgrade", headRefusal()}}),
         11, 3, nullptr, nullptr, "hero/upgrade"},
        // Guide 13: evolving a hero at its level cap.
        {"EvolveTooLittleGold", 13,
         demoGuide({{kLeaderLevel5, "exp: 40 expMax: 400 level: 30 "}, {"gold: 12500", "gold: 10"}}), 13, 15,
         "金币不足", "hero/evolve"},
        {"EvolveRefused", 13,
         demoGuide({{kLeaderLevel5, "exp: 40 expMax: 400 level: 30 "}}, {{"hero/evolve", headRefusal()}}), 13,
         15, nullptr, nullptr, "hero/evolve"},
    };
}

class GuideRefusalTest : public GuideControlsRun,
                         public ::testing::WithParamInterface<std::tuple<Refusal, Pace>> {
protected:
    GuideRefusalTest() : GuideControlsRun(std::get<1>(GetParam())) {}
};

TEST_P(GuideRefusalTest, ARefusedControlEndsItsGuideWithOneLogLineAndLeavesNoOverlay) {
    const Refusal& c = std::get<0>(GetParam());
    ASSERT_NO_FATAL_FAILURE(serveDemo(c.progress, c.changes));
    ASSERT_NO_FATAL_FAILURE(startHub());
    ASSERT_NE(guide(), nullptr);
    const Stops stops = playRoad([this] { return guide() == nullptr; }, nullptr, 120);
    SCOPED_TRACE("stops:" + trace(stops));
    EXPECT_EQ(guide(), nullptr) << "the guide's overlay is still up";
    EXPECT_EQ(topOverlay(), nullptr) << "an overlay is left";
    EXPECT_FALSE(WzModelCenter::getSingleton()->guideEnabled);
    EXPECT_EQ(login()->characters().guidestatus(), 0);
    ASSERT_FALSE(stops.empty());
    EXPECT_EQ(stops.back(), std::make_pair(c.guide, c.step)) << "the step pointing when the refusal came";
    const std::vector<std::string> found = guideComplaints();
    ASSERT_EQ(found.size(), 1u) << complaints();
    EXPECT_NE(found[0].find("ends"), std::string::npos) << found[0];
    if (c.tip) EXPECT_TRUE(tipShown(c.tip)) << c.tip;
    if (c.notSent) EXPECT_EQ(sent(c.notSent), 0u) << c.notSent;
    if (c.refuser) EXPECT_EQ(sent(c.refuser), 1u) << c.refuser;
}

INSTANTIATE_TEST_SUITE_P(Refusals, GuideRefusalTest,
                         ::testing::Combine(::testing::ValuesIn(refusals()), ::testing::ValuesIn(paces())),
                         [](const ::testing::TestParamInfo<std::tuple<Refusal, Pace>>& info) {
                             return std::string(std::get<0>(info.param).name) +
                                    paceName(std::get<1>(info.param));
                         });

// A request that a guide's step sends, or that brings the screen its next step waits for (its
// ring or talk hidden until then), meets a network failure: its dialog comes up over the guide.
struct NetFailure {
    const char* name;
    int progress;
    Changes changes;
    const char* action;  // the request that fails once
    int endProgress;     // once the hub's guides have ended
    int next;            // the guide whose overlay comes then (on the fight's scene), or 0
    bool lastTap;        // the request goes with the guide's last tap: the guide has ended
};

void PrintTo(const NetFailure& f, std::ostream* os) {
    *os << f.name;
}

std::vector<NetFailure> netFailures() {
    const std::string atTheCap = "exp: 40 expMax: 400 level: 30 ";
    const std::string composable = "category: 1 itemId: 2101 type: 1 count: 22 ";
    std::vector<NetFailure> cases = {
        // Guides 2 to 4 hand over to the formation's guide.
        // Guides 2 to 4 hand over to the formation's guide, whose start begins the fight.
        {"SummonOffer", 2, summonGuide(), "lab/previousRefresh", guideid::kFormation, guideid::kFormation,
         false},
        {"FreeSummon", 2, summonGuide(), "lab/refreshHero", guideid::kFormation, guideid::kFormation, false},
        {"Purchase", 2, summonGuide(), "lab/produce", guideid::kFormation, guideid::kFormation, false},
        {"Join", 3, lineUpGuide(), "hero/joinArmy", guideid::kFormation, guideid::kFormation, false},
        {"EliteAttempts", 2, summonGuide(), "elite/fightTimes", guideid::kFormation, guideid::kFormation,
         false},
        {"Friends", 4, firstFightGuide(), "scene/getFriends", guideid::kFormation, guideid::kFormation,
         false},
        {"FormationStart", 4, firstFightGuide(), "scene/startFight", guideid::kPropsLesson,
         guideid::kPropsLesson, true},
        {"AttributeReset", 6, demoGuide(), "equip/resetAttr", 0, 0, false},
        {"Wear", 7, demoGuide(), "hero/equip", 0, 0, false},
        {"PropUpgrade", 8, demoGuide(), "props/evolve", 0, 0, false},
        {"RobTargets", 9, demoGuide(), "social/robTargets", 0, 0, false},
        {"Rob", 9, demoGuide(), "social/startRob", 0, 0, true},
        {"ChallengeStatus", 10, demoGuide(), "sos/status", 0, 0, false},
        {"ChallengeOpponent", 10, demoGuide(), "sos/getNpc", 0, 0, true},
        {"Upgrade", 11, demoGuide({{kLeaderLevel5, "exp: 40 expMax: 400 level: 4 "}, kGuidedPotion}),
         "hero/upgrade", 0, 0, false},
        {"Compose", 12, demoGuide({{"category: 1 itemId: 2101 type: 1 count: 7 ", composable}}),
         "bag/compose", 0, 0, true},
        {"Evolve", 13, demoGuide({{kLeaderLevel5, atTheCap}}), "hero/evolve", 0, 0, false},
    };
    for (NetFailure& c : cases) c.changes.failOnce.push_back(c.action);
    return cases;
}

class GuideNetFailureTest : public GuideControlsRun,
                            public ::testing::WithParamInterface<std::tuple<NetFailure, Pace>> {
protected:
    GuideNetFailureTest() : GuideControlsRun(std::get<1>(GetParam())) {}
    // On the hub's tips, or on the fight's scene, which takes it there.
    static CCNetDialogLayer* failureDialog() { return onStage<CCNetDialogLayer>(); }
};

// The player answers the dialog at once, whatever the guide's step shows or hides: the retry
// goes, its reply brings what the step waits for, and the guide plays on to its own end.
TEST_P(GuideNetFailureTest, TheFailureDialogIsAnsweredAtOnceAndTheGuidePlaysOn) {
    const NetFailure& c = std::get<0>(GetParam());
    ASSERT_NO_FATAL_FAILURE(serveDemo(c.progress, c.changes));
    ASSERT_NO_FATAL_FAILURE(startHub());
    ASSERT_NE(guide(), nullptr);
    Stops stops = playRoad([] { return failureDialog() != nullptr; }, nullptr, 120);
    SCOPED_TRACE("stops:" + trace(stops));
    CCNetDialogLayer* dialog = failureDialog();
    ASSERT_NE(dialog, nullptr) << c.action << " never failed";
    ASSERT_EQ(sent(c.action), 1u);
    if (!c.lastTap) ASSERT_NE(topOverlay(), nullptr) << "the failure ended the guide: " << complaints();
    ASSERT_NO_FATAL_FAILURE(tapCentre(dialog->getRetryButton()));
    EXPECT_EQ(failureDialog(), nullptr) << "the dialog is still up";
    EXPECT_EQ(sent(c.action), 2u) << "the retry went at once";
    if (NewbieguideLayer* g = topOverlay()) EXPECT_FALSE(g->hasGivenUpWaiting());
    stops = playRoad(
        [this, &c] {
            NewbieguideLayer* top = topOverlay();
            return guide() == nullptr && (top ? top->getGuideId() == c.next : c.next == 0);
        },
        nullptr, 120);
    SCOPED_TRACE("then:" + trace(stops));
    expectTheHubGuidesEnded(c.endProgress, c.next);
    EXPECT_EQ(complaints(), "");
}

INSTANTIATE_TEST_SUITE_P(NetFailures, GuideNetFailureTest,
                         ::testing::Combine(::testing::ValuesIn(netFailures()), ::testing::ValuesIn(paces())),
                         [](const ::testing::TestParamInfo<std::tuple<NetFailure, Pace>>& info) {
                             return std::string(std::get<0>(info.param).name) +
                                    paceName(std::get<1>(info.param));
                         });

}  // namespace
