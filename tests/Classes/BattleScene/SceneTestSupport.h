/*
 * Builds the setting for a battle scene test: SetUp ships the data rows and art, fixes the random
 * source, puts FakeFight behind the battle factory and logs in a prepared character. A test then
 * opens a stage, or starts a campaign fight, through the shared battle scene, and the factory
 * leaves the fake in `fight`, where the test reads the calls it recorded. The random source and
 * the factory capture the fixture, so TearDown leaves the battle scene first, then takes both out,
 * and runs the base TearDown last.
 */
#pragma once
// The battle scene's tests on the shared client run (engine on the manual clock, root layer in
// a running scene, local game server) with a shipped game-data fixture, the demo's scene files
// of the battle screens compiled into the resource folder, a fixed random source and a
// recording stand-in for the engine's battle layer.
#include "BattleFightPort.h"
#include "GameRandom.h"
#include "BattleSceneLayer.h"
#include "ClientTestSupport.h"
#include "DemoScenes.h"
#include "GameDataSupport.h"
#include "DatabaseHelper.h"
#include "Settings.h"
#include "RootLayer.h"
#include "WzLoading.h"
#include "WzModelCenter.h"
#include "CCDirector.h"
#include "layers_scenes_transitions_nodes/CCScene.h"

#include <filesystem>
#include <string>
#include <vector>

namespace scenetest {

// Records what the scene and the bar ask of the battle layer.
class FakeFight : public cocos2d::CCNode, public BattleFightPort {
public:
    // Copies what the tests look at out of the request, then reports loading as done.
    // loadingFinish runs inside this call, before the factory has stored the new fake, so during
    // that callback the fixture's `fight` still holds its earlier value. For battle type 4 the
    // delegate hears nothing from here. The fake is autoreleased, so the caller must add it to the
    // tree to keep it.
    static FakeFight* create(const Request& request) {
        FakeFight* fight = new FakeFight();
        fight->type = request.battleType;
        // The comma joins both assignments under the one if, so hasRob is set exactly when a rob
        // reply was copied.
        if (request.rob) fight->rob = *request.rob, fight->hasRob = true;
        if (request.hiredFriend) fight->friendSex = request.hiredFriend->robot().sex();
        if (request.npcs) fight->sosId = request.npcs->sosid();
        fight->init();
        fight->autorelease();
        if (request.battleType != 4 && request.delegate) request.delegate->loadingFinish();
        return fight;
    }
    cocos2d::CCNode* fightNode() override { return this; }
    void startRoundBattle(float) override { calls.push_back("startRoundBattle"); }
    void startBattleBeforeSay() override { calls.push_back("startBattleBeforeSay"); }
    void startSecondBossSayFinish() override { calls.push_back("startSecondBossSayFinish"); }
    void startBattleAfterSay() override { calls.push_back("startBattleAfterSay"); }
    void guidePauseAllChild() override { calls.push_back("guidePauseAllChild"); }
    void guideResumeAllChild() override { calls.push_back("guideResumeAllChild"); }
    void startFistRoundAttack(cocos2d::CCObject*) override { calls.push_back("startFistRoundAttack"); }
    void startSecondRoundAttack(cocos2d::CCObject*) override { calls.push_back("startSecondRoundAttack"); }
    void timeOutHeroDeal() override { calls.push_back("timeOutHeroDeal"); }
    // Points into the fake's own copy, so the result is good for as long as the fake lives; a
    // fight requested without a rob reply gives null.
    StartRobResp* getPvpResp() override { return hasRob ? &rob : nullptr; }
    // The amount becomes part of the recorded text: a power of 30 is noted as "cat 30", and
    // count("cat") would not find it.
    void propCatAttack(int power) override { calls.push_back("cat " + std::to_string(power)); }
    void propSheepSkill(int ms) override { calls.push_back("sheep " + std::to_string(ms)); }
    void propTreat(int power) override { calls.push_back("treat " + std::to_string(power)); }
    void propWhistleSkill(props_props&) override { calls.push_back("whistle"); }
    int count(const std::string& call) const {
        int n = 0;
        for (const std::string& c : calls) n += c == call ? 1 : 0;
        return n;
    }

