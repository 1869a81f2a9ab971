// The friend screens end to end: the client's resource manager on the demo's packed
// resources, the demo player's stored login and the local game server. A friend visited from
// the friend list, robbed from the home, the rob fight played to its end and the results
// screen's continue back to the home, which visits again; a target robbed from the rob screen
// and that fight won, back to fresh targets; the daily challenge opened from the campaign map,
// its fight won and the screen's fresh counts, then a reset charged at the server's price.
#include "AppDelegate.h"
#include "BattleFinish.h"
#include "BattleSceneLayer.h"
#include "CCRobLayer.h"
#include "ClientTestSupport.h"
#include "DatabaseHelper.h"
#include "DemoRunChecks.h"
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
#include "SosLayer.h"
#include "WzCampaignMapLayer.h"
#include "WzConfirmDialog.h"
#include "WzLoading.h"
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

// A rob reply whose defenders are the friend's three heroes on holes 2, 5 and 8.
StartRobResp robOf(int charId, int hp = 900) {
    StartRobResp rob;
    rob.set_result(0);
    rob.set_friendcharid(charId);
    for (int i = 0; i < 9; ++i) rob.add_formation(i % 3 == 1 ? 400 + i / 3 : 0);
    for (int i = 0; i < 3; ++i) {
        Robot* r = rob.add_robots()->mutable_robot();
        r->set_id(400 + i);
        r->set_charid(charId);
        r->set_robotid(i + 1);
        r->set_level(5);
        r->set_hp(hp);
        r->set_atk(100);
        r->set_spd(40);
    }
    return rob;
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
        e2echeck::loadHubSheets();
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
        checks.finish(server, [this] { return allLogs(); });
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
    std::vector<std::vector<std::string>> paramsOf(const std::string& module,
                                                   const std::string& action) const {
        std::vector<std::vector<std::string>> all;
        for (const auto& r : server.requests())
            if (r.module == module && r.action == action) all.push_back(r.params);
        return all;
    }
    // The fight on the battle scene's formation, played to its one end on the manual clock:
    // the formation's start, the fight (lost on the bar's time-out, or won by the heroes) and
    // the end request, answered as the server answers a rob or a challenge: the character,
    // no campaign progress. The replies are set before the tap that sends them. Returns the
    // results screen, null when it did not come.
    BattleFinish* playToEnd(BattleSceneLayer* battle, int fightId, FightType type, bool won) {
        FormationLayer* formation = battle->getFormationLayer();
        if (!formation || !formation->getSceneRoot()) {
            ADD_FAILURE() << "no formation screen (its scene comes from the demo package)";
            return nullptr;
        }
        StartFightResp start;
        start.set_result(0);
        start.set_fightid(fightId);
        start.set_countdown(won ? 90 : 3);
        start.set_energy(40);
        start.set_robenergy(6);
        start.set_usergold(12500);
        start.set_userlancoin(WzModelCenter::getSingleton()->getLoginInfo()->characters().lancoin());
        start.set_elitestagefighttimes(-1);
        server.on("scene", "startFight", Reply::ok(start));
        EndFightResp end;
        end.set_fightid(fightId);
        end.set_fighttype(type);
        end.set_won(won);
        end.set_energy(40);
        end.set_robenergy(5);
        *end.mutable_character() = WzModelCenter::getSingleton()->getLoginInfo()->characters();
        end.mutable_character()->set_energy(40);
        end.mutable_character()->set_robenergy(5);
        if (won) {
            end.set_star(3);
            end.set_robcoin(15);
            end.mutable_character()->set_robcoin(end.character().robcoin() + 15);
        }
        server.on("scene", "endFight", Reply::ok(end));
        auto* startButton =
            dynamic_cast<CCControl*>(formation->getSceneRoot()->getChildByTag(FormationLayer::kStartTag));
        if (!startButton || !headless::tapControl(driver, startButton)) {
            ADD_FAILURE() << "the formation's start button takes no tap";
            return nullptr;
        }
        settle();
        EXPECT_EQ(battle->getFightId(), fightId);
        EXPECT_FALSE(logged("decided at the start")) << "both sides stand on the map";
        for (int i = 0; i < 120 && !battle->isFightClosed(); ++i) driver.advanceSeconds(1.0);
        EXPECT_TRUE(battle->isFightClosed());
        settle();
        driver.advanceFrames(2);
        return battle->getFinishLayer();
    }
    // The results screen's continue, then the frames the scene change takes.
    void goOn(BattleFinish* finish) {
        auto* button =
            finish->getPanel() ? dynamic_cast<CCControl*>(finish->getPanel()->getChildByTag(1)) : nullptr;
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(headless::tapControl(driver, button));
        driver.advanceFrames(3);
        settle();
    }

    e2echeck::InProcessChecks checks;
};

