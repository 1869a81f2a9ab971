// The daily challenge: locked kinds and difficulties, the order of the energy and cool-down
// checks, the countdown text, the reset price and counters, the fight hand-over, and replies
// refused in their message.
#include "FriendsTestSupport.h"

#include "BattleSceneLayer.h"
#include "FormationLayer.h"
#include "FriendFight.h"
#include "SosLayer.h"
#include "WzConfirmDialog.h"
#include "WzLoading.h"
#include "WzModel.h"
#include "support/CCNotificationCenter.h"

namespace {

using namespace cocos2d;
using namespace cocos2d::extension;
using friendtest::FriendsTest;
using wz::gameserver::Reply;

// Builds an accepted status reply with four difficulties for each kind, ids running from the base:
// kind 2 gets 201 to 204. The kinds are listed 2, 1, 3, the order of the screen's slots, so slot 0
// is kind 2, slot 1 is kind 1 and slot 2 is kind 3. Arguments named with 2 or 3 therefore belong
// to kinds, not to slots.
GetSosStatusResp status(int fought2 = 0, int cd2 = 0, int fought3 = 0, int cd3 = 0) {
    GetSosStatusResp reply;
    reply.set_result(0);
    for (auto [type, base, fought, cd] :
         {std::tuple{2, 201, fought2, cd2}, {1, 101, 0, 0}, {3, 301, fought3, cd3}}) {
        for (int d = 0; d < 4; ++d) {
            StageStatus* s = reply.add_status();
            s->set_sostype(type);
            s->set_sosid(base + d);
            // The fight count and cool-down belong to a kind as a whole and travel on its first
            // difficulty; the other three entries leave both fields unset.
            if (d == 0) {
                s->set_fightedtimes(fought);
                s->set_cd(cd);
            }
        }
    }
    return reply;
}

class SosLayerTest : public FriendsTest {
protected:
    void SetUp() override {
        FriendsTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(gameData({friendtest::kSosRows}));
        installScene("sos");
        installScene("window");
    }
    // Player login with the given energy and one daily counter of type 8. The counter's value is
    // the number of resets still left, not the number used, so (58, 1, 3) reads as 1/3 in the
    // reset dialog and a successful reset lowers it.
    LoginResp challenger(int energy, int resetsLeft, int resetsAllowed) {
        LoginResp login = player();
        login.mutable_characters()->set_energy(energy);
        login.add_fightqarr(100);
        CharDailyCounter* counter = login.add_dailycounterlist();
        counter->set_id(8);
        counter->set_type(8);
        counter->set_value(resetsLeft);
        counter->set_maxvalue(resetsAllowed);
        return login;
    }
    // Shows the screen straight from a reply, without a status request, and runs one frame so it
    // is in place before the first press.
    SosLayer* open(const GetSosStatusResp& reply) {
        SosLayer* screen = SosLayer::show(reply);
        driver.advanceFrames(1);
        return screen;
    }
    // Button of difficulty d, counted from 0. The tags come from the screen's own table, so they
    // need not be consecutive.
    static CCNode* hard(SosLayer* screen, int d) {
        return screen->hardPanel()->getChildByTag(SosLayer::kHardButtons[d]);
    }
    // Slots count from 0 but the buttons are tagged from 1: slot 2, which is kind 3, has tag 3.
    static CCNode* kindButton(SosLayer* screen, int s) { return screen->kindPanel()->getChildByTag(s + 1); }
    std::string dialogLine() {
        CCNode* tips = RootLayer::getInstance()->getTipContainer();
        if (tips->getChildrenCount() == 0) return "<none>";
        for (CCObject* child : tips->getChildren()->data())
            if (auto* d = dynamic_cast<WzConfirmDialog*>(child)) {
                // The price panel is tag 4 of the scene root, and the labels read below are tags 3
                // and 4 inside that panel; the two uses of 4 are unrelated. A dialog without a
                // scene root counts as one without a price panel.
                CCNode* panel = d->getSceneRoot() ? d->getSceneRoot()->getChildByTag(4) : nullptr;
                if (panel && panel->isVisible())
                    return hubtest::text(panel->getChildByTag(3)) + " " +
                           hubtest::text(panel->getChildByTag(4));
                return "<vip>";
            }
        return "<none>";
    }
};

TEST_F(SosLayerTest, LockedKindsAndDifficultiesTipTheirUnlockLevel) {
    logIn(challenger(58, 1, 3));
    SosLayer* screen = open(status());
    // A value of 2 goes with difficulties 0 and 1 open and index 2 the first locked one, which is
    // the button pressed further down. A value of 0 means the whole kind is locked, so its button
    // only gives a tip.
    EXPECT_EQ(screen->kind(0).iunLockid, 2);
    EXPECT_EQ(screen->kind(1).iunLockid, 0);
    press(kindButton(screen, 1));
    EXPECT_TRUE(tipShown("玩家等级达到10解锁", screen->kindPanel()));
    EXPECT_TRUE(screen->kindPanel()->isVisible());
    press(kindButton(screen, 0));
    EXPECT_TRUE(screen->hardPanel()->isVisible());
    // A locked button hides its cost caption and shows the lock in its place, so both sides of the
    // swap are checked.
    EXPECT_FALSE(hard(screen, 2)->getChildByTag(SosLayer::kCostCaptionTag)->isVisible());
    EXPECT_TRUE(hard(screen, 2)->getChildByTag(SosLayer::kLockTag)->isVisible());
    press(hard(screen, 2));
    EXPECT_TRUE(tipShown("玩家等级达到10解锁", screen->hardPanel()));
    const std::vector<std::string> sounds = played();
    EXPECT_NE(std::find(sounds.begin(), sounds.end(), "music/ui/lock.mp3"), sounds.end());
    // Pending work has to run before the count is taken, or a request sent by mistake could be
    // missed and the zero would prove nothing.
    settle();
    EXPECT_EQ(requestsFor("sos", "getNpc"), 0u);
}

// The order of two checks shows only when both would refuse, so the player is short of energy and
// kind 3 is also cooling down, with one fight done and 100 s to wait.
TEST_F(SosLayerTest, EnergyAndCooldownChecksRunInTheOrderOfTheDifficulty) {
    logIn(challenger(10, 1, 3));  // too little for every kind-3 difficulty
    SosLayer* screen = open(status(0, 0, 1, 100));
    press(kindButton(screen, 2));
    for (int d = 0; d < 4; ++d) {
        press(hard(screen, d));
        // Difficulties 0 and 2 test energy first, 1 and 3 test the cool-down first. Whichever
        // check comes first decides the tip.
        const char* expected = d % 2 == 0 ? SosLayer::kNoEnergyTip : SosLayer::kCooldownTip;
        EXPECT_TRUE(tipShown(expected, screen->hardPanel())) << d;
        // The tip is cleared each round, because difficulty 2 expects the same text as difficulty
        // 0 and a leftover could satisfy it.
        RootLayer::getInstance()->removeTip();
        driver.advanceFrames(1);
    }
    settle();
    EXPECT_EQ(requestsFor("sos", "getNpc"), 0u);
}

TEST_F(SosLayerTest, CountdownTextsAndTheTimer) {
    // Minutes and seconds are padded to two digits: 65 s is 1 * 60 + 5, giving "01:05". The format
    // has no hours, so 3600 s and the longer wait tried here give an empty text.
    for (auto [seconds, shown] : {std::pair{3599, "59:59"}, {65, "01:05"}, {3600, ""}, {7200, ""}})
        EXPECT_EQ(SosLayer::secondToTime(seconds), shown) << seconds;
    logIn(challenger(58, 1, 3));
    // Kind 3 fought once with 90 s to wait; kind 2 not fought yet shows no countdown.
    SosLayer* screen = open(status(0, 500, 1, 90));
    press(kindButton(screen, 0));
    // Kind 2 was sent with 500 s of cool-down but no fights, and the fight count decides: a
    // cool-down without a fight is not shown.
    EXPECT_FALSE(screen->hardPanel()->getChildByTag(SosLayer::kCountdown)->isVisible());
    // Leaves the difficulties of kind 2 so that another kind can be picked by the next press.
    screen->CallBtnCall(nullptr, 0);
    press(kindButton(screen, 2));
    EXPECT_EQ(hubtest::text(screen->hardPanel()->getChildByTag(SosLayer::kCountdown)), "01:30");
    driver.advanceSeconds(10);
    // Ten seconds off the 90 leaves 80, which is one minute and twenty seconds.
    EXPECT_EQ(hubtest::text(screen->hardPanel()->getChildByTag(SosLayer::kCountdown)), "01:20");
    // Longer in the background than the cool-down: the kind is free.
    CCNotificationCenter::sharedNotificationCenter()->postNotification("synchroTime",
                                                                       reinterpret_cast<CCObject*>(200));
    // The notification carries the 200 seconds as the pointer value itself, not as an object, so a
    // receiver must read it as a number and never dereference it. The wait had about 80 s left,
    // and the next timer second brings the label up to date.
    driver.advanceSeconds(1);
    // Taking 200 s from about 80 s goes below zero, so code that asks whether a kind is free has
    // to accept negative values as well as 0.
    EXPECT_LE(screen->kind(2).iColdTime, 0);
    EXPECT_FALSE(screen->hardPanel()->getChildByTag(SosLayer::kCountdown)->isVisible());
}

TEST_F(SosLayerTest, AFightGoesToTheBattleSceneAndItsEndRefreshesTheCounts) {
    logIn(challenger(58, 1, 3));
    SosLayer* screen = open(status());
    GetNpcResp npc;
    npc.set_result(0);
    server.on("sos", "getNpc", Reply::ok(npc));
    // This reply is not used by the opening, which got its status directly. It answers the request
    // that the "EnterSos" notification sets off after the fight.
    server.on("sos", "status", Reply::ok(status(1)));
    // The number of fights started is a static total that can carry over from other tests, so the
    // check compares with the value before the press.
    const int fights = FriendFight::sosFightsStarted();
    press(kindButton(screen, 0));
    press(hard(screen, 1));
    settle();
    // The second parameter is the id of the difficulty: base 201 plus index 1 gives 202.
    EXPECT_EQ(lastRequest("getNpc")->params, (std::vector<std::string>{"10001", "202"}));
    EXPECT_EQ(FriendFight::sosFightsStarted(), fights + 1);
    // The reply leaves its id out: the fight is still the challenge asked for.
    BattleSceneLayer* battle = BattleSceneLayer::existing();
    ASSERT_NE(battle, nullptr);
    ASSERT_NE(battle->getFormationLayer(), nullptr);
    ASSERT_NE(battle->getFormationLayer()->getChallengeReply(), nullptr);
    EXPECT_EQ(battle->getFormationLayer()->getChallengeReply()->sosid(), 202);
    // The same notification serves as the return from battle: the screen asks for its status again
    // and takes over the new counts.
    CCNotificationCenter::sharedNotificationCenter()->postNotification("EnterSos");
    settle();
    EXPECT_EQ(screen->kind(0).iFightedTimes, 1);
    // The label shows fights left out of three, so one fight done gives 3 - 1 = 2.
    EXPECT_EQ(hubtest::text(screen->hardPanel()->getChildByTag(SosLayer::kFightsLeft)), "2/3");
    EXPECT_TRUE(screen->hardPanel()->isVisible());
}

TEST_F(SosLayerTest, TheFirstDifficultyEndsTheChallengeGuide) {
    LoginResp login = challenger(58, 1, 3);
    login.mutable_characters()->set_guidestatus(10);
    logIn(login);
    SosLayer* screen = open(status());
    // The fight request is made to fail on purpose. The guide must end with the press itself,
    // whether or not a fight follows.
    server.on("sos", "getNpc", Reply::failure(500, "busy"));
    // Any node in the guide slot will do here, since the test only looks at whether the slot is
    // emptied and the progress value returns to 0.
    RootLayer::getInstance()->addGuide(CCNode::create());
    WzModelCenter::getSingleton()->guideEnabled = true;
    press(kindButton(screen, 0));
    press(hard(screen, 0));
    settle();
    EXPECT_EQ(RootLayer::getInstance()->getChildByTag(RootLayer::kGuideTag), nullptr);
    EXPECT_EQ(WzModelCenter::getSingleton()->getLoginInfo()->characters().guidestatus(), 0);
    EXPECT_FALSE(WzModelCenter::getSingleton()->guideEnabled) << "no guide runs any more";
    EXPECT_EQ(lastRequest("getNpc")->params, (std::vector<std::string>{"10001", "201"}));
}

TEST_F(SosLayerTest, ResetShowsThePriceThatIsChargedAndChecksTheCounter) {
    // Kind 2 used up; no resets left of three.
    logIn(challenger(58, 0, 3));
    // Three fights done out of three leaves none, which is what brings up the reset button and
    // turns a press on a difficulty into a reset question.
    SosLayer* screen = open(status(3));
    press(kindButton(screen, 0));
    EXPECT_TRUE(screen->hardPanel()->getChildByTag(SosLayer::kResetButton)->isVisible());
    press(hard(screen, 0));  // passes the checks, opens the reset flow
    EXPECT_EQ(dialogLine(), "30 (今日重置次数:0/3)");
    // The price is confirmed first and the counter checked second: with no resets left, agreeing
    // leads to the VIP dialog and nothing is sent.
    screen->oKButtonCallBack(nullptr, 0);
    EXPECT_EQ(dialogLine(), "<vip>");
    settle();
    EXPECT_EQ(requestsFor("sos", "reset"), 0u);
    RootLayer::getInstance()->removeTip();

    // Two resets left: the server charges 40, and the next confirmation shows 40.
    login()->mutable_dailycounterlist(login()->dailycounterlist_size() - 1)->set_value(2);
    // The counter was changed on the stored login after the screen opened, so the screen has to
    // read it at the press and not keep a copy from its opening.
    SosResetCounterResp reset;
    reset.set_sostype(2);
    reset.set_costlan(40);
    server.on("sos", "reset", Reply::ok(reset));
    login()->mutable_characters()->set_lancoin(100);
    // The dialog still offers the old price of 30, while the reply will name 40.
    press(screen->hardPanel()->getChildByTag(SosLayer::kResetButton));
    screen->oKButtonCallBack(nullptr, 0);
    settle();
    EXPECT_EQ(lastRequest("reset")->params, (std::vector<std::string>{"10001", "2"}));
    // The reply's price is what is taken: 100 - 40 = 60, not the 70 that the price of 30 would
    // leave.
    EXPECT_EQ(login()->characters().lancoin(), 60);
    EXPECT_EQ(WzModelCenter::getSingleton()->getDailyCounter(8)->value(), 1);
    EXPECT_EQ(screen->kind(0).iFightedTimes, 0);
    // The reply's price is also kept for the kind, so the next confirmation starts from 40.
    EXPECT_EQ(screen->resetPrice(0), 40);
}

TEST_F(SosLayerTest, AResetLowersOnlyTheLastResetCounter) {
    LoginResp login = challenger(58, 5, 5);
    // A second entry of type 8 follows the first: 5/5, then 2/3. The ids differ, but the type is
    // what a lookup by 8 has to go by.
    CharDailyCounter* last = login.add_dailycounterlist();
    last->set_id(9);
    last->set_type(8);
    last->set_value(2);
    last->set_maxvalue(3);
    logIn(login);
    SosLayer* screen = open(status(3));
    press(kindButton(screen, 0));
    press(screen->hardPanel()->getChildByTag(SosLayer::kResetButton));
    // The dialog reads 2/3, the last entry of the type. Showing one entry and lowering another
    // would let the two drift apart.
    EXPECT_EQ(dialogLine(), "30 (今日重置次数:2/3)");
    SosResetCounterResp reset;
    reset.set_sostype(2);
    reset.set_costlan(30);
    server.on("sos", "reset", Reply::ok(reset));
    screen->oKButtonCallBack(nullptr, 0);
    settle();
    ASSERT_EQ(requestsFor("sos", "reset"), 1u);
    // The local variable login hides the fixture's method of that name, so the stored reply is
    // reached through this->. The local one is the message prepared before logging in and shows no
    // changes.
    EXPECT_EQ(this->login()->dailycounterlist(0).value(), 5);
    EXPECT_EQ(this->login()->dailycounterlist(1).value(), 1);
    EXPECT_EQ(screen->kind(0).iFightedTimes, 0);
    // The player started with 50, and the price of 30 leaves 20.
    EXPECT_EQ(this->login()->characters().lancoin(), 20);
}

// A reset of kind 2 answered without its kind, naming kind 3, or without its price: no reset
// is known to have happened, so nothing is charged or counted and the next tap asks again (not
// the VIP dialog).
TEST_F(SosLayerTest, AResetAnsweredForNoKindOrAnotherOrWithoutItsPriceChangesNothing) {
    // Each reply spoils one thing only: the kind is absent, the kind is 3 although 2 was asked
    // for, or the price is absent. All three arrive under a good header, so only the message can
    // give them away.
    SosResetCounterResp noKind;
    noKind.set_costlan(10);
    SosResetCounterResp otherKind;
    otherKind.set_sostype(3);
    otherKind.set_costlan(10);
    SosResetCounterResp noPrice;
    noPrice.set_sostype(2);
    struct Case {
        const char* what;
        SosResetCounterResp reply;
    } cases[] = {{"no sosType", noKind}, {"another kind", otherKind}, {"no costLan", noPrice}};
    logIn(challenger(58, 1, 3));
    login()->mutable_characters()->set_lancoin(100);
    SosLayer* screen = open(status(3));
    press(kindButton(screen, 0));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        server.on("sos", "reset", Reply::ok(c.reply));
        // Comparing the whole serialized login covers the coins, the counters and everything else
        // in it at once, so a partial change cannot slip by.
        const std::string before = login()->SerializeAsString();
        const int fought = screen->kind(0).iFightedTimes;
        press(screen->hardPanel()->getChildByTag(SosLayer::kResetButton));
        // The counter still reads 1/3 in the second and third round, which shows that the earlier
        // bad replies did not use up the single reset.
        EXPECT_EQ(dialogLine(), "30 (今日重置次数:1/3)") << "the confirmation, not the VIP dialog";
        screen->oKButtonCallBack(nullptr, 0);
        settle();
        EXPECT_EQ(lastRequest("reset")->params, (std::vector<std::string>{"10001", "2"}));
        EXPECT_EQ(login()->SerializeAsString(), before);
        EXPECT_EQ(screen->kind(0).iFightedTimes, fought);
        EXPECT_EQ(screen->resetPrice(0), 30);
        EXPECT_TRUE(tipShown(WzModel::kUnreadableReplyTip));
        RootLayer::getInstance()->removeTip();
    }
    // One request per round: after a bad reply the screen is still willing to ask again.
    EXPECT_EQ(requestsFor("sos", "reset"), 3u);
}

