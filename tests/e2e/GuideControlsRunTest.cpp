// The guided controls on the demo, played as a player plays them: a copy of the demo's scenario
// whose login carries the guide's progress (and, where a case needs it, what the server would
// send instead), the hub started on it, taps only where the ring points (the talks anywhere),
// and the clock run on half a second or two seconds after each tap, at 960 and 1136 wide. On the
// demo's own data, with only the progress changed, guides 8, 9, 10 and 12 play to their end. A
// guided control either lies under its ring and lets the guide go on, or refuses with its
// dialog or tip usable and the guide gone with a log line; the player is never left behind the
// overlay. Also the hired-friend picker's touches: which one starts the fight, which one hires.
#include "BattleSceneLayer.h"
#include "CCRobLayer.h"
#include "GuidePlaySupport.h"
#include "SosLayer.h"
#include "WzBagLayer.h"
#include "WzCampaignMapLayer.h"
#include "WzConfirmDialog.h"
#include "WzInviteFriendLayer.h"
#include "WzSkillCell.h"
#include "WzSkillLayer.h"
#include "extensions/GUI/CCScrollView/CCTableView.h"
#include "scenes_scenes.h"

#include <cstdio>
#include <string>
#include <tuple>
#include <vector>

namespace {

using namespace guideplay;
using namespace cocos2d;
using namespace cocos2d::extension;

class GuideControlsRunTest : public GuideControlsRun, public ::testing::WithParamInterface<Pace> {
protected:
    GuideControlsRunTest() : GuideControlsRun(GetParam()) {}
};

// ---------------------------------------------------------------------------
// Guide 8: the skills screen puts the card the guide upgrades under its rings

// The demo player's one prop, as its login lists it.
const char* const kDemoProps = "props { prop { id: 71 propXmlId: 5101 } position: 0 }\n";

// Props of the given props_props rows, ids from 71, in list order.
std::string propsLines(const std::vector<int>& rows) {
    std::string text;
    int id = 71;
    for (int row : rows)
        text += "props { prop { id: " + std::to_string(id++) + " propXmlId: " + std::to_string(row) +
                " } position: 0 }\n";
    return text;
}

TEST_P(GuideControlsRunTest, ThePropsGuideUpgradesTheDemosPropWhereTheRingsPoint) {
    ASSERT_NO_FATAL_FAILURE(serveDemo(8));
    ASSERT_NO_FATAL_FAILURE(startHub());
    ASSERT_EQ(login()->props_size(), 1) << "the demo's player owns a prop to upgrade";
    std::vector<int> steps = play();
    EXPECT_EQ(steps, (std::vector<int>{1, 2, 3, 4, 5})) << complaints();
    expectTheGuideGoneWithProgress(0);
    EXPECT_TRUE(guideComplaints().empty()) << complaints();
    ASSERT_EQ(sent("props/evolve"), 1u);
    EXPECT_EQ(paramsOf("props/evolve").at(1), "71");
    // The upgrade lands a second after its reply; the slot waits for the screen's save.
    driver.advanceSeconds(1.5);
    EXPECT_EQ(login()->props(0).prop().propxmlid(), 5102) << "the upgrade landed";
    WzSkillLayer* screen = find<WzSkillLayer>(RootLayer::getInstance());
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->slots->props()[0].position(), 1) << "the battle button put it in slot 1";
}