TEST_F(FriendsRunTest, VisitAFriendRobFromTheHomePlayTheFightAndComeBackToTheHome) {
    LoginResp* login = WzModelCenter::getSingleton()->getLoginInfo();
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
    // The home's refresh after the fight: the rob cool-down the server started.
    VisitResp after = visit;
    after.set_robcount(1);
    after.set_robcd(120);
    StartRobResp rob = robOf(20002);
    server.on("social", "friends", Reply::ok(ranking));
    server.onSequence("social", "visit", {Reply::ok(visit), Reply::ok(visit), Reply::ok(after)});
    CharEnergyCDResp energyCd;
    energyCd.set_energycounter(100);
    energyCd.set_robenergycounter(500);
    server.on("user", "energyCD", Reply::ok(energyCd));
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
    EXPECT_EQ(home->robCD(), 0);

    // Rob from the home: the panel, OK, the fight handed to the battle scene. The demo player
    // is level 5; robbing a home opens at level 12.
    login->mutable_characters()->set_level(12);
    auto* robButton =
        dynamic_cast<CCControl*>(home->getSceneRoot()->getChildByTag(FriendHomeLayer::kRobButton));
    ASSERT_NE(robButton, nullptr) << "the home's scene comes from the demo package";

    // A rob quit on the formation: back on the home, which visits again; no rob is spent.
    ASSERT_TRUE(headless::tapControl(driver, robButton));
    FriendHomeTipsLayer* panel = find<FriendHomeTipsLayer>(RootLayer::getInstance()->getTipContainer());
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(headless::tapControl(
        driver, dynamic_cast<CCControl*>(panel->modePanel()->getChildByTag(FriendHomeTipsLayer::kOk))));
    settle();
    ASSERT_NE(BattleSceneLayer::existing(), nullptr);
    driver.advanceFrames(1);
    FormationLayer* formation = BattleSceneLayer::existing()->getFormationLayer();
    ASSERT_NE(formation, nullptr);
    ASSERT_NE(formation->getSceneRoot(), nullptr);
    ASSERT_TRUE(headless::tapControl(
        driver,
        dynamic_cast<CCControl*>(formation->getSceneRoot()->getChildByTag(FormationLayer::kBackTag))));
    settle();
    driver.advanceFrames(2);
    settle();
    EXPECT_EQ(BattleSceneLayer::existing(), nullptr);
    EXPECT_EQ(find<FriendHomeLayer>(CCDirector::sharedDirector()->getRunningScene()), home);
    EXPECT_EQ(count("energyCD"), 1u);
    EXPECT_EQ(count("visit"), 2u);
    EXPECT_EQ(home->robCount(), 2);

    // The rob played this time.
    ASSERT_TRUE(headless::tapControl(driver, robButton));
    panel = find<FriendHomeTipsLayer>(RootLayer::getInstance()->getTipContainer());
    ASSERT_NE(panel, nullptr);
    const int fights = FriendFight::robFightsStarted();
    ASSERT_TRUE(headless::tapControl(
        driver, dynamic_cast<CCControl*>(panel->modePanel()->getChildByTag(FriendHomeTipsLayer::kOk))));
    settle();
    EXPECT_EQ(FriendFight::robFightsStarted(), fights + 1);
    EXPECT_TRUE(logged("battle hand-over: rob of 20002 on map 1001"));
    EXPECT_EQ(find<FriendHomeTipsLayer>(RootLayer::getInstance()->getTipContainer()), nullptr)
        << "the start-rob reply closes the panel";
    BattleSceneLayer* battle = BattleSceneLayer::existing();
    ASSERT_NE(battle, nullptr);
    driver.advanceFrames(1);
    ASSERT_EQ(CCDirector::sharedDirector()->getRunningScene(), battle->getParent());

    // The fight to its end, the results screen's continue back to the home.
    server.clearRequests();
    BattleFinish* finish = playToEnd(battle, 41, FIGHT_ROB, false);
    ASSERT_NE(finish, nullptr);
    EXPECT_EQ(battle->getBattleType(), BattleSceneLayer::kRaid);
    EXPECT_TRUE(logged("battle scene: the fight ends, result 0")) << "lost on the time-out";
    goOn(finish);
    EXPECT_EQ(BattleSceneLayer::existing(), nullptr) << "the battle scene is gone";
    EXPECT_NE(CCDirector::sharedDirector()->getRunningScene(), nullptr);
    EXPECT_NE(find<FriendHomeLayer>(CCDirector::sharedDirector()->getRunningScene()), nullptr)
        << "back on the home";
    EXPECT_EQ(find<FriendHomeLayer>(RootLayer::getInstance()->getTopContainer()), home);

    // What the server saw from the fight's start on: the fight and its one end, then the
    // home's fresh visit of the same friend.
    std::vector<std::string> actions;
    for (const auto& r : server.requests()) actions.push_back(r.module + "/" + r.action);
    EXPECT_EQ(actions, (std::vector<std::string>{"scene/startFight", "scene/endFight", "social/visit"}));
    const auto starts = paramsOf("scene", "startFight");
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(starts[0].size() > 2 ? starts[0][1] + "," + starts[0][2] : "", "20002,3");
    const auto ends = paramsOf("scene", "endFight");
    ASSERT_EQ(ends.size(), 1u) << "one end request per fight";
    EXPECT_EQ(ends[0].size() > 1 ? ends[0][1] : "", "20002");
    const auto visits = paramsOf("social", "visit");
    ASSERT_EQ(visits.size(), 1u);
    EXPECT_EQ(visits[0], (std::vector<std::string>{"10001", "20002"}));
    EXPECT_EQ(count("startRob"), 0u);

    // The home after the fight: one rob fewer (the fight reached the results screen), the
    // refreshed cool-down counting down, the figures standing again; the cached login holds
    // what the end reply said.
    EXPECT_EQ(home->robCount(), 1);
    EXPECT_EQ(home->robCD(), 120);
    driver.advanceSeconds(1.0);
    EXPECT_EQ(home->robCD(), 119);
    for (int slot = 0; slot < 3; ++slot) EXPECT_NE(home->figure(slot), nullptr) << slot;
    EXPECT_EQ(home->figure(3), nullptr);
    EXPECT_EQ(login->characters().robenergy(), 5);
    EXPECT_EQ(login->characters().energy(), 40);
    EXPECT_EQ(WzLoading::getCount(), 0);
    EXPECT_EQ(find<FriendHomeTipsLayer>(RootLayer::getInstance()->getTipContainer()), nullptr);

    // Robbing again from the home: the panel counts the rob fewer and refuses the cool-down.
    ASSERT_TRUE(headless::tapControl(driver, robButton));
    panel = find<FriendHomeTipsLayer>(RootLayer::getInstance()->getTipContainer());
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(headless::tapControl(
        driver, dynamic_cast<CCControl*>(panel->modePanel()->getChildByTag(FriendHomeTipsLayer::kOk))));
    settle();
    EXPECT_EQ(count("startRob"), 0u) << "the cool-down holds the next rob";
    RootLayer::getInstance()->removeTip();

    // Back to the list, which asks for the friends again.
    ASSERT_TRUE(headless::tapControl(
        driver, dynamic_cast<CCControl*>(home->getSceneRoot()->getChildByTag(FriendHomeLayer::kBackButton))));
    settle();
    EXPECT_EQ(count("friends"), 1u);
}

