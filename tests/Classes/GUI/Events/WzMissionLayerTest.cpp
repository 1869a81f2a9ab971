// The missions screen: rows from the list reply and the mission tables, story claims that
// move the row along its chain with the surplus, daily claims that drop the row, the awards
// a claim applies and those it ignores, and the go-to of every daily mission kind.
#include "WzMissionLayer.h"

#include "CCRobLayer.h"
#include "EventsCommon.h"
#include "EventsTestSupport.h"
#include "PersonLayer.h"
#include "SosLayer.h"
#include "SummonLayer.h"
#include "WzSkillLayer.h"
#include "WzLoading.h"
#include "WzMissionItemCell.h"
#include "WzPassLayer.h"
#include "extensions/GUI/CCControlExtension/CCControlButton.h"

namespace {

using namespace cocos2d;
using namespace cocos2d::extension;
using widgettest::text;
using wz::gameserver::Reply;

// Missions 1 and 3 name a next_id, 2 and 4, but only 2 has a row here, so a claim on mission 3
// ends on an id the table does not hold. Missions 1 and 2 have is_acc 0 and mission 3 has 1, which
// gives both progress rules. In the daily rows, award types 13 and 12 are scaled by the player's
// level while type 6 is shown as written.
const char* const kRows = R"sql(
insert into items_items (id, name, type) values (501, 'Soul', 1), (502, 'Ore', 2);
insert into equips_equips (id, name) values (601, 'Sword');
insert into missions_missions (id, title, description, type, next_id, task_num, is_acc, award1_type, award1_xml_id, award1_num, is_init, title_file) values
  (1, 't', 'Win ten fights', 1, 2, 10, 0, 4, 0, '100', 0, 'task_title.png'),
  (2, 't', 'Win twenty fights', 1, 5, 20, 0, 1, 501, '2', 0, 'task_title.png'),
  (3, 't', 'Own twelve heroes', 2, 4, 10, 1, 5, 0, '10', 0, 'task_title.png');
insert into dailyMissions_dailyMissions (id, title, description, type, task_num, repeated_times, award_total, award1_type, award1_xml_id, award1_num, award2_type, award2_xml_id, award2_num, is_init, title_file) values
  (11, 't', 'Upgrade', 7, 5, 1, 1, 13, 0, 20, 12, 0, 10, 0, ''),
  (12, 't', 'Fight', 4, 5, 1, 1, 6, 0, 30, 2, 502, 3, 0, ''),
  (13, 't', 'Rob', 9, 5, 1, 1, 6, 0, 30, 5, 0, 3, 0, '');
)sql";

// The record's own id and the mission's table id are kept apart on purpose: a claim sends the
// first (71), while the title, target and awards are looked up by the second (1).
CharMission story(int id, int xmlId, int acc) {
    CharMission m;
    m.set_id(id);
    m.set_mxmlid(xmlId);
    m.set_accvalue(acc);
    return m;
}

// Same split as story(): id is what a claim sends, xmlId picks the daily row, acc is the progress
// compared with its task_num.
CharDailyMission daily(int id, int xmlId, int acc) {
    CharDailyMission d;
    d.set_id(id);
    d.set_mxmlid(xmlId);
    d.set_accvalue(acc);
    return d;
}

// With an itemId, both the item and the equip part are filled from it, so the award type alone
// decides which one gets stored. For example award(AWARD_EQUIP, 4, 601) carries item record 1301
// and equip record 1401, both naming 601. Without an itemId neither part is set.
Award award(AwardType type, int amount, int itemId = 0) {
    Award a;
    a.set_awardtype(type);
    a.set_awardnum(amount);
    if (itemId) {
        a.mutable_itemaward()->set_id(700 + itemId);
        a.mutable_itemaward()->set_itemid(itemId);
        a.mutable_itemaward()->set_count(amount);
        a.mutable_equipaward()->set_id(800 + itemId);
        a.mutable_equipaward()->set_equipid(itemId);
    }
    return a;
}