TEST_P(GuideControlsRunTest, TooLittleGoldForTheUpgradeEndsThePropsGuide) {
    // 500 gold against the upgrade's 800: the upgrade button stays off once the material is in.
    ASSERT_NO_FATAL_FAILURE(serveDemo(8, {{{"gold: 12500", "gold: 500"}}, {}}));
    ASSERT_NO_FATAL_FAILURE(startHub());
    std::vector<int> steps = play();
    EXPECT_EQ(steps, (std::vector<int>{1, 2, 3}));
    expectTheGuideGoneWithProgress(0);
    ASSERT_EQ(guideComplaints().size(), 1u) << complaints();
    EXPECT_NE(guideComplaints()[0].find("refused"), std::string::npos) << complaints();
    EXPECT_EQ(sent("props/evolve"), 0u);
    // The screen is the player's again: the card's battle button answers.
    WzSkillLayer* screen = find<WzSkillLayer>(RootLayer::getInstance());
    ASSERT_NE(screen, nullptr);
    auto* card = dynamic_cast<WzSkillCell*>(screen->propTable->cellAtIndex(0));
    ASSERT_NE(card, nullptr);
    ASSERT_NO_FATAL_FAILURE(tapCentre(card->node(WzSkillCell::kBattleButton)));
    EXPECT_EQ(screen->slots->props()[0].position(), 1) << "in battle slot 1";
}

struct PropsCase {
    std::vector<int> rows;  // the props_props rows of the player's props, in list order
    int upgraded;           // the prop id the guide upgrades; 0 when none can be
};

void PrintTo(const PropsCase& c, std::ostream* os) {
    *os << "props";
    for (int row : c.rows) *os << " " << row;
}

class PropsGuideTest : public GuideControlsRun,
                       public ::testing::WithParamInterface<std::tuple<PropsCase, Pace>> {
protected:
    PropsGuideTest() : GuideControlsRun(std::get<1>(GetParam())) {}
};

TEST_P(PropsGuideTest, TheCardThatCanBeUpgradedStandsUnderTheRing) {
    const PropsCase& c = std::get<0>(GetParam());
    ASSERT_NO_FATAL_FAILURE(serveDemo(8, {{{kDemoProps, propsLines(c.rows)}}, {}}));
    ASSERT_NO_FATAL_FAILURE(startHub());
    std::vector<int> steps = play([&](int guideId, int step, CCPoint at) {
        if (guideId != 8 || step != 2) return;
        WzSkillLayer* s = find<WzSkillLayer>(RootLayer::getInstance());
        ASSERT_NE(s, nullptr);
        const int index = s->slots->indexOf(c.upgraded);
        ASSERT_GE(index, 0);
        auto* card = dynamic_cast<WzSkillCell*>(s->propTable->cellAtIndex(static_cast<unsigned>(index)));
        ASSERT_NE(card, nullptr) << "the guided card is on the screen";
        const CCRect button = worldBox(card->node(WzSkillCell::kMaterialButton));
        EXPECT_TRUE(button.containsPoint(at))
            << "the ring at " << at.x << "," << at.y << ", the material button from " << button.getMinX()
            << "," << button.getMinY() << " to " << button.getMaxX() << "," << button.getMaxY();
    });
    if (c.upgraded == 0) {
        // No card can be upgraded: the guide ends where it would point at one, with a log line,
        // and the screen is the player's again: the card's battle button puts it in battle.
        EXPECT_EQ(steps, (std::vector<int>{1}));
        expectTheGuideGoneWithProgress(0);
        EXPECT_EQ(guideComplaints().size(), 1u) << complaints();
        EXPECT_EQ(sent("props/evolve"), 0u);
        WzSkillLayer* s = find<WzSkillLayer>(RootLayer::getInstance());
        ASSERT_NE(s, nullptr);
        auto* card = dynamic_cast<WzSkillCell*>(s->propTable->cellAtIndex(0));
        ASSERT_NE(card, nullptr);
        ASSERT_NO_FATAL_FAILURE(tapCentre(card->node(WzSkillCell::kBattleButton)));
        EXPECT_EQ(s->slots->props()[0].position(), 1) << "in battle slot 1";
        return;
    }
    EXPECT_EQ(steps, (std::vector<int>{1, 2, 3, 4, 5})) << complaints();
    expectTheGuideGoneWithProgress(0);
    EXPECT_TRUE(guideComplaints().empty()) << complaints();
    ASSERT_EQ(sent("props/evolve"), 1u);
    EXPECT_EQ(paramsOf("props/evolve").at(1), std::to_string(c.upgraded));
}

