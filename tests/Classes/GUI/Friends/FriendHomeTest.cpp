// The visited player's home and its action panel: slots, the rob checks in order, the
// actions per mode, the cool-down, the friendship buttons, the refresh after a fight, and
// replies refused in their message or without their figures.
#include "FriendsTestSupport.h"

#include "BagTestSupport.h"
#include "FriendFight.h"
#include "FriendHomeLayer.h"
#include "FriendHomeTipsLayer.h"
#include "TempDir.h"
#include "WzLoading.h"
#include "WzModel.h"
#include "dragonbones/CCDragonBones.h"
#include "support/CCNotificationCenter.h"

#include <functional>

namespace {

using namespace cocos2d;
using namespace cocos2d::extension;
using friendtest::FriendsTest;
using friendtest::person;
using wz::gameserver::Reply;

// Builds a successful visit reply: 3 of 5 robs, 2 of 3 hearts and 1 of 3 shits left, for a level
// 12 player. It sets no rob cool-down, so a test that needs one calls set_robcd itself.
VisitResp visit(int heroes, bool isFriend = true, int charId = 700) {
    VisitResp reply;
    reply.set_result(0);
    reply.set_mapid(1001);
    reply.set_robcount(3);
    reply.set_totalrobcount(5);
    reply.set_heartcount(2);
    reply.set_totalheartcount(3);
    reply.set_shitcount(1);
    reply.set_totalshitcount(3);
    reply.set_extrarobcost(10);
    reply.set_isfriend(isFriend);
    Friend* f = reply.mutable_friend_();
    *f = person(charId, "Visited", 12);
    for (int i = 0; i < heroes; ++i) {
        RobotF* r = f->add_robotfs();
        // Record ids run on from 300 while hero ids cycle through 1 to 4, so five heroes carry ids
        // 300 to 304 and heroes 1, 2, 3, 4, 1. Tests can thus tell a record from the hero it
        // names.
        r->mutable_robot()->set_id(300 + i);
        r->mutable_robot()->set_robotid(i % 4 + 1);
    }
    return reply;
}

class FriendHomeTest : public FriendsTest {
protected:
    // Builds the login that the rob checks read. With `lineup` false no fighter is added to the
    // player's own queue, which is how a test reaches the missing-hero tip.
    LoginResp robber(int robEnergy, int level, bool lineup = true) {
        LoginResp login = player();
        login.mutable_characters()->set_robenergy(robEnergy);
        login.mutable_characters()->set_level(level);
        if (lineup) login.add_fightqarr(100);
        return login;
    }
    // Takes the reply by value because create wants a pointer to a mutable message; that copy ends
    // with this call. The home is then shown as a dialog and given one frame before a test uses
    // it.
    FriendHomeLayer* open(VisitResp reply, bool full = false) {
        FriendHomeLayer* home = FriendHomeLayer::create(&reply, full);
        EXPECT_NE(home, nullptr);
        if (home) RootLayer::getInstance()->addDialog(home, true, false, 2, true);
        driver.advanceFrames(1);
        return home;
    }
    // Finds the action panel by its type, since ordinary tips share the same container. The count
    // is checked first because a cocos2d node without children may have no child array at all.
    FriendHomeTipsLayer* panel() {
        CCNode* tips = RootLayer::getInstance()->getTipContainer();
        if (tips->getChildrenCount() == 0) return nullptr;
        for (CCObject* child : tips->getChildren()->data())
            if (auto* p = dynamic_cast<FriendHomeTipsLayer*>(child)) return p;
        return nullptr;
    }
    // Tags are looked up among direct children only: of the scene root for a home, of the mode
    // panel for the action panel. The confirmation panel's buttons are therefore out of reach of
    // these helpers.
    static CCNode* at(FriendHomeLayer* home, int tag) { return home->getSceneRoot()->getChildByTag(tag); }
    static CCNode* at(FriendHomeTipsLayer* p, int tag) { return p->modePanel()->getChildByTag(tag); }
};

TEST_F(FriendHomeTest, SlotsHoldTheLineupUpToEight) {
    logIn(robber(7, 12));
    // Slots are 164 apart and four to a row: slot 3 lies at 234 + 3 * 164 = 726, and slot 4 starts
    // the second row 160 lower, at y 150.
    for (auto [slot, x, y] : {std::tuple{0, 234, 310}, {1, 398, 310}, {3, 726, 310}, {4, 234, 150}}) {
        const CCPoint p = FriendHomeLayer::slotPosition(slot, CCSize(960, 640));
        EXPECT_EQ(p.x, x) << slot;
        EXPECT_EQ(p.y, y) << slot;
    }
    FriendHomeLayer* five = open(visit(5));
    for (int slot = 0; slot < 8; ++slot) EXPECT_EQ(five->heroId(slot) > 0, slot < 5) << slot;
    // A lineup longer than the home's eight places fills the eight.
    FriendHomeLayer* ten = open(visit(10));
    // Ten records name heroes 1, 2, 3, 4, 1, 2, 3, 4, 1, 2. Slot 5 must hold 5 % 4 + 1 = 2, and
    // the last two records get no slot.
    for (int slot = 0; slot < 8; ++slot) EXPECT_EQ(ten->heroId(slot), slot % 4 + 1) << slot;
    EXPECT_TRUE(logged("lineup of 10 heroes"));
}

TEST_F(FriendHomeTest, RobChecksRunInOrderAndTheFirstFailingOneTips) {
    struct Case {
        int robEnergy, level;
        bool ownLineup;
        int enemyHeroes;
        const char* tip;  // null: the panel opens
    };
    // Each row mends just the failure that the row before it tipped and leaves the later ones in
    // place, which proves the order. The first row fails all four checks, yet only the energy tip
    // is expected; rob energy 4 passes where 3 does not, and level 12 passes where 11 does not.
    for (const Case& c : {Case{3, 5, false, 0, FriendHomeLayer::kNoRobEnergyTip},
                          Case{4, 5, false, 0, FriendHomeLayer::kNoEnemyTip},
                          Case{4, 5, false, 2, FriendHomeLayer::kNoHeroTip},
                          Case{4, 11, true, 2, FriendHomeLayer::kLevelTip}, Case{4, 12, true, 2, nullptr}}) {
        logIn(robber(c.robEnergy, c.level, c.ownLineup));
        FriendHomeLayer* home = open(visit(c.enemyHeroes));
        press(at(home, FriendHomeLayer::kRobButton));
        if (c.tip) {
            EXPECT_TRUE(tipShown(c.tip, home->getSceneRoot())) << c.tip;
            EXPECT_EQ(panel(), nullptr) << c.tip;
        } else {
            ASSERT_NE(panel(), nullptr);
            EXPECT_EQ(panel()->mode(), FriendHomeTipsLayer::kRob);
            EXPECT_EQ(hubtest::text(at(panel(), FriendHomeTipsLayer::kCount)), "3/5");
        }
        // Clears this row's home, tip and panel, so the next row's checks start from an empty
        // screen.
        nextCase();
    }
}

TEST_F(FriendHomeTest, OwnHomeShowsNoActionAndFriendshipButtonsFollowTheFlag) {
    logIn(robber(7, 12));
    // 10001 is the logged-in player's own id. The friend flag is set too, to show that being at
    // home outweighs it and hides the friendship buttons as well.
    FriendHomeLayer* own = open(visit(2, true, 10001));
    EXPECT_TRUE(own->ownHome());
    for (int tag : {2, 3, 4, 5, 25}) EXPECT_FALSE(at(own, tag)->isVisible()) << tag;
    FriendHomeLayer* stranger = open(visit(2, false));
    EXPECT_TRUE(at(stranger, FriendHomeLayer::kAskButton)->isVisible());
    EXPECT_FALSE(at(stranger, FriendHomeLayer::kEndButton)->isVisible());
    // Robbing does not depend on friendship: a stranger's home still offers it.
    EXPECT_TRUE(at(stranger, FriendHomeLayer::kRobButton)->isVisible());
}

TEST_F(FriendHomeTest, FriendshipRequestsReadTheirReplies) {
    logIn(robber(7, 12));
    // A full friend list refuses before sending.
    FriendHomeLayer* full = open(visit(2, false), true);
    press(at(full, FriendHomeLayer::kAskButton));
    EXPECT_TRUE(tipShown(FriendHomeLayer::kFullTip, full));
    // Lets a request that was sent by mistake reach the server before the count is read; without
    // this the zero below would prove nothing.
    settle();
    EXPECT_EQ(requestsFor("social", "applyFriend"), 0u);

    // A break the server refuses leaves the friendship standing.
    BreakResp refused;
    refused.set_result(3);
    server.on("social", "break", Reply::ok(refused));
    FriendHomeLayer* home = open(visit(2, true));
    press(at(home, FriendHomeLayer::kEndButton));
    settle();
    EXPECT_TRUE(home->isFriend());
    EXPECT_TRUE(at(home, FriendHomeLayer::kEndButton)->isVisible());
    // A default BreakResp has result 0, which counts as success. The same home is pressed again,
    // so this also shows that the earlier refusal left the button usable.
    server.on("social", "break", Reply::ok(BreakResp()));
    press(at(home, FriendHomeLayer::kEndButton));
    settle();
    EXPECT_FALSE(home->isFriend());
    EXPECT_TRUE(at(home, FriendHomeLayer::kAskButton)->isVisible());
    EXPECT_TRUE(tipShown(FriendHomeLayer::kBrokenTip, home));

    // applyFriend is read as its own reply: result 0 disables the ask button.
    server.on("social", "applyFriend", Reply::ok(AddFriendResp()));
    press(at(home, FriendHomeLayer::kAskButton));
    settle();
    EXPECT_FALSE(dynamic_cast<CCControl*>(at(home, FriendHomeLayer::kAskButton))->isEnabled());
    // The parameters are the player's own id first, then the visited player's, both as strings.
    EXPECT_EQ(lastRequest("applyFriend")->params, (std::vector<std::string>{"10001", "700"}));
}

TEST_F(FriendHomeTest, RobPanelCountsDownRefusesThenRobsAndTheHomeRefreshesAfterTheFight) {
    logIn(robber(7, 12));
    VisitResp reply = visit(3);
    // 65 seconds must read as 00:01:05 on the panel, and OK must send nothing while they run.
    reply.set_robcd(65);
    FriendHomeLayer* home = open(reply);
    press(at(home, FriendHomeLayer::kRobButton));
    FriendHomeTipsLayer* p = panel();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(hubtest::text(at(p, FriendHomeTipsLayer::kCooldown)), "00:01:05");
    press(at(p, FriendHomeTipsLayer::kOk));
    EXPECT_TRUE(tipShown(FriendHomeTipsLayer::kCooldownTip, p->modePanel()));
    settle();
    EXPECT_EQ(requestsFor("social", "startRob"), 0u);
    // One second more than the 65, so the countdown passes its end; it must then stop at 0 and not
    // go below.
    driver.advanceSeconds(66);
    EXPECT_FALSE(at(p, FriendHomeTipsLayer::kCooldown)->isVisible());
    EXPECT_EQ(p->cooldown(), 0);

    // Another tip in the container stays when the panel goes.
    RootLayer::getInstance()->BounchTip(nullptr, "other tip", 100, 100, false);
    server.on("social", "startRob", Reply::ok(friendtest::robOf(700)));
    // This reply still says 3 robs left, while the home is expected to show 2 after the fight. The
    // home takes the count down itself and takes only the cool-down of 30 from the refresh.
    VisitResp fresh = visit(3);
    fresh.set_robcd(30);
    server.on("social", "visit", Reply::ok(fresh));
    // The counter is static and may already stand above zero, so the test compares it with its
    // value before the press.
    const int fights = FriendFight::robFightsStarted();
    press(at(p, FriendHomeTipsLayer::kOk));
    settle();
    EXPECT_EQ(lastRequest("startRob")->params, (std::vector<std::string>{"10001", "700"}));
    EXPECT_EQ(FriendFight::robFightsStarted(), fights + 1);
    EXPECT_EQ(panel(), nullptr);
    EXPECT_TRUE(tipShown("other tip"));

    // The fight reached the results screen: one rob fewer, the cool-down from the refresh.
    CCNotificationCenter::sharedNotificationCenter()->postNotification("EnterFriendHome",
                                                                       reinterpret_cast<CCObject*>(1));
    // The notification's object serves as a flag here: non-null for a fight that reached its
    // results, null for one that was quit. The value 1 is no real object and must not be
    // dereferenced.
    settle();
    EXPECT_EQ(home->robCount(), 2);
    EXPECT_EQ(home->robCD(), 30);
    EXPECT_EQ(home->heroId(2), 3);
    // A fight that was quit keeps the count.
    CCNotificationCenter::sharedNotificationCenter()->postNotification("EnterFriendHome", nullptr);
    settle();
    EXPECT_EQ(home->robCount(), 2);
    // Both notifications ask for a visit, so a fight that was quit also refreshes the home, though
    // it costs no rob.
    EXPECT_EQ(requestsFor("social", "visit"), 2u);
}

TEST_F(FriendHomeTest, AfterAFightEachHeroClosesUpWithItsRecordAndNoFigureStaysBehind) {
    // Figures made from the runtime's test skeleton under the names the rows give.
    const std::string fixtures = std::string(WZ_SOURCE_DIR) + "/tests/engine_dragonbones/fixtures/";
    for (const char* name : {"fig_1", "fig_3"}) {
        for (const char* part : {"skeleton", "texture"}) {
            std::string xml = wztest::readFile(fixtures + "knight_" + part + ".xml");
            // Renames the skeleton throughout its XML. The loop ends because neither new name
            // contains "knight", so each pass leaves one occurrence fewer.
            for (size_t at; (at = xml.find("knight")) != std::string::npos;) xml.replace(at, 6, name);
            dir.write(std::string("res/effects/") + name + "_" + part + ".xml", xml);
        }
        png(std::string("effects/") + name + "_texture.png", 64, 64);
    }
    logIn(robber(7, 12));
    // The lineup's second record names no hero.
    VisitResp reply = visit(3);
    // The lineup becomes hero 1, no hero, hero 3, with record ids 300, 301 and 302. The refresh
    // reply names heroes 1, 2 and 3 instead, so finding hero 3 in slot 1 afterwards shows that the
    // home closed up its own lineup and did not take the reply's.
    reply.mutable_friend_()->mutable_robotfs(1)->mutable_robot()->set_robotid(0);
    reply.mutable_friend_()->mutable_robotfs(2)->mutable_robot()->set_robotid(3);
    server.on("social", "visit", Reply::ok(visit(3)));
    FriendHomeLayer* home = open(reply);
    ASSERT_NE(home->figure(0), nullptr);
    ASSERT_NE(home->figure(2), nullptr);
    CCNotificationCenter::sharedNotificationCenter()->postNotification("EnterFriendHome", nullptr);
    settle();
    EXPECT_EQ(home->heroId(0), 1);
    EXPECT_EQ(home->heroId(1), 3);
    // The record has to move along with the hero: 302 belonged to slot 2 before the gap closed.
    EXPECT_EQ(home->robot(1)->robot().id(), 302);
    EXPECT_EQ(home->heroId(2), 0);
    EXPECT_NE(home->figure(1), nullptr);
    EXPECT_EQ(home->figure(2), nullptr);
    // Counts the figure nodes really attached to the home. An old figure left on screen would not
    // show in figure(2), which is null once the slot is empty.
    int figures = 0;
    for (CCObject* child : home->getChildren()->data())
        figures += dynamic_cast<dragonBones::CCDragonBones*>(child) ? 1 : 0;
    EXPECT_EQ(figures, 2);
    // A tap on the second place opens the card of the hero standing there.
    ASSERT_TRUE(FriendHomeLayer::slotContains(1, CCSize(960, 640), CCPoint(400, 350)));
    driver.tap(CCPoint(400, 350));
    EXPECT_EQ(home->lastOpenedSlot(), 1);
    EXPECT_FALSE(logged("the card of hero 0"));
}

TEST_F(FriendHomeTest, RepliesRefusedInTheMessageOrWithoutTheirFiguresChangeNothing) {
    logIn(robber(7, 12));
    VisitResp reply = visit(2, true);
    reply.set_robcd(40);
    FriendHomeLayer* home = open(reply);
    BreakResp broken;
    broken.set_result(7);
    AddFriendResp asked;
    asked.set_result(7);
    server.on("social", "break", Reply::ok(broken));
    press(at(home, FriendHomeLayer::kEndButton));
    settle();
    EXPECT_TRUE(home->isFriend());
    EXPECT_TRUE(tipShown(WzModel::kRefusedTip));
    EXPECT_FALSE(tipShown(FriendHomeLayer::kBrokenTip, home));
    // Removes the tip of the refused break; otherwise the same text could satisfy the check after
    // the refused request below.
    RootLayer::getInstance()->removeTip();

    FriendHomeLayer* stranger = open(visit(2, false));
    server.on("social", "applyFriend", Reply::ok(asked));
    press(at(stranger, FriendHomeLayer::kAskButton));
    settle();
    EXPECT_TRUE(dynamic_cast<CCControl*>(at(stranger, FriendHomeLayer::kAskButton))->isEnabled());
    EXPECT_TRUE(tipShown(WzModel::kRefusedTip));

    // The refresh after a fight: refused, or without its cool-down, the running one stays.
    VisitResp refused = visit(2);
    // The refused reply carries a cool-down of 5 that must not be taken over, while the bare one
    // succeeds but carries none. In both cases the count that began at 40 has to go on.
    refused.set_result(7);
    refused.set_robcd(5);
    VisitResp bare;
    bare.set_result(0);
    for (const VisitResp& fresh : {refused, bare}) {
        server.on("social", "visit", Reply::ok(fresh));
        const int cd = home->robCD();
        CCNotificationCenter::sharedNotificationCenter()->postNotification("EnterFriendHome", nullptr);
        settle();
        const int after = home->robCD();
        // Settling may let the clock run a little, so one second of loss is allowed here. The
        // check below is exact: one second takes off exactly one, which a second timer started by
        // the refresh would break.
        EXPECT_GE(after, cd - 1) << fresh.result();
        driver.advanceSeconds(1);
        EXPECT_EQ(home->robCD(), after - 1) << "still counting down";
    }
    // Each request, refused or not, must have taken its loading indicator down again.
    EXPECT_EQ(WzLoading::getCount(), 0);
}

TEST_F(FriendHomeTest, AHeartTheServerSentReachesTheHomeEvenWhenItsPanelWentMeanwhile) {
    logIn(robber(7, 12));
    login()->mutable_characters()->set_energy(10);
    FriendHomeLayer* home = open(visit(2));
    server.on("social", "heart", Reply::ok(SendGiftResp()));
    home->HeartBtnCall(nullptr, 0);
    FriendHomeTipsLayer* p = panel();
    ASSERT_NE(p, nullptr);
    // Sends the heart. The panel is removed before the reply is handled, so `p` must not be used
    // after that, and the result has to reach the home without it.
    press(at(p, FriendHomeTipsLayer::kOk));
    // Something else clears the container while the heart is out.
    RootLayer::getInstance()->removeTip();
    settle();
    // The home had 2 hearts to give and now has 1, and sending one raised the player's energy from
    // 10 to 11.
    EXPECT_EQ(home->hearts(), 1);
    EXPECT_EQ(login()->characters().energy(), 11);

    // A rob the server refuses in its message starts no fight.
    StartRobResp rob;
    rob.set_result(7);
    server.on("social", "startRob", Reply::ok(rob));
    const int fights = FriendFight::robFightsStarted();
    press(at(home, FriendHomeLayer::kRobButton));
    ASSERT_NE(panel(), nullptr);
    press(at(panel(), FriendHomeTipsLayer::kOk));
    settle();
    EXPECT_EQ(FriendFight::robFightsStarted(), fights);
    // A refusal closes the panel too; the player has to open it again to retry.
    EXPECT_EQ(panel(), nullptr);
    EXPECT_TRUE(tipShown(WzModel::kRefusedTip));
}

TEST_F(FriendHomeTest, RobPanelWithNoRobsLeftRefusesEvenDuringACooldown) {
    // Made with 0 of 5 robs left and 30 seconds of cool-down, so both refusals apply and the one
    // about the robs must win. The panel is never added to the screen; the tip is looked for on
    // its own mode panel.
    FriendHomeTipsLayer* p = FriendHomeTipsLayer::create(FriendHomeTipsLayer::kRob, 0, 5, 0, 700, 30);
    ASSERT_NE(p, nullptr);
    logIn(robber(7, 12));
    press(at(p, FriendHomeTipsLayer::kOk));
    EXPECT_TRUE(tipShown(FriendHomeTipsLayer::kNoRobsTip, p->modePanel()));
    auto* count = dynamic_cast<CCLabelTTF*>(at(p, FriendHomeTipsLayer::kCount));
    ASSERT_NE(count, nullptr);
    // Red and blue both stay at full strength, so a count of 0 is not turned to plain red or
    // yellow.
    EXPECT_EQ(count->getColor().r, 255);
    EXPECT_EQ(count->getColor().b, 255);
}

TEST_F(FriendHomeTest, HeartsAndShitsConfirmWhenFullAndReportBackToTheHome) {
    LoginResp full = robber(7, 12);
    full.mutable_characters()->set_energy(58);  // energy full, rob energy full
    logIn(full);
    FriendHomeLayer* home = open(visit(2));
    SendGiftResp already;
    already.set_result(19);
    server.on("social", "heart", Reply::ok(already));
    home->HeartBtnCall(nullptr, 0);
    FriendHomeTipsLayer* p = panel();
    ASSERT_NE(p, nullptr);
    press(at(p, FriendHomeTipsLayer::kOk));
    // With full energy the first OK only swaps the mode panel for the confirmation and sends
    // nothing. The second OK, found under the same tag on the other panel, sends the heart.
    EXPECT_FALSE(p->modePanel()->isVisible());
    EXPECT_TRUE(p->againPanel()->isVisible());
    settle();
    EXPECT_EQ(requestsFor("social", "heart"), 0u);
    press(p->againPanel()->getChildByTag(FriendHomeTipsLayer::kOk));
    settle();
    EXPECT_EQ(requestsFor("social", "heart"), 1u);
    EXPECT_EQ(home->hearts(), 1);  // result 19 counts as sent
    EXPECT_FALSE(dynamic_cast<CCControl*>(at(home, FriendHomeLayer::kHeartButton))->isEnabled());
    EXPECT_EQ(panel(), nullptr);

    // A "shit" with full rob energy confirms too, even with energy below its maximum.
    login()->mutable_characters()->set_energy(10);
    home->BianbianBtnCall(nullptr, 0);
    p = panel();
    ASSERT_NE(p, nullptr);
    press(at(p, FriendHomeTipsLayer::kOk));
    EXPECT_TRUE(p->againPanel()->isVisible());
}

}  // namespace

