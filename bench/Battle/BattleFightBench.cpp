// A whole two-round campaign fight as the player meets it: the formation's start button sends
// startFight to the local game server, and its reply sets up the battle scene with its
// in-battle bar (clock, falling suns, prop buttons) over the engine's battle layer, nine heroes
// against nine NPCs and then the boss, on the manual clock at 20 frames per second with
// placeholder armatures (movements with their lengths and "a" / "s" labels, no pictures). A
// scripted player taps the falling suns, closes the boss talk and presses props through the
// bar's buttons in both rounds; the end request goes to the local game server. One seeded random
// source decides the fight, so every run plays the same frames.
//
// Counters: simulated seconds per wall-clock second; the busiest frame as a share of the 50 ms
// frame budget, once from each frame's fastest run (which leaves out time the machine gave to
// other processes) and once from its slowest; the props fired in each round; and the fights won
// as the client reported them in its end request's body.
#include "GameRandom.h"
#include "BattleSceneLayer.h"
#include "BattleSkillLayer.h"
#include "DatabaseHelper.h"
#include "FormationLayer.h"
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
// The props in their bar slots (1 paw, 2 sheep, 3 blood, 4 whistle), and the order the player
// presses them in each round: the sheep only works in round 1; the boss round gets the other
// three.
constexpr int kSheepSlot = 2;
const std::vector<int> kRoundPresses[] = {{kSheepSlot, 1, 3, 4}, {1, 3, 4}};
// Seconds the player waits after a prop before the next one: past the bar's 2.0 s lock.
constexpr double kBetweenProps = 2.5;
// The formation's start button in its scene file.
constexpr int kStartTag = 21;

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
        // The formation screen's, whose start button begins the fight.
        document = compiler.compile(readText(std::string(WZ_SOURCE_DIR) + "/tools/demo/scenes/fight.xml"),
                                    "fight.xml");
        if (!document) {
            std::fprintf(stderr, "battle bench: %s\n", compiler.error().c_str());
            return;
        }
        bytes = cocos2d::extension::CCBDocumentWriter::write(*document);
        write(bundle / "ccb" / "fight.ccbi", std::string(bytes.begin(), bytes.end()));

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
        StartFightResp start;
        start.set_result(0);
        start.set_fightid(77);
        start.set_countdown(300);
        start.set_vipsunnum(1);
        start.set_energy(25);
        // The stage is an elite one: its start carries the attempts left.
        start.set_elitestagefighttimes(2);
        server.on("scene", "startFight", wz::gameserver::Reply::ok(start));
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

// The player: taps the suns that have come into view, closes talks, presses the planned props
// of the round under way.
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
        const int round = bar->getRound();
        if (round < 1 || round > 2 || now < readyAt) return;
        const std::vector<int>& presses = kRoundPresses[round - 1];
        size_t& next = nextPress[round - 1];
        if (next >= presses.size()) return;
        cocos2d::extension::CCControlButton* button = bar->getPropButton(presses[next]);
        if (!button || !button->isEnabled() || bar->getSun() < 1) return;
        const int sun = bar->getSun();
        if (!cocos2d::headless::tapControl(driver, button) || bar->getSun() >= sun) return;
        ++fired[round - 1];
        kinds.insert(presses[next]);
        ++next;
        readyAt = now + kBetweenProps;
    }

    int fired[2] = {0, 0};
    std::set<int> kinds;

private:
    cocos2d::headless::TestDriver& driver;
    BattleSceneLayer* scene;
    std::set<cocos2d::CCNode*> tapped;
    size_t nextPress[2] = {0, 0};
    double readyAt = 0;
};

// The result the client sent in its end request's body, or -1 when it sent none.
int reportedResult(const wz::gameserver::GameServer& server) {
    for (const wz::gameserver::RecordedRequest& request : server.requests()) {
        if (request.module != "scene" || request.action != "endFight" || request.params.size() < 3) continue;
        const std::string& body = request.params[2];
        const size_t at = body.find("result:");
        return at == std::string::npos ? -1 : std::atoi(body.c_str() + at + 7);
    }
    return -1;
}

