// The stage list: modes and the selected stage, the elite tab's lock, the first scroll, the
// full-star award, the stage start's refusals, the elite reset with the server's cost and the
// sweep, each reply acting on what was chosen when it was sent.
#include "WzPassLayer.h"

#include "CampaignTestSupport.h"
#include "Reply.h"
#include "StageEntry.h"
#include "UserInfoParam.h"
#include "WzInviteFriendLayer.h"
#include "WzModel.h"
#include "WzSweepLayer.h"
#include "extensions/GUI/CCControlExtension/CCControlButton.h"

#include <functional>

namespace {

using namespace cocos2d;
using namespace cocos2d::extension;
using campaigntest::CampaignTest;
using wz::gameserver::Reply;

// Records the "UPDATE_UIINFO" posts and their flags.
class UiInfoWatcher : public CCObject {
public:
    // The notification centre keeps a bare pointer to its target, so the destructor has to take
    // the observer off again; otherwise a later post would call into a dead watcher.
    UiInfoWatcher() {
        CCNotificationCenter::sharedNotificationCenter()->addObserver(
            this, callfuncO_selector(UiInfoWatcher::seen), "UPDATE_UIINFO", nullptr);
    }
    ~UiInfoWatcher() override {
        CCNotificationCenter::sharedNotificationCenter()->removeObserver(this, "UPDATE_UIINFO");
    }
    // A post counts even when its object is no UserInfoParam. The flags only ever turn on, so
    // after several posts they tell whether one of them carried the change, not which one.
    void seen(CCObject* object) {
        ++posts;
        if (auto* p = dynamic_cast<UserInfoParam*>(object)) {
            gold = gold || p->goldChanged;
            lan = lan || p->lancoinChanged;
        }
    }
    int posts = 0;
    bool gold = false;
    bool lan = false;
};

// The fixture runs a real list against a scripted server. Tests log a player in first, then open
// the list, because the list reads the player's stage records when it picks its selection.
class WzPassLayerTest : public CampaignTest {
protected:
    // Gives each test elite attempts of 2/3, 0/3 and 2/3 for stages 1 to 3 and a reset cost of 30.
    // Stage 2 is the exhausted one that the refusal and reset tests rely on. A test wanting other
    // figures registers its own reply before it opens a list.
    void SetUp() override {
        CampaignTest::SetUp();
        EliteFightTimesResp times;
        for (int i = 0; i < 3; ++i) {
            EliteFightTimesCell* cell = times.add_elitefighttimescell();
            cell->set_num(i == 1 ? 0 : 2);
            cell->set_total(3);
        }
        times.set_elite_fight_times_cost(30);
        server.on("elite", "fightTimes", Reply::ok(times));
    }
    // Settles before returning, so the attempts are already stored when a test reads them straight
    // after opening. A stage of -1 asks for the newest one, 0 means the first, and n otherwise
    // selects index n - 1.
    WzPassLayer* open(int chapter, int mode, int stage) {
        WzPassLayer* list = WzPassLayer::createWith(chapter, mode, stage);
        RootLayer::getInstance()->addDialog(list, true, true, 0, true);
        settle();
        return list;
    }
    CCNode* panelChild(WzPassLayer* list, int tag) { return list->getPanel()->getChildByTag(tag); }
    std::string text(CCNode* node) { return widgettest::text(node); }
    // CCTableView hands back null for an index whose cell isn't loaded at the moment, and the cast
    // passes that null on. Callers therefore ask for cells within the visible part of the table.
    WzPassItemCell* cell(WzPassLayer* list, unsigned idx) {
        return dynamic_cast<WzPassItemCell*>(list->getTableView()->cellAtIndex(idx));
    }
    CCControlButton* cellButton(WzPassItemCell* c, int tag) {
        return dynamic_cast<CCControlButton*>(
            c->mCellRoot->getChildByTag(WzPassLayer::kCellPanelTag)->getChildByTag(tag));
    }
    // Three stars on each normal stage of chapter 1 open the elite tab and make the full-star
    // award claimable. The argument sets the elite stages alone. Calling it again within a test
    // logs in a new player in place of the former one.
    void allThreeStars(std::vector<int> elite) {
        logIn(makePlayer(20, {{PASS_COMMON, {STAR_3, STAR_3, STAR_3}, elite}}));
    }
};

TEST_F(WzPassLayerTest, TheNewestStageIsSelectedAndStageZeroMeansTheFirst) {
    logIn(makePlayer(20, {{UNLOCK_CHAPTER, {STAR_3, STAR_2, UNLOCK_STAGE}, {}}, {UNLOCK_CHAPTER, {}, {}}}));
    WzPassLayer* list = open(1, 2, -1);
    EXPECT_EQ(list->getSelectedIndex(), 2);
    // Three stages and one more cell at the end for the full-star award, which is why index 3 is
    // the award in these tests.
    EXPECT_EQ(list->getCellCount(), 4);
    EXPECT_EQ(text(panelChild(list, WzPassLayer::kStageNumberTag)), "1-3");
    EXPECT_EQ(text(panelChild(list, WzPassLayer::kTitleTag)), "第一章 妖王巢穴");
    EXPECT_EQ(text(panelChild(list, WzPassLayer::kEnergyTag)->getChildByTag(1)), "X6");
    // Drops: an equipment in slot 1; a material with id 0 and an unknown type leave 2 empty.
    CCNode* holder = panelChild(list, WzPassLayer::kDropHolderTag);
    EXPECT_NE(holder->getChildByTag(11), nullptr);
    EXPECT_EQ(holder->getChildByTag(12), nullptr);
    EXPECT_EQ(text(cell(list, 2)->mCellRoot->getChildByTag(1)->getChildByTag(WzPassLayer::kCellTitleTag)),
              "BOSS");
    EXPECT_EQ(text(cell(list, 3)->mCellRoot->getChildByTag(1)->getChildByTag(WzPassLayer::kCellTitleTag)),
              "满星奖励");
    EXPECT_TRUE(cell(list, 2)->mIsSelected);
    EXPECT_FLOAT_EQ(cell(list, 2)->getAddPoint().y, WzPassLayer::kRaise);

    // Chapter 2 is unlocked but has no stage status yet, so there is no newest stage to take and
    // the selection falls back to index 0.
    EXPECT_EQ(open(2, 2, -1)->getSelectedIndex(), 0);
    EXPECT_EQ(open(1, 2, 0)->getSelectedIndex(), 0);
    // A stage beyond the reached ones selects nothing.
    WzPassLayer* beyond = open(1, 2, 5);
    // The list still keeps one flag for each of the three stages with a status; the loop then
    // shows that none of them is marked as selected.
    EXPECT_EQ(beyond->getStageFlags().size(), 3u);
    for (const auto& flag : beyond->getStageFlags()) EXPECT_FALSE(flag.second);
}

// The server lists five stages where the game data has three: the newest stage with a row
// is selected and named on the panel, never an empty record.
TEST_F(WzPassLayerTest, MoreStagesOnTheServerThanInTheDataSelectTheNewestThatHasARow) {
    // The newest status is the fifth, at index 4, but the chapter's last stage row is at index 2,
    // so the selection has to come down to 2. The panel texts below match those of a plain
    // three-stage chapter.
    logIn(makePlayer(20, {{UNLOCK_CHAPTER, {STAR_3, STAR_3, STAR_3, STAR_2, UNLOCK_STAGE}, {}}}));
    WzPassLayer* list = open(1, 2, -1);
    EXPECT_EQ(list->getSelectedIndex(), 2);
    EXPECT_EQ(text(panelChild(list, WzPassLayer::kStageNumberTag)), "1-3");
    EXPECT_EQ(text(panelChild(list, WzPassLayer::kTitleTag)), "第一章 妖王巢穴");
    EXPECT_EQ(text(panelChild(list, WzPassLayer::kEnergyTag)->getChildByTag(1)), "X6");
    EXPECT_TRUE(cell(list, 2)->mIsSelected);
    EXPECT_FALSE(cell(list, 0)->mIsSelected);
    EXPECT_TRUE(logged("chapter 1 has no stage 5 in the game data; stage 3 is selected")) << allLogs();
}

TEST_F(WzPassLayerTest, TouchingACellSelectsItButNotTheAwardOrAStageWithoutStatus) {
    // Only two stages have a status, so cell 2 is a stage not yet reached and cell 3 is the award.
    // Both are touched below, and neither may move the selection.
    logIn(makePlayer(20, {{UNLOCK_CHAPTER, {STAR_3, STAR_2}, {}}}));
    WzPassLayer* list = open(1, 2, -1);
    ASSERT_EQ(list->getSelectedIndex(), 1);
    // Calls the table's delegate method directly, so the result doesn't depend on where the cell
    // lies on the screen.
    list->tableCellTouched(list->getTableView(), cell(list, 0));
    EXPECT_EQ(list->getSelectedIndex(), 0);
    // Exactly one flag moves with the selection: the new stage's is set and the former one's is
    // cleared, or two cells would look selected.
    EXPECT_TRUE(list->getStageFlags()[0].second);
    EXPECT_FALSE(list->getStageFlags()[1].second);
    EXPECT_EQ(text(panelChild(list, WzPassLayer::kStageNumberTag)), "1-1");
    // Stage 1 has three stars: the sweep button shows.
    EXPECT_TRUE(panelChild(list, WzPassLayer::kSweepTag)->isVisible());
    list->tableCellTouched(list->getTableView(), cell(list, 2));
    list->tableCellTouched(list->getTableView(), cell(list, 3));
    EXPECT_EQ(list->getSelectedIndex(), 0);
}

TEST_F(WzPassLayerTest, TheEliteTabStaysLockedUntilEveryNormalStageHasThreeStars) {
    // Stage 2 lacks one star while elite stage 1 already has three. The lock must follow the
    // normal stages, so the elite progress doesn't open the tab.
    logIn(makePlayer(20, {{UNLOCK_CHAPTER, {STAR_3, STAR_2, STAR_3}, {STAR_3}}}));
    for (int mode : {1, 3}) {
        WzPassLayer* list = open(1, mode, -1);
        ASSERT_NE(list->getEliteTab(), nullptr);
        EXPECT_FALSE(list->getEliteTab()->isEnabled()) << mode;
        ccColor3B colour = list->getEliteTab()->getTitleColorForState(CCControlStateDisabled);
        EXPECT_EQ(colour.r, 189);
        EXPECT_EQ(colour.g, 149);
        EXPECT_EQ(colour.b, 72);
        // Takes the first list down before the next mode is tried, so that each round has a single
        // list on the stack.
        RootLayer::getInstance()->dismissAllDialog();
    }
    WzPassLayer* list = open(1, 1, -1);
    // A disabled CCControl takes no touches itself. The tap is therefore aimed at the tab's place
    // on the screen, where the list must still answer with the tip and stay the top dialog.
    driver.tap(centre(list->getEliteTab()));
    EXPECT_TRUE(tipShown(WzPassLayer::kEliteLockedTip));
    EXPECT_EQ(topDialog<WzPassLayer>(), list);
    // The normal tab rebuilds a mode-1 list in mode 2; in mode 2 it does nothing.
    ASSERT_TRUE(tap(list->getNormalTab()));
    WzPassLayer* rebuilt = topDialog<WzPassLayer>();
    ASSERT_NE(rebuilt, list);
    EXPECT_EQ(rebuilt->getMode(), 2);
    // One dialog on the stack means that the rebuilt list took the old one's place and wasn't laid
    // over it.
    EXPECT_EQ(RootLayer::getInstance()->getDialogStack().size(), 1u);
    ASSERT_TRUE(tap(rebuilt->getNormalTab()));
    EXPECT_EQ(topDialog<WzPassLayer>(), rebuilt);
}

// A tab switch builds the new list before the old one goes: the tick's sheet stays for the
// new list and goes only with the last list.
TEST_F(WzPassLayerTest, ATabSwitchKeepsTheTickSheetForTheNewList) {
    sheet("check/check.plist", "check/check.png", {{"check_yes_sign.png", CCSize(30, 30)}});
    allThreeStars({});
    // An award already received is the state in which the cell draws the tick, so the list needs
    // the sheet.
    login()->mutable_chapterstatuslist(0)->set_commonallstarsstatus(ALREADY_RECEIVED);
    // Looks the frame up afresh on each call, because the test asks at different moments whether
    // the cache still holds it. A pointer kept from earlier would tell nothing about that.
    auto tickFrame = [] {
        return CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName("check_yes_sign.png");
    };
    WzPassLayer* list = open(1, 1, -1);
    ASSERT_NE(tickFrame(), nullptr);
    ASSERT_TRUE(tap(list->getNormalTab()));
    // Lets half a second pass so that the old list is gone and anything it releases on leaving has
    // been released before the frame is looked for.
    driver.advanceSeconds(0.5);
    WzPassLayer* rebuilt = topDialog<WzPassLayer>();
    ASSERT_NE(rebuilt, nullptr);
    ASSERT_NE(rebuilt, list);
    EXPECT_NE(tickFrame(), nullptr) << "the new list still shows a claimed award with its tick";
    // Sprites made earlier keep their frame's texture even when the cache drops the frame.
    // Building the cells again makes the tick depend on what the cache holds now.
    rebuilt->getTableView()->reloadData();
    WzPassItemCell* award = cell(rebuilt, 3);
    ASSERT_NE(award, nullptr);
    // Searches the whole subtree under the award. It is a std::function because the lambda calls
    // itself, and the child count is tested first because a node that never had children has a
    // null child array.
    std::function<bool(CCNode*)> ticked = [&](CCNode* node) {
        auto* sprite = dynamic_cast<CCSprite*>(node);
        if (sprite && tickFrame() && sprite->isFrameDisplayed(tickFrame())) return true;
        if (node->getChildrenCount() == 0) return false;
        for (CCObject* child : node->getChildren()->data())
            if (ticked(static_cast<CCNode*>(child))) return true;
        return false;
    };
    EXPECT_TRUE(ticked(award)) << "the award shows its tick";
    ASSERT_TRUE(tap(control(rebuilt->getRootNode(), WzPassLayer::kCloseTag)));
    driver.advanceSeconds(0.5);
    EXPECT_EQ(tickFrame(), nullptr) << "the last list takes its sheet away";
}

TEST_F(WzPassLayerTest, AnOpenEliteTabRebuildsTheListInEliteModeWithTheAttempts) {
    // The elite record has two entries, so the newest elite stage is the second, index 1. That is
    // the stage with 0 of 3 attempts, which brings up the reset button below.
    allThreeStars({STAR_3, STAR_1});
    WzPassLayer* list = open(1, 2, -1);
    ASSERT_TRUE(list->getEliteTab()->isEnabled());
    ASSERT_TRUE(tap(list->getEliteTab()));
    settle();
    WzPassLayer* elite = topDialog<WzPassLayer>();
    ASSERT_NE(elite, nullptr);
    EXPECT_EQ(elite->getMode(), 3);
    // The global pass status has to follow the mode of the list on top.
    EXPECT_EQ(g_passStatus, 3);
    EXPECT_EQ(elite->getSelectedIndex(), 1);
    CCNode* attempts =
        panelChild(elite, WzPassLayer::kAttemptsTag)->getChildByTag(WzPassLayer::kAttemptsLabelTag);
    EXPECT_EQ(text(attempts), "0/3");
    EXPECT_TRUE(panelChild(elite, WzPassLayer::kResetTag)->isVisible());
    EXPECT_EQ(WzModelCenter::getSingleton()->eliteResetCost, 30);
    // Two lists were built, the first in mode 2 and the second in mode 3, yet the attempts were
    // requested just once.
    EXPECT_EQ(requestsFor("elite", "fightTimes"), 1u);
}

TEST_F(WzPassLayerTest, TheTableStartsScrolledToAFarSelectedStage) {
    std::vector<int> nine(9, STAR_3);
    logIn(makePlayer(20, {{PASS_COMMON, {STAR_3, STAR_3, STAR_3}, {}}, {UNLOCK_CHAPTER, nine, {}}}));
    WzPassLayer* far = open(2, 2, -1);
    EXPECT_EQ(far->getSelectedIndex(), 8);
    // With index 8 the offset is 480 - 181 * 8 = -968, which brings the ninth cell into view.
    EXPECT_FLOAT_EQ(far->getTableView()->getContentOffset().x, 480 - 181 * 8);
    WzPassLayer* near = open(2, 2, 3);
    // Stage 3 is index 2, where the same sum would give 480 - 362 = 118. A positive offset would
    // leave a gap before the first cell, so the table stays at 0.
    EXPECT_FLOAT_EQ(near->getTableView()->getContentOffset().x, 0);
}

TEST_F(WzPassLayerTest, TheFullStarAwardIsDimmedClaimableThenTickedAndMergedIntoTheBag) {
    // Stage 2 has two stars, so the award isn't earned: its cell isn't raised and the claim button
    // is hidden.
    logIn(makePlayer(20, {{UNLOCK_CHAPTER, {STAR_3, STAR_2, STAR_3}, {}}}));
    WzPassLayer* dim = open(1, 2, -1);
    WzPassItemCell* award = cell(dim, 3);
    EXPECT_FLOAT_EQ(award->getAddPoint().y, 0);
    EXPECT_FALSE(cellButton(award, WzPassLayer::kClaimTag)->isVisible());
    RootLayer::getInstance()->dismissAllDialog();

    allThreeStars({});
    // The bag already holds 4 of item 2001 under entry id 1. The award below names the same item
    // under entry id 9, so merging has to go by item id: one entry remains, with 4 + 3 = 7.
    CharBag* bag = login()->add_bagitems();
    bag->set_id(1);
    bag->set_itemid(2001);
    bag->set_count(4);
    ReceiveAwardResp reply;
    reply.mutable_award()->set_awardtype(AWARD_ENHANCE_MATERIAL);
    reply.mutable_award()->set_awardnum(3);
    reply.mutable_award()->mutable_itemaward()->set_id(9);
    reply.mutable_award()->mutable_itemaward()->set_itemid(2001);
    server.on("scene", "receiveStarsAward", Reply::ok(reply));
    WzPassLayer* list = open(1, 2, -1);
    award = cell(list, 3);
    EXPECT_FLOAT_EQ(award->getAddPoint().y, WzPassLayer::kRaise);
    CCControlButton* claim = cellButton(award, WzPassLayer::kClaimTag);
    ASSERT_TRUE(claim->isVisible());
    list->onGetFullStarAward(claim, 0);
    settle();
    ASSERT_EQ(requestsFor("scene", "receiveStarsAward"), 1u);
    EXPECT_EQ(server.requests().back().param(1).value_or(""), "1");
    EXPECT_EQ(server.requests().back().param(2).value_or(""), "1");
    EXPECT_EQ(login()->bagitems_size(), 1);
    EXPECT_EQ(login()->bagitems(0).count(), 7);
    // The button goes and the cached status changes together, so neither this list nor one opened
    // later offers the award again.
    EXPECT_FALSE(claim->isVisible());
    EXPECT_EQ(login()->chapterstatuslist(0).commonallstarsstatus(), ALREADY_RECEIVED);
    EXPECT_TRUE(widgettest::findLabel(RootLayer::getInstance()->getTipContainer(), "满星获得奖励"));
}

TEST_F(WzPassLayerTest, AGoldAwardRaisesTheCachedGoldAndTellsTheTopBar) {
    allThreeStars({});
    ReceiveAwardResp reply;
    reply.mutable_award()->set_awardtype(AWARD_GOLD);
    reply.mutable_award()->set_awardnum(500);
    server.on("scene", "receiveStarsAward", Reply::ok(reply));
    UiInfoWatcher watcher;
    WzPassLayer* list = open(1, 2, -1);
    // The handler also works without a sender, so nothing in it may rely on the claim button being
    // there.
    list->onGetFullStarAward(nullptr, 0);
    settle();
    // The player starts with 1000 gold, so an award of 500 gives 1500.
    EXPECT_EQ(login()->characters().gold(), 1500);
    // The watcher was listening before the list opened, so a count of one also shows that opening
    // the list posts nothing.
    EXPECT_EQ(watcher.posts, 1);
    EXPECT_TRUE(watcher.gold);
}

TEST_F(WzPassLayerTest, AStartIsRefusedInOrderThenOpensThePicker) {
    allThreeStars({STAR_3, STAR_1});
    WzPassLayer* elite = open(1, 3, 2);
    ASSERT_EQ(elite->getSelectedIndex(), 1);
    CCControlButton* start = cellButton(cell(elite, 1), WzPassLayer::kStartTag);
    ASSERT_TRUE(start->isVisible());
    // Stage 2 has no elite attempts left.
    ASSERT_TRUE(tap(start));
    EXPECT_TRUE(tipShown("今日次数已用尽"));
    // Stage 1 still has 2 attempts, so the check on attempts passes and the next refusal in the
    // order can be reached.
    elite->tableCellTouched(elite->getTableView(), cell(elite, 0));
    ASSERT_EQ(elite->getSelectedIndex(), 0);
    ASSERT_EQ(WzModelCenter::getSingleton()->getEliteTimes(1, 1).num, 2);
    // The elite stage needs 10 energy: 9 is refused here, while 10 below gets as far as the
    // formation check.
    login()->mutable_characters()->set_energy(9);
    // The button was taken from stage 2's cell, yet the refusal is now about energy. The attempts
    // checked are those of the selected stage, not of the sender's cell.
    elite->onStartEnterGame(start, 0);
    EXPECT_TRUE(tipShown("体力不足！"));
    login()->mutable_characters()->set_energy(10);
    login()->clear_formationarr();
    elite->onStartEnterGame(start, 0);
    EXPECT_TRUE(tipShown("布阵信息为空！"));
    EXPECT_EQ(topDialog<WzInviteFriendLayer>(), nullptr);
    login()->add_formationarr(11);
    server.on("scene", "getFriends", Reply::ok(GetFriendsResp()));
    elite->onStartEnterGame(start, 0);
    // Checked before the replies are settled: the picker opens at once and doesn't wait for the
    // friends list.
    EXPECT_NE(topDialog<WzInviteFriendLayer>(), nullptr);
    settle();
    EXPECT_EQ(requestsFor("scene", "getFriends"), 1u);
}

TEST_F(WzPassLayerTest, TheEliteResetUsesTheServersCostAndActsOnTheStageChosenWhenSent) {
    allThreeStars({STAR_3, STAR_1, STAR_2});
    // Three sweeps are left, so a lack of sweeps can't be what stops the sweep below; only stage
    // 2's attempts can.
    counter(COUNTER_WIPE_OUT, 3, 3);
    counter(COUNTER_RESET_PVE_ELITE, 1, 2);
    // One coin short of the server's cost of 30, so the first OK is refused without a request.
    login()->mutable_characters()->set_lancoin(29);
    server.on("elite", "reset", Reply::headOnly(clienttest::head(200)));
    UiInfoWatcher watcher;
    WzPassLayer* list = open(1, 3, 2);
    CCNode* sweep = panelChild(list, WzPassLayer::kSweepTag);
    // No attempts: the sweep opens the reset confirmation with the server's cost.
    list->onSweep(sweep, 0);
    ASSERT_NE(list->getResetDialog(), nullptr);
    CCNode* panel = list->getResetDialog()->getSceneRoot()->getChildByTag(4);
    EXPECT_EQ(text(panel->getChildByTag(3)), "30");
    EXPECT_EQ(text(panel->getChildByTag(4)), "(今日重置次数:1/2)");
    EXPECT_EQ(requestsFor("scene", "wipeOut"), 0u);
    CCControl* ok = control(panel, 20);
    ASSERT_TRUE(tap(ok));
    EXPECT_TRUE(tipShown("兰币不足"));
    EXPECT_EQ(requestsFor("elite", "reset"), 0u);

    login()->mutable_characters()->set_lancoin(30);
    // The refusal left the confirmation open, so the same OK button is tapped again, now with
    // exactly the price in hand.
    ASSERT_TRUE(tap(ok));
    // Another stage is chosen before the reply comes.
    list->tableCellTouched(list->getTableView(), cell(list, 0));
    settle();
    ASSERT_EQ(requestsFor("elite", "reset"), 1u);
    // The request names stage 2, which was selected at the time of the tap, though stage 1 is
    // selected by now.
    EXPECT_EQ(server.requests().back().param(2).value_or(""), "2");
    // The reply has no body, so the client works out the results itself: stage 2 goes from 0 to
    // its total of 3, stage 1 keeps 2, the coins go from 30 to 0 and the reset counter from 1 to
    // 0.
    EXPECT_EQ(WzModelCenter::getSingleton()->getEliteTimes(1, 2).num, 3);
    EXPECT_EQ(WzModelCenter::getSingleton()->getEliteTimes(1, 1).num, 2);
    EXPECT_EQ(login()->characters().lancoin(), 0);
    EXPECT_EQ(StageEntry::lastValue(*login(), COUNTER_RESET_PVE_ELITE), 0);
    EXPECT_EQ(watcher.posts, 1);
    EXPECT_TRUE(watcher.lan);
    EXPECT_EQ(RootLayer::getInstance()->getTipContainer()->getChildrenCount(), 0u);

    // No resets left: OK closes the confirmation and opens the VIP hint.
    list->repeatCallBtn(nullptr, 0);
    // With 100 coins the price can't be the reason for a refusal, so what stops this OK is the
    // reset counter at 0. The request count stays at 1.
    login()->mutable_characters()->set_lancoin(100);
    ASSERT_TRUE(tap(control(list->getResetDialog()->getSceneRoot()->getChildByTag(4), 20)));
    EXPECT_EQ(requestsFor("elite", "reset"), 1u);
    EXPECT_TRUE(
        widgettest::findLabel(RootLayer::getInstance()->getTipContainer(), "达到VIP1 可获得更多次数"));
}

TEST_F(WzPassLayerTest, WithoutTheServersCostTheResetChargesItsOwnPrice) {
    // The cost is left unset in this reply, so the list has to use its own price. Registering it
    // replaces the reply from SetUp and must happen before the list opens.
    EliteFightTimesResp times;
    for (int i = 0; i < 3; ++i) {
        EliteFightTimesCell* cell = times.add_elitefighttimescell();
        cell->set_num(0);
        cell->set_total(3);
    }
    server.on("elite", "fightTimes", Reply::ok(times));
    server.on("elite", "reset", Reply::headOnly(clienttest::head(200)));
    allThreeStars({STAR_3, STAR_1});
    counter(COUNTER_RESET_PVE_ELITE, 2, 2);
    login()->mutable_characters()->set_lancoin(9);
    WzPassLayer* list = open(1, 3, 2);
    list->repeatCallBtn(nullptr, 0);
    ASSERT_NE(list->getResetDialog(), nullptr);
    CCNode* panel = list->getResetDialog()->getSceneRoot()->getChildByTag(4);
    // The price shown is also the price charged: 9 coins are refused below, and 25 become 25 - 10
    // = 15.
    EXPECT_EQ(text(panel->getChildByTag(3)), "10");
    ASSERT_TRUE(tap(control(panel, 20)));
    EXPECT_TRUE(tipShown("兰币不足"));
    EXPECT_EQ(requestsFor("elite", "reset"), 0u);
    login()->mutable_characters()->set_lancoin(25);
    ASSERT_TRUE(tap(control(panel, 20)));
    settle();
    ASSERT_EQ(requestsFor("elite", "reset"), 1u);
    EXPECT_EQ(login()->characters().lancoin(), 15);
    EXPECT_EQ(WzModelCenter::getSingleton()->getEliteTimes(1, 2).num, 3);
}

// A sweep's result as the server names it, with the energy it took, and nothing more.
EndFightResp swept() {
    EndFightResp reply;
    reply.set_fighttype(FIGHT_SCENE);
    reply.set_energy(45);
    return reply;
}

TEST_F(WzPassLayerTest, TheLastSweepCounterIsTheOneShownAcceptedAndLowered) {
    allThreeStars({});
    // Two counters of the same type, the first with 2 left and the second with none. The panel
    // shows 0/3, so the second one counts, and the first must not let a sweep through.
    counter(COUNTER_WIPE_OUT, 2, 3);
    counter(COUNTER_WIPE_OUT, 0, 3);
    server.on("scene", "wipeOut", Reply::ok(swept()));
    WzPassLayer* list = open(1, 2, 1);
    CCNode* sweep = panelChild(list, WzPassLayer::kSweepTag);
    EXPECT_EQ(text(panelChild(list, WzPassLayer::kSweepCountTag)), "0/3");
    // The counter that counts has none left: the VIP hint, no sweep.
    list->onSweep(sweep, 0);
    EXPECT_TRUE(
        widgettest::findLabel(RootLayer::getInstance()->getTipContainer(), "达到VIP1 可获得更多次数"));
    RootLayer::getInstance()->removeTip();
    settle();
    EXPECT_EQ(requestsFor("scene", "wipeOut"), 0u);

    // Turns the figures round: the first counter is empty and the second has 2. The sweep is now
    // accepted and lowers only the second, from 2 to 1; lowering the first would take it below
    // zero.
    login()->mutable_dailycounterlist(0)->set_value(0);
    login()->mutable_dailycounterlist(1)->set_value(2);
    list->onSweep(sweep, 0);
    settle();
    ASSERT_EQ(requestsFor("scene", "wipeOut"), 1u);
    EXPECT_EQ(login()->dailycounterlist(0).value(), 0);
    EXPECT_EQ(login()->dailycounterlist(1).value(), 1);
    EXPECT_EQ(text(panelChild(list, WzPassLayer::kSweepCountTag)), "1/3");
}

TEST_F(WzPassLayerTest, RepliesThatLeaveTheirFiguresOutStoreNothingInTheirPlace) {
    allThreeStars({STAR_3, STAR_3, STAR_3});
    counter(COUNTER_WIPE_OUT, 2, 3);
    // An elite sweep without the stage's attempts.
    server.on("scene", "wipeOut", Reply::ok(swept()));
    WzPassLayer* list = open(1, 3, 1);
    ASSERT_EQ(WzModelCenter::getSingleton()->getEliteTimes(1, 1).num, 2);
    list->onSweep(panelChild(list, WzPassLayer::kSweepTag), 0);
    settle();
    ASSERT_EQ(requestsFor("scene", "wipeOut"), 1u);
    // An unset protobuf number reads as 0. Storing it unchecked would wipe out the 2 attempts, so
    // the field has to be present before it counts.
    EXPECT_EQ(WzModelCenter::getSingleton()->getEliteTimes(1, 1).num, 2);
    RootLayer::getInstance()->removeTip();
    RootLayer::getInstance()->dismissAllDialog();

    // A full-star award that names nothing, or an item award without its item: a tip, the award
    // stays claimable and the bag takes no empty entry.
    allThreeStars({});
    ReceiveAwardResp itemless;
    itemless.mutable_award()->set_awardtype(AWARD_ENHANCE_MATERIAL);
    itemless.mutable_award()->set_awardnum(3);
    // The first reply has no award at all, the second has a type and a number but no item.
    // has_award() in the failure messages tells the rounds apart: 0 for the first and 1 for the
    // second.
    for (const ReceiveAwardResp& reply : {ReceiveAwardResp(), itemless}) {
        server.on("scene", "receiveStarsAward", Reply::ok(reply));
        WzPassLayer* awards = open(1, 2, -1);
        CCControlButton* claim = cellButton(cell(awards, 3), WzPassLayer::kClaimTag);
        ASSERT_TRUE(claim->isVisible());
        awards->onGetFullStarAward(claim, 0);
        settle();
        EXPECT_TRUE(tipShown(WzModel::kUnreadableReplyTip)) << reply.has_award();
        EXPECT_EQ(login()->bagitems_size(), 0) << reply.has_award();
        EXPECT_NE(login()->chapterstatuslist(0).commonallstarsstatus(), ALREADY_RECEIVED)
            << reply.has_award();
        EXPECT_TRUE(claim->isVisible()) << reply.has_award();
        // The loading count must be back at 0 after an unreadable reply too, or the loading layer
        // would stay up.
        EXPECT_EQ(WzLoading::getCount(), 0);
        // Clears the tip and the list between the rounds, so that the first round's tip can't
        // satisfy the second round's check.
        RootLayer::getInstance()->removeTip();
        RootLayer::getInstance()->dismissAllDialog();
    }
}

TEST_F(WzPassLayerTest, SweepChecksComeFirstAndASweepLowersTheCountAndOpensTheResult) {
    allThreeStars({STAR_3, STAR_1});
    WzPassLayer* list = open(1, 2, 1);
    CCNode* sweep = panelChild(list, WzPassLayer::kSweepTag);
    // The level is checked before the sweep counter: at 9 the level tip comes, and at 10 the same
    // call gets as far as the counter. No counter has been added yet, which is treated as none
    // left and brings the VIP hint.
    login()->mutable_characters()->set_level(9);
    list->onSweep(sweep, 0);
    EXPECT_TRUE(tipShown("玩家10级开启！"));
    login()->mutable_characters()->set_level(10);
    list->onSweep(sweep, 0);
    EXPECT_TRUE(
        widgettest::findLabel(RootLayer::getInstance()->getTipContainer(), "达到VIP1 可获得更多次数"));
    RootLayer::getInstance()->removeTip();

    counter(COUNTER_WIPE_OUT, 1, 3);
    EndFightResp reply = swept();
    reply.set_gold(120);
    reply.set_exp(30);
    reply.set_elitestagefighttimes(-1);
    server.on("scene", "wipeOut", Reply::ok(reply));
    list->onSweep(sweep, 0);
    settle();
    ASSERT_EQ(requestsFor("scene", "wipeOut"), 1u);
    EXPECT_EQ(server.requests().back().param(1).value_or(""), "1001");
    EXPECT_EQ(server.requests().back().param(2).value_or(""), "1");
    CCNode* count = panelChild(list, WzPassLayer::kSweepCountTag);
    EXPECT_EQ(text(count), "0/3");
    // The one sweep is used up, 1 - 1 = 0, and the count changes colour, which shows in a green
    // part of 0. The cast is needed because CCNode itself has no getColor.
    EXPECT_EQ(dynamic_cast<CCRGBAProtocol*>(count)->getColor().g, 0);
    // The result is looked for in the tip container, as it isn't put on the dialog stack with the
    // lists.
    EXPECT_NE(findIn<WzSweepLayer>(RootLayer::getInstance()->getTipContainer()), nullptr);
    EXPECT_EQ(login()->characters().gold(), 1120);
}

TEST_F(WzPassLayerTest, AnEliteSweepStoresTheAttemptsOfTheStageItWasSentFor) {
    allThreeStars({STAR_3, STAR_3, STAR_3});
    counter(COUNTER_WIPE_OUT, 2, 3);
    EndFightResp reply = swept();
    reply.set_elitestagefighttimes(1);
    server.on("scene", "wipeOut", Reply::ok(reply));
    WzPassLayer* list = open(1, 3, 1);
    ASSERT_EQ(WzModelCenter::getSingleton()->getEliteTimes(1, 1).num, 2);
    list->onSweep(panelChild(list, WzPassLayer::kSweepTag), 0);
    // Stage 3 is selected while the reply for stage 1 is still on its way. The 1 in the reply must
    // go to stage 1, and stage 3 keeps its 2.
    list->tableCellTouched(list->getTableView(), cell(list, 2));
    settle();
    EXPECT_EQ(WzModelCenter::getSingleton()->getEliteTimes(1, 1).num, 1);
    EXPECT_EQ(WzModelCenter::getSingleton()->getEliteTimes(1, 3).num, 2);
    // Leaving the result refreshes the elite list's second count.
    CCNotificationCenter::sharedNotificationCenter()->postNotification(WzPassLayer::kRefreshAfterSweep);
    // This is the sweep counter, lowered from 2 to 1 of 3. The selected stage 3 still has 2
    // attempts, so its figure would read 2/3.
    EXPECT_EQ(text(panelChild(list, WzPassLayer::kSweepCount2Tag)->getChildByTag(1)), "1/3");
}

}  // namespace