// Opens the missions screen on canned replies and reaches into its table cells. The expected
// totals in the tests start from the player set up here.
class WzMissionLayerTest : public eventstest::EventsTest {
protected:
    // The base set-up runs first because the rows, scenes and player are laid on top of it. The
    // player has 1000 gold, 50 lan coins and level 15, so a gold award of 100 must end at 1100 and
    // a level-scaled award of 20 must show 300.
    void SetUp() override {
        eventstest::EventsTest::SetUp();
        gameData(kRows);
        installScene("task");
        installScene("task_item");
        installScene("window");
        player(1000, 50, 15);
    }
    // The list reply has to be registered before open(), which sends the request; deliver() then
    // brings the answer in, so the rows are filled when the screen is returned.
    WzMissionLayer* openWith(const MissionListResp& list) {
        server.on("mission", "list", Reply::ok(list));
        WzMissionLayer* screen = WzMissionLayer::open();
        deliver();
        return screen;
    }
    // Both story rows are past their target of 10. Among the daily rows only the second is
    // complete (5 of 5), so its button claims, while the first (3 of 5) and the third (1 of 5) are
    // unfinished.
    MissionListResp standardList() {
        MissionListResp list;
        *list.add_missions() = story(71, 1, 12);
        *list.add_missions() = story(72, 3, 12);
        *list.add_dailymissions() = daily(81, 11, 3);
        *list.add_dailymissions() = daily(82, 12, 5);
        *list.add_dailymissions() = daily(83, 13, 1);
        return list;
    }
    // Panel 1 is the story face of a cell and panel 2 the daily face. A row without a mission cell
    // gives null, which buttonOf() passes on.
    CCNode* panelOf(WzMissionLayer* screen, unsigned row, int panel) {
        auto* cell = dynamic_cast<WzMissionItemCell*>(screen->getTableView()->cellAtIndex(row));
        return cell ? cell->panel(panel) : nullptr;
    }
    // Looks the button up again on each call, so it finds the current cell's button even after a
    // claim has refilled or dropped rows.
    CCControlButton* buttonOf(WzMissionLayer* screen, unsigned row, int panel) {
        CCNode* p = panelOf(screen, row, panel);
        return p ? dynamic_cast<CCControlButton*>(p->getChildByTag(WzMissionLayer::kButton)) : nullptr;
    }
    // Calls the tab's handler with the tab itself as sender, as a press would, without going
    // through the touch path.
    void showDaily(WzMissionLayer* screen) {
        screen->onActivity(screen->getSceneRoot()->getChildByTag(WzMissionLayer::kDailyTab), 0);
    }
    bool open(WzMissionLayer* screen) { return EventsCommon::inDialogs(screen); }
};

