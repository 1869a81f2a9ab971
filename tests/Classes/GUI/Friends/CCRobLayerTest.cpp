// The rob screen: the checks before a rob, the client's threshold, short target replies and
// replies without their counts, a refused rob, the cool-down and its skip, and the tips it
// leaves when it closes.
#include "FriendsTestSupport.h"

#include "BattleSceneLayer.h"
#include "CCRobLayer.h"
#include "CCDirector.h"
#include "FriendFight.h"
#include "WzConfirmDialog.h"
#include "WzLoading.h"
#include "WzModel.h"
#include "support/CCNotificationCenter.h"

#include <functional>

namespace {

using namespace cocos2d;
using namespace cocos2d::extension;
using friendtest::FriendsTest;
using wz::gameserver::Reply;

// Builds a target reply whose numbers follow from the index: target 1 is character 501 at level 11
// with 2000 fight power. Hero table ids cycle through 1 to 4, so a fifth hero uses 1 again. The
// counts are 4 of 5 robs left and 20 lan coins for a skip.
SocialFindRobTargetResp targets(int count, int cd = 0, int heroes = 3) {
    SocialFindRobTargetResp reply;
    for (int i = 0; i < count; ++i) {
        RobbedUser* u = reply.add_robtargets();
        u->set_charid(500 + i);
        u->set_nickname("T" + std::to_string(i));
        u->set_level(10 + i);
        u->set_leaderxmlid(1);
        u->set_fightpower(1000 * (i + 1));
        u->set_awardtype(static_cast<AwardType>(4));
        for (int k = 0; k < heroes; ++k) {
            RobotBasic* r = u->add_fightablerobots();
            r->set_id(k + 1);
            r->set_robotxmlid(k % 4 + 1);
            r->set_level(5);
        }
    }
    reply.set_roblefttimes(4);
    reply.set_robtotaltimes(5);
    reply.set_robcd(cd);
    reply.set_resetneedlancoin(20);
    return reply;
}

// Sets up the rob screen on a prepared login and reply, and gives access to its cards, labels and
// dialogs.
class CCRobLayerTest : public FriendsTest {
protected:
    CCRobLayerTest() = default;
    // Lets a derived fixture choose the window size, which has to be known before SetUp() runs.
    explicit CCRobLayerTest(const headless::TestDriver::Options& window) : FriendsTest(window) {}
    void SetUp() override {
        FriendsTest::SetUp();
        installScene("rob");
        installScene("window");
    }
    // Two counters of the same type are stored, first 9 and then robsLeft. With robsLeft at 0,
    // code that stopped at the first would still see 9 robs and send the request.
    LoginResp robber(int robEnergy, int robsLeft = 3) {
        LoginResp login = player();
        login.mutable_characters()->set_robenergy(robEnergy);
        CharDailyCounter* counter = login.add_dailycounterlist();
        counter->set_type(11);
        counter->set_id(1);
        counter->set_charid(10001);
        counter->set_value(9);
        counter = login.add_dailycounterlist();  // the last of a type counts
        counter->set_type(11);
        counter->set_id(1);
        counter->set_charid(10001);
        counter->set_value(robsLeft);
        return login;
    }
    // Advances one frame so the screen is on the scene before the test presses or reads anything.
    CCRobLayer* open(const SocialFindRobTargetResp& reply) {
        CCRobLayer* screen = CCRobLayer::show(reply);
        driver.advanceFrames(1);
        return screen;
    }
    static CCNode* robButton(CCRobLayer* screen, int i) {
        return screen->card(i)->getChildByTag(CCRobLayer::kCardRobButton);
    }
    static std::string text(CCRobLayer* screen, int tag) {
        return hubtest::text(screen->getSceneRoot()->getChildByTag(tag));
    }
    // The VIP confirmation is kept in the tip container and not on the dialog stack. An empty
    // container may have no child array, so the count is checked first.
    bool vipDialogOpen() {
        CCNode* tips = RootLayer::getInstance()->getTipContainer();
        if (tips->getChildrenCount() == 0) return false;
        for (CCObject* child : tips->getChildren()->data())
            if (dynamic_cast<WzConfirmDialog*>(child)) return true;
        return false;
    }
};

// Each case fails one check and passes the others, and the last passes them all: 3 rob energy is
// one too few, 4 is just enough, no robs left brings the VIP dialog, and a running cool-down
// brings its tip.
TEST_F(CCRobLayerTest, RobChecksEnergyCountAndCooldownBeforeSending) {
    StartRobResp rob;
    rob.set_result(0);
    server.on("social", "startRob", Reply::ok(rob));
    struct Case {
        int robEnergy, robsLeft, cd;
        const char* tip;  // null: sent, or the VIP dialog when robsLeft is 0
    };
    for (const Case& c : {Case{3, 3, 0, CCRobLayer::kNoRobEnergyTip}, Case{9, 0, 0, nullptr},
                          Case{9, 3, 40, CCRobLayer::kCooldownTip}, Case{4, 3, 0, nullptr}}) {
        logIn(robber(c.robEnergy, c.robsLeft));
        CCRobLayer* screen = open(targets(3, c.cd));
        ASSERT_NE(screen, nullptr);
        // Requests add up over the cases, so each case compares with the count taken just before
        // its press.
        const std::size_t before = requestsFor("social", "startRob");
        press(robButton(screen, 1));
        settle();
        if (c.tip) {
            EXPECT_TRUE(tipShown(c.tip, screen->card(1))) << c.tip;
        }
        EXPECT_EQ(vipDialogOpen(), c.robsLeft == 0) << c.robEnergy;
        // A null tip has two meanings in the table; robsLeft tells the sent rob from the VIP
        // dialog.
        const bool sent = !c.tip && c.robsLeft > 0;
        EXPECT_EQ(requestsFor("social", "startRob"), before + (sent ? 1 : 0)) << c.robEnergy;
        if (sent) {
            // Card 1 holds character 501, so the request must name the player, 10001, and then
            // that target.
            EXPECT_EQ(lastRequest("startRob")->params, (std::vector<std::string>{"10001", "501", "1"}));
        }
        nextCase();
    }
}

// The reply names an energy need of its own, and the screen must not use it. Named 6 still lets 5
// and 4 through, and named 2 still stops 3.
TEST_F(CCRobLayerTest, TheThresholdIsTheClientsFourWhateverTheReplyNames) {
    StartRobResp rob;
    rob.set_result(0);
    server.on("social", "startRob", Reply::ok(rob));
    struct Case {
        int named, robEnergy;
        bool sent;
    } cases[] = {{6, 5, true}, {6, 4, true}, {2, 3, false}};
    for (const Case& c : cases) {
        logIn(robber(c.robEnergy));
        SocialFindRobTargetResp reply = targets(3);
        reply.set_robneedrobenergy(c.named);
        CCRobLayer* screen = open(reply);
        const std::size_t before = requestsFor("social", "startRob");
        press(robButton(screen, 0));
        // Looked at before settle(), while the tip is still fresh over the card that was pressed.
        EXPECT_EQ(tipShown(CCRobLayer::kNoRobEnergyTip, screen->card(0)), !c.sent) << c.named << c.robEnergy;
        settle();
        EXPECT_EQ(requestsFor("social", "startRob"), before + (c.sent ? 1 : 0)) << c.named << c.robEnergy;
        // The player leaves the fight a sent rob opened before the next press on this screen.
        if (BattleSceneLayer::existing()) {
            CCDirector::sharedDirector()->popScene();
            driver.advanceFrames(2);
        }
        nextCase();
    }
}

// The transport succeeds but the message carries result 7, so neither the fight nor anything
// leading to it may begin.
TEST_F(CCRobLayerTest, ARobRefusedInItsMessageStartsNoFight) {
    logIn(robber(9));
    CCRobLayer* screen = open(targets(3));
    StartRobResp rob;
    rob.set_result(7);
    server.on("social", "startRob", Reply::ok(rob));
    // The counter runs over the whole process, so the test compares with its value before the
    // press and not with zero.
    const int fights = FriendFight::robFightsStarted();
    press(robButton(screen, 1));
    settle();
    EXPECT_EQ(requestsFor("social", "startRob"), 1u);
    EXPECT_EQ(FriendFight::robFightsStarted(), fights);
    EXPECT_TRUE(tipShown(WzModel::kRefusedTip));
    EXPECT_EQ(WzLoading::getCount(), 0);
}

// Fields missing from a reply are different from fields set to 0. The screen must take the new
// targets and keep its own robs, cool-down and skip price.
TEST_F(CCRobLayerTest, NewTargetsWithoutTheirCountsKeepTheScreens) {
    logIn(robber(9));
    CCRobLayer* screen = open(targets(3, 600));
    SocialFindRobTargetResp bare = targets(2);
    // Clearing a field makes it absent. Setting the cool-down to 0 instead would end it, and the
    // skip button would be gone.
    bare.clear_roblefttimes();
    bare.clear_robtotaltimes();
    bare.clear_robcd();
    bare.clear_resetneedlancoin();
    server.on("social", "robTargets", Reply::ok(bare));
    // This notification makes the screen ask for new targets, without a press on the change
    // button, which is hidden during a cool-down.
    CCNotificationCenter::sharedNotificationCenter()->postNotification("EnterFriendHome", nullptr);
    settle();
    // The reply has two targets, so the third card must have lost the three heroes it had.
    EXPECT_EQ(screen->heroCount(2), 0) << "the targets are the reply's";
    EXPECT_EQ(text(screen, CCRobLayer::kRobs), "4/5");
    // The clock goes on from the 600 it opened with, less the few seconds the test has taken.
    EXPECT_GT(screen->robCD(), 590);
    EXPECT_TRUE(screen->getSceneRoot()->getChildByTag(CCRobLayer::kSkipButton)->isVisible());
}

// Three full cards get a reply with one target. What the reply does not fill must be emptied, or a
// rob could go to a player who is no longer offered.
TEST_F(CCRobLayerTest, AShortTargetReplyClearsTheCardsItDoesNotFill) {
    logIn(robber(9));
    CCRobLayer* screen = open(targets(3, 0, 6));
    EXPECT_EQ(screen->heroCount(2), 6);
    server.on("social", "robTargets", Reply::ok(targets(1, 0, 2)));
    press(screen->getSceneRoot()->getChildByTag(CCRobLayer::kChangeButton));
    settle();
    EXPECT_EQ(screen->target(0).iCharId, 500);
    EXPECT_EQ(screen->heroCount(0), 2);
    for (int i : {1, 2}) {
        // Character id 0 stands for an empty card, and its rob button is hidden.
        EXPECT_EQ(screen->target(i).iCharId, 0) << i;
        EXPECT_EQ(screen->heroCount(i), 0) << i;
        EXPECT_FALSE(robButton(screen, i)->isVisible()) << i;
    }
    // The button can't be pressed any more, so its handler is called directly. It has to notice
    // the empty card itself and send nothing.
    screen->onRobBtnCall3(robButton(screen, 2), 0);
    settle();
    EXPECT_EQ(requestsFor("social", "startRob"), 0u);
    // An empty body is a failure like any other: the network-failure dialog.
    server.on("social", "robTargets", Reply::emptyBody());
    CCNotificationCenter::sharedNotificationCenter()->postNotification("EnterFriendHome", nullptr);
    settle();
    EXPECT_TRUE(logged("error  data is null"));
    // A failed fetch leaves the last good targets on the cards.
    EXPECT_EQ(screen->target(0).iCharId, 500);
}

// 3725 seconds are 1 hour, 2 minutes and 5 seconds. While the clock runs the skip button takes the
// place of the change button, and they swap back when it ends.
TEST_F(CCRobLayerTest, CooldownCountsDownAndSwapsTheButtons) {
    logIn(robber(9));
    CCRobLayer* screen = open(targets(3, 3725));
    EXPECT_EQ(text(screen, CCRobLayer::kCooldown), "01:02:05");
    EXPECT_TRUE(screen->getSceneRoot()->getChildByTag(CCRobLayer::kSkipButton)->isVisible());
    EXPECT_FALSE(screen->getSceneRoot()->getChildByTag(CCRobLayer::kChangeButton)->isVisible());
    EXPECT_EQ(text(screen, CCRobLayer::kRobs), "4/5");
    driver.advanceSeconds(3);
    EXPECT_EQ(text(screen, CCRobLayer::kCooldown), "01:02:02");
    // Only 3722 seconds are left, so this goes past the end; the clock has to stop at 0 and not
    // turn negative.
    driver.advanceSeconds(3725);
    EXPECT_EQ(screen->robCD(), 0);
    EXPECT_FALSE(screen->getSceneRoot()->getChildByTag(CCRobLayer::kSkipButton)->isVisible());
    EXPECT_TRUE(screen->getSceneRoot()->getChildByTag(CCRobLayer::kChangeButton)->isVisible());
}

// Tries the skip first with too few coins and then with enough, and watches that neither the
// dialog nor the closing screen takes other tips with it.
TEST_F(CCRobLayerTest, SkippingTheCooldownChecksCoinsAndClosesOnlyItsDialog) {
    LoginResp poor = robber(9);
    // One coin short of the price of 20 that the target reply names.
    poor.mutable_characters()->set_lancoin(19);
    logIn(poor);
    CCRobLayer* screen = open(targets(3, 600));
    press(screen->getSceneRoot()->getChildByTag(CCRobLayer::kSkipButton));
    ASSERT_NE(screen->skipDialog(), nullptr);
    screen->oKRightEnterBack(nullptr, 0);
    EXPECT_TRUE(tipShown(CCRobLayer::kNoLanTip, screen->skipDialog()));
    settle();
    EXPECT_EQ(requestsFor("social", "resetRobCD"), 0u);

    // The refused skip leaves its dialog open, so raising the balance is enough to confirm again
    // on the same one.
    login()->mutable_characters()->set_lancoin(50);
    // An unrelated tip in the same container. It has to outlast the skip and the closing of the
    // screen.
    RootLayer::getInstance()->BounchTip(nullptr, "other tip", 100, 100, false);
    SocialFindRobTargetResp reset;
    reset.set_robcd(0);
    reset.set_resetneedlancoin(20);
    server.on("social", "resetRobCD", Reply::ok(reset));
    screen->oKRightEnterBack(nullptr, 0);
    // The dialog goes at once on OK, before the reply arrives, which leaves no second OK to press.
    EXPECT_EQ(screen->skipDialog(), nullptr);
    settle();
    EXPECT_EQ(requestsFor("social", "resetRobCD"), 1u);
    // 50 - 20 = 30, taken when the reply has come.
    EXPECT_EQ(login()->characters().lancoin(), 30);
    EXPECT_EQ(screen->robCD(), 0);
    EXPECT_TRUE(screen->getSceneRoot()->getChildByTag(CCRobLayer::kChangeButton)->isVisible());
    EXPECT_TRUE(tipShown("other tip"));
    // The hero panel shares the tip container with other tips, so the screen can't clear the
    // container and has to remove its own panel.
    EXPECT_EQ(screen->heroInfoPanel()->getParent(), RootLayer::getInstance()->getTipContainer());

    // Closing the screen takes its own panel away and leaves the others' tips.
    CCSprite* panel = screen->heroInfoPanel();
    // The container may hold the last reference, so the panel is retained to make its parent
    // readable after it has been removed.
    panel->retain();
    press(screen->getSceneRoot()->getChildByTag(CCRobLayer::kCloseButton));
    driver.advanceFrames(2);
    EXPECT_EQ(panel->getParent(), nullptr);
    EXPECT_TRUE(tipShown("other tip"));
    panel->release();
}

// A reply without a body must not count as a skip: the coins stay at 50 and the clock keeps
// running.
TEST_F(CCRobLayerTest, ResetWithAnEmptyBodyGoesToTheFailureDialogAndChargesNothing) {
    logIn(robber(9));
    CCRobLayer* screen = open(targets(3, 600));
    server.on("social", "resetRobCD", Reply::emptyBody());
    press(screen->getSceneRoot()->getChildByTag(CCRobLayer::kSkipButton));
    screen->oKRightEnterBack(nullptr, 0);
    settle();
    EXPECT_TRUE(logged("error  data is null"));
    EXPECT_EQ(login()->characters().lancoin(), 50);
    EXPECT_GT(screen->robCD(), 0);
}

// Covers the whole round: the rob is sent, the fight starts, and the notification at its end
// fetches new targets with their own cool-down.
TEST_F(CCRobLayerTest, ARobThatSucceedsHandsTheFightOverAndTheEndFetchesNewTargets) {
    logIn(robber(9));
    CCRobLayer* screen = open(targets(3));
    // The reply must be about the character on the pressed card: card 2 holds 500 + 2 = 502.
    server.on("social", "startRob", Reply::ok(friendtest::robOf(502)));
    server.on("social", "robTargets", Reply::ok(targets(3, 120)));
    const int fights = FriendFight::robFightsStarted();
    press(robButton(screen, 2));
    settle();
    EXPECT_EQ(FriendFight::robFightsStarted(), fights + 1);
    // The 1 is a bare marker and no real object, so whoever receives it may compare it but must
    // not use it as a pointer.
    CCNotificationCenter::sharedNotificationCenter()->postNotification("EnterFriendHome",
                                                                       reinterpret_cast<CCObject*>(1));
    settle();
    // The screen opened without a cool-down, so 120 can only come from the newly fetched reply.
    EXPECT_EQ(screen->robCD(), 120);
}

}  // namespace

