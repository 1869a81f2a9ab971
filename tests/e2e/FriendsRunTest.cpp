// The friend screens end to end: the client's resource manager on the demo's packed
// resources, the demo player's stored login and the local game server; the friend list
// fetched from the server, a real tap on a row's visit button, the home, a rob from it
// handed to the battle scene and the home refreshed when the fight ends; then the rob screen
// robs a target, the rob fight is played to its end and the rob screen fetches new targets.
#include "AppDelegate.h"
#include "BattleFinish.h"
#include "BattleSceneLayer.h"
#include "CCRobLayer.h"
#include "ClientTestSupport.h"
#include "DatabaseHelper.h"
#include "FrendLayer.h"
#include "FriendFight.h"
#include "FriendHomeLayer.h"
#include "FriendHomeTipsLayer.h"
#include "FriendItemCell.h"
#include "FormationLayer.h"
#include "HubScreens.h"
#include "Reply.h"
#include "RootLayer.h"
#include "RpResourceManager.h"
#include "Scenario.h"
#include "Settings.h"
#include "WzModelCenter.h"
#include "CCDirector.h"
#include "network/CCHttpClient.h"
#include "support/CCNotificationCenter.h"
#include "testing/WidgetDriver.h"

#include <string>
#include <vector>

namespace {

using namespace cocos2d;
using namespace cocos2d::extension;
using wz::gameserver::Reply;

const std::string kDemoFolder = std::string(WZ_BINARY_DIR) + "/demo";
const std::string kScenario = std::string(WZ_SOURCE_DIR) + "/tools/demo/scenario";

Friend person(int charId, const std::string& name) {
    Friend f;
    f.set_charid(charId);
    f.set_nickname(name);
    f.set_level(12);
    f.set_leaderxmlid(1);
    f.set_ismale(true);
    return f;
}

class FriendsRunTest : public clienttest::ClientTest {
protected:
    void SetUp() override {
        clienttest::ClientTest::SetUp();
        wz::Settings& settings = wz::Settings::instance();
        // The demo's own settings, the game-data key among them.
        ASSERT_TRUE(settings.loadFile(kDemoFolder + "/demo.ini"));
        settings.set("paths.resources", kDemoFolder + "/Resources");
        settings.set("paths.writable", dir.str() + "/writable");
        CCFileUtils::sharedFileUtils()->setSearchPaths({AppDelegate::kSearchPath});
        RpResourceManager* resources = CCSingleton<RpResourceManager>::getSingleton();
        resources->setResourceScale(AppDelegate::kResourceScale);
        resources->initialize();
        ASSERT_TRUE(wz::gameserver::Scenario::install(kScenario, server, server.port()));
        Reply reply = Reply::emptyBody();
        std::string error;
        ASSERT_TRUE(wz::gameserver::Scenario::parseReply(
            wztest::readFile(kScenario + "/user/loginByPPToken.txt"), server.port(), &reply, &error))
            << error;
        std::vector<char> body(reply.body().begin(), reply.body().end());
        WzModelCenter::getSingleton()->initLoginInfo(&body);
        ASSERT_NE(WzModelCenter::getSingleton()->getLoginInfo(), nullptr);
        DatabaseHelper::getSingleton()->reopen();
    }
    void TearDown() override {
        RootLayer::getInstance()->dismissAllDialog();
        RootLayer::getInstance()->removeTip();
        driver.advanceFrames(1);
        CCFileUtils::sharedFileUtils()->setFileSource(nullptr);
        clienttest::ClientTest::TearDown();
    }
    void settle() {
        auto* http = CCHttpClient::getInstance();
        for (int i = 0; i < 100 && http->pendingCount() > 0; ++i) {
            ASSERT_TRUE(http->waitForReady(1, clienttest::kCap));
            driver.advanceFrames(1);
        }
    }
    template <class T>
    static T* find(CCNode* node) {
        if (auto* found = dynamic_cast<T*>(node)) return found;
        if (!node || node->getChildrenCount() == 0) return nullptr;
        for (CCObject* child : node->getChildren()->data())
            if (T* found = find<T>(static_cast<CCNode*>(child))) return found;
        return nullptr;
    }
    std::size_t count(const std::string& action) const {
        std::size_t n = 0;
        for (const auto& r : server.requests()) n += r.action == action ? 1 : 0;
        return n;
    }
};

TEST_F(FriendsRunTest, VisitAFriendRobFromTheHomeAndRobATargetFromTheRobScreen) {
    LoginResp* login = WzModelCenter::getSingleton()->getLoginInfo();
    CharDailyCounter* robs = login->add_dailycounterlist();
    robs->set_id(11);
    robs->set_type(COUNTER_ROB_FRIEND);
    robs->set_value(3);

    GetRankingResp ranking;
    ranking.set_result(0);
    for (const auto& [id, name] : {std::pair{10001, std::string("演示玩家")}, {20002, "好友甲"}}) {
        Rank* rank = ranking.add_rank();
        *rank->mutable_friend_() = person(id, name);
        rank->set_score(50);
    }
    VisitResp visit;
    visit.set_result(0);
    visit.set_mapid(1001);
    visit.set_robcount(2);
    visit.set_totalrobcount(5);
    visit.set_isfriend(true);
    *visit.mutable_friend_() = person(20002, "好友甲");
    for (int i = 0; i < 3; ++i) {
        RobotF* r = visit.mutable_friend_()->add_robotfs();
        r->mutable_robot()->set_id(400 + i);
        r->mutable_robot()->set_robotid(i + 1);
    }
    StartRobResp rob;
    rob.set_result(0);
    rob.set_friendcharid(20002);
    server.on("social", "friends", Reply::ok(ranking));
    server.on("social", "visit", Reply::ok(visit));
    server.on("social", "startRob", Reply::ok(rob));

    // The friend list as the hub opens it, refreshed from the server by its tab.
    HubScreens::openFriends(GetRankingResp());
    driver.advanceFrames(1);
    FrendLayer* list = find<FrendLayer>(RootLayer::getInstance());
    ASSERT_NE(list, nullptr);
    list->FriendBtnCall(nullptr, 0);
    settle();
    ASSERT_EQ(list->friends().size(), 2u) << allLogs();
    auto* row = dynamic_cast<FriendItemCell*>(list->table(FrendLayer::kFriendsTab)->cellAtIndex(1));
    ASSERT_NE(row, nullptr);
    ASSERT_NE(row->getHeroMenu(), nullptr) << "the leader icon comes from the demo package";

    // A real tap on the friend's icon visits the home.
    driver.tap(headless::worldCentreOf(
        row->getHeroMenu()->getChildren()->count() > 0
            ? static_cast<CCNode*>(row->getHeroMenu()->getChildren()->objectAtIndex(0))
            : row->getHeroMenu()));
    settle();
    FriendHomeLayer* home = find<FriendHomeLayer>(RootLayer::getInstance()->getTopContainer());
    ASSERT_NE(home, nullptr);
    EXPECT_EQ(count("visit"), 1u);
    EXPECT_EQ(home->heroId(2), 3);

    // Rob from the home: the panel, OK, the fight handed to the battle scene. The demo player
    // is level 5; robbing a home opens at level 12.
    login->mutable_characters()->set_level(12);
    auto* robButton =
        dynamic_cast<CCControl*>(home->getSceneRoot()->getChildByTag(FriendHomeLayer::kRobButton));
    ASSERT_NE(robButton, nullptr) << "the home's scene comes from the demo package";
    ASSERT_TRUE(headless::tapControl(driver, robButton));
    FriendHomeTipsLayer* panel = find<FriendHomeTipsLayer>(RootLayer::getInstance()->getTipContainer());
    ASSERT_NE(panel, nullptr);
    const int fights = FriendFight::robFightsStarted();
    ASSERT_TRUE(headless::tapControl(
        driver, dynamic_cast<CCControl*>(panel->modePanel()->getChildByTag(FriendHomeTipsLayer::kOk))));
    settle();
    EXPECT_EQ(FriendFight::robFightsStarted(), fights + 1);
    EXPECT_TRUE(logged("battle hand-over: rob of 20002 on map 1001"));
    // The battle scene is up on its formation screen; leaving it here, the results
    // screen's continue ends the fight: the home refreshes.
    ASSERT_NE(BattleSceneLayer::existing(), nullptr);
    EXPECT_NE(BattleSceneLayer::existing()->getFormationLayer(), nullptr);
    CCDirector::sharedDirector()->popScene();
    driver.advanceFrames(2);
    EXPECT_EQ(BattleSceneLayer::existing(), nullptr);
    CCNotificationCenter::sharedNotificationCenter()->postNotification("EnterFriendHome",
                                                                       reinterpret_cast<CCObject*>(1));
    settle();
    EXPECT_EQ(home->robCount(), 1);
    EXPECT_EQ(count("visit"), 2u);

    // Back to the list, which asks for the friends again.
    ASSERT_TRUE(headless::tapControl(
        driver, dynamic_cast<CCControl*>(home->getSceneRoot()->getChildByTag(FriendHomeLayer::kBackButton))));
    settle();
    EXPECT_EQ(count("friends"), 2u);
    RootLayer::getInstance()->dismissAllDialog();
    driver.advanceFrames(1);

    // The rob screen from a robTargets reply: a real tap on the first target's rob button.
    SocialFindRobTargetResp targets;
    for (int i = 0; i < 3; ++i) {
        RobbedUser* u = targets.add_robtargets();
        u->set_charid(30000 + i);
        u->set_nickname("目标" + std::to_string(i));
        u->set_level(6);
        u->set_leaderxmlid(1);
        u->set_awardtype(static_cast<AwardType>(4));
    }
    targets.set_roblefttimes(3);
    targets.set_robtotaltimes(5);
    SocialFindRobTargetResp fresh = targets;
    fresh.mutable_robtargets(0)->set_charid(39999);
    fresh.set_robcd(300);
    server.on("social", "robTargets", Reply::ok(fresh));
    CCRobLayer* screen = CCRobLayer::show(targets);
    ASSERT_NE(screen, nullptr);
    driver.advanceFrames(1);
    auto* first = dynamic_cast<CCControl*>(screen->card(0)->getChildByTag(CCRobLayer::kCardRobButton));
    ASSERT_NE(first, nullptr) << "the rob screen's scene comes from the demo package";
    ASSERT_TRUE(headless::tapControl(driver, first));
    settle();
    EXPECT_EQ(FriendFight::robFightsStarted(), fights + 2);
    EXPECT_TRUE(logged("battle hand-over: rob of 20002"));

    // The rob fight, played to its one end on the manual clock: the formation's start, the
    // bar's time-out, the results screen's continue back to the rob screen.
    BattleSceneLayer* battle = BattleSceneLayer::existing();
    ASSERT_NE(battle, nullptr);
    ASSERT_EQ(CCDirector::sharedDirector()->getRunningScene(), battle->getParent());
    FormationLayer* formation = battle->getFormationLayer();
    ASSERT_NE(formation, nullptr);
    StartFightResp start;
    start.set_result(0);
    start.set_fightid(31);
    start.set_countdown(3);
    start.set_energy(10);
    start.set_elitestagefighttimes(-1);
    server.on("scene", "startFight", Reply::ok(start));
    EndFightResp end;
    end.set_fighttype(FIGHT_ROB);
    end.set_won(false);
    end.mutable_character()->set_charid(login->characters().charid());
    server.on("scene", "endFight", Reply::ok(end));
    auto* startButton =
        dynamic_cast<CCControl*>(formation->getSceneRoot()->getChildByTag(FormationLayer::kStartTag));
    ASSERT_NE(startButton, nullptr) << "the formation's scene comes from the demo package";
    ASSERT_TRUE(headless::tapControl(driver, startButton));
    settle();
    EXPECT_EQ(battle->getBattleType(), BattleSceneLayer::kRaid);
    EXPECT_EQ(battle->getFightId(), 31);
    ASSERT_NE(battle->getSkillLayer(), nullptr);
    for (int i = 0; i < 20 && !battle->isFightClosed(); ++i) driver.advanceSeconds(1.0);
    ASSERT_TRUE(battle->isFightClosed());
    settle();
    driver.advanceFrames(2);
    BattleFinish* finish = battle->getFinishLayer();
    ASSERT_NE(finish, nullptr);
    std::vector<std::vector<std::string>> ends;
    for (const auto& r : server.requests())
        if (r.module == "scene" && r.action == "endFight") ends.push_back(r.params);
    ASSERT_EQ(ends.size(), 1u) << "one end request per fight";
    EXPECT_EQ(ends[0].size() > 1 ? ends[0][1] : "", "20002");
    auto* goOn = dynamic_cast<CCControl*>(finish->getPanel()->getChildByTag(1));
    ASSERT_NE(goOn, nullptr);
    ASSERT_TRUE(headless::tapControl(driver, goOn));
    driver.advanceFrames(3);
    settle();
    EXPECT_EQ(BattleSceneLayer::existing(), nullptr) << "the battle scene is gone";
    EXPECT_NE(find<CCRobLayer>(CCDirector::sharedDirector()->getRunningScene()), nullptr)
        << "back on the rob screen";
    EXPECT_EQ(screen->target(0).iCharId, 39999);
    EXPECT_EQ(screen->robCD(), 300);
    const auto& requests = server.requests();
    std::vector<std::string> robsSent;
    for (const auto& r : requests)
        if (r.action == "startRob") robsSent.push_back(r.params.size() > 1 ? r.params[1] : "");
    EXPECT_EQ(robsSent, (std::vector<std::string>{"20002", "30000"}));
}

}  // namespace