// Claims both story rows in turn. The first has is_acc 0 and takes its surplus to the next
// mission; the second has is_acc 1 and takes its whole progress along.
TEST_F(WzMissionLayerTest, StoryRowsShowCappedOrAccumulatedProgressAndAClaimMovesAlongTheChain) {
    server.on("mission", "receive", Reply::ok([] {
                  MissionReceiveResp r;
                  *r.add_awards() = award(AWARD_GOLD, 100);
                  *r.add_awards() = award(AWARD_ENERGY, 5);
                  return r;
              }()));
    WzMissionLayer* screen = openWith(standardList());
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(requestsFor("mission", "list"), 1u);
    // The screen starts on the story tab, so the table counts the two story missions and not the
    // three daily ones.
    ASSERT_EQ(screen->numberOfCellsInTableView(screen->getTableView()), 2u);
    // Server order; a non-accumulating mission past its target shows the target.
    EXPECT_EQ(text(panelOf(screen, 0, 1)->getChildByTag(WzMissionLayer::kProgressLabel)), "10/10");
    // Mission 3 has is_acc 1, so 12 is shown uncapped against the target of 10.
    EXPECT_EQ(text(panelOf(screen, 1, 1)->getChildByTag(WzMissionLayer::kProgressLabel)), "12/10");
    EXPECT_EQ(text(panelOf(screen, 0, 1)->getChildByTag(WzMissionLayer::kAmountLabel)), "X100");
    EXPECT_EQ(text(panelOf(screen, 0, 1)->getChildByTag(WzMissionLayer::kDescriptionLabel)),
              "Win ten fights");

    // Empties the sound record, so the count further down covers the claim and not the opening of
    // the screen.
    CocosDenshion::SimpleAudioEngine::end();
    ASSERT_TRUE(tap(buttonOf(screen, 0, 1)));
    deliver();
    // The claim names the record, 71, and not mission 1 that it stands for.
    EXPECT_EQ(paramsOf("mission", "receive"), (std::vector<std::string>{"4321", "71"}));
    EXPECT_EQ(screen->getMissionList()[0].mxmlid(), 2);
    // Mission 1 asked for 10 and stood at 12, so 12 - 10 = 2 is left for mission 2.
    EXPECT_EQ(screen->getMissionList()[0].accvalue(), 2) << "the surplus carries over";
    EXPECT_EQ(text(panelOf(screen, 0, 1)->getChildByTag(WzMissionLayer::kProgressLabel)), "2/20");
    // Mission 2 needs 20 and has 2, so the same row can't be claimed again yet.
    EXPECT_FALSE(buttonOf(screen, 0, 1)->isEnabled());
    EXPECT_EQ(login()->characters().gold(), 1100);
    // The player starts with 10 energy and the reply grants 5.
    EXPECT_EQ(login()->characters().energy(), 15);
    // The two awards of one reply are announced together, with one notification that flags just
    // the gold and the energy.
    EXPECT_EQ(observer->count, 1);
    EXPECT_TRUE(observer->gold && observer->energy && !observer->lancoin && !observer->robEnergy);
    std::vector<std::string> sounds = played();
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "music/ui/receie.wav"), 1);
    EXPECT_TRUE(tipShowing(WzMissionLayer::kClaimedTip));
    // The row is marked when it is tapped and unmarked once the reply is handled; -1 means no
    // claim is under way.
    EXPECT_EQ(screen->getPendingRow(), -1);

    // The second claim gets the same canned reply. It moves the row to mission 4, which has no
    // table row, so the step along the chain must not depend on finding one.
    ASSERT_TRUE(tap(buttonOf(screen, 1, 1)));
    deliver();
    EXPECT_EQ(screen->getMissionList()[1].mxmlid(), 4);
    EXPECT_EQ(screen->getMissionList()[1].accvalue(), 12) << "an accumulating mission keeps its progress";
}