INSTANTIATE_TEST_SUITE_P(
    Orders, PropsGuideTest,
    ::testing::Combine(::testing::Values(PropsCase{{5101}, 71}, PropsCase{{5101, 5102}, 71},
                                         PropsCase{{5102, 5101}, 72}, PropsCase{{5102, 5102, 5101}, 73},
                                         PropsCase{{5102}, 0}),
                       ::testing::ValuesIn(paces())),
    [](const ::testing::TestParamInfo<std::tuple<PropsCase, Pace>>& info) {
        const PropsCase& c = std::get<0>(info.param);
        std::string name;
        for (int row : c.rows) name += (row == 5101 ? "Up" : "Top");
        return name + paceName(std::get<1>(info.param));
    });

// ---------------------------------------------------------------------------
// Guide 9: rob button 1

const std::string kRobCounter =
    "dailyCounterList { id: 5 charId: 10001 type: 11 count: 1 value: 2 maxValue: 3 }";

TEST_P(GuideControlsRunTest, TheRobGuideRobsTheFirstTargetOnTheDemo) {
    // The demo's level-12 player, robs open: only the progress value is the guide's.
    ASSERT_NO_FATAL_FAILURE(serveDemo(9));
    ASSERT_NO_FATAL_FAILURE(startHub());
    std::vector<int> steps = play();
    EXPECT_EQ(steps, (std::vector<int>{1, 2, 4})) << complaints();
    expectTheGuideGoneWithProgress(0);
    EXPECT_TRUE(guideComplaints().empty()) << complaints();
    ASSERT_EQ(sent("social/startRob"), 1u);
    EXPECT_EQ(paramsOf("social/startRob").at(1), "30001");
}

struct Refusal {
    const char* name;
    Changes changes;
    const char* tip;  // the refusal's tip; null for the VIP dialog
};

void PrintTo(const Refusal& r, std::ostream* os) {
    *os << r.name;
}

class RobRefusalTest : public GuideControlsRun,
                       public ::testing::WithParamInterface<std::tuple<Refusal, Pace>> {
protected:
    RobRefusalTest() : GuideControlsRun(std::get<1>(GetParam())) {}
};

TEST_P(RobRefusalTest, ARefusedRobEndsTheGuideAndLeavesItsDialogOrTipUsable) {
    const Refusal& c = std::get<0>(GetParam());
    ASSERT_NO_FATAL_FAILURE(serveDemo(9, c.changes));
    ASSERT_NO_FATAL_FAILURE(startHub());
    std::vector<int> steps = play();
    EXPECT_EQ(steps, (std::vector<int>{1, 2, 4}));
    expectTheGuideGoneWithProgress(0);
    ASSERT_EQ(guideComplaints().size(), 1u) << complaints();
    EXPECT_NE(guideComplaints()[0].find("refused"), std::string::npos) << complaints();
    EXPECT_EQ(sent("social/startRob"), 0u);
    if (c.tip) {
        EXPECT_TRUE(tipShown(c.tip)) << c.tip;
    } else {
        // The VIP dialog is on top, and its cancel button closes it.
        auto* dialog = find<WzConfirmDialog>(RootLayer::getInstance()->getTipContainer());
        ASSERT_NE(dialog, nullptr) << "the VIP dialog";
        ASSERT_NO_FATAL_FAILURE(tapCentre(
            child(child(dialog->getSceneRoot(), WzConfirmDialog::kVipPanel), WzConfirmDialog::kCancelTag)));
        EXPECT_EQ(find<WzConfirmDialog>(RootLayer::getInstance()->getTipContainer()), nullptr)
            << "the VIP dialog closed";
    }
    // The rob screen is the player's again: its shop button asks for the rob-coin shop.
    CCRobLayer* rob = find<CCRobLayer>(RootLayer::getInstance());
    ASSERT_NE(rob, nullptr);
    ASSERT_NO_FATAL_FAILURE(tapCentre(child(rob->getSceneRoot(), CCRobLayer::kShopButton)));
    EXPECT_EQ(sent("shop/goodslist"), 1u) << "the shop button answers";
}

