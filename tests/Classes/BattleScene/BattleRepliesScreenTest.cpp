// The battle scene's replies as a server can send them: refusals in the header or the message,
// replies that leave fields out, a fight set up without enemies, and the prompts that must
// reach the player on the battle scene or where the player lands after it.
#include "BattleFinish.h"
#include "FormationLayer.h"
#include "NodeSearch.h"
#include "WzModel.h"
#include "SceneTestSupport.h"
#include "extensions/GUI/CCControlExtension/CCControl.h"
#include "label_nodes/CCLabelTTF.h"
#include "network/CCHttpClient.h"
#include "support/CCNotificationCenter.h"
#include "testing/WidgetDriver.h"

namespace {

using namespace cocos2d;
using scenetest::SceneTest;
using wz::gameserver::Reply;

// Every test here follows one path: queue the server's answer, open or start a fight, trigger the
// request, deliver the answer, then compare the stored login data and the running scene. State
// carries over between the passes of a loop, so leaveBattle() ends each pass and stored values
// that a pass may change are set again by hand.
class BattleRepliesScreenTest : public SceneTest {
protected:
    CCScene* running() { return CCDirector::sharedDirector()->getRunningScene(); }
    // Hands out the model's own login reply, not a copy. Tests write their starting values through
    // this pointer and later read back what a reply changed.
    LoginResp* login() { return WzModelCenter::getSingleton()->getLoginInfo(); }
    // A text shown on the running scene and not waiting on the root layer under it.
    ::testing::AssertionResult seenOnTheBattle(const std::string& text) {
        // The search starts at the running scene, so a text that hangs only under a covered root
        // scene is not found.
        CCLabelTTF* label = clienttest::findLabel(running(), text);
        if (!label) return ::testing::AssertionFailure() << "\"" << text << "\" is not on the battle scene";
        // Needed because the root scene becomes the running one once the battle is popped; a label
        // found there would otherwise pass as shown on the battle.
        if (running() == rootScene()) return ::testing::AssertionFailure() << "the battle scene is gone";
        return ::testing::AssertionSuccess();
    }
    // The formation of stage 309 in its pushed battle scene.
    FormationLayer* openFormation() { return openStage(309)->getFormationLayer(); }
    // Goes from the button press to the handled reply: tap, wait for the request, deliver the
    // answer, run one frame. The answer must be registered with server.on() beforehand. The wait
    // counts requests since the last clearRequests(), so old ones must be cleared first. A failed
    // ASSERT leaves only this helper, not the test that called it.
    void pressStart(FormationLayer* formation) {
        auto* start = dynamic_cast<extension::CCControl*>(
            formation->getSceneRoot()->getChildByTag(FormationLayer::kStartTag));
        // Null covers two cases: no child carries the start tag, or the child that does is not a
        // control.
        ASSERT_NE(start, nullptr);
        ASSERT_TRUE(headless::tapControl(driver, start));
        ASSERT_TRUE(server.waitForRequests(1));
        deliver();
        driver.advanceFrames(1);
    }
    // Clearing the requests keeps the next pass's waitForRequests(1) from being met by an old
    // request, and resetting the pointer lets the next pass tell a newly set up fight from the
    // previous one.
    void leaveBattle() {
        popToRoot();
        server.clearRequests();
        fight = nullptr;
    }
};

// Three ways a start can fail: an error in the header, a result other than 0, and an empty
// message. All must end alike, with the formation still usable, nothing stored and the prompt on
// the battle scene.
TEST_F(BattleRepliesScreenTest, ARefusedOrUnusableStartKeepsTheFormationAndItsPromptIsSeen) {
    StartFightResp refused;
    refused.set_result(7);
    // The refused reply still carries a countdown and an energy of 12. A handler that skipped the
    // result would start a fight and replace the stored 30, which the checks below would show.
    refused.set_countdown(90);
    refused.set_energy(12);
    struct Case {
        const char* what;
        Reply reply;
        std::string prompt;
    } cases[] = {
        {"header refusal", Reply::failure(500, "体力不足"), "体力不足"},
        {"result 7", Reply::ok(refused), WzModel::kRefusedTip},
        {"no fight id and no countdown", Reply::ok(StartFightResp()), WzModel::kUnreadableReplyTip},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        server.on("scene", "startFight", c.reply);
        login()->mutable_characters()->set_gold(100);
        FormationLayer* formation = openFormation();
        ASSERT_NE(formation, nullptr);
        pressStart(formation);
        BattleSceneLayer* layer = BattleSceneLayer::existing();
        ASSERT_NE(layer, nullptr);
        EXPECT_EQ(layer->getFormationLayer(), formation) << "the formation stays";
        EXPECT_EQ(fight, nullptr) << "no fight is set up";
        EXPECT_EQ(layer->getLoading(), nullptr) << "the formation can be used again";
        // This count is static, so it also notices a loading that is still counted after the scene
        // has dropped its own pointer.
        EXPECT_EQ(WzLoading::getCount(), 0);
        EXPECT_TRUE(seenOnTheBattle(c.prompt));
        EXPECT_EQ(clienttest::findLabel(rootScene(), c.prompt), nullptr) << "nothing waits under the battle";
        EXPECT_EQ(login()->characters().energy(), 30) << "nothing stored";
        EXPECT_EQ(login()->characters().gold(), 100);
        leaveBattle();
    }
}

// The reply has a fight id but no usable clock, so the server has opened a fight that cannot be
// played. The charge is stored first (energy 30 to 12, gold 100 to 5), then fight 8 is withdrawn
// and the scene left.
TEST_F(BattleRepliesScreenTest, AStartWithoutCountdownIsKeptThenWithdrawnAtOnceWithATip) {
    StartFightResp noClock;
    noClock.set_fightid(8);
    noClock.set_energy(12);
    noClock.set_usergold(5);
    WithdrawFightResp withdrawn;
    withdrawn.set_energycounter(222);
    // -1 leaves the field unset and 0 sets it explicitly. The unset pass has to come first,
    // because noClock is shared and keeps the field once it is set.
    for (int countDown : {-1, 0}) {
        SCOPED_TRACE(countDown);
        if (countDown >= 0) noClock.set_countdown(countDown);
        server.clearRequests();
        server.on("scene", "startFight", Reply::ok(noClock));
        server.on("scene", "withdrawFight", Reply::ok(withdrawn));
        // The first pass leaves energy 12, gold 5 and counter 222 behind; without new values the
        // second pass would meet its expectations before any reply arrived.
        login()->mutable_characters()->set_energy(30);
        login()->mutable_characters()->set_gold(100);
        login()->set_energycounter(111);
        std::vector<std::string> routes;
        // Adds one entry per notification, so the comparison with a one-element vector fails on a
        // missing notification as well as on a repeated one.
        struct Heard : CCObject {
            std::vector<std::string>* seen;
            void heard(CCObject*) { seen->push_back("enterpass"); }
        } heard;
        heard.seen = &routes;
        CCNotificationCenter::sharedNotificationCenter()->addObserver(
            &heard, callfuncO_selector(Heard::heard), "enterpass", nullptr);
        pressStart(openFormation());
        EXPECT_EQ(fight, nullptr) << "no fight is set up";
        EXPECT_EQ(login()->characters().energy(), 12) << "what the server charged is kept";
        EXPECT_EQ(login()->characters().gold(), 5);
        // Two, because the start request is still counted; the second is the withdraw that the
        // scene sends by itself.
        ASSERT_TRUE(server.waitForRequests(2));
        // The withdraw's reply may have come in with the frames after the start's already.
        if (extension::CCHttpClient::getInstance()->pendingCount() > 0) deliver();
        // Long enough for the scene to be left, short enough that the tip is still up; it must be
        // gone 2 s later.
        driver.advanceSeconds(0.5);
        CCNotificationCenter::sharedNotificationCenter()->removeAllObservers(&heard);
        auto withdraws = requestsFor("scene", "withdrawFight");
        ASSERT_EQ(withdraws.size(), 1u) << "the fight the server opened is withdrawn";
        EXPECT_EQ(withdraws[0].params[1], "309");
        EXPECT_EQ(withdraws[0].params[2], "{hiredFriendCharId:0,battleTime:0,star:0,result:0,gold:0}");
        EXPECT_EQ(withdraws[0].params[3], "8") << "the reply's fight";
        EXPECT_TRUE(requestsFor("scene", "endFight").empty());
        EXPECT_EQ(BattleSceneLayer::existing(), nullptr) << "the scene is left";
        EXPECT_EQ(running(), rootScene());
        EXPECT_EQ(routes, std::vector<std::string>{"enterpass"}) << "back to the stage list";
        EXPECT_NE(clienttest::findLabel(RootLayer::getInstance(), WzModel::kUnreadableReplyTip), nullptr);
        EXPECT_EQ(login()->energycounter(), 222);
        // The withdraw reply carries only the counter, so the 12 from the start reply has to
        // survive it.
        EXPECT_EQ(login()->characters().energy(), 12);
        EXPECT_EQ(WzLoading::getCount(), 0);
        driver.advanceSeconds(2.0);  // the tip goes
        EXPECT_EQ(clienttest::findLabel(RootLayer::getInstance(), WzModel::kUnreadableReplyTip), nullptr);
        leaveBattle();
    }
}

// An unset protobuf number reads as 0. The stored values are therefore non-zero, so that copying a
// left-out field would show, for example as gold falling from 100 to 0.
TEST_F(BattleRepliesScreenTest, AStartReplyStoresOnlyWhatItCarries) {
    WzModelCenter::getSingleton()->setEliteTimesInfo(3, 9, 4);
    login()->mutable_characters()->set_gold(100);
    login()->mutable_characters()->set_lancoin(9);
    StartFightResp reply;
    reply.set_fightid(8);
    reply.set_countdown(90);
    reply.set_energy(12);
    server.on("scene", "startFight", Reply::ok(reply));
    pressStart(openFormation());
    // An id and a countdown of 90 are enough for a fight; the other fields may be missing.
    ASSERT_NE(fight, nullptr);
    EXPECT_EQ(login()->characters().energy(), 12);
    EXPECT_EQ(login()->characters().robenergy(), 4) << "left out: kept";
    EXPECT_EQ(login()->characters().gold(), 100);
    EXPECT_EQ(login()->characters().lancoin(), 9);
    EXPECT_EQ(WzModelCenter::getSingleton()->getEliteTimes(3, 9).num, 4) << "no elite attempts in the reply";
}

TEST_F(BattleRepliesScreenTest, AFailedEndReplysPromptIsSeenOverTheResults) {
    server.on("scene", "endFight", Reply::failure(500, "服务器忙"));
    BattleSceneLayer* layer = startCampaign(309, 90);
    // Reports a win directly instead of playing the fight. The results layer must open even though
    // the request fails.
    layer->sendBattleEnd(1);
    ASSERT_TRUE(server.waitForRequests(1));
    deliver();
    driver.advanceFrames(1);
    ASSERT_NE(layer->getFinishLayer(), nullptr);
    EXPECT_TRUE(seenOnTheBattle("服务器忙"));
}

// Leaving does not depend on the answer: a refusal and an empty reply both bring the player back
// to the root scene, so the prompt is looked for under RootLayer.
TEST_F(BattleRepliesScreenTest, AWithdrawRepliesPromptAndLeftOutFieldsWhereThePlayerLands) {
    struct Case {
        const char* what;
        Reply reply;
        const char* prompt;
    } cases[] = {
        {"refused", Reply::failure(500, "撤退失败"), "撤退失败"},
        {"without character", Reply::ok(WithdrawFightResp()), nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        server.on("scene", "withdrawFight", c.reply);
        login()->set_energycounter(111);
        BattleSceneLayer* layer = startCampaign(409, 90);
        layer->pauseBattle();
        layer->cancelGame();
        ASSERT_TRUE(server.waitForRequests(1));
        deliver();
        driver.advanceFrames(2);
        ASSERT_EQ(running(), rootScene()) << "the fight is left";
        if (c.prompt) {
            CCLabelTTF* label = clienttest::findLabel(RootLayer::getInstance(), c.prompt);
            ASSERT_NE(label, nullptr)
                << "the prompt waits for nobody: it is on the screen the player is back on";
            // A node keeps its own visible flag when its parent is hidden, so finding the label is
            // not enough.
            EXPECT_TRUE(label->getParent()->isVisible());
        }
        // A missing character reads as a default message with id, energy and level 0; storing it
        // would wipe the logged-in player.
        EXPECT_EQ(login()->characters().charid(), kCharId);
        EXPECT_EQ(login()->characters().energy(), 30);
        EXPECT_EQ(login()->characters().level(), 6);
        EXPECT_EQ(login()->energycounter(), 111);
        leaveBattle();
    }
}

TEST_F(BattleRepliesScreenTest, ALossReplyWithoutCharacterOrEnergyKeepsTheStoredOnes) {
    login()->mutable_characters()->set_guidestatus(5);
    EndFightResp lost;
    lost.set_fighttype(FIGHT_SCENE);
    lost.set_won(false);
    server.on("scene", "endFight", Reply::ok(lost));
    BattleSceneLayer* layer = startCampaign(309, 90);
    layer->sendBattleEnd(0);
    ASSERT_TRUE(server.waitForRequests(1));
    deliver();
    driver.advanceFrames(1);
    ASSERT_NE(layer->getFinishLayer(), nullptr);
    // Missing fields do not make the reply unreadable; the results still count as decoded.
    EXPECT_TRUE(layer->getFinishLayer()->isDecoded());
    EXPECT_EQ(login()->characters().guidestatus(), 5) << "the props lesson goes on";
    EXPECT_EQ(login()->characters().energy(), 30);
    EXPECT_EQ(login()->characters().robenergy(), 4);
    EXPECT_EQ(login()->energycounter(), 111);
}

TEST_F(BattleRepliesScreenTest, AWinsAwardsWithoutTheirItemOrPieceAddNoEmptyEntry) {
    EndFightResp won;
    won.set_fighttype(FIGHT_SCENE);
    won.set_won(true);
    won.set_star(3);
    // Each award names a type and an amount of 2 but holds no content. Copying the absent part
    // would append a blank entry, which the sizes taken before the fight would reveal.
    for (AwardType type : {AWARD_ENHANCE_MATERIAL, AWARD_ROBOT_FRAGMENT, AWARD_EQUIP}) {
        Award* award = won.add_bagitemawards();
        award->set_awardtype(type);
        award->set_awardnum(2);
    }
    server.on("scene", "endFight", Reply::ok(won));
    const int bag = login()->bagitems_size();
    const int equips = login()->equips_size();
    BattleSceneLayer* layer = startCampaign(309, 90);
    layer->sendBattleEnd(1);
    ASSERT_TRUE(server.waitForRequests(1));
    deliver();
    driver.advanceFrames(1);
    ASSERT_NE(layer->getFinishLayer(), nullptr);
    EXPECT_EQ(login()->bagitems_size(), bag);
    EXPECT_EQ(login()->equips_size(), equips);
    EXPECT_EQ(login()->characters().charid(), kCharId) << "no character in the reply: the stored one stays";
}

// The absent id reads as 0, so the 7 passed to initSosWithScens() has to take its place in the
// formation, the engine and the scene.
TEST_F(BattleRepliesScreenTest, AChallengeReplyWithoutItsIdFightsTheChallengeAskedFor) {
    CCScene* scene = BattleSceneLayer::sharedBattleScene();
    BattleSceneLayer* layer = BattleSceneLayer::sharedBattleLayer();
    GetNpcResp npcs;  // no sosId
    layer->initSosWithScens(7, &npcs);
    CCDirector::sharedDirector()->pushScene(scene);
    // pushScene() only queues the scene; the director swaps it in during a following frame.
    driver.advanceFrames(2);
    ASSERT_NE(layer->getFormationLayer(), nullptr);
    EXPECT_EQ(layer->getFormationLayer()->getChallengeReply()->sosid(), 7);
    StartFightResp start;
    start.set_countdown(90);
    layer->startBattleSOS(&start, &npcs);
    ASSERT_NE(fight, nullptr);
    EXPECT_EQ(fight->sosId, 7) << "the engine builds challenge 7's side";
    EXPECT_EQ(layer->getSceneId(), 7) << "the end and the results name challenge 7";
}

TEST_F(BattleRepliesScreenTest, AFightWithoutEnemiesIsWithdrawnAndLeftWithATip) {
    WithdrawFightResp withdrawn;
    withdrawn.set_energycounter(222);
    server.on("scene", "withdrawFight", Reply::ok(withdrawn));
    std::vector<std::string> routes;
    struct Heard : CCObject {
        std::vector<std::string>* seen;
        void heard(CCObject*) { seen->push_back("enterpass"); }
    } heard;
    heard.seen = &routes;
    CCNotificationCenter::sharedNotificationCenter()->addObserver(&heard, callfuncO_selector(Heard::heard),
                                                                  "enterpass", nullptr);
    BattleSceneLayer* layer = startCampaign(409, 90);
    // Makes the engine's call by hand. The scene must answer with a withdraw whose numbers are all
    // 0, not with an end request.
    layer->noEnemySide();
    ASSERT_TRUE(server.waitForRequests(1));
    deliver();
    driver.advanceFrames(2);
    CCNotificationCenter::sharedNotificationCenter()->removeAllObservers(&heard);
    auto withdraws = requestsFor("scene", "withdrawFight");
    ASSERT_EQ(withdraws.size(), 1u) << "the server's open fight is withdrawn";
    EXPECT_EQ(withdraws[0].params[2], "{hiredFriendCharId:0,battleTime:0,star:0,result:0,gold:0}");
    EXPECT_TRUE(requestsFor("scene", "endFight").empty()) << "no result, no win";
    EXPECT_EQ(running(), rootScene());
    EXPECT_EQ(routes, std::vector<std::string>{"enterpass"}) << "back to the stage list";
    // Looked for under RootLayer because the battle scene has already been left.
    EXPECT_NE(clienttest::findLabel(RootLayer::getInstance(), BattleSceneLayer::kNoEnemyTip), nullptr);
    EXPECT_EQ(login()->energycounter(), 222);
    EXPECT_EQ(WzLoading::getCount(), 0);
}

}  // namespace