namespace {

// A rob from the home of player 700, answered by replies that are not that fight.
TEST_F(FriendHomeTest, ARobReplyAboutAnotherPlayerOrWithoutDefendersStartsNoFight) {
    // Gives seven cases: the right fight, player 930001, no player, an empty message, no
    // defenders, holes without their heroes, and heroes without game data. At two paces each that
    // makes 14 rounds.
    const std::vector<friendtest::RobReply> cases = friendtest::robReplies({930001});
    for (const friendtest::RobReply& c : cases) {
        for (double pace : friendtest::kPaces) {
            SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(pace) + " s");
            logIn(robber(7, 12));
            FriendHomeLayer* home = open(visit(3));
            StartRobResp rob = friendtest::robOf(700);
            // Starts from a reply that would open the fight and spoils one aspect of it, so a
            // failure points at that aspect.
            c.change(rob);
            server.on("social", "startRob", Reply::ok(rob));
            server.on("social", "visit", Reply::ok(visit(3)));
            // Counts the notifications posted under this name during the round. It is declared
            // inside the loop, so each round begins with a counter of its own.
            bagtest::PostCounter reports(friendnote::kBtnType);
            tapOn(at(home, FriendHomeLayer::kRobButton), pace);
            ASSERT_NE(panel(), nullptr);
            // Taken after the panel opens and before the rob is sent, so a difference found later
            // can only come from the rob and its reply.
            const std::string before = stored();
            const int fights = FriendFight::robFightsStarted();
            // Holding the replies keeps the answer back while the clock runs on after the tap, by
            // 0.5 or 2 seconds. The reply thus arrives at a panel that has been waiting that long.
            server.holdReplies();
            tapOn(at(panel(), FriendHomeTipsLayer::kOk), pace);
            server.releaseReplies();
            settle();
            EXPECT_EQ(tipShown(WzModel::kUnreadableReplyTip), !c.fought);
            driver.advanceSeconds(pace);
            EXPECT_EQ(lastRequest("startRob")->params, (std::vector<std::string>{"10001", "700"}));
            EXPECT_EQ(FriendFight::robFightsStarted(), fights + (c.fought ? 1 : 0));
            EXPECT_EQ(BattleSceneLayer::existing() != nullptr, c.fought);
            EXPECT_EQ(reports.objects.size(), c.fought ? 1u : 0u);
            EXPECT_EQ(panel(), nullptr) << "a reply closes the panel";
            // Even the reply that starts the fight must leave the stored login alone. The stamina
            // countdowns are left out of the comparison, since they change with the clock.
            EXPECT_EQ(stored(), before);
            EXPECT_EQ(WzLoading::getCount(), 0);
            // Leaves a started fight as well as closing the dialogs; a battle layer still standing
            // would make the next refused reply look as if it had been fought.
            nextCase();
            // Forgets this round's requests, so the next round's parameter check cannot be met by
            // an old startRob.
            server.clearRequests();
        }
    }
}

}  // namespace