std::vector<Refusal> robRefusals() {
    const std::string targets = readText(kDemoScenario + "/social/robTargets.txt");
    return {
        {"NoRobCounter", {{{kRobCounter + "\n", ""}}, {}}, nullptr},
        {"NoRobsLeft",
         {{{kRobCounter, "dailyCounterList { id: 5 charId: 10001 type: 11 count: 3 value: 0 maxValue: 3 }"}},
          {}},
         nullptr},
        {"RobEnergy3", {{{"robEnergy: 7 ", "robEnergy: 3 "}}, {}}, CCRobLayer::kNoRobEnergyTip},
        {"CoolDown",
         {{}, {{"social/robTargets", replaced(targets, "robCD: 0", "robCD: 600")}}},
         CCRobLayer::kCooldownTip},
    };
}

INSTANTIATE_TEST_SUITE_P(Refusals, RobRefusalTest,
                         ::testing::Combine(::testing::ValuesIn(robRefusals()), ::testing::ValuesIn(paces())),
                         [](const ::testing::TestParamInfo<std::tuple<Refusal, Pace>>& info) {
                             return std::string(std::get<0>(info.param).name) +
                                    paceName(std::get<1>(info.param));
                         });

TEST_P(GuideControlsRunTest, BelowTheRobLevelTheRobGuideEndsOnTheMapWithItsTipShown) {
    // A level-11 player: the map's raid button refuses.
    ASSERT_NO_FATAL_FAILURE(serveDemo(9, {{{"level: 12\n", "level: 11\n"}}, {}}));
    ASSERT_NO_FATAL_FAILURE(startHub());
    std::vector<int> steps = play();
    EXPECT_EQ(steps, (std::vector<int>{1, 2}));
    expectTheGuideGoneWithProgress(0);
    ASSERT_EQ(guideComplaints().size(), 1u) << complaints();
    EXPECT_NE(guideComplaints()[0].find("refused"), std::string::npos) << complaints();
    EXPECT_TRUE(tipShown(WzCampaignMapLayer::kRobLevelTip));
    EXPECT_EQ(sent("social/robTargets"), 0u);
    // The map is the player's again: its challenge entry asks for the challenges.
    WzCampaignMapLayer* map = find<WzCampaignMapLayer>(RootLayer::getInstance());
    ASSERT_NE(map, nullptr);
    ASSERT_NO_FATAL_FAILURE(tapCentre(child(map, WzCampaignMapLayer::kSosTag)));
    EXPECT_EQ(sent("sos/status"), 1u);
}

// ---------------------------------------------------------------------------
// Guide 10: the first challenge kind

TEST_P(GuideControlsRunTest, TheChallengeGuideFightsTheFirstKindOnTheDemo) {
    ASSERT_NO_FATAL_FAILURE(serveDemo(10));
    ASSERT_NO_FATAL_FAILURE(startHub());
    std::vector<int> steps = play();
    EXPECT_EQ(steps, (std::vector<int>{1, 2, 3, 4})) << complaints();
    expectTheGuideGoneWithProgress(0);
    EXPECT_TRUE(guideComplaints().empty()) << complaints();
    EXPECT_EQ(sent("sos/getNpc"), 1u);
}

TEST_P(GuideControlsRunTest, ALockedFirstKindEndsTheChallengeGuideWithItsTipShown) {
    // The server lists the second kind only: the first is drawn locked.
    ASSERT_NO_FATAL_FAILURE(serveDemo(10, {{},
                                           {{"sos/status",
                                             "# type: GetSosStatusResp\nresult: 0\n"
                                             "status { sosType: 1 sosId: 1 fightedTimes: 1 cd: 0 }\n"}}}));
    ASSERT_NO_FATAL_FAILURE(startHub());
    std::vector<int> steps = play();
    EXPECT_EQ(steps, (std::vector<int>{1, 2, 3}));
    expectTheGuideGoneWithProgress(0);
    ASSERT_EQ(guideComplaints().size(), 1u) << complaints();
    EXPECT_NE(guideComplaints()[0].find("refused"), std::string::npos) << complaints();
    // The demo's game data has no challenge of the first kind: no level to name.
    EXPECT_TRUE(tipShown(SosLayer::kNotOpenTip));
    // The challenge screen is usable again: the open kind shows its difficulties.
    SosLayer* sos = find<SosLayer>(RootLayer::getInstance());
    ASSERT_NE(sos, nullptr);
    ASSERT_NO_FATAL_FAILURE(tapCentre(child(sos->kindPanel(), 2)));
    EXPECT_TRUE(shown(sos->hardPanel())) << "the second kind's difficulties";
}

