// A whole two-round campaign fight as the player meets it: the battle scene with its in-battle
// bar (clock, falling suns, prop buttons) over the engine's battle layer, nine heroes against
// nine NPCs and then the boss, on the manual clock at 20 frames per second with placeholder
// armatures (movements with their lengths and "a" / "s" labels, no pictures). A scripted player
// taps the falling suns, closes the boss talk and presses the four props through the bar's
// buttons; the end request goes to the local game server. One seeded random source decides the
// fight, so every run plays the same frames.
//
// Counters: simulated seconds per wall-clock second, the busiest frame as a share of the 50 ms
// frame budget (each frame's fastest run, which leaves out time the machine gave to other
// processes), the props fired and how many of the four kinds were among them.
#include "BattleFinish.h"
#include "GameRandom.h"
#include "BattleSceneLayer.h"
#include "BattleSkillLayer.h"
#include "DatabaseHelper.h"
#include "EncryptedDatabaseWriter.h"
#include "GameServer.h"
#include "ReplyFrame.h"
#include "RequestCenter.h"
#include "RootLayer.h"
#include "RpResourceManager.h"
#include "SceneCompiler.h"
#include "Settings.h"
#include "WzModel.h"
#include "WzModelCenter.h"
#include "cocos2d.h"
#include "extensions/CCBReader/CCBDocumentWriter.h"
#include "extensions/GUI/CCControlExtension/CCControlButton.h"
#include "network/CCHttpClient.h"
#include "platform/CCCommon.h"
#include "testing/WidgetDriver.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr float kFrame = 0.05f;
constexpr int kStage = 101;
// The props in their bar slots, and the order the player presses them: the sheep only works
// in round 1, so it comes first; the boss round sees the other three again.
constexpr int kSheepSlot = 2;
const int kPresses[] = {kSheepSlot, 1, 3, 4, 1, 3, 4};
// Seconds the player waits after a prop before the next one, so that props do not overlap.
constexpr double kBetweenProps = 4.0;

void write(const std::filesystem::path& path, const std::string& text) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

std::string readText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// A placeholder armature at 24 frames per second.
void armature(const std::filesystem::path& bundle, const std::string& folder, const std::string& name) {
    std::string xml = "<dragonBones name=\"" + name + "\" frameRate=\"24\">\n<armature name=\"" + name +
                      "\"><b name=\"body\" parent=\"\"><d name=\"" + name + "_body\"/></b></armature>\n" +
                      "<animation name=\"" + name + "\">\n";
    struct Mov {
        const char* name;
        int frames;
        bool loop;
        int label;
        const char* evt;
    } movs[] = {{"stand", 24, true, -1, ""},  {"win", 24, true, -1, ""},        {"attack", 12, false, 6, "a"},
                {"ready", 6, false, -1, ""},  {"attacked", 8, false, -1, ""},   {"skill", 18, false, 9, "s"},
                {"treat", 18, false, -1, ""}, {name.c_str(), 24, false, -1, ""}};
    for (const Mov& m : movs) {
        xml += std::string("<mov name=\"") + m.name + "\" dr=\"" + std::to_string(m.frames) +
               "\" to=\"0\" lp=\"" + (m.loop ? "1" : "0") + "\">";
        if (m.label < 0)
            xml += "<f dr=\"" + std::to_string(m.frames) + "\"/>";
        else
            xml += "<f dr=\"" + std::to_string(m.label) + "\"/><f dr=\"" +
                   std::to_string(m.frames - m.label) + "\" evt=\"" + m.evt + "\"/>";
        xml += "</mov>\n";
    }
    xml += "</animation>\n</dragonBones>\n";
    write(bundle / folder / (name + "_skeleton.xml"), xml);
    write(bundle / folder / (name + "_texture.xml"),
          "<TextureAtlas name=\"" + name + "\" imagePath=\"" + name + "_texture.png\"><SubTexture name=\"" +
              name + "_body\" x=\"0\" y=\"0\" width=\"80\" height=\"135\"/></TextureAtlas>\n");
}

