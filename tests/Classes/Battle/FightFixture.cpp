/*
 * Sets up, feeds and tears down a complete fight for the tests that derive from the fixture. SetUp
 * ships the rows, then brings up the driver, the resource manager, the game data and an empty
 * running scene, in that order. A test then stores a login, makes a map, hands its battle layer to
 * enter() and advances frames with runToEnd(), which watches the calls recorded by the scene. The
 * layer and the map are held by an extra reference each, which TearDown gives back before the
 * driver and the manager go.
 */
#include "FightFixture.h"

#include "ReplyFrame.h"
#include "RpResourceManager.h"
#include "Settings.h"
#include "WzModel.h"
#include "WzModelCenter.h"
#include "maps_maps.h"
#include "missingart.h"

#include <cstdio>

namespace battletest {

// The point lists hold one "x,y" pair per hole, in hole order: on map 2 the second right-hand pair
// is 0,300 and the sixth 300,100, the latter sharing its x with hero hole 1 at 300,450. The guide
// orders 1 to 4 alternate between side 2 and side 1. The atkTimes rows are missing here because
// SetUp generates them.
const char* kFightRows = R"sql(
insert into heros_heros (id, name, skill_id, atk_type, long_rang_atk_type, atk_cd, skill_threshold, flag_boss,
  img_atk, img_weapon, sound_dead) values
  (501, 'grunt', 602, 0, 0, 1200, 3, 0, 'grunt', '', 'grunt.mp3'),
  (502, 'chief', 602, 1, 2, 1500, 4, 0, 'chief', 'rock.png', ''),
  (503, 'archer', 601, 1, 1, 1000, 3, 0, 'archer', 'arrow.png', ''),
  (504, 'monk', 603, 0, 0, 1100, 2, 0, '', '', '');
insert into skills_skills (id, name, target_obj, target_num, target_area, effect_type, delivery_type,
  poison_time, poison_interval, damage_factor, weapon_effect) values
  (601, 'venom', 2, 1, 7, 3, 2, 2000, 1000, 15000, 'venom_skill_weapon'),
  (602, 'sweep', 2, 3, 1, 1, 1, 0, 0, 10000, ''),
  (603, 'mend', 1, 1, 8, 2, 1, 0, 0, 5000, '');
insert into scenes_scenes (id, scene_id, name, type, chapter, stage, round_total) values
  (101, 1001, 'gate', 2, 1, 1, 2), (102, 1002, 'pass', 1, 1, 2, 1);
insert into sceneSays_sceneSays (id, chapter, stage, before_after) values (1, 1, 2, 2);
insert into sceneNpcs_sceneNpcs values
  (1, 1001, 1, 1, 501, 1, 40, 600, 0, 3), (2, 1001, 1, 5, 501, 1, 40, 600, 0, 3),
  (3, 1001, 1, 9, 502, 1, 30, 500, 0, 2), (4, 1001, 2, 2, 502, 5, 80, 2500, 100, 4),
  (5, 1002, 1, 4, 501, 1, 40, 600, 0, 3);
insert into sosNpcs_sosNpcs values (1, 7, 1, 2, 501, 1, 40, 700, 0), (2, 7, 1, 6, 502, 1, 30, 500, 0);
insert into guideFights_guideFights values (1, 2, 1, 503, 300, 90000, 1), (2, 2, 4, 504, 200, 90000, 3),
  (3, 1, 2, 501, 100, 5000, 2), (4, 1, 8, 502, 100, 5000, 4);
insert into maps_maps values (1,
  '300,450;300,320;300,190;200,450;200,320;200,190;100,450;100,320;100,190',
  '660,450;660,320;660,190;760,450;760,320;760,190;860,450;860,320;860,190', 'field.jpg'),
  (2, '300,450;300,320;300,190;200,450;200,320;200,190;100,450;100,320;100,190',
  '660,450;0,300;660,190;760,450;760,320;300,100;860,450;860,320;860,190', 'field.jpg');
insert into props_props (id, name, type, target_obj, consume_num, rand_obj, cd, effect_attack_factor,
  effect_control) values
  (1210, 'paw', 1, 2, 1, '', 1000, 3000, 0), (2210, 'sheep', 2, 2, 1, '', 1000, 0, 3000),
  (3110, 'blood', 3, 1, 1, '', 1000, 3000, 0), (4210, 'whistle', 4, 2, 1, '503,504', 1000, 3000, 0);
)sql";

void FightFixture::SetUp() {
    GameDataFixture::SetUp();
    missingart::forget();
    // Both paths lead into the test's own directory and are set before the manager is initialized
    // further down.
    wz::Settings::instance().set("paths.resources", dir.str() + "/bundle");
    wz::Settings::instance().set("paths.writable", dir.str() + "/writable");
    std::string rows = kFightRows;
    for (int side = 1; side <= 2; ++side)
        for (int hole = 1; hole <= 9; ++hole)
            rows += "insert into atkTimes_atkTimes values (" + std::to_string(side * 10 + hole) + ", " +
                    std::to_string(side) + ", " + std::to_string(hole) + ", 1000);\n";
    ship(rows);
    // The resource manager indexes the bundle as the executable makes it: after it is shipped.
    driver = std::make_unique<cocos2d::headless::TestDriver>();
    manager = std::make_unique<cocos2d::RpResourceManager>();
    manager->initialize();
    start();
    // create() returns an autoreleased scene and the fixture takes no reference of its own, so
    // TearDown does not release this pointer.
    running = cocos2d::CCScene::create();
    driver->runScene(running);
}