// The difficulty the guide points at refuses: the guide ends, the tip or dialog is the player's.
class SosRefusalTest : public GuideControlsRun,
                       public ::testing::WithParamInterface<std::tuple<Refusal, Pace>> {
protected:
    SosRefusalTest() : GuideControlsRun(std::get<1>(GetParam())) {}
};

TEST_P(SosRefusalTest, ARefusedFirstDifficultyEndsTheGuide) {
    const Refusal& c = std::get<0>(GetParam());
    ASSERT_NO_FATAL_FAILURE(serveDemo(10, c.changes));
    ASSERT_NO_FATAL_FAILURE(startHub());
    std::vector<int> steps = play();
    EXPECT_EQ(steps, (std::vector<int>{1, 2, 3, 4}));
    expectTheGuideGoneWithProgress(0);
    ASSERT_EQ(guideComplaints().size(), 1u) << complaints();
    EXPECT_NE(guideComplaints()[0].find("refused"), std::string::npos) << complaints();
    EXPECT_EQ(sent("sos/getNpc"), 0u);
    if (c.tip) {
        EXPECT_TRUE(tipShown(c.tip)) << c.tip;
    } else {
        auto* dialog = find<WzConfirmDialog>(RootLayer::getInstance()->getTipContainer());
        ASSERT_NE(dialog, nullptr) << "the VIP dialog";
        ASSERT_NO_FATAL_FAILURE(tapCentre(
            child(child(dialog->getSceneRoot(), WzConfirmDialog::kVipPanel), WzConfirmDialog::kCancelTag)));
        EXPECT_EQ(find<WzConfirmDialog>(RootLayer::getInstance()->getTipContainer()), nullptr);
    }
    // The challenge screen is the player's again: its back button shows the kinds.
    SosLayer* sos = find<SosLayer>(RootLayer::getInstance());
    ASSERT_NE(sos, nullptr);
    ASSERT_NO_FATAL_FAILURE(tapCentre(child(sos->hardPanel(), 5)));
    EXPECT_TRUE(shown(sos->kindPanel()));
}

std::vector<Refusal> sosRefusals() {
    const std::string status = readText(kDemoScenario + "/sos/status.txt");
    return {
        {"NoEnergy", {{{"energy: 48 ", "energy: 3 "}}, {}}, SosLayer::kNoEnergyTip},
        // Today's three fights done, and no resets for the player's VIP level.
        {"FightsDone",
         {{},
          {{"sos/status", replaced(status, "status { sosType: 2 sosId: 1 fightedTimes: 0 cd: 0 }",
                                   "status { sosType: 2 sosId: 1 fightedTimes: 3 cd: 0 }")}}},
         nullptr},
    };
}

INSTANTIATE_TEST_SUITE_P(Refusals, SosRefusalTest,
                         ::testing::Combine(::testing::ValuesIn(sosRefusals()), ::testing::ValuesIn(paces())),
                         [](const ::testing::TestParamInfo<std::tuple<Refusal, Pace>>& info) {
                             return std::string(std::get<0>(info.param).name) +
                                    paceName(std::get<1>(info.param));
                         });

// ---------------------------------------------------------------------------
// Guide 12: the fragment in the bag

// The demo's fragment entries: 7 of the swordsman's 20, 12 of the archer's 10.
const char* const kSwordsmanFragments = "category: 1 itemId: 2101 type: 1 count: 7 ";
const char* const kArcherFragments = "category: 1 itemId: 2102 type: 1 count: 12 ";