TEST_F(FriendsRunTest, RobATargetFromTheRobScreenPlayTheFightAndGetNewTargets) {
    LoginResp* login = WzModelCenter::getSingleton()->getLoginInfo();
    CharDailyCounter* robs = login->add_dailycounterlist();
    robs->set_id(11);
    robs->set_type(COUNTER_ROB_FRIEND);
    robs->set_value(3);
    // Defenders of one hit point each: the heroes win.
    StartRobResp rob = robOf(30000, 1);
    server.on("social", "startRob", Reply::ok(rob));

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
    const int fights = FriendFight::robFightsStarted();
    ASSERT_TRUE(headless::tapControl(driver, first));
    settle();
    EXPECT_EQ(FriendFight::robFightsStarted(), fights + 1);
    EXPECT_TRUE(logged("battle hand-over: rob of 30000"));

    // The rob fight, played to its one end on the manual clock: the formation's start, the
    // bar's time-out, the results screen's continue back to the rob screen.
    BattleSceneLayer* battle = BattleSceneLayer::existing();
    ASSERT_NE(battle, nullptr);
    driver.advanceFrames(1);
    ASSERT_EQ(CCDirector::sharedDirector()->getRunningScene(), battle->getParent());
    const int chapters = login->chapterstatuslist_size();
    const int stages = login->stagesstatuslist_size();
    ASSERT_GT(chapters, 0);
    const int coins = login->characters().robcoin();
    BattleFinish* finish = playToEnd(battle, 31, FIGHT_ROB, true);
    ASSERT_NE(finish, nullptr);
    EXPECT_TRUE(logged("battle scene: the fight ends, result 1")) << "the heroes won";
    EXPECT_TRUE(logged("ccb/battlefinal_win.ccbi"));
    EXPECT_EQ(battle->getBattleType(), BattleSceneLayer::kRaid);
    ASSERT_NE(battle->getSkillLayer(), nullptr);
    const auto ends = paramsOf("scene", "endFight");
    ASSERT_EQ(ends.size(), 1u) << "one end request per fight";
    EXPECT_EQ(ends[0].size() > 1 ? ends[0][1] : "", "30000");
    goOn(finish);
    EXPECT_EQ(BattleSceneLayer::existing(), nullptr) << "the battle scene is gone";
    EXPECT_NE(find<CCRobLayer>(CCDirector::sharedDirector()->getRunningScene()), nullptr)
        << "back on the rob screen";
    EXPECT_EQ(screen->target(0).iCharId, 39999);
    // The won rob's reply carries the character and no campaign progress: the coins change,
    // the chapters and stages stay.
    EXPECT_EQ(login->characters().robcoin(), coins + 15);
    EXPECT_EQ(login->chapterstatuslist_size(), chapters);
    EXPECT_EQ(login->stagesstatuslist_size(), stages);
    EXPECT_EQ(screen->robCD(), 300);
    std::vector<std::string> robsSent;
    for (const auto& params : paramsOf("social", "startRob"))
        robsSent.push_back(params.size() > 1 ? params[1] : "");
    EXPECT_EQ(robsSent, (std::vector<std::string>{"30000"}));
    EXPECT_EQ(count("robTargets"), 1u);
}

