// The hired-friend picker: the friends reply (order, cached formation, find-friends button),
// the hire refusals by currency, the fight hand-over with the battle's own copy of the friend,
// skip, the tutorial case and the friend search, which opens the friend screen in search mode.
#include "WzInviteFriendLayer.h"

#include "CampaignTestSupport.h"
#include "FrendLayer.h"
#include "Reply.h"
#include "WzModel.h"
#include "WzPassLayer.h"
#include "testing/WidgetDriver.h"

namespace {

using namespace cocos2d;
using namespace cocos2d::extension;
using campaigntest::CampaignTest;
using wz::gameserver::Reply;

// Builds a complete, hireable friend that the tests then vary. The hero's own id is ten times the
// player's id, so friend 5 brings hero 50, while heroId becomes the robotid. The robot also
// carries its owner's charid. The refusal table at the end of the file shows that a hero lacking
// any of these, or owned by someone else, is turned down.
Friend makeFriend(int charId, int currency, int price, int heroId) {
    Friend f;
    f.set_charid(charId);
    f.set_nickname("好友" + std::to_string(charId));
    f.set_hiremoney(price);
    f.set_hirecurrency(static_cast<Currency>(currency));
    f.set_ismale(charId % 2 == 0);
    Robot* robot = f.mutable_robotf()->mutable_robot();
    robot->set_id(charId * 10);
    robot->set_charid(charId);
    robot->set_robotid(heroId);
    robot->set_level(7);
    robot->set_hp(900);
    robot->set_atk(120);
    robot->set_spd(50);
    f.mutable_robotf()->set_fightpower(333);
    return f;
}

// Logs a player in and opens the picker straight from a stage, without the stage list below it.
// Every test starts from the same player and sets its own server replies.
class WzInviteFriendLayerTest : public CampaignTest {
protected:
    // The base class is set up first, since the login and the game data lookups build on it.
    // Heroes 11 and 12 are the only ones the player holds, which decides what the lineup checks
    // accept.
    void SetUp() override {
        CampaignTest::SetUp();
        LoginResp player = makePlayer(20, {{UNLOCK_CHAPTER, {STAR_3}, {}}});
        for (int id : {11, 12}) player.add_robotfs()->mutable_robot()->set_id(id);
        logIn(player);
        // The fight tests read this stage's id back as 101001.
        stage = scenes_scenes::findStage(1, 1, 1);
    }
    // Registers the friends reply before the picker is shown, then settles so that the reply has
    // been handled when the picker is returned. The lineup has nine holes with hero 11 at index 1
    // and hero 12 at index 4. The login starts with a shorter lineup of two entries, so a stored
    // size of nine shows that the reply was taken over.
    WzInviteFriendLayer* open(const std::vector<Friend>& friends) {
        GetFriendsResp reply;
        reply.set_result(0);
        for (const Friend& f : friends) *reply.add_friends() = f;
        for (int id : {0, 11, 0, 0, 12, 0, 0, 0, 0}) reply.add_formationarr(id);
        server.on("scene", "getFriends", Reply::ok(reply));
        WzInviteFriendLayer* picker = WzInviteFriendLayer::createWith(stage);
        RootLayer::getInstance()->addDialog(picker, true, true, 0, true);
        settle();
        return picker;
    }
    // The table view returns null for an index whose cell is not on display, so this works only
    // for rows currently in view.
    CCTableViewCell* row(WzInviteFriendLayer* picker, unsigned idx) {
        return picker->getTableView()->cellAtIndex(idx);
    }
    scenes_scenes stage;
};

// The friends arrive as gold, premium, gold, rob coin and must be listed by descending currency
// value: 3, 2, 1, 1. The order of the two gold friends is not checked.
TEST_F(WzInviteFriendLayerTest, FriendsAreListedByCurrencyAndFewFriendsOfferTheSearch) {
    WzInviteFriendLayer* picker = open({makeFriend(1, GOLD, 10, 1), makeFriend(2, LAN_COIN, 5, 2),
                                        makeFriend(3, GOLD, 20, 1), makeFriend(4, ROB_COIN, 3, 2)});
    std::vector<int> currencies;
    for (const Friend& f : picker->getFriends()) currencies.push_back(f.hirecurrency());
    EXPECT_EQ(currencies, (std::vector<int>{3, 2, 1, 1}));
    // Four friends leave the button out, while the two friends of the second picker below bring it
    // in.
    EXPECT_EQ(picker->getFindButton(), nullptr);
    EXPECT_EQ(login()->formationarr_size(), 9);
    EXPECT_EQ(login()->formationarr(4), 12);
    // Row 0 must be friend 4, the only one paid in rob coin, although the reply named that friend
    // last. Name, price and power are read from the cell's widgets, so this also covers how the
    // row is filled.
    ASSERT_NE(row(picker, 0), nullptr);
    CCNode* root = static_cast<WzFriendItemCell*>(row(picker, 0))->mCellRoot;
    EXPECT_EQ(widgettest::text(root->getChildByTag(WzInviteFriendLayer::kNameTag)), "好友4");
    EXPECT_EQ(widgettest::text(root->getChildByTag(WzInviteFriendLayer::kPriceTag)), "3");
    EXPECT_EQ(widgettest::text(root->getChildByTag(WzInviteFriendLayer::kPowerTag)), "333");
    RootLayer::getInstance()->dismissAllDialog();

    WzInviteFriendLayer* few = open({makeFriend(1, GOLD, 10, 1), makeFriend(2, GOLD, 10, 1)});
    EXPECT_NE(few->getFindButton(), nullptr);
}

// Runs the search twice from the same picker, first refused and then answered, which also shows
// that a refusal leaves the button usable.
TEST_F(WzInviteFriendLayerTest, FindFriendsOpensTheFriendScreenInSearchModeOverThePicker) {
    WzInviteFriendLayer* few = open({makeFriend(1, GOLD, 10, 1)});
    ASSERT_NE(few->getFindButton(), nullptr);
    // Refused in the message: its tip, and nothing opens.
    GetSearchResp refused;
    // The transfer itself succeeds here. Only the result inside the message is nonzero, so the
    // picker has to look at that as well as at the reply header.
    refused.set_result(7);
    server.on("social", "references", Reply::ok(refused));
    ASSERT_TRUE(tap(dynamic_cast<CCControl*>(few->getFindButton())));
    settle();
    EXPECT_TRUE(tipShown(WzModel::kRefusedTip));
    // Searches the whole running scene and not just the dialog stack, so a friend screen added
    // anywhere else would be noticed too.
    EXPECT_EQ(findIn<FrendLayer>(CCDirector::sharedDirector()->getRunningScene()), nullptr);

    GetSearchResp found;
    found.set_result(0);
    Friend* player = found.add_players();
    player->set_charid(77);
    player->set_nickname("路人");
    player->set_status(NOT_FRIEND);
    server.on("social", "references", Reply::ok(found));
    ASSERT_TRUE(tap(dynamic_cast<CCControl*>(few->getFindButton())));
    settle();
    // The count includes the refused attempt, so each tap sent exactly one request.
    EXPECT_EQ(requestsFor("social", "references"), 2u);
    FrendLayer* search = findIn<FrendLayer>(CCDirector::sharedDirector()->getRunningScene());
    ASSERT_NE(search, nullptr);
    EXPECT_TRUE(search->searchMode());
    EXPECT_EQ(search->currentTab(), FrendLayer::kSearchTab);
    ASSERT_EQ(search->players().size(), 1u);
    EXPECT_EQ(search->players()[0].iCharId, 77);
    EXPECT_EQ(topDialog<FrendLayer>(), search);
    // Its return button goes back to the picker.
    ASSERT_TRUE(tap(search->button(FrendLayer::kReturnButton)));
    // Compares the pointer: it is the same picker that was covered, not a new one built for the
    // return.
    EXPECT_EQ(topDialog<WzInviteFriendLayer>(), few);
}

// Each price is one above what the player holds in that currency: 21 against 20 rob coins, 101
// against 100 premium coins, 1001 against 1000 gold. The reply is already in listing order, so
// rows 0, 1 and 2 are friends 1, 2 and 3.
TEST_F(WzInviteFriendLayerTest, EachFriendIsPaidInItsOwnCurrency) {
    WzInviteFriendLayer* picker =
        open({makeFriend(1, ROB_COIN, 21, 1), makeFriend(2, LAN_COIN, 101, 2), makeFriend(3, GOLD, 1001, 1)});
    // Rob coin 20 (premium coin 100 would cover it).
    picker->tableCellTouched(picker->getTableView(), row(picker, 0));
    EXPECT_TRUE(tipShown(WzInviteFriendLayer::kNoRobCoinTip));
    picker->tableCellTouched(picker->getTableView(), row(picker, 1));
    EXPECT_TRUE(tipShown(WzInviteFriendLayer::kNoLanTip));
    picker->tableCellTouched(picker->getTableView(), row(picker, 2));
    EXPECT_TRUE(tipShown(WzInviteFriendLayer::kNoGoldTip));
    // None of the three refusals may have started a fight on its way to the tip.
    EXPECT_EQ(CampaignScreens::lastFight(), nullptr);
    EXPECT_EQ(topDialog<WzInviteFriendLayer>(), picker);

    // A separate player record with a different balance per currency, so that a check against the
    // wrong one shows: 8 rob coins are refused although 1000 gold would cover them.
    Characters player;
    player.set_gold(1000);
    player.set_lancoin(5);
    player.set_robcoin(7);
    // A null result means the hire is allowed. A price equal to the balance passes, so 1000 gold
    // pays for 1000 and only 1001 is refused.
    EXPECT_EQ(WzInviteFriendLayer::hireRefusal(player, GOLD, 1000), nullptr);
    EXPECT_STREQ(WzInviteFriendLayer::hireRefusal(player, GOLD, 1001), "金币不足！");
    EXPECT_EQ(WzInviteFriendLayer::hireRefusal(player, LAN_COIN, 5), nullptr);
    EXPECT_EQ(WzInviteFriendLayer::hireRefusal(player, ROB_COIN, 7), nullptr);
    EXPECT_STREQ(WzInviteFriendLayer::hireRefusal(player, ROB_COIN, 8), "掠夺币不足！");
}

// The price equals the player's whole 1000 gold, so the limit case is also hired through the
// picker itself.
TEST_F(WzInviteFriendLayerTest, TheFightGetsItsOwnCopyOfTheFriendAndEveryDialogCloses) {
    WzInviteFriendLayer* picker = open({makeFriend(3, GOLD, 1000, 2)});
    picker->tableCellTouched(picker->getTableView(), row(picker, 0));
    ASSERT_NE(CampaignScreens::lastFight(), nullptr);
    EXPECT_EQ(CampaignScreens::lastFight()->stageId, 101001);
    ASSERT_NE(CampaignScreens::lastFight()->hired, nullptr);
    EXPECT_TRUE(RootLayer::getInstance()->getDialogStack().empty());
    // The friend is read only after these frames. A pointer into the picker's own list might still
    // look right while the closed dialogs are alive.
    driver.advanceFrames(2);
    // The picker and its list are gone; the copy stays whole.
    EXPECT_EQ(CampaignScreens::lastFight()->hired->robot().robotid(), 2);
    EXPECT_EQ(CampaignScreens::lastFight()->hired->fightpower(), 333);
    // The battle scene runs with its own copy of the stage and the friend.
    BattleSceneLayer* battle = BattleSceneLayer::existing();
    ASSERT_NE(battle, nullptr);
    EXPECT_EQ(CCDirector::sharedDirector()->getRunningScene(), battle->getParent());
    ASSERT_NE(battle->getHiredFriend(), nullptr);
    EXPECT_EQ(battle->getHiredFriend()->robot().robotid(), 2);
    // The battle has to be gone before the second half opens another picker and starts a fight of
    // its own.
    leaveBattle();
    ASSERT_EQ(BattleSceneLayer::existing(), nullptr);

    WzInviteFriendLayer* skip = open({makeFriend(3, GOLD, 1000, 2)});
    ASSERT_TRUE(
        tap(dynamic_cast<CCControl*>(skip->getRootNode()->getChildByTag(WzInviteFriendLayer::kSkipTag))));
    ASSERT_NE(CampaignScreens::lastFight(), nullptr);
    // The fight before this one had a friend, so a null here marks the start made by the skip
    // button.
    EXPECT_EQ(CampaignScreens::lastFight()->hired, nullptr);
    EXPECT_TRUE(RootLayer::getInstance()->getDialogStack().empty());
}

// Counts the guide's clicks.
class GuideClicks : public CCObject {
public:
    // The notification centre does not retain its observers. Registering with a null sender lets
    // the observer receive the notification whatever object it is posted with.
    GuideClicks() {
        CCNotificationCenter::sharedNotificationCenter()->addObserver(
            this, callfuncO_selector(GuideClicks::onClick), "ClickGuideBack", nullptr);
    }
    // The observer lives on the test's stack, so it must be deregistered here. Otherwise a later
    // post would call into a destroyed object.
    ~GuideClicks() override { CCNotificationCenter::sharedNotificationCenter()->removeAllObservers(this); }
    void onClick(CCObject*) { ++count; }
    int count = 0;
};

// Both halves start a fight without a friend. They differ in the guide flag: the step number alone
// posts no click, and with the guide enabled the same kind of touch posts exactly one.
TEST_F(WzInviteFriendLayerTest, DuringGuideStepFourATouchOnAnEmptyPartStartsTheFightAndCountsForTheGuide) {
    login()->mutable_characters()->set_guidestatus(4);
    GuideClicks clicks;
    open({});
    driver.tap(CCPoint(480, 60));
    ASSERT_NE(CampaignScreens::lastFight(), nullptr);
    EXPECT_EQ(CampaignScreens::lastFight()->hired, nullptr);
    EXPECT_EQ(clicks.count, 0) << "no guide runs";
    leaveBattle();
    // Forgetting the first fight keeps the check after the second tap from passing on the old
    // record.
    CampaignScreens::forgetLastFight();

    // The guide's ring lies over the empty third row: its step ends with this start.
    WzModelCenter::getSingleton()->guideEnabled = true;
    // Two friends fill the first two rows, so the tap below lands in the table where no friend can
    // be hired.
    open({makeFriend(3, GOLD, 10, 2), makeFriend(4, GOLD, 10, 1)});
    driver.tap(CCPoint(389, 280));
    ASSERT_NE(CampaignScreens::lastFight(), nullptr);
    EXPECT_EQ(CampaignScreens::lastFight()->hired, nullptr);
    EXPECT_EQ(clicks.count, 1);
    // The model centre is a singleton that outlives this test, so the flag is switched off again
    // for the tests that follow.
    WzModelCenter::getSingleton()->guideEnabled = false;
}

// Covers a refusal in the reply header and one in the message. The second carries a friend and a
// lineup on purpose, and neither may reach the picker or the login.
TEST_F(WzInviteFriendLayerTest, ARefusedFriendsReplyChangesNothing) {
    GetFriendsResp refused;
    refused.set_result(7);
    *refused.add_friends() = makeFriend(1, GOLD, 10, 1);
    // Three entries against the player's two. Index 1 holds hero 11 in both lineups, so it is the
    // size that tells whether the refused one was stored.
    for (int id : {0, 11, 12}) refused.add_formationarr(id);
    const std::pair<const char*, Reply> cases[] = {{"header", Reply::failure(500, "稍后再试")},
                                                   {"result 7", Reply::ok(refused)}};
    for (const auto& [name, reply] : cases) {
        server.on("scene", "getFriends", reply);
        // The fixture's open() is not used here because it would replace the refusal with a
        // successful reply.
        WzInviteFriendLayer* picker = WzInviteFriendLayer::createWith(stage);
        RootLayer::getInstance()->addDialog(picker, true, true, 0, true);
        settle();
        EXPECT_TRUE(picker->getFriends().empty()) << name;
        // An empty list alone does not bring the search button; the reply must have been accepted
        // first.
        EXPECT_EQ(picker->getFindButton(), nullptr) << name;
        EXPECT_EQ(login()->formationarr_size(), 2) << name;
        EXPECT_EQ(login()->formationarr(1), 11) << name;
        EXPECT_EQ(WzLoading::getCount(), 0) << name;
        // The back button must still work after a refusal, so that the player is not stuck on an
        // empty picker.
        ASSERT_TRUE(tap(
            dynamic_cast<CCControl*>(picker->getRootNode()->getChildByTag(WzInviteFriendLayer::kBackTag))));
        EXPECT_TRUE(RootLayer::getInstance()->getDialogStack().empty()) << name;
    }
    EXPECT_TRUE(tipShown(WzModel::kRefusedTip));
}

// The reply is accepted and its friend listed, but an empty lineup field means that nothing was
// sent, not that the holes were cleared. The two stored entries stay.
TEST_F(WzInviteFriendLayerTest, AFriendsReplyWithoutAFormationKeepsThePlayers) {
    GetFriendsResp reply;
    reply.set_result(0);
    *reply.add_friends() = makeFriend(1, GOLD, 10, 1);
    server.on("scene", "getFriends", Reply::ok(reply));
    WzInviteFriendLayer* picker = WzInviteFriendLayer::createWith(stage);
    RootLayer::getInstance()->addDialog(picker, true, true, 0, true);
    settle();
    EXPECT_EQ(picker->getFriends().size(), 1u);
    EXPECT_EQ(login()->formationarr_size(), 2);
    EXPECT_EQ(login()->formationarr(1), 11);
}

// The friends reply's lineup is checked as a lineup reply is: a hero it repeats or that the
// player does not hold leaves its hole empty, and the others keep their holes.
TEST_F(WzInviteFriendLayerTest, AFriendsReplysLineupKeepsOnlyThePlayersHeroesInTheirHoles) {
    GetFriendsResp reply;
    reply.set_result(0);
    *reply.add_friends() = makeFriend(1, GOLD, 10, 1);
    // Hero 999 at index 3 is not the player's, and the 12 at index 7 repeats the one at index 4.
    // Both turn into 0, and nothing moves up to close the gaps.
    for (int id : {0, 11, 0, 999, 12, 0, 0, 12, 0}) reply.add_formationarr(id);
    server.on("scene", "getFriends", Reply::ok(reply));
    WzInviteFriendLayer* picker = WzInviteFriendLayer::createWith(stage);
    RootLayer::getInstance()->addDialog(picker, true, true, 0, true);
    settle();
    EXPECT_EQ(picker->getFriends().size(), 1u);
    const auto& stored = login()->formationarr();
    EXPECT_EQ(std::vector<int>(stored.begin(), stored.end()),
              (std::vector<int>{0, 11, 0, 0, 12, 0, 0, 0, 0}));
}

// The picker as the player reaches it: the stage list's start on its selected stage, then the
// friends reply.
class PickerFromTheListTest : public WzInviteFriendLayerTest {
protected:
    // Opens the stage list, taps the start button in its first cell and waits for the friends
    // reply. It returns null when the cell is missing, the tap fails or the picker is not on top,
    // so callers assert on the result before using it. The list stays open under the picker.
    WzInviteFriendLayer* openFromList(const GetFriendsResp& reply) {
        server.on("scene", "getFriends", Reply::ok(reply));
        list = WzPassLayer::createWith(1, 2, 1);
        RootLayer::getInstance()->addDialog(list, true, true, 0, true);
        settle();
        auto* cell = dynamic_cast<WzPassItemCell*>(list->getTableView()->cellAtIndex(0));
        if (!cell) return nullptr;
        auto* start = dynamic_cast<CCControl*>(cell->mCellRoot->getChildByTag(WzPassLayer::kCellPanelTag)
                                                   ->getChildByTag(WzPassLayer::kStartTag));
        if (!tap(start)) return nullptr;
        settle();
        driver.advanceSeconds(0.5);
        return topDialog<WzInviteFriendLayer>();
    }
    // Set by openFromList and null until then.
    WzPassLayer* list = nullptr;
};

// Uses the friend screen's close button, where the earlier search test used its return button.
// Both must end on the same picker.
TEST_F(PickerFromTheListTest, ClosingTheFriendScreenOfTheSearchReturnsToThePickerOverTheList) {
    // This reply sets neither a result nor a lineup and still counts as accepted, since the picker
    // lists its friend.
    GetFriendsResp friends;
    *friends.add_friends() = makeFriend(1, GOLD, 10, 1);
    WzInviteFriendLayer* picker = openFromList(friends);
    ASSERT_NE(picker, nullptr);
    ASSERT_NE(picker->getFindButton(), nullptr);
    GetSearchResp found;
    found.set_result(0);
    found.add_players()->set_charid(77);
    server.on("social", "references", Reply::ok(found));
    ASSERT_TRUE(tap(dynamic_cast<CCControl*>(picker->getFindButton())));
    settle();
    driver.advanceSeconds(0.5);
    FrendLayer* search = topDialog<FrendLayer>();
    ASSERT_NE(search, nullptr);
    ASSERT_TRUE(tap(search->button(FrendLayer::kCloseButton)));
    driver.advanceSeconds(0.5);
    EXPECT_EQ(topDialog<WzInviteFriendLayer>(), picker) << "back on the picker";
    // The two dialogs are the stage list and the picker, so closing the friend screen removed only
    // that screen.
    EXPECT_EQ(RootLayer::getInstance()->getDialogStack().size(), 2u) << "the stage list stays under it";
    driver.advanceSeconds(2);
    // The picker still hires.
    ASSERT_TRUE(headless::tapTableCell(driver, picker->getTableView(), 0));
    driver.advanceSeconds(0.5);
    ASSERT_NE(CampaignScreens::lastFight(), nullptr);
    EXPECT_EQ(CampaignScreens::lastFight()->stageId, 101001);
}

// Friend records the fight could not field as shown: each refused at the row's tap before the fee,
// with its tip; the picker stays and no fight starts. The whole record is hired.
TEST_F(PickerFromTheListTest, AFriendWhoseRecordCannotFightIsRefusedBeforeTheFee) {
    struct Row {
        const char* what;
        // Changes one thing in an otherwise complete friend 5, so each refusal can be traced to
        // that single field.
        std::function<void(Friend&)> edit;
        // The expected refusal, or null when the hire must go through. A hero that cannot be
        // fielded gets the no-hero tip, while a missing price or an owner other than the friend
        // counts as an unreadable reply.
        const char* tip;
    } table[] = {
        {"robot 0", [](Friend& f) { f.mutable_robotf()->mutable_robot()->set_robotid(0); },
         WzInviteFriendLayer::kNoHeroTip},
        {"a hero without a game-data row",
         [](Friend& f) { f.mutable_robotf()->mutable_robot()->set_robotid(99); },
         WzInviteFriendLayer::kNoHeroTip},
        {"a hero without its id", [](Friend& f) { f.mutable_robotf()->mutable_robot()->set_id(0); },
         WzInviteFriendLayer::kNoHeroTip},
        {"no hero", [](Friend& f) { f.clear_robotf(); }, WzInviteFriendLayer::kNoHeroTip},
        {"no price", [](Friend& f) { f.clear_hiremoney(); }, WzModel::kUnreadableReplyTip},
        {"another player's hero", [](Friend& f) { f.mutable_robotf()->mutable_robot()->set_charid(9); },
         WzModel::kUnreadableReplyTip},
        {"a hero without its player", [](Friend& f) { f.mutable_robotf()->mutable_robot()->clear_charid(); },
         WzModel::kUnreadableReplyTip},
        {"the whole record", [](Friend&) {}, nullptr},
    };
    for (const Row& row : table) {
        SCOPED_TRACE(row.what);
        Friend hired = makeFriend(5, GOLD, 10, 2);
        row.edit(hired);
        GetFriendsResp friends;
        *friends.add_friends() = hired;
        WzInviteFriendLayer* picker = openFromList(friends);
        ASSERT_NE(picker, nullptr);
        ASSERT_TRUE(headless::tapTableCell(driver, picker->getTableView(), 0));
        driver.advanceSeconds(0.5);
        if (row.tip) {
            EXPECT_TRUE(tipShown(row.tip));
            EXPECT_EQ(CampaignScreens::lastFight(), nullptr) << "no fight, so no fee";
            EXPECT_EQ(BattleSceneLayer::existing(), nullptr);
            EXPECT_EQ(topDialog<WzInviteFriendLayer>(), picker) << "the picker stays";
        } else {
            ASSERT_NE(CampaignScreens::lastFight(), nullptr);
            ASSERT_NE(CampaignScreens::lastFight()->hired, nullptr);
            // Friend 5's hero has the id 50, so the fight received the record that was listed.
            EXPECT_EQ(CampaignScreens::lastFight()->hired->robot().id(), 50);
            ASSERT_NE(BattleSceneLayer::existing(), nullptr);
            EXPECT_EQ(BattleSceneLayer::existing()->getHireCurrency(), GOLD);
        }
        // Holds for the hired friend too: the battle is running, yet the price of 10 has not been
        // taken from the client's gold.
        EXPECT_EQ(login()->characters().gold(), 1000) << "nothing charged here";
        driver.advanceSeconds(2);
        // Each row must start without a battle, a recorded fight or an open dialog, or its checks
        // would see what the row before it left behind.
        leaveBattle();
        CampaignScreens::forgetLastFight();
        RootLayer::getInstance()->dismissAllDialog();
        driver.advanceFrames(1);
    }
}

}  // namespace