TEST_F(SosLayerTest, RepliesRefusedInTheirMessage) {
    logIn(challenger(58, 1, 3));
    SosLayer* screen = open(status());
    // A refused status takes the screen off display further down, which could destroy it. The
    // extra reference keeps it valid for the checks that follow and is given back at the end.
    screen->retain();
    // A fight refused: no hand-over, its tip.
    GetNpcResp npc;
    // The header is good and the refusal sits in the message, so a handler that looks only at the
    // header would start a fight.
    npc.set_result(7);
    server.on("sos", "getNpc", Reply::ok(npc));
    const int fights = FriendFight::sosFightsStarted();
    press(kindButton(screen, 0));
    press(hard(screen, 0));
    settle();
    EXPECT_EQ(requestsFor("sos", "getNpc"), 1u);
    EXPECT_EQ(FriendFight::sosFightsStarted(), fights);
    EXPECT_TRUE(tipShown(WzModel::kRefusedTip));
    RootLayer::getInstance()->removeTip();
    // A refused status closes the screen, with its tip; a header failure leaves it open.
    server.on("sos", "status", Reply::failure(500, "稍后再试"));
    CCNotificationCenter::sharedNotificationCenter()->postNotification("EnterSos");
    settle();
    EXPECT_TRUE(screen->isRunning());
    // The refused reply also carries a fight count of 1. The count staying 0 later proves that the
    // result is checked before any content is taken over.
    GetSosStatusResp refused = status(1);
    refused.set_result(7);
    server.on("sos", "status", Reply::ok(refused));
    CCNotificationCenter::sharedNotificationCenter()->postNotification("EnterSos");
    settle();
    EXPECT_FALSE(screen->isRunning());
    EXPECT_TRUE(tipShown(WzModel::kRefusedTip));
    EXPECT_EQ(screen->kind(0).iFightedTimes, 0);
    // Both the failed and the refused request must take down their loading display; a count above
    // 0 would leave it up.
    EXPECT_EQ(WzLoading::getCount(), 0);
    screen->release();
}