std::string fragments(int itemId, int count) {
    return "category: 1 itemId: " + std::to_string(itemId) + " type: 1 count: " + std::to_string(count) + " ";
}

class FragmentGuideTest : public GuideControlsRunTest {
protected:
    // Plays the guide, and at each of its pointing steps in the bag checks that the ring lies on
    // the control the step guides: the fragment `itemId`'s cell, its compose, the compose's button.
    std::vector<int> playToTheCompose(int itemId) {
        return play([&, itemId](int, int step, CCPoint at) {
            if (step < 2) return;  // the hub's bag button
            WzBagLayer* bag = find<WzBagLayer>(RootLayer::getInstance());
            ASSERT_NE(bag, nullptr) << "step " << step << " guides a control of the bag";
            CCRect control;
            if (step == 2) {
                const int index = bag->guideIndex();
                ASSERT_GE(index, 0);
                const std::vector<CharBag>& list = bag->model().list(bag->currentTab());
                ASSERT_LT(static_cast<size_t>(index), list.size());
                EXPECT_EQ(list[static_cast<size_t>(index)].itemid(), itemId);
                control = worldBox(bag->grid()->GetItemInCell(index));
            }
            if (step == 3) control = worldBox(child(bag->panel(WzBagLayer::kSoulPanel), 6));
            if (step == 4) control = worldBox(child(bag->panel(WzBagLayer::kComposePanel), 10));
            EXPECT_TRUE(control.containsPoint(at))
                << "step " << step << ": the ring at " << at.x << "," << at.y << ", the control from "
                << control.getMinX() << "," << control.getMinY() << " to " << control.getMaxX() << ","
                << control.getMaxY();
        });
    }
    const CharBag* stored(int itemId) {
        for (const CharBag& e : login()->bagitems())
            if (e.category() == BagModel::kSoul && e.itemid() == itemId) return &e;
        return nullptr;
    }
};

TEST_P(FragmentGuideTest, TheFragmentGuideComposesTheDemosArcher) {
    // The demo's bag as it is: the swordsman's fragments come first but are too few; the guide
    // goes to the archer's, which can be composed, and his compose.
    ASSERT_NO_FATAL_FAILURE(serveDemo(12));
    ASSERT_NO_FATAL_FAILURE(startHub());
    std::vector<int> steps = playToTheCompose(2102);
    EXPECT_EQ(steps, (std::vector<int>{1, 2, 3, 4})) << complaints();
    expectTheGuideGoneWithProgress(0);
    EXPECT_TRUE(guideComplaints().empty()) << complaints();
    ASSERT_EQ(sent("bag/compose"), 1u);
    EXPECT_EQ(paramsOf("bag/compose"), (std::vector<std::string>{"10001", "1", "2102"}));
    // The compose show to its end: ten pieces taken, the archer among the heroes.
    driver.advanceSeconds(3.0);
    ASSERT_NE(stored(2102), nullptr);
    EXPECT_EQ(stored(2102)->count(), 2);
    ASSERT_NE(stored(2101), nullptr);
    EXPECT_EQ(stored(2101)->count(), 7) << "the swordsman's fragments are left alone";
    bool archer = false;
    for (const RobotF& hero : login()->robotfs())
        archer = archer || (hero.robot().id() == 14 && hero.robot().robotid() == 2);
    EXPECT_TRUE(archer) << "the composed archer is stored";
}