    std::vector<std::string> calls;
    int type = 0;
    int friendSex = -1;
    int sosId = 0;  // the challenge reply's, as the engine gets it
    StartRobResp rob;
    bool hasRob = false;
};

// Rows that refer to each other by id: scene 3011 has two rounds and one npc row for each, and the
// stages' sun_drop_id and map_id lead to row 1 of their tables. Inserts without a column list
// depend on the schema's column order, so a changed table needs its values changed here too.
inline const char* kRows = R"sql(
insert into scenes_scenes (id, scene_id, name, type, chapter, stage, round_total, sun_drop_id, map_id)
  values (309, 3009, 'stage', 1, 3, 9, 1, 1, 1), (310, 3010, 'last', 1, 3, 10, 1, 1, 1),
         (409, 4009, 'elite', 2, 4, 9, 1, 1, 1), (311, 3011, 'boss', 1, 3, 4, 2, 1, 1),
         (312, 3012, 'alone', 1, 3, 12, 1, 1, 1);
insert into maps_maps values (1, '', '', 'map1.png'), (10109, '', '', 'guide.png'), (1001, '', '', 'rob.png');
insert into sunDrops_sunDrops values (1, 3000, 5000, 1, 1);
insert into soss_soss (id, sun_drop_id, map_id) values (7, 1, 1);
insert into sceneSays_sceneSays values
  (1, 3, 9, 1, 1, 'one', 'hero.png', 'title1.png', 'boot_persong'),
  (2, 3, 9, 1, 2, 'two', 'hero.png', 'title2.png', 'boot_persong'),
  (3, 3, 9, 1, 1, 'three', 'hero.png', 'title3.png', 'boot_persong'),
  (4, 3, 12, 1, 1, 'alone', 'hero.png', 'title1.png', '');
insert into props_props (id, name, type, target_obj, consume_num, cd, effect_attack_factor, effect_control, img_file, icon_bg)
  values (101, 'cat', 1, 2, 1, 1000, 30, 0, 'prop_cat.png', 'prop_bg.png'),
         (102, 'treat', 3, 1, 2, 1000, 40, 0, 'prop_treat.png', 'prop_bg.png'),
         (1210, 'cat', 1, 2, 3, 1000, 30, 0, 'prop_cat.png', 'prop_bg.png'),
         (2210, 'sheep', 2, 2, 3, 1000, 0, 500, 'prop_sheep.png', 'prop_bg.png'),
         (3110, 'treat', 3, 1, 3, 1000, 40, 0, 'prop_treat.png', 'prop_bg.png'),
         (4210, 'whistle', 4, 2, 3, 1000, 0, 0, 'prop_whistle.png', 'prop_bg.png');
insert into userLevels_userLevels values (6, 6, 100, 10, 3, 10, 50, 5, 3, 0, 0), (7, 7, 200, 15, 4, 10, 60, 5, 3, 101, 0),
  (13, 13, 900, 20, 5, 20, 70, 6, 4, 0, 0), (14, 14, 1000, 20, 5, 25, 70, 6, 4, 0, 0);
insert into sceneNpcs_sceneNpcs (id, scene_id, round, position, npc_hero_id, npc_hero_lv) values
  (1, 3011, 1, 2, 501, 1), (2, 3011, 2, 8, 501, 3);
insert into guideSays_guideSays values (1, 1, 1, 1, 'g', 'hero.png', 'name.png', 'hero.png'),
  (2, 5, 1, 1, 'g', 'hero.png', 'name.png', 'hero.png');
insert into items_items (id, name, type) values (70, 'potion', 2), (2101, 'fragment', 1);
)sql";

class SceneTest : public clienttest::ClientTest {
protected:
    static constexpr int kCharId = 4321;

    void SetUp() override {
        clienttest::ClientTest::SetUp();
        // rows() is virtual and is called here rather than in a constructor, so a derived
        // fixture's rows are the ones shipped. A fatal failure while shipping ends SetUp at this
        // line.
        ASSERT_NO_FATAL_FAILURE(clienttest::shipGameData(dir, rows(), {"--layout", "plain-header"}));
        for (const char* scene : {"fight_skill", "pause", "battlefinal_win", "battlefinal_lose",
                                  "battlefinal_upgrade", "sos_win", "fight"})
            installScene(scene);
        // Frames are numbered from 1: sun_single_1.png to sun_single_15.png, and below
        // sun_double_1.png to sun_double_14.png.
        std::vector<std::pair<std::string, cocos2d::CCSize>> suns;
        for (int i = 1; i <= 15; ++i) suns.push_back({"sun_single_" + std::to_string(i) + ".png", {64, 64}});
        sheet("props/sun_single.plist", "props/sun_single.png", suns);
        std::vector<std::pair<std::string, cocos2d::CCSize>> doubles;
        for (int i = 1; i <= 14; ++i)
            doubles.push_back({"sun_double_" + std::to_string(i) + ".png", {80, 80}});
        sheet("props/sun_double.plist", "props/sun_double.png", doubles);
        png("boot/boot_talk_bg.png", 960, 180);
        for (const char* name : {"boot/hero.png", "boot/title1.png", "boot/title2.png", "boot/title3.png",
                                 "boot/boot_persong2.png"})
            png(name, 200, 300);
        // Reads the member at each draw, so a test can change randomValue halfway and the next
        // draw follows it.
        GameRandom::install([this] { return randomValue; });
        BattleFightPort::installFactory([this](const BattleFightPort::Request& request) -> BattleFightPort* {
            fight = FakeFight::create(request);
            return fight;
        });
        LoginResp login;
        Characters* c = login.mutable_characters();
        c->set_charid(kCharId);
        c->set_sex(2);
        c->set_energy(30);
        c->set_robenergy(4);
        c->set_guidestatus(20);
        c->set_level(6);
        login.set_energycounter(111);
        // The formation names a robot by its own id, the 11 given to the robot below, and not by
        // its robotid 501. The two zeros name no robot of this login.
        for (int id : {11, 0, 0}) login.add_formationarr(id);
        RobotF* mine = login.add_robotfs();
        mine->mutable_robot()->set_id(11);
        mine->mutable_robot()->set_robotid(501);
        mine->set_fightpower(100);
        CharPropsStatus* p1 = login.add_props();
        p1->mutable_prop()->set_id(1);
        p1->mutable_prop()->set_propxmlid(101);
        p1->set_position(1);
        CharPropsStatus* p2 = login.add_props();
        p2->mutable_prop()->set_id(2);
        p2->mutable_prop()->set_propxmlid(102);
        p2->set_position(2);
        // kRows has no prop 999, so this owned and placed prop has no data row behind it.
        CharPropsStatus* missing = login.add_props();
        missing->mutable_prop()->set_id(3);
        missing->mutable_prop()->set_propxmlid(999);
        missing->set_position(3);
        // Shares prop row 101 with the first prop but has its own id and position 0, so the two
        // can be told apart by id alone.
        CharPropsStatus* unplaced = login.add_props();
        unplaced->mutable_prop()->set_id(4);
        unplaced->mutable_prop()->set_propxmlid(101);
        unplaced->set_position(0);
        logIn(login);
    }