namespace {

// A rob of the second target (character 501) answered by replies that are not that fight.
TEST_F(CCRobLayerTest, ARobReplyAboutAnotherPlayerOrWithoutDefendersStartsNoFight) {
    // Each entry changes a good rob reply in its own way and says through fought whether a fight
    // may still start. 502 is itself one of the targets on the screen, so being on a card is not
    // enough: the reply must be about the one that was pressed.
    const std::vector<friendtest::RobReply> cases = friendtest::robReplies({502, 930001});
    for (const friendtest::RobReply& c : cases) {
        for (double pace : friendtest::kPaces) {
            // The outcome must not depend on the random numbers, so each reply and pace is run
            // with three seeds, and the trace names the one that failed.
            for (unsigned seed : {1u, 77u, 4096u}) {
                SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(pace) + " s, seed " +
                             std::to_string(seed));
                GameRandom::install(nullptr);
                GameRandom::seed(seed);
                logIn(robber(9));
                CCRobLayer* screen = open(targets(3));
                // Starts from a correct reply for the pressed target, so the case's change is the
                // one difference.
                StartRobResp rob = friendtest::robOf(501);
                c.change(rob);
                server.on("social", "startRob", Reply::ok(rob));
                // A snapshot of the stored player data. The check at the end expects it unchanged
                // even when the fight starts.
                const std::string before = stored();
                const int fights = FriendFight::robFightsStarted();
                // The reply lands after the player's hand has waited.
                server.holdReplies();
                tapOn(robButton(screen, 1), pace);
                server.releaseReplies();
                settle();
                // The unreadable-reply tip and the fight exclude each other, so this holds for
                // good and bad replies alike.
                EXPECT_EQ(tipShown(WzModel::kUnreadableReplyTip), !c.fought);
                driver.advanceSeconds(pace);
                ASSERT_NE(lastRequest("startRob"), nullptr);
                EXPECT_EQ(lastRequest("startRob")->params, (std::vector<std::string>{"10001", "501", "1"}));
                EXPECT_EQ(FriendFight::robFightsStarted(), fights + (c.fought ? 1 : 0));
                EXPECT_EQ(BattleSceneLayer::existing() != nullptr, c.fought);
                EXPECT_EQ(stored(), before);
                EXPECT_EQ(WzLoading::getCount(), 0);
                nextCase();
                // Without this the exact parameters checked above could come from an earlier
                // round.
                server.clearRequests();
            }
        }
    }
}

}  // namespace