// Presses the formation's start button and lets the frames run until its reply has set up
// the fight; false when it does not come.
bool startThroughTheFormation(World& world, BattleSceneLayer* scene) {
    FormationLayer* formation = scene->getFormationLayer();
    if (!formation || !formation->getSceneRoot()) return false;
    auto* start =
        dynamic_cast<cocos2d::extension::CCControl*>(formation->getSceneRoot()->getChildByTag(kStartTag));
    if (!start || !cocos2d::headless::tapControl(*world.driver, start)) return false;
    for (int i = 0; i < 200 && !scene->getHeroLayer(); ++i) {
        cocos2d::extension::CCHttpClient::getInstance()->waitForReady(1, std::chrono::milliseconds(50));
        world.driver->advanceFrame(kFrame);
    }
    return scene->getHeroLayer() != nullptr;
}

void BM_CampaignFightWithBossThroughTheScene(benchmark::State& state) {
    World world;
    if (!world.ready) {
        state.SkipWithError("the benchmark's world could not be set up");
        return;
    }
    cocos2d::CCDirector* director = cocos2d::CCDirector::sharedDirector();
    double simulated = 0, wall = 0;
    // Each frame's fastest and slowest run over the iterations.
    std::vector<double> best, worst;
    int won = 0, reported = 0, firedRoundOne = 0, firedBossRound = 0;
    size_t kinds = 4;
    for (auto _ : state) {
        state.PauseTiming();
        world.logIn();
        world.server.clearRequests();
        std::minstd_rand random(20260101u);
        GameRandom::install([&random] { return static_cast<unsigned>(random()); });
        cocos2d::CCScene* battle = BattleSceneLayer::sharedBattleScene();
        BattleSceneLayer* scene = BattleSceneLayer::sharedBattleLayer();
        scenes_scenes stage = scenes_scenes::findDataById(kStage);
        scene->initWithScenes(stage, nullptr);
        director->pushScene(battle);
        world.driver->advanceFrames(1);
        if (!startThroughTheFormation(world, scene)) {
            state.SkipWithError("the formation's start did not set up the fight");
            return;
        }
        Player player(*world.driver, scene);
        state.ResumeTiming();

        auto begin = std::chrono::steady_clock::now();
        int frames = 0;
        while (!scene->isFightClosed() && frames < 20 * 1200) {
            auto before = std::chrono::steady_clock::now();
            world.driver->advanceFrame(kFrame);
            double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - before).count();
            const size_t at = static_cast<size_t>(frames);
            if (best.size() <= at) best.push_back(took), worst.push_back(took);
            best[at] = std::min(best[at], took);
            worst[at] = std::max(worst[at], took);
            ++frames;
            player.act(frames * kFrame);
        }
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
        simulated += frames * kFrame;

        state.PauseTiming();
        // The end reply brings the results; then the player is back on the game's scene.
        if (cocos2d::extension::CCHttpClient::getInstance()->waitForReady(1, std::chrono::seconds(10)))
            world.driver->advanceFrames(2);
        const int result = reportedResult(world.server);
        reported += result >= 0 ? 1 : 0;
        won += result == 1 ? 1 : 0;
        firedRoundOne += player.fired[0];
        firedBossRound += player.fired[1];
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
    auto slowest = std::max_element(worst.begin(), worst.end());
    state.counters["worst_frame_pct_of_50ms"] = slowest == worst.end() ? 0 : *slowest / 0.05 * 100;
    state.counters["worst_frame_index"] = static_cast<double>(slowest - worst.begin());
    state.counters["props_fired_round1"] = firedRoundOne / runs;
    state.counters["props_fired_boss_round"] = firedBossRound / runs;
    state.counters["props_fired"] = (firedRoundOne + firedBossRound) / runs;
    state.counters["prop_kinds_fired"] = static_cast<double>(kinds);
    // From the end request's body: result:1 won; fights without an end request count as neither.
    state.counters["won"] = won;
    state.counters["reported"] = reported;
}

}  // namespace

BENCHMARK(BM_CampaignFightWithBossThroughTheScene)->Unit(benchmark::kMillisecond)->Iterations(5);