TEST_F(SosLayerTest, NoResetAllowedNamesTheFallbackVipLevelWithoutGameDataRows) {
    // An allowance of 0 differs from having used up three: the button goes straight to the VIP
    // dialog without offering a price first. The level named there is a fallback, because the
    // fixture loads only the challenge rows.
    logIn(challenger(58, 0, 0));
    SosLayer* screen = open(status(3));
    press(kindButton(screen, 0));
    press(screen->hardPanel()->getChildByTag(SosLayer::kResetButton));
    EXPECT_EQ(dialogLine(), "<vip>");
    EXPECT_TRUE(logged("no VIP level allows challenge resets"));
}

}  // namespace

namespace {

// Kinds the status lists nothing for: the lock tip names the level of the kind's first
// difficulty in the game data.
TEST_F(SosLayerTest, AKindTheStatusLeavesOutNamesItsLevelFromTheGameData) {
    // Only kind 2 is listed, with ids 201 to 204, so slots 1 and 2 have no entry from which to
    // take an unlock level.
    GetSosStatusResp onlyGold;
    onlyGold.set_result(0);
    for (int d = 0; d < 4; ++d) {
        StageStatus* s = onlyGold.add_status();
        s->set_sostype(2);
        s->set_sosid(201 + d);
    }
    for (double pace : friendtest::kPaces) {
        SCOPED_TRACE(pace);
        logIn(challenger(58, 1, 3));
        // With the player at level 0 as well, a tip that names 0 would give away a missing level
        // or one taken from the wrong place.
        login()->mutable_characters()->set_level(0);
        SosLayer* screen = open(onlyGold);
        // Slot 1 is kind 1 with level 10, and slot 2 is kind 3 with level 1. The two differ, so a
        // level read from the wrong kind fails.
        for (auto [slot, tip] : {std::pair{1, "玩家等级达到10解锁"}, {2, "玩家等级达到1解锁"}}) {
            tapOn(kindButton(screen, slot), 0);
            EXPECT_TRUE(tipShown(tip, screen->kindPanel())) << slot;
            // The wait after the tap gives a late reaction time to show; a locked kind must not
            // open its difficulties afterwards either.
            driver.advanceSeconds(pace);
            EXPECT_TRUE(screen->kindPanel()->isVisible());
        }
        EXPECT_FALSE(tipShown("玩家等级达到0解锁"));
        nextCase();
    }
}

// A difficulty the status leaves out is locked with its level from the game data.
TEST_F(SosLayerTest, ADifficultyTheStatusLeavesOutNamesItsLevelFromTheGameData) {
    // The list stops at 202, so indexes 2 and 3 have no entry. Index 3 is tapped because its
    // level, 20, differs from the 10 of index 2.
    GetSosStatusResp twoOfGold;
    twoOfGold.set_result(0);
    for (int d = 0; d < 2; ++d) {
        StageStatus* s = twoOfGold.add_status();
        s->set_sostype(2);
        s->set_sosid(201 + d);
        if (d == 0) s->set_fightedtimes(0);
    }
    for (double pace : friendtest::kPaces) {
        SCOPED_TRACE(pace);
        logIn(challenger(58, 1, 3));
        SosLayer* screen = open(twoOfGold);
        tapOn(kindButton(screen, 0), pace);
        ASSERT_TRUE(screen->hardPanel()->isVisible());
        tapOn(hard(screen, 3), 0);
        EXPECT_TRUE(tipShown("玩家等级达到20解锁", screen->hardPanel()));
        driver.advanceSeconds(pace);
        settle();
        EXPECT_EQ(requestsFor("sos", "getNpc"), 0u);
        nextCase();
    }
}

// Without any game-data row for a kind there is no level to name.
TEST_F(FriendsTest, AChallengeKindWithoutGameDataSaysItIsNotOpen) {
    // The base fixture is used on purpose: the derived one loads the challenge rows in its SetUp,
    // and this case needs them absent.
    installScene("sos");
    logIn(player());
    GetSosStatusResp none;
    none.set_result(0);
    SosLayer* screen = SosLayer::show(none);
    ASSERT_NE(screen, nullptr);
    driver.advanceFrames(1);
    // Tag 3 is slot 2, hence kind 3 in the log line below.
    tapOn(screen->kindPanel()->getChildByTag(3), 0);
    EXPECT_TRUE(tipShown(SosLayer::kNotOpenTip, screen->kindPanel()));
    EXPECT_TRUE(logged("no soss_soss row for challenge kind 3, difficulty 1"));
    // A missing row must not turn into a level of 0 in the ordinary lock tip.
    EXPECT_FALSE(tipShown("玩家等级达到0解锁"));
}

}  // namespace