namespace {

// The cool-down skipped through its confirmation: a reply charges the figure it names; one
// without it is no skip.
TEST_F(CCRobLayerTest, ASkipChargesTheFigureItsReplyNamesAndOneWithoutItChargesNothing) {
    // The charge follows the reply and not the price the screen opened with, which is 20 in all
    // cases. A reply with no figure counts as refused, while one that merely leaves out the
    // cool-down is still a skip.
    struct Case {
        const char* name;
        std::function<void(SocialFindRobTargetResp&)> change;
        int charged;  // -1: refused
    };
    const Case cases[] = {
        {"the server's reply", [](SocialFindRobTargetResp&) {}, 20},
        {"another figure", [](SocialFindRobTargetResp& r) { r.set_resetneedlancoin(25); }, 25},
        {"no cool-down named", [](SocialFindRobTargetResp& r) { r.clear_robcd(); }, 20},
        {"an empty message", [](SocialFindRobTargetResp& r) { r = SocialFindRobTargetResp(); }, -1},
        {"no figure", [](SocialFindRobTargetResp& r) { r.clear_resetneedlancoin(); }, -1},
    };
    for (const Case& c : cases) {
        for (double pace : friendtest::kPaces) {
            SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(pace) + " s");
            logIn(robber(9));
            CCRobLayer* screen = open(targets(3, 600));
            // Begins as a complete reply with cool-down 0 and figure 20, from which each case
            // takes away or changes what it names.
            SocialFindRobTargetResp reset = targets(3, 0);
            c.change(reset);
            server.on("social", "resetRobCD", Reply::ok(reset));
            tapOn(screen->getSceneRoot()->getChildByTag(CCRobLayer::kSkipButton), pace);
            ASSERT_NE(screen->skipDialog(), nullptr);
            const std::string before = stored();
            // Keeps the answer back until the tap on OK is over, so the reply is handled after the
            // dialog has been dealt with.
            server.holdReplies();
            tapOn(okOf(screen->skipDialog()), pace);
            server.releaseReplies();
            settle();
            EXPECT_EQ(tipShown(WzModel::kUnreadableReplyTip), c.charged < 0);
            driver.advanceSeconds(pace);
            EXPECT_EQ(requestsFor("social", "resetRobCD"), 1u);
            EXPECT_EQ(screen->skipDialog(), nullptr);
            if (c.charged < 0) {
                EXPECT_EQ(stored(), before);
                // After a refused skip the clock must go on from where it was, not start again or
                // stop.
                EXPECT_GT(screen->robCD(), 590);
                EXPECT_TRUE(screen->getSceneRoot()->getChildByTag(CCRobLayer::kSkipButton)->isVisible());
            } else {
                // The figure 25 leaves 25 of the 50 coins, and 20 leaves 30.
                EXPECT_EQ(login()->characters().lancoin(), 50 - c.charged);
                // Also holds when the reply names no cool-down: a paid skip ends the one on the
                // screen.
                EXPECT_EQ(screen->robCD(), 0);
                EXPECT_TRUE(screen->getSceneRoot()->getChildByTag(CCRobLayer::kChangeButton)->isVisible());
            }
            EXPECT_EQ(WzLoading::getCount(), 0);
            nextCase();
            server.clearRequests();
        }
    }
}

