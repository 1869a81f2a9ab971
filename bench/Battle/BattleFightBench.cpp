// A full two-round campaign fight, nine heroes against nine NPCs and then the boss, from the
// battle layer's set-up to the reported result, on the manual clock at 20 frames per second
// with placeholder armatures (movements with their lengths and "a" / "s" labels, no
// pictures). Reports the simulated seconds per wall-clock second and the busiest frame as a
// share of the 50 ms frame budget.
#include "BattleHeroLayer.h"
#include "BattleMapLayer.h"
#include "BattleSceneDelegate.h"
#include "DatabaseHelper.h"
#include "EncryptedDatabaseWriter.h"
#include "ReplyFrame.h"
#include "RpResourceManager.h"
#include "Settings.h"
#include "WzModel.h"
#include "WzModelCenter.h"
#include "cocos2d.h"
#include "maps_maps.h"
#include "platform/CCCommon.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr float kFrame = 0.05f;

class Scene : public BattleSceneDelegate {
public:
    void loadingFinish() override {}
    void addBossSay(scenes_scenes&) override { bossSay = true; }
    void addBattleAfterSay(scenes_scenes&) override {}
    void sendBattleEnd(int r) override { result = r; }
    void noEnemySide() override {}
    void addGuideLayer(int, float, float) override {}
    void removeGuideLayer() override {}
    void addStartGuideBattle() override {}
    void startFistScence() override {}
    void endFistScence() override {}
    void startSecondScence() override {}
    void battleEnd() override {}
    void guideSecondScence() override {}
    void guideResume() override {}
    void pauseHud() override {}
    void resumeHud() override {}
    bool bossSay = false;
    int result = -1;
};

void write(const std::filesystem::path& path, const std::string& text) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path) << text;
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
    } movs[] = {{"stand", 24, true, -1, ""}, {"win", 24, true, -1, ""},      {"attack", 12, false, 6, "a"},
                {"ready", 6, false, -1, ""}, {"attacked", 8, false, -1, ""}, {"skill", 18, false, 9, "s"},
                {"treat", 18, false, -1, ""}};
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
insert into scenes_scenes (id, scene_id, name, type, chapter, stage, round_total) values (101, 1001, 'gate', 2, 1, 1, 2);
insert into maps_maps values (1,
  '300,450;300,320;300,190;200,450;200,320;200,190;100,450;100,320;100,190',
  '660,450;660,320;660,190;760,450;760,320;760,190;860,450;860,320;860,190', 'field.jpg');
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

struct World {
    std::filesystem::path folder;
    std::unique_ptr<cocos2d::headless::TestDriver> driver;
    std::unique_ptr<cocos2d::RpResourceManager> manager;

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
        if (!written.ok) std::fprintf(stderr, "battle bench: %s\n", written.error.c_str());
        for (const char* name : {"grunt", "chief", "archer", "monk"}) armature(bundle, "effects", name);
        armature(bundle, "skill", "venom");
        cocos2d::CCSetLogSink([](const std::string&) {});
        wz::Settings::instance().set(DatabaseHelper::kKeySetting, options.key);
        wz::Settings::instance().set("paths.resources", bundle.string());
        wz::Settings::instance().set("paths.writable", (folder / "writable").string());
        driver = std::make_unique<cocos2d::headless::TestDriver>();
        manager = std::make_unique<cocos2d::RpResourceManager>();
        manager->initialize();
        DatabaseHelper::getSingleton()->reopen();
        LoginResp login;
        for (int i = 0; i < 9; ++i) {
            RobotF* r = login.add_robotfs();
            r->mutable_robot()->set_id(11 + i);
            r->mutable_robot()->set_robotid(i % 3 == 0 ? 504 : 503);
            r->mutable_robot()->set_atk(90);
            r->mutable_robot()->set_hp(6000);
            r->set_fightpower(1500);
            login.add_formationarr(11 + i);
        }
        RespHead head;
        head.set_result(WzModel::kResultOk);
        std::string body;
        wz::gameserver::frameReply(head, login.SerializeAsString(), &body);
        std::vector<char> bytes(body.begin(), body.end());
        WzModelCenter::getSingleton()->initLoginInfo(&bytes);
    }
    ~World() {
        driver.reset();
        manager.reset();
        cocos2d::CCSetLogSink(nullptr);
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }
};

void BM_CampaignFightWithBoss(benchmark::State& state) {
    World world;
    double simulated = 0, wall = 0, worst = 0;
    // The fight is the same every run: a frame's cost is its fastest run, which leaves out the
    // time the machine gave to other processes.
    std::vector<double> best;
    int results = 0;
    for (auto _ : state) {
        cocos2d::CCScene* running = cocos2d::CCScene::create();
        world.driver->runScene(running);
        Scene scene;
        maps_maps row = maps_maps::findDataById(1);
        scenes_scenes stage = scenes_scenes::findDataById(101);
        auto start = std::chrono::steady_clock::now();
        BattleMapLayer* map = BattleMapLayer::create(row);
        running->addChild(map);
        BattleHeroLayer* layer = BattleHeroLayer::create(nullptr, stage, nullptr, map, &scene);
        running->addChild(layer, 5);
        layer->startRoundBattle(0);
        int frames = 0;
        bool bossTalk = false;
        while (scene.result < 0 && frames < 20 * 3600) {
            auto before = std::chrono::steady_clock::now();
            world.driver->advanceFrame(kFrame);
            auto after = std::chrono::steady_clock::now();
            double took = std::chrono::duration<double>(after - before).count();
            if (best.size() <= static_cast<size_t>(frames)) best.push_back(took);
            best[static_cast<size_t>(frames)] = std::min(best[static_cast<size_t>(frames)], took);
            worst = std::max(worst, took);
            ++frames;
            if (scene.bossSay && !bossTalk) {
                bossTalk = true;
                layer->startSecondBossSayFinish();
            }
        }
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        simulated += frames * kFrame;
        results += scene.result == 1 ? 1 : 0;
        state.PauseTiming();
        running->removeAllChildrenWithCleanup(true);
        state.ResumeTiming();
    }
    state.counters["simulated_s_per_wall_s"] = simulated / wall;
    state.counters["fight_simulated_s"] = simulated / static_cast<double>(state.iterations());
    auto busiest = std::max_element(best.begin(), best.end());
    state.counters["busiest_frame_pct_of_50ms"] = busiest == best.end() ? 0 : *busiest / 0.05 * 100;
    state.counters["busiest_frame_index"] = static_cast<double>(busiest - best.begin());
    state.counters["worst_single_frame_pct_of_50ms"] = worst / 0.05 * 100;
    state.counters["won"] = results;
}

}  // namespace

BENCHMARK(BM_CampaignFightWithBoss)->Unit(benchmark::kMillisecond)->Iterations(10);
