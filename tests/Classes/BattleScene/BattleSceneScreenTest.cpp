// The battle scene on the client: one request ends a fight, the clock's single time-out, the
// withdraw per battle type, replies that must not patch the cached player, the bar's props and
// suns, the talks and the formation's start request.
#include "BattleFinish.h"
#include "BattleGuideLayer.h"
#include "BattlePauseLayer.h"
#include "BattleSkillLayer.h"
#include "CCNetDialogLayer.h"
#include "FormationLayer.h"
#include "NewbieguideLayer.h"
#include "SceneTestSupport.h"
#include "sEnterPass.h"
#include "extensions/GUI/CCControlExtension/CCControlButton.h"
#include "label_nodes/CCLabelTTF.h"
#include "platform/CCCommon.h"
#include "sprite_nodes/CCSprite.h"
#include "support/CCNotificationCenter.h"
#include "testing/WidgetDriver.h"

namespace {

using namespace cocos2d;
using scenetest::SceneTest;
using wz::gameserver::Reply;

// Hears the routing notifications.
class Routes : public CCObject {
public:
    // Registers one selector under five names with a null object filter, so a post reaches heard()
    // whatever object it carries, including none.
    Routes() {
        auto* center = CCNotificationCenter::sharedNotificationCenter();
        for (const char* name : {"enterpass", "EnterSos", "EnterFriendHome", "CampainMapLayer", "CreateRole"})
            center->addObserver(this, callfuncO_selector(Routes::heard), name, nullptr);
    }
    // The center keeps a plain pointer to its observers, and the tests put Routes on the stack.
    // Without this removal a later post would call into a dead object.
    ~Routes() override { CCNotificationCenter::sharedNotificationCenter()->removeAllObservers(this); }
    // Turns a notification into text that can be compared: an sEnterPass of kind 1, chapter 3,
    // stage 9 becomes "enterpass 1,3,9", another object becomes "object" and a null one "none".
    void heard(CCObject* object) {
        // The name is not handed over: the object tells enterpass apart.
        if (auto* pass = dynamic_cast<sEnterPass*>(object))
            seen.push_back("enterpass " + std::to_string(pass->kind) + "," + std::to_string(pass->chapter) +
                           "," + std::to_string(pass->stage));
        else
            seen.push_back(object ? "object" : "none");
    }
    // In order of arrival. The tests compare the whole list, so a doubled or extra route fails
    // them as much as a missing one.
    std::vector<std::string> seen;
};

// The control button of `tag` below `root` (depth first) beside a node of `siblingTag` in its
// scene file's root, or null.
extension::CCControlButton* buttonTagged(CCNode* root, int tag, int siblingTag) {
    // Ends the walk on a null root, so a caller may pass a layer that is not there and get null
    // back.
    if (!root) return nullptr;
    auto* button = dynamic_cast<extension::CCControlButton*>(root);
    // The tag alone may be used again in another scene file, so a match also needs the sibling
    // under the same parent. A button without a parent cannot match.
    if (button && button->getTag() == tag && button->getParent() &&
        button->getParent()->getChildByTag(siblingTag))
        return button;
    // A node that has had no child may have no child array at all, so the count is asked before
    // getChildren() is followed.
    if (root->getChildrenCount() == 0) return nullptr;
    // The node itself was tested first, then each child's whole subtree in turn. The first match
    // in that order is returned even if others follow.
    for (CCObject* child : root->getChildren()->data())
        if (auto* found = buttonTagged(static_cast<CCNode*>(child), tag, siblingTag)) return found;
    return nullptr;
}

// Adds nothing to SceneTest. It names the suite and is the base of the parameterised guide test
// further down.
class BattleSceneScreenTest : public SceneTest {};

// Asks for the end three times, as a win, a loss and a withdraw, and expects the first to be the
// one that is sent.
TEST_F(BattleSceneScreenTest, OneRequestEndsAFightWhateverComesAfter) {
    BattleSceneLayer* layer = startCampaign(309, 90);
    ASSERT_NE(fight, nullptr);
    ASSERT_NE(layer->getSkillLayer(), nullptr);
    layer->getSkillLayer()->startFistScence();
    // Slightly over one second, so exactly one tick has passed: a 90 second clock then reads
    // 01:29.
    driver.advanceSeconds(1.05);
    EXPECT_EQ(layer->getSkillLayer()->getClockLabel()->getString(), std::string("01:29"));

    // The order matters to the checks: result:1 in the request shows that the win went out and
    // that neither the loss nor the withdraw replaced it.
    layer->sendBattleEnd(1);
    layer->sendBattleEnd(0);
    layer->cancelGame();
    ASSERT_TRUE(server.waitForRequests(1));
    deliver();
    // Leaves time for a second request to turn up before the requests are counted.
    driver.advanceSeconds(0.2);
    auto ends = requestsFor("scene", "endFight");
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_EQ(ends[0].params[1], "309");
    // battleTime is the clock time used up, 90 - 89 = 1.
    EXPECT_EQ(ends[0].params[2], "{hiredFriendCharId:0,battleTime:1,star:3,result:1,gold:0}");
    // 5000000000 does not fit in 32 bits; an id cut to that width would arrive as 705032704.
    EXPECT_EQ(ends[0].params[3], "5000000000") << "the whole fight id";
    EXPECT_TRUE(requestsFor("scene", "withdrawFight").empty());
    EXPECT_TRUE(layer->isFightClosed());
}

// Quit normally leads to a withdraw. Here a decided end is already waiting behind the after-talk,
// and quit has to release that end instead.
TEST_F(BattleSceneScreenTest, QuitAfterTheRefereeHasDecidedReportsTheDecisionNeverAWithdraw) {
    BattleSceneLayer* layer = startCampaign(310, 90);
    BattleSkillLayer* bar = layer->getSkillLayer();
    ASSERT_NE(bar, nullptr);
    // Gives an opening talk the time to appear, so that the null check after it means something.
    driver.advanceSeconds(0.5);
    ASSERT_EQ(layer->getTalkLayer(), nullptr) << "a stage without an opening talk";
    bar->startFistScence();
    driver.advanceSeconds(2.05);
    // The clock is the sibling that tells the bar's pause button from another button with the same
    // tag.
    auto* pause = buttonTagged(bar, BattleSkillLayer::kPauseTag, BattleSkillLayer::kClockTag);
    ASSERT_NE(pause, nullptr);
    ASSERT_TRUE(headless::tapControl(driver, pause));
    driver.advanceSeconds(0.5);
    ASSERT_NE(layer->getPauseLayer(), nullptr);
    // The engine decides the fight under the dialog (as it did while the director ran on after
    // the background): a won stage whose after-talk comes before the end request.
    scenes_scenes row = stage(310);
    // The talk is put up before battleEnd() is called, so the end finds it open and holds its
    // request back. In the opposite order there would be no talk for the end to wait on.
    static_cast<BattleSceneDelegate*>(layer)->addBattleAfterSay(row);
    static_cast<BattleSceneDelegate*>(layer)->battleEnd();
    ASSERT_NE(layer->getTalkLayer(), nullptr);
    EXPECT_TRUE(requestsFor("scene", "endFight").empty()) << "the end waits for the after-talk";

    // The pause dialog is still open under the talk, and its quit button is recognised by the
    // resume button beside it.
    auto* quit =
        buttonTagged(layer->getPauseLayer(), BattlePauseLayer::kQuitTag, BattlePauseLayer::kResumeTag);
    ASSERT_NE(quit, nullptr);
    ASSERT_TRUE(headless::tapControl(driver, quit));
    ASSERT_TRUE(server.waitForRequests(1));
    deliver();
    driver.advanceSeconds(0.5);
    driver.advanceSeconds(2.0);
    EXPECT_TRUE(requestsFor("scene", "withdrawFight").empty()) << "a win is never reported as a withdraw";
    auto ends = requestsFor("scene", "endFight");
    ASSERT_EQ(ends.size(), 1u);
    // The 2.05 s before the pause hold two ticks, hence battleTime:2. The result is that of the
    // decided win, not the zeros a withdraw carries.
    EXPECT_EQ(ends[0].params[2], "{hiredFriendCharId:0,battleTime:2,star:3,result:1,gold:0}");
    EXPECT_EQ(layer->getPauseLayer(), nullptr);
    EXPECT_EQ(layer->getTalkLayer(), nullptr) << "quit skips the rest of the talk";
    EXPECT_NE(layer->getFinishLayer(), nullptr) << "the results of the win";
    // The pause dialog stopped the director, so quit has to set it running again or the results
    // screen would stand still.
    EXPECT_FALSE(CCDirector::sharedDirector()->isPaused());
}

// A clock of 90 ends on its 90th tick. That tick reports the time-out and leaves the label alone,
// so 00:01 is the last text shown.
TEST_F(BattleSceneScreenTest, TheClockTimesOutOnceOnItsLastTickAndNeverShowsZero) {
    BattleSceneLayer* layer = startCampaign(309, 90);
    BattleSkillLayer* bar = layer->getSkillLayer();
    bar->startFistScence();
    // 89 ticks have passed and one second is left, with no end reported yet.
    driver.advanceSeconds(89.1);
    EXPECT_EQ(bar->getClockLabel()->getString(), std::string("00:01"));
    EXPECT_TRUE(requestsFor("scene", "endFight").empty());
    // Held, so a slow run cannot hand the reply over inside the five seconds below and leave
    // nothing for the last delivery.
    server.holdReplies();
    // The clock passes 90.1 s here, which contains the last tick. The five seconds after it would
    // expose a time-out that repeats.
    driver.advanceSeconds(1.0);
    driver.advanceSeconds(5.0);
    EXPECT_EQ(bar->getClockLabel()->getString(), std::string("00:01")) << "never 00:00";
    ASSERT_TRUE(server.waitForRequests(1));
    auto ends = requestsFor("scene", "endFight");
    ASSERT_EQ(ends.size(), 1u);
    // Nothing in the test calls sendBattleEnd(), so this request comes from the clock: the full 90
    // seconds, no stars and a loss.
    EXPECT_EQ(ends[0].params[2], "{hiredFriendCharId:0,battleTime:90,star:0,result:0,gold:0}");
    EXPECT_EQ(fight->count("timeOutHeroDeal"), 1);
    // Has to come before deliver(), which would otherwise have no reply to hand over.
    server.releaseReplies();
    deliver();
}

// Runs the same withdraw for a campaign stage (1), an SOS fight (2) and a PVP fight (3). The
// campaign case is run with a failing reply as well, where the scene must still be left but the
// cache must stay as it was.
TEST_F(BattleSceneScreenTest, WithdrawSendsStarZeroPatchesOnlyOnSuccessAndRoutesByType) {
    // route is the exact list Routes should hold afterwards. Stage 409 gives chapter 4, stage 9,
    // while the SOS and PVP exits post no object.
    struct Case {
        int type;
        bool success;
        std::vector<std::string> route;
    } cases[] = {
        {1, true, {"enterpass 3,4,9"}},
        {1, false, {"enterpass 3,4,9"}},
        {2, true, {"none"}},
        {3, true, {"none"}},
    };
    for (const Case& c : cases) {
        // Forgets the previous case's requests, so the counts below belong to this case alone.
        server.clearRequests();
        // The reply's 7 and 222 differ from the cached 30 and 111, so the values read at the end
        // tell whether the reply was applied.
        WithdrawFightResp reply;
        reply.mutable_character()->set_charid(kCharId);
        reply.mutable_character()->set_energy(7);
        reply.set_energycounter(222);
        server.on("scene", "withdrawFight", c.success ? Reply::ok(reply) : Reply::failure(500, "no"));
        // Seeded again in every pass, because a successful case overwrites both values in the
        // shared login.
        LoginResp* login = WzModelCenter::getSingleton()->getLoginInfo();
        login->mutable_characters()->set_energy(30);
        login->set_energycounter(111);

        CCScene* scene = BattleSceneLayer::sharedBattleScene();
        BattleSceneLayer* layer = BattleSceneLayer::sharedBattleLayer();
        StartFightResp start;
        start.set_fightid(42);
        start.set_countdown(90);
        // Each battle type has its own pair of init and start calls. The init call comes first in
        // each, and both calls of the SOS and PVP pairs get the same record.
        if (c.type == 1) {
            scenes_scenes row = stage(409);
            layer->initWithScenes(row, nullptr);
            layer->startBattle(&start, nullptr);
        } else if (c.type == 2) {
            GetNpcResp npcs;
            npcs.set_sosid(7);
            layer->initSosWithScens(7, &npcs);
            layer->startBattleSOS(&start, &npcs);
        } else {
            StartRobResp rob;
            rob.set_friendcharid(55);
            layer->initPVPWithScens(1001, &rob);
            layer->startBattlePVP(&start, &rob);
        }
        CCDirector::sharedDirector()->pushScene(scene);
        // pushScene() takes effect on a following frame, so the scene has to be given frames
        // before it is used.
        driver.advanceFrames(2);
        // Created once the scene is up, so what it hears belongs to the withdraw and not to the
        // set-up.
        Routes routes;
        layer->pauseBattle();
        ASSERT_NE(layer->getPauseLayer(), nullptr);
        // A second pause while the dialog is open. The single cancel below must still be enough to
        // resume the director.
        layer->pauseBattle();
        EXPECT_TRUE(CCDirector::sharedDirector()->isPaused());
        layer->cancelGame();
        EXPECT_FALSE(CCDirector::sharedDirector()->isPaused()) << "the fight runs on behind the overlay";
        EXPECT_NE(layer->getLoading(), nullptr);
        layer->sendBattleEnd(1);  // the engine's end, after the withdraw: ignored
        ASSERT_TRUE(server.waitForRequests(1));
        deliver();
        driver.advanceFrames(3);
        auto withdraws = requestsFor("scene", "withdrawFight");
        ASSERT_EQ(withdraws.size(), 1u) << c.type;
        // No clock second has passed since the start, so battleTime is 0, and a withdraw reports
        // no stars and no win.
        EXPECT_EQ(withdraws[0].params[2], "{hiredFriendCharId:0,battleTime:0,star:0,result:0,gold:0}");
        // The fight id given in the start reply is sent back.
        EXPECT_EQ(withdraws[0].params[3], "42");
        EXPECT_TRUE(requestsFor("scene", "endFight").empty());
        EXPECT_EQ(routes.seen, c.route) << c.type;
        EXPECT_EQ(BattleSceneLayer::existing(), nullptr) << "the scene is left";
        // With success the energy becomes the reply's 7; with the failure it keeps the seeded 30.
        // The counter follows the same rule with 222 and 111.
        EXPECT_EQ(login->characters().energy(), c.success ? 7 : 30) << c.type;
        EXPECT_EQ(login->energycounter(), c.success ? 222 : 111) << c.type;
        // The overlay raised by cancelGame() is counted globally, so a count left above 0 would
        // carry over into the next case.
        EXPECT_EQ(WzLoading::getCount(), 0);
    }
}

// A win is sent but the server answers with an error. The results screen must open without decoded
// data, and the cached player must not be touched.
TEST_F(BattleSceneScreenTest, AFailedEndReplyShowsTheExitsAndChangesNothingCached) {
    server.on("scene", "endFight", Reply::failure(500, "busy"));
    BattleSceneLayer* layer = startCampaign(309, 90);
    layer->sendBattleEnd(1);
    ASSERT_TRUE(server.waitForRequests(1));
    deliver();
    driver.advanceFrames(2);
    BattleFinish* finish = layer->getFinishLayer();
    ASSERT_NE(finish, nullptr) << "the player always reaches the exits";
    // Tells a reply that could not be used from a real loss, which would also open this screen.
    EXPECT_FALSE(finish->isDecoded());
    LoginResp* login = WzModelCenter::getSingleton()->getLoginInfo();
    EXPECT_EQ(login->characters().energy(), 30) << "not read as a loss that zeroes energy";
    EXPECT_EQ(login->characters().robenergy(), 4);
    EXPECT_EQ(login->characters().guidestatus(), 20);
    EXPECT_EQ(login->energycounter(), 111);

    // Listens from just before the tap, so the one route recorded is the one the button causes.
    Routes routes;
    auto* go = dynamic_cast<extension::CCControl*>(finish->getPanel()->getChildByTag(1));
    ASSERT_NE(go, nullptr);
    EXPECT_TRUE(headless::tapControl(driver, go));
    driver.advanceFrames(3);
    // The win was not confirmed, so the route goes back to stage 9 of chapter 3, not on to stage
    // 10.
    EXPECT_EQ(routes.seen, std::vector<std::string>{"enterpass 1,3,9"}) << "the lost stage's list";
    EXPECT_EQ(BattleSceneLayer::existing(), nullptr);
}

// An answer without a body is neither a result nor a refusal, so the end is left open and a retry
// dialog appears instead of the results.
TEST_F(BattleSceneScreenTest, AnEmptyEndReplyOffersTheRetryInsideTheBattleScene) {
    server.on("scene", "endFight", Reply::emptyBody());
    BattleSceneLayer* layer = startCampaign(309, 90);
    layer->sendBattleEnd(0);
    ASSERT_TRUE(server.waitForRequests(1));
    deliver();
    driver.advanceFrames(1);
    CCNetDialogLayer* dialog = nullptr;
    // The dialog is searched among the battle layer's own children, since one attached elsewhere
    // would not be seen by the player.
    for (CCObject* child : layer->getChildren()->data())
        if (auto* found = dynamic_cast<CCNetDialogLayer*>(child)) dialog = found;
    ASSERT_NE(dialog, nullptr) << "the root layer's scene is hidden under the battle";
    EXPECT_EQ(layer->getFinishLayer(), nullptr);
    // The loading overlay must be gone while the dialog waits for a choice.
    EXPECT_EQ(WzLoading::getCount(), 0);
    // The retry sends the end again; its answer now brings the results screen.
    EndFightResp end;
    end.set_fighttype(FIGHT_SCENE);
    server.on("scene", "endFight", Reply::ok(end));
    // Clears the first send, so that the wait below is met by the retry and not by the request
    // already counted.
    server.clearRequests();
    ASSERT_TRUE(headless::tapControl(driver, static_cast<extension::CCControl*>(dialog->getRetryButton())));
    ASSERT_TRUE(server.waitForRequests(1));
    deliver();
    driver.advanceFrames(2);
    EXPECT_NE(layer->getFinishLayer(), nullptr);
}

// Follows a confirmed win from reply to cache to route. The reply says two stars although the
// client won with sendBattleEnd(1), and the screen must follow the reply.
TEST_F(BattleSceneScreenTest, AWinPatchesTheCacheBeforeRoutingToTheNextStage) {
    EndFightResp end;
    end.set_fighttype(FIGHT_SCENE);
    end.set_won(true);
    end.set_star(2);
    end.mutable_character()->set_charid(kCharId);
    end.mutable_character()->set_energy(24);
    end.mutable_character()->set_guidestatus(0);
    end.set_energycounter(55);
    // The award's record id is 1 and the held item's is 9, but both have itemid 70. They must be
    // matched by itemid, so 2 + 3 gives 5 in the existing entry.
    Award* award = end.add_bagitemawards();
    award->set_awardtype(AWARD_ENHANCE_MATERIAL);
    award->set_awardnum(3);
    award->mutable_itemaward()->set_id(1);
    award->mutable_itemaward()->set_itemid(70);
    server.on("scene", "endFight", Reply::ok(end));
    LoginResp* login = WzModelCenter::getSingleton()->getLoginInfo();
    CharBag* held = login->add_bagitems();
    held->set_id(9);
    held->set_itemid(70);
    held->set_count(2);

    BattleSceneLayer* layer = startCampaign(309, 90);
    layer->sendBattleEnd(1);
    ASSERT_TRUE(server.waitForRequests(1));
    deliver();
    driver.advanceFrames(2);
    BattleFinish* finish = layer->getFinishLayer();
    ASSERT_NE(finish, nullptr);
    EXPECT_EQ(login->characters().energy(), 24);
    EXPECT_EQ(login->bagitems(0).count(), 5) << "an item already held grows";
    EXPECT_EQ(login->energycounter(), 55);
    // The panel node with tag 6 is the third star, which must be absent for a two-star win.
    EXPECT_EQ(finish->getPanel()->getChildByTag(6), nullptr) << "star 3 goes with 2 stars";

    Routes routes;
    auto* go = dynamic_cast<extension::CCControl*>(finish->getPanel()->getChildByTag(1));
    ASSERT_NE(go, nullptr);
    EXPECT_TRUE(headless::tapControl(driver, go));
    driver.advanceFrames(3);
    // Stage 309 was won, so the list opens at the stage after it, 10. The same button after an
    // unconfirmed end leads to 9.
    EXPECT_EQ(routes.seen, std::vector<std::string>{"enterpass 1,3,10"});
}

// Collects three suns, then spends them on a prop costing 1 and one costing 2: 3 - 1 = 2, then 2 -
// 2 = 0.
TEST_F(BattleSceneScreenTest, PropsCostSunAndLockTheOthersForTwoSeconds) {
    BattleSceneLayer* layer = startCampaign(409, 200, nullptr, 1);  // no talk over the bar
    BattleSkillLayer* bar = layer->getSkillLayer();
    EXPECT_NE(bar->getPropButton(1), nullptr);
    EXPECT_NE(bar->getPropButton(2), nullptr);
    EXPECT_EQ(bar->getPropButton(3), nullptr) << "a missing props_props row leaves its slot empty";
    EXPECT_EQ(bar->getPropButton(4), nullptr);
    EXPECT_TRUE(bar->getTipPool().empty()) << "no tip rows: no tips, and no modulo by zero";
    ASSERT_NE(bar->getTipsContainer(), nullptr);
    bar->startFistScence();
    // Both suns have then been falling for about a second and lie over each other, so a single
    // touch could hit either.
    driver.advanceSeconds(4.02);
    // A single sun and the double sun, both dropped at 3 s, overlap at (140, 610).
    ASSERT_EQ(bar->getFallingSuns().size(), 2u);
    driver.tap(CCPoint(140, 610));
    // The single sun is worth 1 and the double one 2. Either may come first in the list, but a sum
    // of 3 here would mean that one touch took both.
    const int afterOne = bar->getSun();
    EXPECT_TRUE(afterOne == 1 || afterOne == 2) << "only the first in list order: " << afterOne;
    driver.tap(CCPoint(140, 610));
    driver.advanceFrames(1);
    // Touches suns still listed where they are now, and stops as soon as the total is 3.
    for (CCSprite* sun : bar->getFallingSuns()) {
        if (bar->getSun() == 3) break;
        driver.tap(sun->getPosition());
    }
    // The total is checked after this touch, so a miss that added a sun would show up as more than
    // 3.
    driver.tap(CCPoint(900, 300));  // a touch on no sun is consumed and collects nothing
    ASSERT_EQ(bar->getSun(), 3);
    driver.advanceSeconds(1.0);
    extension::CCControlButton* cat = bar->getPropButton(1);
    extension::CCControlButton* treat = bar->getPropButton(2);
    ASSERT_TRUE(cat->isEnabled());
    ASSERT_TRUE(treat->isEnabled());

    EXPECT_TRUE(headless::tapControl(driver, cat));
    EXPECT_EQ(bar->getSun(), 2);
    EXPECT_EQ(fight->count("cat 30"), 1);
    EXPECT_FALSE(treat->isEnabled()) << "locked";
    // 1.9 s and then 0.2 s put one check on each side of the 2.0 s lock: still locked at 1.9, free
    // at 2.1.
    driver.advanceSeconds(1.9);
    EXPECT_FALSE(treat->isEnabled());
    driver.advanceSeconds(0.2);
    EXPECT_TRUE(treat->isEnabled()) << "usable at the end of the 2.0 s lock";
    EXPECT_TRUE(headless::tapControl(driver, treat));
    EXPECT_EQ(bar->getSun(), 0) << "a cost equal to the sun leaves 0";
    EXPECT_EQ(fight->count("treat 40"), 1);
}

// The first line shows without a touch, the next two take one each, and the third touch closes the
// talk and starts the round. The touches land in different corners because any place on the screen
// counts.
TEST_F(BattleSceneScreenTest, TalksShowOneLinePerTouchThenStartTheRound) {
    BattleSceneLayer* layer = startCampaign(309, 90);
    driver.advanceSeconds(0.2);
    BattleGuideLayer* talk = layer->getTalkLayer();
    ASSERT_NE(talk, nullptr);
    ASSERT_NE(talk->getText(), nullptr);
    EXPECT_EQ(talk->getText()->getString(), std::string("one"));
    ASSERT_NE(talk->getListener(), nullptr) << "the player's portrait by sex";
    // The round must wait for the talk; its start is counted once, after the last line.
    EXPECT_EQ(fight->count("startBattleBeforeSay"), 0);
    driver.tap(CCPoint(900, 600));
    EXPECT_EQ(talk->getText()->getString(), std::string("two"));
    EXPECT_FALSE(talk->getSpeaker()->isFlipX()) << "side 2: the speaker on the right, not mirrored";
    driver.tap(CCPoint(20, 20));
    EXPECT_EQ(talk->getText()->getString(), std::string("three"));
    driver.tap(CCPoint(480, 320));
    driver.advanceFrames(1);
    EXPECT_EQ(layer->getTalkLayer(), nullptr);
    EXPECT_EQ(fight->count("startBattleBeforeSay"), 1);
}

// Holds the captured log outside the tests, so the sink needs no capture. The list is shared
// between tests, so each clears it before it sets the sink.
std::vector<std::string>& loggedLines() {
    static std::vector<std::string> lines;
    return lines;
}

// The tutorial's fight comes before role creation: the login holds an account and no character,
// whose sex of 0 names no figure. The player's portrait is then the first figure, as the
// newbie guide's talk shows it.
TEST_F(BattleSceneScreenTest, BeforeARoleExistsTheTalksOwnPortraitIsTheFirstFigure) {
    // Puts the first figure's picture in place, so that a portrait can really be loaded and the
    // listener is not null.
    png("boot/boot_persong1.png", 200, 300);
    // Works on a copy of the login, strips the character id and sex from it, and logs in again
    // with the result before the battle starts.
    LoginResp account = *WzModelCenter::getSingleton()->getLoginInfo();
    account.set_result(1005);
    account.set_accountid(20002);
    account.mutable_characters()->clear_charid();
    account.mutable_characters()->clear_sex();
    logIn(account);
    loggedLines().clear();
    // Set before the stage starts, so that lines logged while the talk is built are caught too.
    CCSetLogSink([](const std::string& line) { loggedLines().push_back(line); });
    BattleSceneLayer* layer = startCampaign(309, 90);
    driver.advanceSeconds(0.2);
    // Removed before the first assertion, since a failing ASSERT returns at once and would leave
    // the sink in place for later tests.
    CCSetLogSink(nullptr);
    BattleGuideLayer* talk = layer->getTalkLayer();
    ASSERT_NE(talk, nullptr);
    EXPECT_NE(talk->getListener(), nullptr) << "boot/boot_persong1.png";
    // A portrait built from sex 0 would ask for boot_persong0, and a failed load would name it in
    // the log.
    for (const std::string& line : loggedLines())
        EXPECT_EQ(line.find("boot_persong0"), std::string::npos) << line;
}

// Stage 312 has a single line that names no listener. The test checks both that no portrait
// appears and that no load was tried, which the log would show.
TEST_F(BattleSceneScreenTest, ALineWithoutAListenerShowsOnlyTheSpeaker) {
    loggedLines().clear();
    CCSetLogSink([](const std::string& line) { loggedLines().push_back(line); });
    BattleSceneLayer* layer = startCampaign(312, 90);
    driver.advanceSeconds(0.2);
    CCSetLogSink(nullptr);
    for (const std::string& line : loggedLines())
        EXPECT_EQ(line.find("cannot read image boot/"), std::string::npos) << line;
    BattleGuideLayer* talk = layer->getTalkLayer();
    ASSERT_NE(talk, nullptr);
    ASSERT_NE(talk->getText(), nullptr);
    EXPECT_EQ(talk->getText()->getString(), std::string("alone"));
    EXPECT_NE(talk->getSpeaker(), nullptr);
    EXPECT_EQ(talk->getListener(), nullptr) << "no picture is asked for an empty name";
    // The talk has one line, so the first touch already ends it and starts the round.
    driver.tap(CCPoint(480, 320));
    driver.advanceFrames(1);
    EXPECT_EQ(layer->getTalkLayer(), nullptr);
    EXPECT_EQ(fight->count("startBattleBeforeSay"), 1);
}

// Neither the opening talk nor the after-talk appears on stage 409, and the round starts without a
// touch.
TEST_F(BattleSceneScreenTest, AnEliteStageStartsRoundOneWithoutATalk) {
    BattleSceneLayer* layer = startCampaign(409, 90);
    driver.advanceSeconds(0.2);
    EXPECT_EQ(layer->getTalkLayer(), nullptr);
    EXPECT_EQ(fight->count("startBattleBeforeSay"), 1);
    scenes_scenes elite = stage(409);
    layer->addBattleAfterSay(elite);
    EXPECT_EQ(layer->getTalkLayer(), nullptr);
}

// Opens the formation with a hired friend, presses start and compares the request, the cached
// formation and the fight that follows.
TEST_F(BattleSceneScreenTest, FormationSendsTheFriendInItsCellAndTheSceneKeepsItsOwnFriend) {
    CCScene* scene = BattleSceneLayer::sharedBattleScene();
    BattleSceneLayer* layer = BattleSceneLayer::sharedBattleLayer();
    {
        // The hire has two numbers that must not be mixed up: robot id 900 goes into the list of
        // cells, and the owner's character id 77 into hiredFriendCharId.
        RobotF hired;
        hired.mutable_robot()->set_id(900);
        hired.mutable_robot()->set_robotid(501);
        hired.mutable_robot()->set_charid(77);
        hired.set_fightpower(40);
        scenes_scenes row = stage(309);
        layer->initWithScenes(row, &hired);
    }  // the picker's record is gone: the scene holds its own copy
    CCDirector::sharedDirector()->pushScene(scene);
    driver.advanceFrames(2);
    FormationLayer* formation = layer->getFormationLayer();
    ASSERT_NE(formation, nullptr);
    // The player's hero 11 stands in cell 0, so the friend gets the next free one, cell 1.
    EXPECT_EQ(formation->getFriendCell(), 1);
    // The total includes the friend's 40, which leaves 100 for the player's own hero.
    EXPECT_EQ(formation->getPlayerPower(), 140);
    EXPECT_EQ(formation->getSceneRoot()->getChildByTag(FormationLayer::kBossTag), nullptr) << "no boss round";

    StartFightResp reply;
    reply.set_result(0);
    reply.set_fightid(8);
    reply.set_countdown(90);
    reply.set_energy(12);
    reply.set_elitestagefighttimes(-1);
    server.on("scene", "startFight", Reply::ok(reply));
    auto* start = dynamic_cast<extension::CCControl*>(
        formation->getSceneRoot()->getChildByTag(FormationLayer::kStartTag));
    ASSERT_NE(start, nullptr);
    EXPECT_TRUE(headless::tapControl(driver, start));
    ASSERT_TRUE(server.waitForRequests(1));
    deliver();
    driver.advanceFrames(2);
    auto starts = requestsFor("scene", "startFight");
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(starts[0].params[1], "309");
    EXPECT_EQ(starts[0].params[2], "1");
    EXPECT_EQ(starts[0].params[3], "{hiredFriendCharId:77}");
    // Nine cells in order, with 0 for an empty one. The friend's 900 is in the request but must
    // not reach the cached formation.
    EXPECT_EQ(starts[0].params[4], "11,900,0,0,0,0,0,0,0");
    EXPECT_EQ(starts[0].params[5], "0");
    LoginResp* login = WzModelCenter::getSingleton()->getLoginInfo();
    EXPECT_EQ(login->formationarr(1), 0) << "the friend's cell is not the player's hero";
    EXPECT_EQ(login->characters().energy(), 12);
    ASSERT_NE(fight, nullptr);
    // friendSex holds the friend's cell index in these checks, here 1.
    EXPECT_EQ(fight->friendSex, 1) << "the friend stands in its cell";
    EXPECT_EQ(layer->getFormationLayer(), nullptr);
    EXPECT_EQ(layer->getFightId(), 8);
}

// The stored formation may be shorter or longer than the nine cells sent. A short one is filled up
// with zeros; a long one is cut for the request but kept whole in the cache.
TEST_F(BattleSceneScreenTest, FormationsOfAnyLengthSendNineCellsWithTheHiredFriend) {
    // Three stored heroes put the friend in cell 3. With twelve entries the free cell is index 8,
    // and 21, 22 and 23 lie beyond the ninth cell: they are not sent, yet they must still be in
    // the login afterwards.
    struct Case {
        std::vector<int> stored;
        std::string sent;
        int friendCell;
        std::vector<int> kept;
    } cases[] = {
        {{11, 12, 13}, "11,12,13,900,0,0,0,0,0", 3, {11, 12, 13, 0, 0, 0, 0, 0, 0}},
        {{11, 12, 13, 14, 15, 16, 17, 18, 0, 21, 22, 23},
         "11,12,13,14,15,16,17,18,900",
         8,
         {11, 12, 13, 14, 15, 16, 17, 18, 0, 21, 22, 23}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sent);
        server.clearRequests();
        LoginResp* login = WzModelCenter::getSingleton()->getLoginInfo();
        login->clear_formationarr();
        for (int id : c.stored) login->add_formationarr(id);
        // Heroes 12 to 18 need a robot record to stand in a cell. The login lives on between the
        // two passes, so a record already there is not added twice.
        for (int id = 12; id <= 18; ++id) {
            bool stored = false;
            for (const RobotF& r : login->robotfs()) stored = stored || r.robot().id() == id;
            if (stored) continue;
            RobotF* mine = login->add_robotfs();
            mine->mutable_robot()->set_id(id);
            mine->mutable_robot()->set_robotid(501);
        }
        RobotF hired;
        hired.mutable_robot()->set_id(900);
        hired.mutable_robot()->set_robotid(501);
        hired.mutable_robot()->set_charid(77);
        BattleSceneLayer* layer = openStage(309, &hired);
        FormationLayer* formation = layer->getFormationLayer();
        ASSERT_NE(formation, nullptr);
        EXPECT_EQ(formation->getFriendCell(), c.friendCell);
        EXPECT_NE(formation->getPlayerCell(c.friendCell)->getChildByTag(FormationLayer::kIconTag), nullptr)
            << "the friend is drawn in its cell";

        StartFightResp reply;
        reply.set_fightid(8);
        reply.set_countdown(90);
        server.on("scene", "startFight", Reply::ok(reply));
        auto* start = dynamic_cast<extension::CCControl*>(
            formation->getSceneRoot()->getChildByTag(FormationLayer::kStartTag));
        ASSERT_NE(start, nullptr);
        EXPECT_TRUE(headless::tapControl(driver, start));
        ASSERT_TRUE(server.waitForRequests(1));
        deliver();
        driver.advanceSeconds(0.5);
        auto starts = requestsFor("scene", "startFight");
        ASSERT_EQ(starts.size(), 1u);
        EXPECT_EQ(starts[0].params[3], "{hiredFriendCharId:77}");
        EXPECT_EQ(starts[0].params[4], c.sent) << "the hire fights in its cell";
        // Compares the full list, so it catches a friend written into the cache as well as a lost
        // tail or missing padding.
        EXPECT_EQ(std::vector<int>(login->formationarr().begin(), login->formationarr().end()), c.kept);
        ASSERT_NE(fight, nullptr);
        EXPECT_EQ(fight->friendSex, c.friendCell);

        // The pop takes effect on a following frame. The old layer must be gone before the next
        // pass, which would otherwise go on with it.
        CCDirector::sharedDirector()->popScene();
        driver.advanceFrames(3);
        ASSERT_EQ(BattleSceneLayer::existing(), nullptr);
        // Reset so that the null check in the next pass proves that a new fight was started.
        fight = nullptr;
    }
}

// The formation guide on a campaign stage: the talk, the drag of hole 2 to hole 1 (skipped when
// hole 2 is empty), then the guide points at start, whose press turns the progress to the
// props lesson and ends the guide.
class FormationGuideTest : public BattleSceneScreenTest, public ::testing::WithParamInterface<bool> {};

// The parameter says whether hole 2 holds a hero. Both paths must arrive at guide stage 2 with
// start enabled.
TEST_P(FormationGuideTest, TheGuidePointsAtStartAndItsPressEndsIt) {
    const bool heroInHoleTwo = GetParam();
    LoginResp* login = WzModelCenter::getSingleton()->getLoginInfo();
    // Set before the stage is opened, so the formation finds the guide's progress when it is
    // built.
    login->mutable_characters()->set_guidestatus(FormationLayer::kFormationGuide);
    login->clear_formationarr();
    // Hole 2 is index 1: {0, 11, 0} leaves hole 1 free as the target of the drag, while {11, 0, 0}
    // leaves nothing to drag.
    for (int id : heroInHoleTwo ? std::vector<int>{0, 11, 0} : std::vector<int>{11, 0, 0})
        login->add_formationarr(id);
    BattleSceneLayer* layer = openStage(309);
    FormationLayer* formation = layer->getFormationLayer();
    ASSERT_NE(formation, nullptr);
    ASSERT_EQ(formation->getGuideStage(), 1);
    auto* start = dynamic_cast<extension::CCControlButton*>(
        formation->getSceneRoot()->getChildByTag(FormationLayer::kStartTag));
    ASSERT_NE(start, nullptr);
    // Start stays locked during the talk and the drag, so the lesson cannot be skipped by pressing
    // it early.
    EXPECT_FALSE(start->isEnabled());

    driver.advanceSeconds(0.35);
    driver.tap(CCPoint(480, 600));  // guide 14 has no lines: the first touch ends its talk
    if (heroInHoleTwo) {
        ASSERT_NE(formation->getHintRing(), nullptr);
        EXPECT_FALSE(start->isEnabled());
        CCSprite* ring = formation->getHintRing();
        // Node positions are relative to their parent, while the driver works in world
        // coordinates, so both ends of the drag are converted.
        const CCPoint from = ring->getParent()->convertToWorldSpace(ring->getPosition());
        CCNode* holeOne = formation->getPlayerCell(0);
        const CCPoint to = holeOne->getParent()->convertToWorldSpace(holeOne->getPosition());
        driver.drag(from, to);
        EXPECT_NE(formation->getPlayerCell(0)->getChildByTag(FormationLayer::kIconTag), nullptr);
    } else {
        EXPECT_EQ(formation->getHintRing(), nullptr) << "nothing to drag: no drag hint";
    }
    ASSERT_EQ(formation->getGuideStage(), 2);
    EXPECT_TRUE(start->isEnabled());
    auto* guide = dynamic_cast<NewbieguideLayer*>(formation->getGuideLayer());
    ASSERT_NE(guide, nullptr);
    driver.advanceSeconds(0.35);
    ASSERT_TRUE(guide->getRing()->isVisible());
    const CCPoint pointed = guide->convertToWorldSpace(guide->getRing()->getPosition());
    CCRect box = start->boundingBox();
    // boundingBox() is in the parent's space. Its origin is moved to world space so it can be
    // compared with the ring's point.
    box.origin = start->getParent()->convertToWorldSpace(box.origin);
    EXPECT_TRUE(box.containsPoint(pointed)) << pointed.x << "," << pointed.y;

    // A refused start keeps the fight from beginning, so the changes checked below come from the
    // press itself.
    server.on("scene", "startFight", Reply::failure(500, "busy"));
    // Touches the place the ring points at, not the button directly, which also shows that the
    // guide lets the press through to start.
    driver.tap(pointed);
    ASSERT_TRUE(server.waitForRequests(1));
    // Checked before deliver(): the progress and the guide's removal must not wait for the
    // server's answer.
    EXPECT_EQ(login->characters().guidestatus(), FormationLayer::kPropsLesson);
    EXPECT_EQ(formation->getGuideLayer(), nullptr) << "the counted press removed the guide";
    deliver();
    driver.advanceFrames(2);
    // The flag sits in a singleton that outlives the test, so it is switched off for the tests
    // that follow.
    WzModelCenter::getSingleton()->guideEnabled = false;
}

// Runs the test once per value. The generator turns true into the suffix Filled and false into
// Empty, which keeps the two names distinct.
INSTANTIATE_TEST_SUITE_P(HoleTwo, FormationGuideTest, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? std::string("Filled") : std::string("Empty");
                         });

}  // namespace