// The confirmation left open while the cool-down runs out: OK skips nothing and charges
// nothing.
TEST_F(CCRobLayerTest, ASkipConfirmedAfterTheCooldownRanOutSendsNothing) {
    for (double pace : friendtest::kPaces) {
        SCOPED_TRACE(pace);
        logIn(robber(9));
        // A cool-down of 3 seconds, so that the 4 seconds waited below run it out while the dialog
        // is still open.
        CCRobLayer* screen = open(targets(3, 3));
        // A good reply stands ready, so if a request were sent it would succeed and the coins
        // would drop.
        server.on("social", "resetRobCD", Reply::ok(targets(3, 0)));
        tapOn(screen->getSceneRoot()->getChildByTag(CCRobLayer::kSkipButton), pace);
        ASSERT_NE(screen->skipDialog(), nullptr);
        driver.advanceSeconds(4);
        EXPECT_EQ(screen->robCD(), 0);
        ASSERT_NE(screen->skipDialog(), nullptr) << "the confirmation stays while the clock runs";
        // The snapshot is taken after the clock has run out and before OK, so any change must come
        // from the confirmation.
        const std::string before = stored();
        // Taps without a pause, so the tip can be checked straight after the touch.
        driver.tap(headless::worldCentreOf(okOf(screen->skipDialog())));
        EXPECT_TRUE(tipShown(CCRobLayer::kCooldownOverTip));
        driver.advanceSeconds(pace);
        settle();
        EXPECT_EQ(requestsFor("social", "resetRobCD"), 0u);
        EXPECT_EQ(screen->skipDialog(), nullptr);
        EXPECT_EQ(stored(), before);
        nextCase();
    }
}

}  // namespace