void FightFixture::TearDown() {
    // The collected log is printed only for a failed test, and before anything is torn down.
    if (HasFailure())
        for (const std::string& line : logs) std::printf("log: %s\n", line.c_str());
    // Either pointer may still be null, as a test need not make a layer or a map. Removal with
    // cleanup stops the node's actions and timers and drops the parent's reference; release() then
    // balances the retain() made when it was added.
    if (layer) {
        layer->removeFromParentAndCleanup(true);
        layer->release();
    }
    if (map) {
        map->removeFromParentAndCleanup(true);
        map->release();
    }
    layer = nullptr;
    map = nullptr;
    // The model center is a singleton that outlives the fixture, so the login stored by logIn()
    // would otherwise reach the next test.
    WzModelCenter::getSingleton()->DeleteAllData();
    // Left to the destructor, the members would go in reverse order of declaration, the manager
    // first. The explicit resets take the driver down while the manager still exists.
    driver.reset();
    manager.reset();
    GameDataFixture::TearDown();
}

// Builds the reply as bytes and passes it through the client's own login entry instead of filling
// the model directly. Robots get the ids 11, 12 and so on, all with the same hero and numbers.
void FightFixture::logIn(int count, int robotId, int attack, int hitPoints, int fightPower) {
    LoginResp login;
    for (int i = 0; i < count; ++i) {
        RobotF* r = login.add_robotfs();
        r->mutable_robot()->set_id(11 + i);
        r->mutable_robot()->set_robotid(robotId);
        r->mutable_robot()->set_atk(attack);
        r->mutable_robot()->set_hp(hitPoints);
        r->set_fightpower(fightPower);
    }
    // Fills the nine slots from the front: a count of 2 gives 11, 12 and seven zeros. Robots
    // beyond the ninth are in the reply but not in the formation.
    for (int i = 0; i < 9; ++i) login.add_formationarr(i < count ? 11 + i : 0);
    RespHead head;
    head.set_result(WzModel::kResultOk);
    std::string body;
    wz::gameserver::frameReply(head, login.SerializeAsString(), &body);
    std::vector<char> bytes(body.begin(), body.end());
    WzModelCenter::getSingleton()->initLoginInfo(&bytes);
}

// The fixture keeps a single map pointer for TearDown to release, so call this once per test.
BattleMapLayer* FightFixture::makeMap(int id) {
    maps_maps row = maps_maps::findDataById(id);
    map = BattleMapLayer::create(row);
    map->retain();
    running->addChild(map);
    return map;
}

void FightFixture::enter(BattleHeroLayer* created) {
    // A failed ASSERT only leaves enter(); the calling test goes on with layer still null.
    ASSERT_NE(nullptr, created);
    layer = created;
    layer->retain();
    // A constant in place of the random source makes each run of a test take the same course.
    layer->random = [] { return 1u; };
    // The scene records a call before it runs this answer, and the layer is called back while its
    // own call is still on the stack. Set before addChild(), so calls made on entering the scene
    // are answered too.
    scene.answer = [this](const std::string& call) {
        if (call == "addBossSay") layer->startSecondBossSayFinish();
        if (call == "addBattleAfterSay") layer->startBattleAfterSay();
    };
    running->addChild(layer, 5);
}

// The name ties the two files together: the skeleton's body part and the atlas region are both
// "<name>_body". At 24 frames per second the attack lasts 0.5 s with its label at 0.25 s, the
// skill 0.75 s with its label at 0.375 s.
void FightFixture::placeholderArmature(const std::string& folder, const std::string& name) {
    // 24 frames per second: attack 12 frames with "a" on 6, skill 18 with "s" on 9.
    std::string xml =
        "<dragonBones name=\"" + name + "\" frameRate=\"24\">\n<armature name=\"" + name +
        "\"><b name=\"body\" parent=\"\"><d name=\"" + name + "_body\"/></b></armature>\n" +
        "<animation name=\"" + name + "\">\n" +
        "<mov name=\"stand\" dr=\"24\" to=\"0\" lp=\"1\"><f dr=\"24\"/></mov>\n" +
        "<mov name=\"win\" dr=\"24\" to=\"0\" lp=\"1\"><f dr=\"24\"/></mov>\n" +
        "<mov name=\"attack\" dr=\"12\" to=\"0\" lp=\"0\"><f dr=\"6\"/><f dr=\"6\" evt=\"a\"/></mov>\n" +
        "<mov name=\"ready\" dr=\"6\" to=\"0\" lp=\"0\"><f dr=\"6\"/></mov>\n" +
        "<mov name=\"attacked\" dr=\"8\" to=\"0\" lp=\"0\"><f dr=\"8\"/></mov>\n" +
        "<mov name=\"skill\" dr=\"18\" to=\"0\" lp=\"0\"><f dr=\"9\"/><f dr=\"9\" evt=\"s\"/></mov>\n" +
        "<mov name=\"treat\" dr=\"18\" to=\"0\" lp=\"0\"><f dr=\"18\"/></mov>\n" +
        "</animation>\n</dragonBones>\n";
    dir.write("bundle/" + folder + "/" + name + "_skeleton.xml", xml);
    dir.write("bundle/" + folder + "/" + name + "_texture.xml",
              "<TextureAtlas name=\"" + name + "\" imagePath=\"" + name +
                  "_texture.png\"><SubTexture name=\"" + name +
                  "_body\" x=\"0\" y=\"0\" width=\"80\" height=\"135\"/></TextureAtlas>\n");
}

// Checks after each frame, so it stops on the very frame that brings the end. Running out of time
// is not a failure here; the caller has to check reports() itself.
void FightFixture::runToEnd(double seconds) {
    double until = driver->elapsedSeconds() + seconds;
    while (driver->elapsedSeconds() < until && reports() == 0 && scene.named("addGuideLayer 8").empty())
        driver->advanceFrames(1);
}

}  // namespace battletest