TEST_P(FragmentGuideTest, WithNoFragmentThatCanBeComposedTheComposeRefusesAndTheGuideEnds) {
    // Nine of the archer's ten: the guide points at the first fragment, the swordsman's, and
    // its compose, which refuses with its tip; the guide ends rather than point at it for ever.
    ASSERT_NO_FATAL_FAILURE(serveDemo(12, {{{kArcherFragments, fragments(2102, 9)}}, {}}));
    ASSERT_NO_FATAL_FAILURE(startHub());
    std::vector<int> steps = playToTheCompose(2101);
    EXPECT_EQ(steps, (std::vector<int>{1, 2, 3, 4}));
    expectTheGuideGoneWithProgress(0);
    ASSERT_EQ(guideComplaints().size(), 1u) << complaints();
    EXPECT_NE(guideComplaints()[0].find("refused"), std::string::npos) << complaints();
    EXPECT_EQ(sent("bag/compose"), 0u);
    EXPECT_TRUE(tipShown("召唤条件不足!"));
}

TEST_P(FragmentGuideTest, ABagWithoutFragmentsEndsTheFragmentGuide) {
    // Both fragment entries hold none: the bag lists no fragment to point at.
    ASSERT_NO_FATAL_FAILURE(serveDemo(
        12, {{{kSwordsmanFragments, fragments(2101, 0)}, {kArcherFragments, fragments(2102, 0)}}, {}}));
    ASSERT_NO_FATAL_FAILURE(startHub());
    std::vector<int> steps = play();
    EXPECT_EQ(steps, (std::vector<int>{1}));
    expectTheGuideGoneWithProgress(0);
    EXPECT_EQ(guideComplaints().size(), 1u) << complaints();
    // The bag is the player's again: its soul tab answers.
    WzBagLayer* bag = find<WzBagLayer>(RootLayer::getInstance());
    ASSERT_NE(bag, nullptr);
    ASSERT_NO_FATAL_FAILURE(tapCentre(child(bag->sceneRoot(), WzBagLayer::kTabSoulButton)));
    EXPECT_EQ(bag->currentTab(), BagModel::kTabSoul);
}

TEST_P(FragmentGuideTest, OfTwoFragmentsThatCanBeComposedTheGuideComposesTheFirst) {
    // Twenty-two of the swordsman's twenty as well: his entry comes first in the bag.
    ASSERT_NO_FATAL_FAILURE(serveDemo(12, {{{kSwordsmanFragments, fragments(2101, 22)}}, {}}));
    ASSERT_NO_FATAL_FAILURE(startHub());
    std::vector<int> steps = playToTheCompose(2101);
    EXPECT_EQ(steps, (std::vector<int>{1, 2, 3, 4}));
    expectTheGuideGoneWithProgress(0);
    EXPECT_TRUE(guideComplaints().empty()) << complaints();
    ASSERT_EQ(sent("bag/compose"), 1u);
    EXPECT_EQ(paramsOf("bag/compose"), (std::vector<std::string>{"10001", "1", "2101"}));
}

INSTANTIATE_TEST_SUITE_P(Paces, FragmentGuideTest, ::testing::ValuesIn(paces()),
                         [](const ::testing::TestParamInfo<Pace>& info) { return paceName(info.param); });

// ---------------------------------------------------------------------------
// The hired-friend picker: a refused hire keeps the picker and its tip; only a touch outside
// its buttons and rows starts the tutorial's fight

const char* const kFriendsReply = R"(# type: GetFriendsResp
result: 0
friends { charId: 20004 nickName: "无英雄好友" level: 6 hireMoney: 5 hireCurrency: LAN_COIN isMale: true }
friends {
  charId: 20002 nickName: "林间好友" level: 8 hireMoney: %d hireCurrency: GOLD isMale: true
  robotF { robot { id: 801 charId: 20002 robotId: 2 fightable: 1 level: 8 atk: 210 hp: 1200 spd: 66 } fightPower: 410 }
}
)";

