/*
 * Builds the world a campaign screen test runs in and hands the test short ways to drive and read
 * it. SetUp writes the rows below through the database tool, reopens the game database on the
 * result and registers plain marker images under the frame names the screens ask for. A test then
 * logs in a player from makePlayer, adds counters, opens a screen, and calls settle so that the
 * local server's replies reach the stored login record and the shared elite attempt counts.
 * Lookups by node type find what appeared on screen. TearDown unwinds scenes, dialogs and tips,
 * because the root layer and the model center are singletons shared between tests.
 */
#pragma once
// The campaign screens' client run: the widget run (engine on the manual clock, root layer,
// local game server, temporary resources, effects on) with a small game-data database
// (chapter 1 with three normal and three elite stages and its awards, chapter 2 with ten
// stages), the demo's campaign scene files compiled into the resources, the frames the
// screens name, and a player whose chapters and counters a test chooses.
#include "BattleSceneLayer.h"
#include "CampaignScreens.h"
#include "DatabaseHelper.h"
#include "Settings.h"
#include "ToolRunner.h"
#include "WidgetTestSupport.h"
#include "WzLoading.h"
#include "WzModelCenter.h"
#include "RequestCenter.h"
#include "network/CCHttpClient.h"

#include <string>
#include <vector>

namespace campaigntest {

// Each stage id is type * 100000 + chapter * 1000 + stage: 201003 is type 2, chapter 1, stage 3,
// and 102000 + n is stage n of chapter 2. Keep new rows in that pattern. Item and equipment ids
// that stages and awards refer to (2001, 2101, 1001) have their own rows above, and tests rely on
// them, for instance an award of fragment 2101. The chapter 2 insert names no item columns, so
// those take whatever the schema gives by default.
inline const char* kRows = R"sql(
insert into heros_heros (id, name, race, star, evo_state, flag_boss, img_head, img_atk) values
  (1, '剑士', 1, 3, 1, 0, 'hero_1.png', ''), (2, '弓手', 1, 3, 1, 0, 'hero_2.png', '');
insert into items_items (id, name, type) values (2001, '经验药水', 2), (2101, '剑士碎片', 1);
insert into equips_equips (id, name) values (1001, '铁剑');
insert into sceneStarsAwards_sceneStarsAwards (id, chapter, type, award_type, award_xml_id, award_num) values
  (1, 1, 1, 2, 2001, 3), (2, 1, 2, 1, 2101, 5);
insert into scenes_scenes (id, scene_id, name, type, chapter, stage, need_energy, item1_category, item1_id, item2_category, item2_id, bg_file_big, bg_file_small, plist_file) values
  (101001, 1001, '森林入口', 1, 1, 1, 5, 2, 2001, 0, 0, 'big_1.png', 'small_1.png', 'stage/stage.plist'),
  (101002, 1002, '林间小路', 1, 1, 2, 5, 1, 2101, 9, 5, 'big_2.png', 'small_2.png', 'stage/stage.plist'),
  (101003, 1003, '妖王巢穴', 1, 1, 3, 6, 3, 1001, 2, 0, 'big_3.png', 'small_3.png', 'stage/stage.plist'),
  (201001, 2001, '森林入口', 2, 1, 1, 10, 0, 0, 0, 0, 'big_1.png', 'small_1.png', 'stage/stage.plist'),
  (201002, 2002, '林间小路', 2, 1, 2, 10, 0, 0, 0, 0, 'big_2.png', 'small_2.png', 'stage/stage.plist'),
  (201003, 2003, '妖王巢穴', 2, 1, 3, 12, 0, 0, 0, 0, 'big_3.png', 'small_3.png', 'stage/stage.plist');
insert into scenes_scenes (id, scene_id, name, type, chapter, stage, need_energy, bg_file_big, bg_file_small, plist_file)
  select 102000 + n, 3000 + n, '第二章', 1, 2, n, 5, 'big_1.png', 'small_1.png', 'stage/stage.plist'
  from (select 1 n union select 2 union select 3 union select 4 union select 5 union select 6
        union select 7 union select 8 union select 9 union select 10);
)sql";