    // Leaves any pushed battle scene for the root layer's, with the frames the scene change takes.
    void popToRoot() {
        cocos2d::CCDirector* director = cocos2d::CCDirector::sharedDirector();
        // A test may end with the director paused, and a paused CCDirector does not update its
        // scheduler, so it is resumed before the frames below.
        director->resume();
        // Goes down one scene at a time, since others may be stacked on the battle scene. popScene
        // takes effect in a later frame, so the loop must advance before it looks at the running
        // scene again.
        while (BattleSceneLayer::existing() && director->getRunningScene() != rootScene()) {
            director->popScene();
            driver.advanceFrames(2);
        }
        driver.advanceFrames(2);
    }

    void TearDown() override {
        popToRoot();
        EXPECT_EQ(BattleSceneLayer::existing(), nullptr) << "the battle scene outlived its test";
        // Comes after the pop, so that no scene of this test is left to ask for a fight once the
        // factory is gone.
        BattleFightPort::installFactory(nullptr);
        GameRandom::install(nullptr);
        clienttest::ClientTest::TearDown();
    }

    // The game data the test ships; a test of whole fights adds its fighters.
    virtual std::string rows() const { return kRows; }

    // The cast holds because the root layer is a direct child of its scene.
    cocos2d::CCScene* rootScene() {
        return static_cast<cocos2d::CCScene*>(RootLayer::getInstance()->getParent());
    }

    void installScene(const std::string& name) { clienttest::installDemoScene(dir, name); }

    // A stage row as the table holds it.
    scenes_scenes stage(int id) { return scenes_scenes::findDataById(id); }

    // The battle scene of a stage pushed with its formation, as the stage entry opens it.
    BattleSceneLayer* openStage(int stageId, RobotF* hired = nullptr) {
        cocos2d::CCScene* scene = BattleSceneLayer::sharedBattleScene();
        BattleSceneLayer* layer = BattleSceneLayer::sharedBattleLayer();
        scenes_scenes row = stage(stageId);
        // The stage is set before the push: the scene is entered in the next frame and must find
        // its layer filled by then.
        layer->initWithScenes(row, hired);
        cocos2d::CCDirector::sharedDirector()->pushScene(scene);
        driver.advanceFrames(2);
        return layer;
    }

    // A campaign fight started as the stage entry and the formation's start reply do.
    BattleSceneLayer* startCampaign(int stageId, int countDown, RobotF* hired = nullptr, int vipSun = 0) {
        BattleSceneLayer* layer = openStage(stageId, hired);
        StartFightResp reply;
        // Larger than 32 bits can hold (4294967296 is the first such value), so an id cut to an
        // int on its way would no longer match.
        reply.set_fightid(5000000000LL);
        reply.set_countdown(countDown);
        reply.set_vipsunnum(vipSun);
        layer->startBattle(&reply, layer->getHiredFriend());
        driver.advanceFrames(1);
        return layer;
    }

    // Returns copies in the order the server recorded them; module and action must both match, and
    // no match gives an empty list.
    std::vector<wz::gameserver::RecordedRequest> requestsFor(const std::string& module,
                                                             const std::string& action) {
        std::vector<wz::gameserver::RecordedRequest> found;
        for (const auto& r : server.requests())
            if (r.module == module && r.action == action) found.push_back(r);
        return found;
    }

    FakeFight* fight = nullptr;  // the last one made; owned by the scene's tree
    unsigned randomValue = 100;
};

}  // namespace scenetest