class PickerTest : public GuideControlsRunTest {
protected:
    // The picker for stage 1-1 as the stage list opens it, the friends' reply in.
    void openPicker(int progress, int goldFriendPrice) {
        char reply[1024];
        std::snprintf(reply, sizeof reply, kFriendsReply, goldFriendPrice);
        ASSERT_NO_FATAL_FAILURE(serveDemo(progress, {{}, {{"scene/getFriends", reply}}}));
        scenes_scenes stage = scenes_scenes::findStage(1, 1, 1);
        picker = WzInviteFriendLayer::createWith(stage);
        ASSERT_NE(picker, nullptr);
        RootLayer::getInstance()->addDialog(picker, true, true, 0, true);
        ASSERT_NO_FATAL_FAILURE(settle());
        driver.advanceSeconds(0.5);
        ASSERT_EQ(picker->getFriends().size(), 2u);
    }
    // Row `idx` of the table, from its data source's size.
    CCRect row(unsigned idx) {
        CCTableView* table = picker->getTableView();
        CCTableViewCell* cell = table->cellAtIndex(idx);
        if (!cell) return CCRect();
        const CCSize size = table->getDataSource()->tableCellSizeForIndex(table, idx);
        const CCPoint a = cell->getParent()->convertToWorldSpace(cell->getPosition());
        return CCRect(a.x, a.y, size.width, size.height);
    }
    void tapRow(unsigned idx) {
        const CCRect r = row(idx);
        ASSERT_GT(r.size.width, 0) << "row " << idx;
        ASSERT_NO_FATAL_FAILURE(tapAndWait(CCPoint(r.getMidX(), r.getMidY())));
    }
    bool pickerUp() { return find<WzInviteFriendLayer>(RootLayer::getInstance()) == picker; }

    WzInviteFriendLayer* picker = nullptr;
};

TEST_P(PickerTest, ARefusedHireKeepsThePickerAndItsTipAndOnlyAnEmptyPlaceStartsTheTutorialsFight) {
    // Guide 4's progress: the picker is where the first fight starts.
    ASSERT_NO_FATAL_FAILURE(openPicker(4, 20000));
    // The friend with no hero to lend, then the one the player cannot pay.
    ASSERT_NO_FATAL_FAILURE(tapRow(0));
    EXPECT_TRUE(tipShown(WzInviteFriendLayer::kNoHeroTip));
    EXPECT_TRUE(pickerUp());
    EXPECT_FALSE(BattleSceneLayer::existing());
    ASSERT_NO_FATAL_FAILURE(tapRow(1));
    EXPECT_TRUE(tipShown(WzInviteFriendLayer::kNoGoldTip));
    EXPECT_TRUE(pickerUp());
    EXPECT_FALSE(BattleSceneLayer::existing()) << "a refused hire starts no fight";
    // Below the two rows, inside the table's frame: the tutorial's start, without a friend.
    const CCRect last = row(1);
    ASSERT_NO_FATAL_FAILURE(tapAndWait(CCPoint(last.getMidX(), last.getMinY() - 52)));
    ASSERT_TRUE(BattleSceneLayer::existing());
    EXPECT_EQ(BattleSceneLayer::sharedBattleLayer()->getHiredFriend(), nullptr);
}

TEST_P(PickerTest, AFriendWithoutAHeroCannotBeHiredTheOthersCan) {
    ASSERT_NO_FATAL_FAILURE(openPicker(0, 300));
    ASSERT_NO_FATAL_FAILURE(tapRow(0));
    EXPECT_TRUE(tipShown(WzInviteFriendLayer::kNoHeroTip));
    EXPECT_TRUE(pickerUp());
    EXPECT_FALSE(BattleSceneLayer::existing()) << "no fight with robot 0";
    ASSERT_NO_FATAL_FAILURE(tapRow(1));
    ASSERT_TRUE(BattleSceneLayer::existing());
    RobotF* hired = BattleSceneLayer::sharedBattleLayer()->getHiredFriend();
    ASSERT_NE(hired, nullptr);
    EXPECT_EQ(hired->robot().charid(), 20002);
}

INSTANTIATE_TEST_SUITE_P(Paces, PickerTest, ::testing::ValuesIn(paces()),
                         [](const ::testing::TestParamInfo<Pace>& info) { return paceName(info.param); });

INSTANTIATE_TEST_SUITE_P(Paces, GuideControlsRunTest, ::testing::ValuesIn(paces()),
                         [](const ::testing::TestParamInfo<Pace>& info) { return paceName(info.param); });

}  // namespace