class CampaignTest : public widgettest::WidgetTest {
protected:
    void SetUp() override {
        widgettest::WidgetTest::SetUp();
        // Drops an inherited key variable, so that the random key put into the settings next is
        // the one this process holds. The same key goes to the tool, which has to build the
        // database under the key the client will open it with.
        unsetenv("WZ_DB_KEY");
        const std::string key = wzdbtest::randomKey();
        wz::Settings::instance().set(DatabaseHelper::kKeySetting, key);
        const std::string rows = dir.write("rows.sql", kRows).string();
        wzdbtest::ToolRun run = wzdbtest::runWzdb(
            {"--out", dir.str() + "/res/Wz.sqlite", "--sql", wzdbtest::schemaPath(), "--sql", rows}, key,
            dir.str());
        // A failed assertion leaves SetUp at once and the test body is skipped, but TearDown still
        // runs, so it has to cope with a half-built setup.
        ASSERT_EQ(0, run.status) << run.output;
        // The helper is a singleton that outlives one test, so it is told to open again once the
        // new file has been written.
        DatabaseHelper::getSingleton()->reopen();
        for (const char* scene : {"map_ui", "pass_normal", "pass_high", "pass_item", "pass_high_item",
                                  "friend", "friend_item", "finally", "battlefinal_upgrade", "window"})
            installScene(scene);
        using cocos2d::CCSize;
        std::vector<std::pair<std::string, CCSize>> markers;
        // Gives map_0.png to map_10.png, eleven frames, since both ends are included.
        for (int i = 0; i <= 10; ++i)
            markers.push_back({"map_" + std::to_string(i) + ".png", CCSize(100, 90)});
        markers.push_back({"pass_arrow.png", CCSize(40, 40)});
        markers.push_back({"map_star_bg.png", CCSize(120, 34)});
        markers.push_back({"star.png", CCSize(30, 30)});
        for (int i = 1; i <= 8; ++i)
            markers.push_back({"cs_000" + std::to_string(i) + ".png", CCSize(80, 80)});
        sheet("map/pass_select.plist", "map/pass_select.png", markers);
        sheet("main/sos_anim.plist", "main/sos_anim.png", {{"sos_1.png", CCSize(120, 120)}});
        sheet("main/xingzhan.plist", "main/xingzhan.png", {{"xingzhan_0001.png", CCSize(120, 120)}});
        sheet("campaign/panels.plist", "campaign/panels.png",
              {{"map_btn.png", CCSize(100, 60)},
               {"map_badge.png", CCSize(20, 20)},
               {"pass_panel.png", CCSize(600, 190)},
               {"pass_cell.png", CCSize(171, 280)},
               {"pass_btn.png", CCSize(120, 50)},
               {"pass_btn_off.png", CCSize(120, 50)},
               {"pass_tab.png", CCSize(130, 50)},
               {"pass_tab_off.png", CCSize(130, 50)},
               {"star.png", CCSize(30, 30)},
               {"star_bg.png", CCSize(30, 30)},
               {"pass_cell_arrow.png", CCSize(30, 30)},
               {"pass_close.png", CCSize(60, 60)},
               {"friend_row.png", CCSize(900, 96)},
               {"friend_lan.png", CCSize(40, 40)},
               {"friend_btn.png", CCSize(140, 60)},
               {"sweep_panel.png", CCSize(600, 400)},
               {"sweep_btn.png", CCSize(148, 75)}});
        // The stage rows name this sheet as stage/stage.plist, without the leading pass/, and
        // their bg_file_big and bg_file_small values must match the frame names here.
        sheet("pass/stage/stage.plist", "pass/stage/stage.png",
              {{"big_1.png", CCSize(220, 160)},
               {"big_2.png", CCSize(220, 160)},
               {"big_3.png", CCSize(220, 160)},
               {"small_1.png", CCSize(150, 110)},
               {"small_2.png", CCSize(150, 110)},
               {"small_3.png", CCSize(150, 110)}});
        sheet("fight/fight.plist", "fight/fight.png",
              {{"fight_panel.png", CCSize(620, 400)}, {"fight_button.png", CCSize(180, 70)}});
        png("fight/yeahlight.png", 200, 200);
        png("public/levelNumber.png", 190, 25);
        png("main/stair_bg.png", 960, 120);
        CampaignScreens::forgetLastFight();
        // Ten cells with nothing left and no total, stored for chapters 1 to 10, overwrite counts
        // an earlier test may have left in the shared model center.
        EliteFightTimesResp none;
        for (int s = 1; s <= 10; ++s) none.add_elitefighttimescell()->set_num(0);
        for (int c = 1; c <= 10; ++c) elite().fillEliteTimes(c, none);
        elite().eliteResetCost = 0;
    }
    void TearDown() override {
        // Comes first so that the root layer's scene is current again before its dialogs and tips
        // are removed. The base class goes last, since the frame above it still needs the driver.
        leaveBattle();
        CampaignScreens::forgetLastFight();
        RootLayer::getInstance()->dismissAllDialog();
        RootLayer::getInstance()->removeTip();
        RootLayer::getInstance()->removeCampainMapLayer();
        driver.advanceFrames(1);
        widgettest::WidgetTest::TearDown();
    }
    static WzModelCenter& elite() { return *WzModelCenter::getSingleton(); }
    // Pops a battle scene a hire pushed, back to the root layer's scene.
    void leaveBattle() {
        if (!BattleSceneLayer::existing()) return;
        // The director swaps scenes at a frame, not inside the call: this frame lets a push just
        // made take effect, and the frames after popScene carry out the return.
        driver.advanceFrames(1);
        cocos2d::CCDirector::sharedDirector()->popScene();
        driver.advanceFrames(2);
    }