std::string rows() {
    std::string sql = R"sql(
insert into heros_heros (id, name, skill_id, atk_type, long_rang_atk_type, atk_cd, skill_threshold, flag_boss,
  img_atk, img_weapon) values
  (501, 'grunt', 602, 0, 0, 1200, 3, 0, 'grunt', ''), (502, 'chief', 602, 1, 2, 1500, 4, 0, 'chief', ''),
  (503, 'archer', 601, 1, 1, 1000, 3, 0, 'archer', ''), (504, 'monk', 603, 0, 0, 1100, 2, 0, 'monk', '');
insert into skills_skills (id, name, target_obj, target_num, target_area, effect_type, delivery_type,
  poison_time, poison_interval, damage_factor, weapon_effect) values
  (601, 'venom', 2, 2, 7, 3, 2, 2000, 1000, 15000, 'venom'), (602, 'sweep', 2, 3, 1, 1, 1, 0, 0, 10000, ''),
  (603, 'mend', 1, 1, 8, 2, 1, 0, 0, 5000, '');
insert into scenes_scenes (id, scene_id, name, type, chapter, stage, round_total, sun_drop_id, map_id)
  values (101, 1001, 'gate', 2, 1, 1, 2, 1, 1);
insert into maps_maps values (1,
  '300,450;300,320;300,190;200,450;200,320;200,190;100,450;100,320;100,190',
  '660,450;660,320;660,190;760,450;760,320;760,190;860,450;860,320;860,190', 'field.jpg');
insert into sunDrops_sunDrops values (1, 1000, 1500, 2, 3);
insert into props_props (id, name, type, target_obj, consume_num, rand_obj, cd, effect_attack_factor,
  effect_control, img_file, icon_bg) values
  (1210, 'paw', 1, 2, 1, '', 3000, 3000, 0, 'prop_paw.png', 'prop_bg.png'),
  (2210, 'sheep', 2, 2, 1, '', 3000, 0, 2500, 'prop_sheep.png', 'prop_bg.png'),
  (3110, 'blood', 3, 1, 1, '', 3000, 3000, 0, 'prop_blood.png', 'prop_bg.png'),
  (4210, 'whistle', 4, 2, 1, '503,504', 3000, 3000, 0, 'prop_whistle.png', 'prop_bg.png');
)sql";
    for (int hole = 1; hole <= 9; ++hole) {
        sql += "insert into sceneNpcs_sceneNpcs values (" + std::to_string(hole) + ", 1001, 1, " +
               std::to_string(hole) + ", " + (hole % 2 ? "501" : "502") + ", 1, 60, 4000, 0, 3);\n";
        for (int side = 1; side <= 2; ++side)
            sql += "insert into atkTimes_atkTimes values (" + std::to_string(side * 10 + hole) + ", " +
                   std::to_string(side) + ", " + std::to_string(hole) + ", " +
                   std::to_string(800 + hole * 100) + ");\n";
    }
    sql += "insert into sceneNpcs_sceneNpcs values (20, 1001, 2, 2, 502, 5, 150, 40000, 100, 4);\n";
    return sql;
}

LoginResp player() {
    LoginResp login;
    Characters* c = login.mutable_characters();
    c->set_charid(4321);
    c->set_energy(30);
    for (int i = 0; i < 9; ++i) {
        RobotF* r = login.add_robotfs();
        r->mutable_robot()->set_id(11 + i);
        r->mutable_robot()->set_robotid(i % 3 == 0 ? 504 : 503);
        r->mutable_robot()->set_atk(90);
        r->mutable_robot()->set_hp(6000);
        r->set_fightpower(1500);
        login.add_formationarr(11 + i);
    }
    const int props[] = {1210, 2210, 3110, 4210};
    for (int slot = 1; slot <= 4; ++slot) {
        CharPropsStatus* p = login.add_props();
        p->mutable_prop()->set_id(slot);
        p->mutable_prop()->set_propxmlid(props[slot - 1]);
        p->set_position(slot);
    }
    return login;
}

struct World {
    std::filesystem::path folder;
    std::unique_ptr<cocos2d::headless::TestDriver> driver;
    std::unique_ptr<cocos2d::RpResourceManager> manager;
    wz::gameserver::GameServer server;
    cocos2d::CCScene* home = nullptr;
    bool ready = false;

