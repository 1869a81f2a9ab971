#pragma once
// The hub's tests: the shared client run (engine, root layer, local game server, captured
// logs) with the game data of the rows below, the demo's scene files compiled into the
// resource root, the sheets whose frames the hub animates, and helpers to settle requests
// and read what the screens show.
#include "ActivityLayer.h"
#include "CheckLayer.h"
#include "ClientTestSupport.h"
#include "DemoScenes.h"
#include "GameDataSupport.h"
#include "DatabaseHelper.h"
#include "FrendLayer.h"
#include "GameRandom.h"
#include "MainLayer.h"
#include "MainUILayer.h"
#include "CollectionLayer.h"
#include "LeaderLayer.h"
#include "PersonLayer.h"
#include "NodeSearch.h"
#include "RequestCenter.h"
#include "RootLayer.h"
#include "Settings.h"
#include "ShoppingLayer.h"
#include "SimpleAudioEngine.h"
#include "SummonLayer.h"
#include "WzSkillLayer.h"
#include "UserInfoParam.h"
#include "WzBagLayer.h"
#include "WzMissionLayer.h"
#include "WzLoading.h"
#include "WzModelCenter.h"
#include "label_nodes/CCLabelTTF.h"
#include "network/CCHttpClient.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace hubtest {

// Heroes 1 to 5 (1 to 4 evolve at level 10 into a next form; 2 is drawn at half size), the
// default leader 11011, levels 1 to 8 (level 8 is the last, with no experience to the next),
// evolution recipes, two items and a piece of equipment.
inline const char* const kRows = R"sql(
insert into heros_heros (id, next_id, star, level_limit, evo_state, flag_boss, img_head, img_atk) values
  (1, 11, 3, 10, 1, 0, 'hero_1.png', 'fig_1'), (2, 12, 2, 10, 1, 1, 'hero_2.png', ''),
  (3, 13, 4, 10, 1, 0, 'hero_3.png', 'fig_3'), (4, 14, 1, 10, 1, 0, 'hero_4.png', 'fig_4'),
  (5, 0, 5, 10, 3, 0, 'hero_5.png', 'fig_5'), (11011, 0, 5, 30, 1, 0, 'leader.png', 'fig_l');
insert into userLevels_userLevels (id, level, exp, robots_max, fightq_max, evolve_max) values
  (1, 1, 100, 3, 3, 1), (2, 2, 200, 3, 3, 1), (3, 3, 300, 3, 4, 2), (4, 4, 500, 4, 4, 2),
  (5, 5, 700, 4, 5, 3), (6, 6, 800, 5, 5, 3), (7, 7, 900, 5, 6, 3), (8, 8, 0, 8, 8, 4);
insert into heroEvolves_heroEvolves (id, item_types, item1_id, item1_num, item2_id, item2_num) values
  (1, 1, 2001, 5, 0, 0), (2, 2, 2001, 3, 2002, 2), (3, 2, 2001, 2, 0, 0), (4, 1, 2002, 1, 0, 0);
insert into items_items (id, name, type, icon) values
  (2001, '经验药水', 2, 'item_2001.png'), (2002, '进化石', 2, 'item_2002.png'), (2101, '剑士碎片', 1, 'hero_1.png');
insert into equips_equips (id, name, icon) values (1001, '铁剑', 'weapon_1001.png');
)sql";

using clienttest::findLabel;
using clienttest::text;

class HubTest : public clienttest::ClientTest {
protected:
    HubTest() = default;
    // A run on another window (frame size, design size, policy).
    explicit HubTest(const cocos2d::headless::TestDriver::Options& window) : clienttest::ClientTest(window) {}

    void SetUp() override {
        clienttest::ClientTest::SetUp();
        dir.write("res/ccb/.keep", "");
        ASSERT_NO_FATAL_FAILURE(clienttest::shipGameData(dir, kRows));
        for (const char* scene : {"mainui", "mainui_top", "friend", "notice", "notice_detail"})
            installScene(scene);
        sheet("main/icon_remind.plist", "main/icon_remind.png",
              {{"iconts_1.png", {40, 40}},
               {"iconts_2.png", {40, 40}},
               {"iconts_3.png", {40, 40}},
               {"gold.png", {48, 48}},
               {"blue.png", {48, 48}},
               {"strength_icon.png", {48, 48}},
               {"sugar_icon.png", {48, 48}}});
        sheet("main/hub_test.plist", "main/hub_test.png",
              {{"lock_big.png", {48, 56}},
               {"g_1.png", {120, 40}},
               {"male.png", {24, 24}},
               {"unreceive_btn.png", {148, 64}},
               {"sell_bg.png", {520, 340}},
               {"yes_btn.png", {148, 75}},
               {"blueStar_box.png", {84, 84}},
               {"orangeStar_box.png", {84, 84}},
               {"purpleStar_box.png", {84, 84}}});
        cocos2d::CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile("main/hub_test.plist");
        for (const char* head : {"rolesmall/hero_1.png", "rolesmall/hero_2.png", "rolesmall/leader.png",
                                 "material/item_2001.png", "weapons/weapon_1001.png", "main/experience.png"})
            png(head, 32, 32);
        GameRandom::install([] { return 7u; });
        cocos2d::CCUserDefault::sharedUserDefault()->setBoolForKey("SoundEffect", true);
    }
    void TearDown() override {
        RootLayer::getInstance()->dismissAllDialog();
        RootLayer::getInstance()->removeTip();
        RootLayer::getInstance()->removeCampainMapLayer();
        RootLayer::getInstance()->removeGuide();
        RootLayer::getInstance()->clearLayerContainer();
        driver.advanceFrames(1);
        clienttest::ClientTest::TearDown();
    }
    // A scene file of the demo, compiled into the resource root.
    void installScene(const std::string& name) { clienttest::installDemoScene(dir, name); }
    void installSceneText(const std::string& name, const std::string& xml) {
        clienttest::installSceneText(dir, name, xml);
    }