// The rob screen opened from the map on a fresh hub, where no hero screen has loaded anything:
// each target held shows its information panel with its title, and the panel goes when the
// finger lifts; closed, the screen leaves none of its frames loaded.
TEST_F(FriendsRunTest, ATargetHeldOnTheRobScreenShowsItsPanelWithItsTitle) {
    WzCampaignMapLayer* map = WzCampaignMapLayer::createpassmap(false);
    ASSERT_NE(map, nullptr);
    map->random = [] { return 0u; };
    RootLayer::getInstance()->addCampainMapLayer(map);
    driver.advanceFrames(1);
    CCNode* raid = map->getUiNode()->getChildByTag(WzCampaignMapLayer::kRobTag);
    ASSERT_NE(raid, nullptr);
    driver.tap(headless::worldCentreOf(raid));
    settle();
    driver.advanceSeconds(0.5);
    CCRobLayer* screen = find<CCRobLayer>(RootLayer::getInstance());
    ASSERT_NE(screen, nullptr) << allLogs();
    for (int i = 0; i < CCRobLayer::kTargets; ++i) {
        SCOPED_TRACE("target " + std::to_string(i));
        CCNode* figure = screen->getChildByTag(CCRobLayer::kFigureBase + i);
        ASSERT_NE(figure, nullptr) << "the target's leader stands on its card";
        // The finger on the leader's feet, inside the card's hold.
        const CCPoint at = figure->getParent()->convertToWorldSpace(figure->getPosition()) + CCPoint(0, 30);
        driver.touchDown(at);
        driver.advanceSeconds(0.5);
        CCSprite* panel = screen->heroInfoPanel();
        ASSERT_TRUE(panel && panel->isVisible()) << "the target's panel while the finger holds";
        bool titled = false;
        for (CCObject* child : panel->getChildren()->data()) {
            auto* sprite = dynamic_cast<CCSprite*>(child);
            titled = titled || (sprite && sprite->getDisplayFrameName() == "allbattle_text.png");
        }
        EXPECT_TRUE(titled) << "the panel's fight-power title; " << allLogs();
        driver.touchUp(at);
        driver.advanceSeconds(2);
        EXPECT_FALSE(panel->isVisible()) << "the panel goes with the finger";
    }
    // Closed, the screen takes off the sheet it loaded.
    CCNode* close = screen->getSceneRoot()->getChildByTag(CCRobLayer::kCloseButton);
    ASSERT_NE(close, nullptr);
    driver.tap(headless::worldCentreOf(close));
    driver.advanceSeconds(0.5);
    EXPECT_EQ(find<CCRobLayer>(RootLayer::getInstance()), nullptr);
    EXPECT_FALSE(CCSpriteFrameCache::sharedSpriteFrameCache()->isSheetLoaded(CCRobLayer::kInfoSheet));
}