    World() {
        std::string pattern = (std::filesystem::temp_directory_path() / "wzbattle-XXXXXX").string();
        folder = mkdtemp(pattern.data());
        std::filesystem::path bundle = folder / "bundle";
        std::filesystem::create_directories(bundle);
        write(folder / "rows.sql", rows());
        wzdb::EncryptedDatabaseWriter::Options options;
        options.outPath = (bundle / "Wz.sqlite").string();
        options.sqlFiles = {std::string(WZ_SOURCE_DIR) + "/tools/wzdb/schema.sql",
                            (folder / "rows.sql").string()};
        options.key = "bench-key";
        wzdb::EncryptedDatabaseWriter::Result written = wzdb::EncryptedDatabaseWriter::write(options);
        if (!written.ok) {
            std::fprintf(stderr, "battle bench: %s\n", written.error.c_str());
            return;
        }
        for (const char* name : {"grunt", "chief", "archer", "monk"}) armature(bundle, "effects", name);
        armature(bundle, "skill", "venom");
        armature(bundle, "props", "maozhua_prop");
        // The bar's own scene file, as the demo ships it.
        ccbc::SceneCompiler compiler;
        auto document = compiler.compile(
            readText(std::string(WZ_SOURCE_DIR) + "/tools/demo/scenes/fight_skill.xml"), "fight_skill.xml");
        if (!document) {
            std::fprintf(stderr, "battle bench: %s\n", compiler.error().c_str());
            return;
        }
        std::vector<unsigned char> bytes = cocos2d::extension::CCBDocumentWriter::write(*document);
        write(bundle / "ccb" / "fight_skill.ccbi", std::string(bytes.begin(), bytes.end()));

        cocos2d::CCSetLogSink([](const std::string&) {});
        wz::Settings::instance().set(DatabaseHelper::kKeySetting, options.key);
        wz::Settings::instance().set("paths.resources", bundle.string());
        wz::Settings::instance().set("paths.writable", (folder / "writable").string());
        driver = std::make_unique<cocos2d::headless::TestDriver>();
        manager = std::make_unique<cocos2d::RpResourceManager>();
        manager->initialize();
        DatabaseHelper::getSingleton()->reopen();
        if (!server.start()) {
            std::fprintf(stderr, "battle bench: the local game server does not start\n");
            return;
        }
        RequestCenter::getSingleton()->baseUrl = server.baseUrl();
        EndFightResp won;
        won.set_fighttype(FIGHT_SCENE);
        won.set_won(true);
        won.set_star(3);
        server.on("scene", "endFight", wz::gameserver::Reply::ok(won));
        // The game's own scene under the battle, as the client runs it.
        home = cocos2d::CCScene::create();
        home->addChild(RootLayer::getInstance());
        driver->runScene(home);
        ready = true;
    }
    ~World() {
        cocos2d::extension::CCHttpClient::destroyInstance();
        server.stop();
        GameRandom::install(nullptr);
        driver.reset();
        manager.reset();
        cocos2d::CCSetLogSink(nullptr);
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }

    void logIn() {
        RespHead head;
        head.set_result(WzModel::kResultOk);
        std::string body;
        wz::gameserver::frameReply(head, player().SerializeAsString(), &body);
        std::vector<char> bytes(body.begin(), body.end());
        WzModelCenter::getSingleton()->initLoginInfo(&bytes);
    }
};

// The player: taps the suns that have come into view, closes talks, presses the planned props.
class Player {
public:
    Player(cocos2d::headless::TestDriver& driver, BattleSceneLayer* scene) : driver(driver), scene(scene) {}

    void act(double now) {
        if (scene->getTalkLayer()) {
            driver.tap(cocos2d::CCPoint(480, 320));
            return;
        }
        BattleSkillLayer* bar = scene->getSkillLayer();
        if (!bar) return;
        for (cocos2d::CCSprite* sun : bar->getFallingSuns()) {
            const cocos2d::CCPoint at = sun->getPosition();
            if (at.y < 560 && at.y > 150 && tapped.insert(sun).second) {
                driver.tap(at);
                break;  // one tap a frame, as a finger would
            }
        }
        if (next >= sizeof kPresses / sizeof kPresses[0] || now < readyAt) return;
        const int slot = kPresses[next];
        if (slot == kSheepSlot && bar->getRound() == 2) {
            ++next;  // the sheep has no effect on the boss
            return;
        }
        cocos2d::extension::CCControlButton* button = bar->getPropButton(slot);
        if (!button || !button->isEnabled() || bar->getSun() < 1) return;
        const int sun = bar->getSun();
        if (!cocos2d::headless::tapControl(driver, button) || bar->getSun() >= sun) return;
        ++fired;
        kinds.insert(slot);
        ++next;
        readyAt = now + kBetweenProps;
    }