namespace {

// Runs the same screen in windows of different widths. The width comes from the test parameter and
// goes to the base fixture's constructor.
class CCRobLayerWidthTest : public CCRobLayerTest, public ::testing::WithParamInterface<int> {
protected:
    CCRobLayerWidthTest() : CCRobLayerTest(friendtest::window(GetParam())) {}
};

// The rows of the screen keep their places against the target cards on every width: the top
// row (rob coins, fight power, robs) and the bottom strip (the cool-down, skip and new targets).
TEST_P(CCRobLayerWidthTest, TheTopRowAndTheBottomStripMoveWithTheCards) {
    logIn(robber(9));
    for (int cd : {0, 600}) {
        CCRobLayer* screen = open(targets(3, cd));
        // Distances are measured from the first card, so the test holds wherever the whole group
        // ends up in the window.
        const float cards = headless::worldCentreOf(screen->card(0)).x;
        // Places in the scene file, against the first card at 232.
        for (auto [tag, x] : {std::pair{CCRobLayer::kRobCoins, 120},
                              {CCRobLayer::kFightPower, 560},
                              {CCRobLayer::kRobs, 760},
                              {CCRobLayer::kCooldownCaption, 600},
                              {CCRobLayer::kCooldown, 700},
                              {CCRobLayer::kSkipButton, 840},
                              {CCRobLayer::kChangeButton, 840}}) {
            CCNode* node = screen->getSceneRoot()->getChildByTag(tag);
            ASSERT_NE(node, nullptr) << tag;
            // The position is given in the parent's space; converting it through the parent makes
            // nodes under different parents comparable.
            const float at = node->getParent()->convertToWorldSpace(node->getPosition()).x;
            // The rob coins at 120 must stay 112 to the left of the card, and the robs at 760 must
            // stay 528 to its right, at both widths.
            EXPECT_FLOAT_EQ(at - cards, x - 232.0f) << "tag " << tag << " at " << GetParam();
        }
        // At its place the new-targets button takes the player's tap.
        if (cd == 0) {
            // With a cool-down of 600 the change button is hidden, so the tap is tried in the
            // round without one. It shows that the touch area has moved along with the picture.
            server.on("social", "robTargets", Reply::ok(targets(3)));
            tapOn(screen->getSceneRoot()->getChildByTag(CCRobLayer::kChangeButton), 0.5);
            settle();
            EXPECT_EQ(requestsFor("social", "robTargets"), 1u);
        }
        nextCase();
    }
}

// The test runs once for 960 and once for 1136, each with a fixture of its own.
INSTANTIATE_TEST_SUITE_P(Widths, CCRobLayerWidthTest, ::testing::Values(960, 1136));

}  // namespace