    // A level-5 player with three heroes in the lineup (the first, fifth and tenth of the
    // list), energy 48 of 58, rob energy full.
    static LoginResp player() {
        LoginResp login;
        login.set_result(0);
        Characters* c = login.mutable_characters();
        c->set_charid(10001);
        c->set_nickname("玩家");
        c->set_level(5);
        c->set_exp(350);
        c->set_gold(1000);
        c->set_lancoin(50);
        c->set_energy(48);
        c->set_maxenergy(58);
        c->set_robenergy(7);
        c->set_maxrobenergy(7);
        c->set_leaderxmlid(1);
        c->set_guidestatus(0);  // no guide runs
        c->set_sex(1);
        for (int i = 0; i < 10; ++i) {
            Robot* robot = login.add_robotfs()->mutable_robot();
            robot->set_id(100 + i);
            robot->set_robotid(i % 4 + 1);
            robot->set_level(5);
            robot->set_fightable(i == 0 || i == 4 || i == 9 ? 1 : 0);
        }
        login.set_energycounter(120);
        login.set_robenergycounter(0);
        login.set_onlinerewardcd(300);
        login.set_onlinerewardlv(1);
        login.set_accountname("secret_account");
        return login;
    }
    LoginResp* login() { return WzModelCenter::getSingleton()->getLoginInfo(); }

    // The hub pushed as the login screen does.
    // `head`: the last reply header the hub finds stored.
    MainUILayer* pushHub(const LoginResp& reply = player(), const RespHead* head = nullptr) {
        logIn(reply);
        if (head) WzModelCenter::getSingleton()->setRespHead(*head);
        MainLayer* screen = MainLayer::create();
        EXPECT_NE(screen, nullptr);
        RootLayer::getInstance()->pushLayer(screen, 5);
        driver.advanceFrames(1);
        return screen ? screen->getHub() : nullptr;
    }
    // Runs frames until every request has been answered.
    void settle() {
        auto* http = cocos2d::extension::CCHttpClient::getInstance();
        for (int i = 0; i < 100; ++i) {
            if (http->pendingCount() == 0) return;
            ASSERT_TRUE(http->waitForReady(1, clienttest::kCap));
            driver.advanceFrames(1);
        }
        FAIL() << "still busy after 100 frames";
    }
    // The stand-in screens (and the real screens that replaced them) open anywhere under the
    // root layer, by name.
    std::vector<std::string> openedScreens() {
        std::vector<std::string> names;
        collect(RootLayer::getInstance(), names);
        return names;
    }
    // Whether a floating tip with the text stands on `parent` (the root layer when null).
    bool tipShown(const std::string& words, cocos2d::CCNode* parent = nullptr) {
        return findLabel(parent ? parent : RootLayer::getInstance(), words) != nullptr;
    }

private:
    // The screens that replaced their stand-ins, named as the stand-ins were.
    static const char* realScreenName(cocos2d::CCNode* n) {
        if (dynamic_cast<CheckLayer*>(n)) return "CheckLayer";
        if (dynamic_cast<WzBagLayer*>(n)) return "WzBagLayer";
        if (dynamic_cast<ShoppingLayer*>(n)) return "ShoppingLayer";
        if (dynamic_cast<WzMissionLayer*>(n)) return "WzMissionLayer";
        if (dynamic_cast<ActivityLayer*>(n)) return "ActivityLayer";
        if (dynamic_cast<FrendLayer*>(n)) return "FrendLayer";
        if (dynamic_cast<PersonLayer*>(n)) return "PersonLayer";
        if (dynamic_cast<SummonLayer*>(n)) return "SummonLayer";
        if (dynamic_cast<WzSkillLayer*>(n)) return "WzSkillLayer";
        if (dynamic_cast<LeaderLayer*>(n)) return "LeaderLayer";
        if (dynamic_cast<CollectionLayer*>(n)) return "CollectionLayer";
        return nullptr;
    }
    static void collect(cocos2d::CCNode* node, std::vector<std::string>& names) {
        if (!node || node->getChildrenCount() == 0) return;
        for (cocos2d::CCObject* child : node->getChildren()->data()) {
            auto* n = static_cast<cocos2d::CCNode*>(child);
            if (const char* screen = realScreenName(n)) names.push_back(screen);
            collect(n, names);
        }
    }
};

}  // namespace hubtest