    int fired = 0;
    std::set<int> kinds;

private:
    cocos2d::headless::TestDriver& driver;
    BattleSceneLayer* scene;
    std::set<cocos2d::CCNode*> tapped;
    size_t next = 0;
    double readyAt = 0;
};

void BM_CampaignFightWithBossThroughTheScene(benchmark::State& state) {
    World world;
    if (!world.ready) {
        state.SkipWithError("the benchmark's world could not be set up");
        return;
    }
    cocos2d::CCDirector* director = cocos2d::CCDirector::sharedDirector();
    double simulated = 0, wall = 0, worst = 0;
    std::vector<double> best;
    int won = 0, fired = 0;
    size_t kinds = 4;
    for (auto _ : state) {
        state.PauseTiming();
        world.logIn();
        std::minstd_rand random(20260101u);
        GameRandom::install([&random] { return static_cast<unsigned>(random()); });
        cocos2d::CCScene* battle = BattleSceneLayer::sharedBattleScene();
        BattleSceneLayer* scene = BattleSceneLayer::sharedBattleLayer();
        scenes_scenes stage = scenes_scenes::findDataById(kStage);
        scene->initWithScenes(stage, nullptr);
        director->pushScene(battle);
        world.driver->advanceFrames(1);
        StartFightResp start;
        start.set_fightid(77);
        start.set_countdown(300);
        start.set_vipsunnum(1);
        Player player(*world.driver, scene);
        state.ResumeTiming();

        auto begin = std::chrono::steady_clock::now();
        scene->startBattle(&start, nullptr);
        int frames = 0;
        while (!scene->isFightClosed() && frames < 20 * 1200) {
            auto before = std::chrono::steady_clock::now();
            world.driver->advanceFrame(kFrame);
            double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - before).count();
            if (best.size() <= static_cast<size_t>(frames)) best.push_back(took);
            best[static_cast<size_t>(frames)] = std::min(best[static_cast<size_t>(frames)], took);
            worst = std::max(worst, took);
            ++frames;
            player.act(frames * kFrame);
        }
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
        simulated += frames * kFrame;

        state.PauseTiming();
        // The end reply brings the results; then the player is back on the game's scene.
        if (cocos2d::extension::CCHttpClient::getInstance()->waitForReady(1, std::chrono::seconds(10)))
            world.driver->advanceFrames(2);
        won += scene->getFinishLayer() && scene->getFinishLayer()->getResult().won() ? 1 : 0;
        fired += player.fired;
        kinds = std::min(kinds, player.kinds.size());
        director->popScene();
        for (int i = 0; i < 10 && BattleSceneLayer::existing(); ++i) world.driver->advanceFrames(1);
        state.ResumeTiming();
    }
    const double runs = static_cast<double>(state.iterations());
    state.counters["simulated_s_per_wall_s"] = simulated / wall;
    state.counters["fight_simulated_s"] = simulated / runs;
    auto busiest = std::max_element(best.begin(), best.end());
    state.counters["busiest_frame_pct_of_50ms"] = busiest == best.end() ? 0 : *busiest / 0.05 * 100;
    state.counters["busiest_frame_index"] = static_cast<double>(busiest - best.begin());
    state.counters["worst_single_frame_pct_of_50ms"] = worst / 0.05 * 100;
    state.counters["props_fired"] = fired / runs;
    state.counters["prop_kinds_fired"] = static_cast<double>(kinds);
    state.counters["won"] = won;
}

}  // namespace

BENCHMARK(BM_CampaignFightWithBossThroughTheScene)->Unit(benchmark::kMillisecond)->Iterations(5);