TEST_F(FriendsRunTest, DailyChallengeFromTheCampaignMapPlayedToItsEndAndReset) {
    LoginResp* login = WzModelCenter::getSingleton()->getLoginInfo();
    // The challenge opens on the map at level 10; two resets of three left today.
    login->mutable_characters()->set_level(10);
    CharDailyCounter* resets = login->add_dailycounterlist();
    resets->set_id(8);
    resets->set_type(8);
    resets->set_value(2);
    resets->set_maxvalue(3);
    // The demo's one challenge: kind 1, difficulty 1, five energy, three fights a day.
    auto status = [](int fought, int cd) {
        GetSosStatusResp reply;
        reply.set_result(0);
        StageStatus* s = reply.add_status();
        s->set_sostype(1);
        s->set_sosid(1);
        s->set_fightedtimes(fought);
        s->set_cd(cd);
        return reply;
    };
    // Two fights done before, the last one today after the fight.
    server.onSequence("sos", "status", {Reply::ok(status(2, 0)), Reply::ok(status(3, 600))});
    GetNpcResp npc;
    npc.set_result(0);
    npc.set_sosid(1);
    npc.add_robotxmlid(4);
    server.on("sos", "getNpc", Reply::ok(npc));
    SosResetCounterResp reset;
    reset.set_sostype(1);
    reset.set_costlan(40);
    server.on("sos", "reset", Reply::ok(reset));

    // The campaign map's challenge entry fetches the status and opens the screen over it.
    WzCampaignMapLayer* map = WzCampaignMapLayer::createpassmap(false);
    ASSERT_NE(map, nullptr);
    map->random = [] { return 0u; };
    RootLayer::getInstance()->addCampainMapLayer(map);
    driver.advanceFrames(1);
    CCNode* entry = map->getChildByTag(WzCampaignMapLayer::kSosTag);
    ASSERT_NE(entry, nullptr);
    driver.tap(headless::worldCentreOf(entry));
    settle();
    EXPECT_EQ(count("status"), 1u);
    SosLayer* screen = find<SosLayer>(RootLayer::getInstance());
    ASSERT_NE(screen, nullptr) << allLogs();
    ASSERT_NE(screen->getSceneRoot(), nullptr) << "the challenge's scene comes from the demo package";
    EXPECT_TRUE(screen->kindPanel()->isVisible());
    EXPECT_EQ(screen->kind(1).iunLockid, 1);

    // Kind 1, difficulty 1: the fight handed to the battle scene.
    auto* kindButton = dynamic_cast<CCControl*>(screen->kindPanel()->getChildByTag(2));
    ASSERT_NE(kindButton, nullptr);
    ASSERT_TRUE(headless::tapControl(driver, kindButton));
    ASSERT_TRUE(screen->hardPanel()->isVisible());
    auto* fightsLeft = screen->hardPanel()->getChildByTag(SosLayer::kFightsLeft);
    auto text = [](CCNode* node) {
        auto* label = dynamic_cast<CCLabelProtocol*>(node);
        return label ? std::string(label->getString()) : std::string("<no label>");
    };
    EXPECT_EQ(text(fightsLeft), "1/3");
    const int fights = FriendFight::sosFightsStarted();
    auto* hardOne = dynamic_cast<CCControl*>(screen->hardPanel()->getChildByTag(SosLayer::kHardButtons[0]));
    ASSERT_NE(hardOne, nullptr);
    ASSERT_TRUE(headless::tapControl(driver, hardOne));
    settle();
    EXPECT_EQ(paramsOf("sos", "getNpc"), (std::vector<std::vector<std::string>>{{"10001", "1"}}));
    EXPECT_EQ(FriendFight::sosFightsStarted(), fights + 1);
    EXPECT_TRUE(logged("battle hand-over: challenge 1"));
    BattleSceneLayer* battle = BattleSceneLayer::existing();
    ASSERT_NE(battle, nullptr);
    driver.advanceFrames(1);
    ASSERT_EQ(CCDirector::sharedDirector()->getRunningScene(), battle->getParent());

    // The fight to its end and the results screen's continue back to the challenge screen,
    // which asks for the status again and shows the difficulty panel with the new counts.
    server.clearRequests();
    const int chapters = login->chapterstatuslist_size();
    BattleFinish* finish = playToEnd(battle, 51, FIGHT_SOS, true);
    ASSERT_NE(finish, nullptr);
    EXPECT_TRUE(logged("battle scene: the fight ends, result 1")) << "the heroes won";
    EXPECT_TRUE(logged("ccb/sos_win.ccbi"));
    EXPECT_EQ(battle->getBattleType(), BattleSceneLayer::kChallenge);
    goOn(finish);
    EXPECT_EQ(BattleSceneLayer::existing(), nullptr) << "the battle scene is gone";
    EXPECT_EQ(find<SosLayer>(CCDirector::sharedDirector()->getRunningScene()), screen)
        << "back on the challenge screen";
    std::vector<std::string> actions;
    for (const auto& r : server.requests()) actions.push_back(r.module + "/" + r.action);
    EXPECT_EQ(actions, (std::vector<std::string>{"scene/startFight", "scene/endFight", "sos/status"}));
    const auto starts = paramsOf("scene", "startFight");
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(starts[0].size() > 2 ? starts[0][1] + "," + starts[0][2] : "", "1,2");
    const auto ends = paramsOf("scene", "endFight");
    ASSERT_EQ(ends.size(), 1u) << "one end request per fight";
    EXPECT_EQ(ends[0].size() > 1 ? ends[0][1] : "", "1");
    EXPECT_EQ(screen->kind(1).iFightedTimes, 3);
    EXPECT_EQ(screen->kind(1).iColdTime, 600);
    EXPECT_TRUE(screen->hardPanel()->isVisible());
    EXPECT_FALSE(screen->kindPanel()->isVisible());
    EXPECT_EQ(text(fightsLeft), "0/3");
    CCNode* resetButton = screen->hardPanel()->getChildByTag(SosLayer::kResetButton);
    ASSERT_NE(resetButton, nullptr);
    EXPECT_TRUE(resetButton->isVisible()) << "the day's fights are used up";
    EXPECT_EQ(login->characters().energy(), 40);
    EXPECT_EQ(login->chapterstatuslist_size(), chapters) << "a challenge leaves the campaign's progress";
    EXPECT_EQ(WzLoading::getCount(), 0);

    // The reset: the confirmation, its OK, and the server's price charged.
    login->mutable_characters()->set_lancoin(80);
    ASSERT_TRUE(headless::tapControl(driver, dynamic_cast<CCControl*>(resetButton)));
    WzConfirmDialog* dialog = screen->resetDialog();
    ASSERT_NE(dialog, nullptr);
    ASSERT_NE(dialog->getSceneRoot(), nullptr);
    CCNode* dialogPanel = nullptr;
    for (CCObject* child : dialog->getSceneRoot()->getChildren()->data())
        if (static_cast<CCNode*>(child)->isVisible()) dialogPanel = static_cast<CCNode*>(child);
    ASSERT_NE(dialogPanel, nullptr);
    EXPECT_EQ(text(dialogPanel->getChildByTag(WzConfirmDialog::kText2Tag)), "(今日重置次数:2/3)");
    auto* ok = dynamic_cast<CCControl*>(dialogPanel->getChildByTag(WzConfirmDialog::kOkTag));
    ASSERT_NE(ok, nullptr);
    ASSERT_TRUE(headless::tapControl(driver, ok));
    settle();
    EXPECT_EQ(paramsOf("sos", "reset"), (std::vector<std::vector<std::string>>{{"10001", "1"}}));
    EXPECT_EQ(login->characters().lancoin(), 40) << "the reply's costLan is what is charged";
    EXPECT_EQ(resets->value(), 1);
    EXPECT_EQ(screen->kind(1).iFightedTimes, 0);
    EXPECT_EQ(text(fightsLeft), "3/3");
    EXPECT_FALSE(resetButton->isVisible());
    EXPECT_EQ(screen->resetPrice(1), 40);
    EXPECT_EQ(screen->resetDialog(), nullptr);
}

}  // namespace