    // A player of the level with chapters (status) and each chapter's normal and elite stars.
    struct Chapter {
        // Cast to ChapterStatusType, while the numbers in the two lists are cast to
        // StageStatusType, one per stage in stage order. An empty list adds no statuses.
        int status;
        std::vector<int> common;
        std::vector<int> elite;
    };
    // Chapter ids come from position: the first entry is chapter 1, the second chapter 2. The
    // record is only built here; the caller has to log it in.
    LoginResp makePlayer(int level, const std::vector<Chapter>& chapters) {
        LoginResp login;
        Characters* c = login.mutable_characters();
        c->set_charid(10001);
        c->set_level(level);
        c->set_energy(50);
        c->set_gold(1000);
        c->set_lancoin(100);
        c->set_robcoin(20);
        c->set_guidestatus(100);
        login.add_formationarr(0);
        login.add_formationarr(11);
        int id = 1;
        for (const Chapter& ch : chapters) {
            ChapterStatus* status = login.add_chapterstatuslist();
            status->set_chapterid(id);
            status->set_statustype(static_cast<ChapterStatusType>(ch.status));
            StagesOfChapterStatus* stages = login.add_stagesstatuslist();
            // The increment waits until here because the chapter's status and its stages must
            // carry the same id.
            stages->set_chapterid(id++);
            for (int s : ch.common) stages->add_commonstatustypes(static_cast<StageStatusType>(s));
            for (int s : ch.elite) stages->add_difficultystatustypes(static_cast<StageStatusType>(s));
        }
        login.set_goldcollectionlimit(100);
        return login;
    }
    // Call after logging in, as it writes to the stored login record. It appends and never
    // replaces, so a second call for one type leaves two rows. For sweeps and elite resets the
    // value is what is left: 50 of 99 sweeps reads 49 after one sweep.
    void counter(int type, int value, int max) {
        CharDailyCounter* c = login()->add_dailycounterlist();
        // The size already counts the row just added, so the first counter gets id 1.
        c->set_id(login()->dailycounterlist_size());
        c->set_type(type);
        c->set_value(value);
        c->set_maxvalue(max);
    }
    // Counts from the last clearRequests, so a test looping over rows clears between them to
    // expect exactly one.
    std::size_t requestsFor(const std::string& module, const std::string& action) const {
        std::size_t n = 0;
        for (const auto& r : server.requests()) n += r.module == module && r.action == action ? 1 : 0;
        return n;
    }
    // Runs frames until every request has been answered.
    void settle() {
        auto* http = cocos2d::extension::CCHttpClient::getInstance();
        // Loops because handling one reply may send another request; 50 rounds bound the wait. A
        // failed wait ends only this helper, and the calling test goes on.
        for (int i = 0; i < 50 && http->pendingCount() > 0; ++i) {
            ASSERT_TRUE(http->waitForReady(1, clienttest::kCap));
            driver.advanceFrames(1);
        }
        // Runs even when nothing was pending, so one frame always passes.
        driver.advanceFrames(1);
    }
    // Whether a floating tip with the text stands anywhere under the root layer.
    bool tipShown(const std::string& text) {
        return widgettest::findLabel(RootLayer::getInstance(), text) != nullptr;
    }
    template <typename T>
    T* topDialog() {
        const auto& stack = RootLayer::getInstance()->getDialogStack();
        if (stack.empty()) return nullptr;
        // Searches the front dialog alone; a T in another dialog of the stack gives null.
        // Confirmations and sweep results sit in the tip container, which tests search with
        // findIn.
        return findIn<T>(stack.front());
    }
    // Depth first, the node itself before its children, so the outermost match on the earliest
    // branch wins.
    template <typename T>
    static T* findIn(cocos2d::CCNode* node) {
        if (!node) return nullptr;
        if (auto* t = dynamic_cast<T*>(node)) return t;
        // A node that never had a child has a null child array, so the count is checked before the
        // array is touched.
        if (node->getChildrenCount() == 0) return nullptr;
        for (cocos2d::CCObject* child : node->getChildren()->data()) {
            if (T* found = findIn<T>(static_cast<cocos2d::CCNode*>(child))) return found;
        }
        return nullptr;
    }
    // The world centre of a node.
    static cocos2d::CCPoint centre(cocos2d::CCNode* node) {
        cocos2d::CCSize size = node->getContentSize();
        // Node space starts at the lower left corner: a 100 by 60 button converts (50, 30), with
        // its own and its parents' position and scale applied.
        return node->convertToWorldSpace(cocos2d::CCPoint(size.width / 2, size.height / 2));
    }
};

}  // namespace campaigntest