// Runs two forms of refusal through the same claim and expects rows, gold and notifications to
// stay as they were.
TEST_F(WzMissionLayerTest, ARefusedClaimChangesNothingAndAPressWithoutARowTapDoesNothing) {
    // The refused message still carries 100 gold. Code that looked at the awards without checking
    // the result would pay them, and the gold check below would see 1100.
    MissionReceiveResp refused;
    refused.set_result(7);
    *refused.add_awards() = award(AWARD_GOLD, 100);
    // A refusal can come in the header (302) or in the message (result 7 under a 200 header). Both
    // forms must lead to the same untouched state and show the header's text.
    struct Case {
        const char* name;
        Reply reply;
    } cases[] = {{"refused header", Reply::failure(302, "已领过")},
                 {"refused in the message", Reply::framed(clienttest::head(200, "已领过"), refused)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server.on("mission", "receive", c.reply);
        WzMissionLayer* screen = openWith(standardList());
        // Calls the button's handler on its own. The row to claim is recorded by the row tap that
        // comes with a real press, so without it the handler has no row and must send nothing.
        screen->onDrawAward(buttonOf(screen, 0, 1), 0);  // no row tap first
        EXPECT_EQ(requestsFor("mission", "receive"), 0u);
        ASSERT_TRUE(tap(buttonOf(screen, 0, 1)));
        deliver();
        EXPECT_EQ(screen->getMissionList()[0].mxmlid(), 1);
        EXPECT_EQ(screen->getMissionList()[0].accvalue(), 12);
        EXPECT_EQ(login()->characters().gold(), 1000);
        EXPECT_EQ(observer->count, 0);
        // A refusal has to free the pending row as well, or the screen would go on believing a
        // claim is under way.
        EXPECT_EQ(screen->getPendingRow(), -1);
        EXPECT_TRUE(tipShowing("已领过"));
        // Both cases open a screen, expect no request at first and look for the same tip text, so
        // dialogs, the request log and the tip are cleared before the next round.
        RootLayer::getInstance()->dismissAllDialog();
        server.clearRequests();
        settle(2.0);
    }
}

// Splits a claim in two: the player's data must take the award even when the screen is gone, while
// the rows of that closed screen must not move.
TEST_F(WzMissionLayerTest, AClaimThatLandsAfterTheScreenClosedIsStillStored) {
    MissionReceiveResp granted;
    *granted.add_awards() = award(AWARD_GOLD, 100);
    server.on("mission", "receive", Reply::ok(granted));
    WzMissionLayer* screen = openWith(standardList());
    // Closing the dialogs gives up their hold on the screen. This extra reference keeps it alive
    // so that its rows can still be read afterwards; it is given back at the end.
    screen->retain();
    // Holding the replies keeps the claim in flight while the screen closes. Without it the answer
    // could land first and the test would cover the ordinary path.
    server.holdReplies();
    ASSERT_TRUE(tap(buttonOf(screen, 0, 1)));
    // Two requests are the list and the claim; waiting for both makes sure the claim has reached
    // the server before the screen goes.
    ASSERT_TRUE(server.waitForRequests(2));
    RootLayer::getInstance()->dismissAllDialog();
    server.releaseReplies();
    deliver();
    EXPECT_EQ(login()->characters().gold(), 1100) << "the server has paid it";
    EXPECT_EQ(observer->count, 1);
    EXPECT_EQ(screen->getMissionList()[0].mxmlid(), 1) << "the closed screen's rows are left alone";
    // The loading indicator must be taken down although the screen that started the request has
    // closed.
    EXPECT_EQ(WzLoading::getCount(), 0);
    screen->release();
}

// Switches to the daily tab, reads the award figures and claims the complete row. Unlike a story
// mission, which moves on to its successor, a claimed daily mission leaves the list.
TEST_F(WzMissionLayerTest, DailyRowsShowTheirAwardsAndAClaimDropsTheRow) {
    MissionReceiveResp granted;
    *granted.add_awards() = award(AWARD_GOLD, 300);
    server.on("dailyMission", "receive", Reply::ok(granted));
    WzMissionLayer* screen = openWith(standardList());
    CocosDenshion::SimpleAudioEngine::end();
    // The story tab is already current, so this press must leave the tab index at 0 and the list
    // as it is.
    screen->onMission(screen->getSceneRoot()->getChildByTag(WzMissionLayer::kStoryTab), 0);
    EXPECT_EQ(played(), std::vector<std::string>{"music/ui/tab.mp3"}) << "the tab shown already only sounds";
    EXPECT_EQ(screen->getCurrentTab(), 0);
    showDaily(screen);
    ASSERT_EQ(screen->numberOfCellsInTableView(screen->getTableView()), 3u);
    CCNode* first = panelOf(screen, 0, 2);
    EXPECT_EQ(text(first->getChildByTag(WzMissionLayer::kProgressLabel)), "3/5");
    EXPECT_EQ(text(first->getChildByTag(WzMissionLayer::kFirstAmountLabel)), "300") << "20 x level 15";
    EXPECT_EQ(text(first->getChildByTag(WzMissionLayer::kAmountLabel)), "X150") << "10 x level 15";
    // Award type 6 is not scaled: the row says 30 and 30 is shown, where level 15 would make it
    // 450.
    EXPECT_EQ(text(panelOf(screen, 1, 2)->getChildByTag(WzMissionLayer::kFirstAmountLabel)), "30");

    ASSERT_TRUE(tap(buttonOf(screen, 1, 2)));  // 5/5: claims, whatever its kind
    deliver();
    // Daily claims go to their own module and again carry the record's id, 82.
    EXPECT_EQ(paramsOf("dailyMission", "receive"), (std::vector<std::string>{"4321", "82"}));
    ASSERT_EQ(screen->getDailyList().size(), 2u);
    // Records 81, 82 and 83 become 81 and 83 once index 1 is removed.
    EXPECT_EQ(screen->getDailyList()[1].id(), 83) << "the former third row is second";
    // Mission 12 is of kind 4, whose go-to opens a stage list. No such log line means the press
    // was taken as a claim, and the screen is still open to show for it.
    EXPECT_FALSE(logged("stage list: chapter"));
    EXPECT_TRUE(open(screen));
}

// Feeds one reply with many award types straight into updateUI() and compares the stored player
// with the sums worked out by hand.
TEST_F(WzMissionLayerTest, EachAwardTypeIsAppliedOrIgnoredAsItComes) {
    // An empty list is enough: updateUI() is called directly, so no row has to be tapped and none
    // is pending.
    WzMissionLayer* screen = openWith(MissionListResp());
    LoginResp& stored = *login();
    stored.mutable_characters()->set_exp(40);
    // A stack of 3 of item 501 is there beforehand, so the reply covers both ways into the bag:
    // adding to a held stack and starting a new one for 502.
    CharBag* held = stored.add_bagitems();
    held->set_id(1);
    held->set_itemid(501);
    held->set_count(3);
    MissionReceiveResp reply;
    // Amounts differ between the award types that share a balance, so a skipped or doubled award
    // shows in the total.
    for (const Award& a : {award(AWARD_GOLD, 100), award(AWARD_GOLD_FACTOR, 30), award(AWARD_LAN, 7),
                           award(AWARD_EXP, 5), award(AWARD_EXP_FACTOR, 6), award(AWARD_ENERGY, 2),
                           award(AWARD_ROB_ENERGY, 1), award(AWARD_EQUIP, 4, 601),
                           award(AWARD_ROBOT_FRAGMENT, 2, 501), award(AWARD_ENHANCE_MATERIAL, 9, 502),
                           award(AWARD_ROB_COIN, 50), award(AWARD_ROBOT, 1, 5), award(AWARD_DROP_GROUP, 1)})
        *reply.add_awards() = a;
    screen->updateUI(reply);
    const Characters& c = login()->characters();
    // 1000 + 100 + 30. The factor award adds its 30 as it comes, with no multiplication by level,
    // since the amount in a reply is final.
    EXPECT_EQ(c.gold(), 1130);
    EXPECT_EQ(c.lancoin(), 57);
    // 40 + 5 + 6: the plain and the factor award both add their own number.
    EXPECT_EQ(c.exp(), 51);
    EXPECT_EQ(c.energy(), 12);
    // The player starts with 2 rob energy and the reply adds 1.
    EXPECT_EQ(c.robenergy(), 3);
    // One equip award stores one equip, although its amount says 4.
    ASSERT_EQ(login()->equips_size(), 1);
    EXPECT_EQ(login()->equips(0).equipid(), 601);
    ASSERT_EQ(login()->bagitems_size(), 2);
    // The fragment award adds its 2 to the 3 already held, and the material for 502 becomes a
    // second bag entry.
    EXPECT_EQ(login()->bagitems(0).count(), 5);
    EXPECT_EQ(login()->bagitems(1).itemid(), 502);
    EXPECT_EQ(login()->robotfs_size(), 0) << "a hero award is not applied here";
    // Two of the awards are reported. The lan coin report gives the 7 gained and then 50, the
    // balance before they were added; the item report gives the 2 fragments.
    EXPECT_EQ(reports, (std::vector<std::string>{"gain 活动任务获得 7 50 兰钻",
                                                 "item 灵魂石 合成与召唤 2 任务活动获得"}));
    // However many awards a reply holds, the screen announces them once, with a flag for each
    // balance that changed.
    EXPECT_EQ(observer->count, 1);
    EXPECT_TRUE(observer->gold && observer->lancoin && observer->energy && observer->robEnergy);
}

// Whether a T stands anywhere below the node.
template <class T>
bool shown(cocos2d::CCNode* node) {
    // The cast comes before the null check on purpose: a dynamic_cast of a null pointer is null,
    // so a missing running scene falls through to the next line and gives false.
    if (dynamic_cast<T*>(node)) return true;
    // A node that never had children has no child array at all, so the count is asked before
    // getChildren() is used.
    if (!node || node->getChildrenCount() == 0) return false;
    for (cocos2d::CCObject* child : node->getChildren()->data())
        if (shown<T>(static_cast<cocos2d::CCNode*>(child))) return true;
    return false;
}

// Whether a T stands on the running scene.
template <class T>
bool onScene() {
    // Takes no arguments, so its instances fit the case tables below as plain function pointers.
    return shown<T>(CCDirector::sharedDirector()->getRunningScene());
}

// Adds what the go-to buttons need: a campaign for the stage lists to choose from, and a daily row
// whose kind the test can set.
class WzMissionGoToTest : public WzMissionLayerTest {
protected:
    // Five chapters; elite progress only in chapter 3; chapter 5 lists three stages. The elite
    // attempts are known already, so a stage list that opens has nothing to ask the server.
    void campaign(bool anyElite = true) {
        EliteFightTimesResp times;
        // Ten cells, one for each of a chapter's ten stages, with 3 attempts apiece.
        for (int s = 1; s <= 10; ++s) times.add_elitefighttimescell()->set_total(3);
        for (int chapter = 1; chapter <= 5; ++chapter)
            WzModelCenter::getSingleton()->fillEliteTimes(chapter, times);
        LoginResp& stored = *login();
        for (int chapter = 1; chapter <= 5; ++chapter) {
            stored.add_chapterstatuslist()->set_chapterid(chapter);
            StagesOfChapterStatus* stages = stored.add_stagesstatuslist();
            stages->set_chapterid(chapter);
            // Chapter 5 has three stages and the others ten, all with three stars. The common
            // go-to is therefore expected at chapter 5, stage 3, the end of what is listed.
            for (int s = 0; s < (chapter == 5 ? 3 : 10); ++s) stages->add_commonstatustypes(STAR_3);
            // Chapter 3 has its first elite stage won and its second just unlocked, so the elite
            // go-to is expected at chapter 3, stage 2, and not in the latest chapter. With
            // anyElite false no chapter has an elite entry.
            if (chapter == 3 && anyElite) {
                stages->add_difficultystatustypes(STAR_1);
                stages->add_difficultystatustypes(UNLOCK_STAGE);
            }
        }
    }
    // A screen whose one daily row is unfinished, its cell given the go-to kind.
    WzMissionLayer* screenWithKind(int kind) {
        // Progress 0 of 5 matters here: a complete row would claim its award instead of going
        // anywhere.
        MissionListResp list;
        *list.add_dailymissions() = daily(81, 11, 0);
        WzMissionLayer* screen = openWith(list);
        showDaily(screen);
        auto* cell = dynamic_cast<WzMissionItemCell*>(screen->getTableView()->cellAtIndex(0));
        // Overrides the kind the cell took from its table row, which is 7 for mission 11, so one
        // row can stand for every kind. It has to come after showDaily(), since the daily cell
        // must exist first.
        cell->dailyType = kind;
        return screen;
    }
};

// Taps the go-to button once for each kind and checks whether the missions close, which screen
// appears, what is asked of the server and which sound comes last.
TEST_F(WzMissionGoToTest, EachKindGoesToItsScreen) {
    campaign();
    struct Case {
        // The kinds fall into groups: those that open a screen at once and close the missions,
        // those that ask the server first and stay open until it answers, kind 10 with its dialog,
        // and kinds 1 and 13, which lead nowhere.
        int kind;
        bool closes;
        bool (*opened)();     // the screen the tap puts on the running scene, or null
        const char* request;  // "module/action" sent, or empty
        const char* lastSound;
        int listChapter = 0;  // the stage list on top: its chapter, mode and selected stage
        int listMode = 0;
        int listStage = 0;
    } cases[] = {
        {2, true, onScene<PersonLayer>, "", "music/ui/button.caf"},
        {6, true, onScene<PersonLayer>, "", "music/ui/button.caf"},
        {7, true, onScene<PersonLayer>, "", "music/ui/button.caf"},
        {12, true, onScene<PersonLayer>, "", "music/ui/button.caf"},
        {3, false, nullptr, "lab/previousRefresh", ""},
        {4, true, onScene<WzPassLayer>, "", "music/ui/button.caf", 5, 2, 3},
        {5, true, onScene<WzPassLayer>, "", "music/ui/button.caf", 3, 3, 2},
        {8, false, nullptr, "sos/status", "music/ui/button.caf"},
        {9, false, nullptr, "social/robTargets", "music/ui/button.caf"},
        {10, true, nullptr, "", ""},
        {11, true, onScene<WzSkillLayer>, "", "music/ui/button.caf"},
        {13, false, nullptr, "", "music/ui/button.caf"},
        {1, false, nullptr, "", "music/ui/button.caf"},
    };
    // The three kinds that depend on a reply are refused here, to show that the missions stay
    // open. Their successful replies have a test of their own.
    server.on("lab", "previousRefresh", Reply::failure(500, "稍后"));
    server.on("sos", "status", Reply::failure(500, "稍后"));
    server.on("social", "robTargets", Reply::failure(500, "稍后"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        WzMissionLayer* screen = screenWithKind(c.kind);
        // Many kinds close the screen, and it is still asked about afterwards, so the test holds
        // its own reference until the case is done.
        screen->retain();
        CocosDenshion::SimpleAudioEngine::end();
        // Taken after the list has been fetched, so any increase must come from the tap itself.
        const int requests = loggedCount("request: ");
        ASSERT_TRUE(tap(buttonOf(screen, 0, 2)));
        EXPECT_EQ(open(screen), !c.closes);
        if (c.opened) {
            EXPECT_TRUE(c.opened()) << "the tap opens its screen";
            ASSERT_FALSE(RootLayer::getInstance()->getDialogStack().empty());
            // The front of the stack is the newest dialog. Screens opened directly by the tap
            // carry tag 0, while those opened from a reply carry tag 2.
            EXPECT_EQ(RootLayer::getInstance()->getDialogStack().front()->getTag(), 0) << "framed with tag 0";
        }
        // An empty string marks a kind that must not ask the server. The stage lists belong there
        // because campaign() has already supplied the elite attempts.
        if (*c.request) {
            EXPECT_TRUE(logged(std::string("request: ") + c.request));
            deliver();
            EXPECT_TRUE(open(screen)) << "a refused reply keeps the missions open";
        } else {
            EXPECT_EQ(loggedCount("request: "), requests);
        }
        std::vector<std::string> sounds = played();
        // A kind that plays nothing compares as an empty string, which is what kinds 3 and 10
        // expect.
        EXPECT_EQ(sounds.empty() ? "" : sounds.back(), c.lastSound);
        if (c.listChapter) {
            const auto& stack = RootLayer::getInstance()->getDialogStack();
            // The stage list may sit inside a frame, so it is searched for below the top dialog
            // and not expected to be that dialog.
            auto* list = stack.empty() ? nullptr : clienttest::findNode<WzPassLayer>(stack.front());
            ASSERT_NE(list, nullptr);
            EXPECT_EQ(list->getChapter(), c.listChapter);
            EXPECT_EQ(list->getMode(), c.listMode);
            // The case names stages from 1 and the list counts from 0: stage 3 is index 2.
            EXPECT_EQ(list->getSelectedIndex(), c.listStage - 1);
        }
        // Kind 10 closes the missions and leaves a single confirmation behind, the one for
        // changing lan coins into gold.
        if (c.kind == 10) {
            ASSERT_EQ(dialogs().size(), 1u);
            EXPECT_EQ(dialogs()[0]->getKindCode(), WzConfirmDialog::kKindLanToGold);
        }
        // The dialogs and the tip belong to this case alone; left in place, they could satisfy the
        // next case's checks for an open screen.
        RootLayer::getInstance()->dismissAllDialog();
        RootLayer::getInstance()->removeTip();
        screen->release();
        settle(0.1);
    }
}

// With no elite entry in any chapter there is no stage to go to, so the error sound and the tip
// take the place of the stage list. The missions close all the same.
TEST_F(WzMissionGoToTest, WithoutEliteProgressTheEliteGoToOnlyTips) {
    campaign(false);
    WzMissionLayer* screen = screenWithKind(5);
    CocosDenshion::SimpleAudioEngine::end();
    screen->onGoTo(buttonOf(screen, 0, 2), 0);
    EXPECT_FALSE(open(screen)) << "the screen has closed already";
    EXPECT_TRUE(tipShowing(WzMissionLayer::kNoEliteTip));
    EXPECT_EQ(played(), std::vector<std::string>{"music/ui/error.mp3"});
    EXPECT_FALSE(logged("stage list: chapter"));
}

// Chapter and stage lists are separate in the login data and need not have the same length. Here
// there are two chapters but one stage list, so a lookup by the last chapter's position would run
// past the end.
TEST_F(WzMissionGoToTest, StatusListsShorterThanTheChaptersOpenNothing) {
    LoginResp& stored = *login();
    stored.add_chapterstatuslist()->set_chapterid(1);
    stored.add_chapterstatuslist()->set_chapterid(7);  // no stage list for chapter 7
    // This one entry has no chapter id set and no elite stages, so it offers neither kind a
    // chapter to open.
    stored.add_stagesstatuslist()->add_commonstatustypes(STAR_1);
    for (int kind : {4, 5}) {
        WzMissionLayer* screen = screenWithKind(kind);
        screen->onGoTo(buttonOf(screen, 0, 2), 0);
        EXPECT_FALSE(logged("stage list: chapter")) << kind;
        RootLayer::getInstance()->dismissAllDialog();
    }
    // The tip comes from kind 5, the last one tried.
    EXPECT_TRUE(tipShowing(WzMissionLayer::kNoEliteTip));
}

// The counterpart to the refused replies: with good ones, kinds 3, 8 and 9 open their screens, and
// the missions close at that moment and not at the tap.
TEST_F(WzMissionGoToTest, TheRequestedScreensOpenFromTheirRepliesAndCloseTheMissions) {
    PreviousRefreshResp summon;
    // These are the least the screens are given to open on: a zero result with one hero id for the
    // summon, a zero result for the sos status, and one blank target for the rob.
    summon.set_result(0);
    summon.add_robotxmlids(101);
    GetSosStatusResp sos;
    sos.set_result(0);
    SocialFindRobTargetResp rob;
    rob.add_robtargets();
    server.on("lab", "previousRefresh", Reply::ok(summon));
    server.on("sos", "status", Reply::ok(sos));
    server.on("social", "robTargets", Reply::ok(rob));
    struct Case {
        int kind;
        bool (*opened)();
    } cases[] = {{3, onScene<SummonLayer>}, {8, onScene<SosLayer>}, {9, onScene<CCRobLayer>}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        WzMissionLayer* screen = screenWithKind(c.kind);
        screen->retain();
        ASSERT_TRUE(tap(buttonOf(screen, 0, 2)));
        // Before deliver() the reply is still out, so the missions must be showing; after it they
        // must be gone.
        EXPECT_TRUE(open(screen));
        deliver();
        EXPECT_FALSE(open(screen));
        EXPECT_TRUE(c.opened());
        ASSERT_FALSE(RootLayer::getInstance()->getDialogStack().empty());
        EXPECT_EQ(RootLayer::getInstance()->getDialogStack().front()->getTag(), 2) << "framed with tag 2";
        screen->release();
        RootLayer::getInstance()->dismissAllDialog();
        settle(0.1);
    }
}

// A message can refuse under a 200 header. The two screens that check a result must then not open,
// and the header's text is what the player sees.
TEST_F(WzMissionGoToTest, ARefusedOrIncompleteStatusOpensNothingAndKeepsTheMissions) {
    PreviousRefreshResp summon;
    // Everything else in this reply matches the one that opens the summon screen, so the result of
    // 7 is the one thing that can stop it.
    summon.set_result(7);
    summon.add_robotxmlids(101);
    GetSosStatusResp sos;
    sos.set_result(7);
    struct Case {
        int kind;
        const char* module;
        const char* action;
        Reply reply;
        bool (*opened)();
    } cases[] = {
        {3, "lab", "previousRefresh", Reply::framed(clienttest::head(200, "实验室未开放"), summon),
         onScene<SummonLayer>},
        {8, "sos", "status", Reply::framed(clienttest::head(200, "实验室未开放"), sos), onScene<SosLayer>},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        server.on(c.module, c.action, c.reply);
        WzMissionLayer* screen = screenWithKind(c.kind);
        ASSERT_TRUE(tap(buttonOf(screen, 0, 2)));
        deliver();
        EXPECT_TRUE(open(screen));
        EXPECT_FALSE(c.opened());
        EXPECT_TRUE(tipShowing("实验室未开放"));
        // Both cases expect the same tip, so the first one's has to be gone before the second
        // looks for it.
        RootLayer::getInstance()->dismissAllDialog();
        settle(1.0);
    }
}

}  // namespace
