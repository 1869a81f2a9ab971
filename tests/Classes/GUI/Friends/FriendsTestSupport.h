#pragma once
// The friend screens' tests: the hub's client run with game data that adds friend limits,
// the rob levels, the home's map and the demo's friend scene files, and builders of the
// server's friend replies.
#include "HubTestSupport.h"

#include "BattleSceneLayer.h"
#include "CCDirector.h"
#include "GameServer.h"
#include "Reply.h"
#include "WzConfirmDialog.h"
#include "extensions/GUI/CCControlExtension/CCControl.h"
#include "testing/WidgetDriver.h"

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace friendtest {

// Friend limit 3 at every level; levels 11 and 12 for the rob check; the rob map.
inline const char* const kFriendRows = R"sql(
update userLevels_userLevels set friends_max = 3;
insert into userLevels_userLevels (id, level, exp, robots_max, fightq_max, friends_max, evolve_max) values
  (11, 11, 1000, 8, 8, 3, 4), (12, 12, 1200, 8, 8, 3, 4);
insert into maps_maps (id, left_points, right_points, map_file) values (1001, '', '', 'rob_map.jpg');
)sql";

// Kind 2 (slot 0): levels 1, 1, 10, 20; kind 1 (slot 1): all at level 10; kind 3 (slot 2):
// all at level 1. Energy 5 to 8, three fights a day, a reset at 30.
inline const char* const kSosRows = R"sql(
insert into soss_soss (id, sos_id, type, difficult_lv, need_user_lv, need_energy, times_max, reset_need_lan) values
  (201, 201, 2, 1, 1, 5, 3, 30), (202, 202, 2, 2, 1, 6, 3, 30), (203, 203, 2, 3, 10, 7, 3, 30), (204, 204, 2, 4, 20, 8, 3, 30),
  (101, 101, 1, 1, 10, 5, 3, 30), (102, 102, 1, 2, 10, 6, 3, 30), (103, 103, 1, 3, 10, 7, 3, 30), (104, 104, 1, 4, 10, 8, 3, 30),
  (301, 301, 3, 1, 1, 50, 3, 30), (302, 302, 3, 2, 1, 60, 3, 30), (303, 303, 3, 3, 1, 70, 3, 30), (304, 304, 3, 4, 1, 80, 3, 30);
)sql";

inline Friend person(int charId, const std::string& name, int level = 9) {
    Friend f;
    f.set_charid(charId);
    f.set_nickname(name);
    f.set_level(level);
    f.set_leaderxmlid(1);
    f.set_ismale(true);
    return f;
}

// A start-rob reply for `charId` as the server sends it: the player's three heroes (rows 1
// to 3) on holes 2, 5 and 8.
inline StartRobResp robOf(int charId) {
    StartRobResp rob;
    rob.set_result(0);
    rob.set_friendcharid(charId);
    rob.set_friendname("Defender");
    for (int i = 0; i < 9; ++i) rob.add_formation(i % 3 == 1 ? 400 + i / 3 : 0);
    for (int i = 0; i < 3; ++i) {
        Robot* r = rob.add_robots()->mutable_robot();
        r->set_id(400 + i);
        r->set_charid(charId);
        r->set_robotid(i + 1);
        r->set_level(5);
        r->set_hp(900);
        r->set_atk(100);
        r->set_spd(40);
    }
    return rob;
}

// A start-rob reply as a case of a table: the fight asked for, or one that is not it.
struct RobReply {
    std::string name;
    std::function<void(StartRobResp&)> change;  // on robOf of the player robbed
    bool fought;
};

// The fight asked for, and the replies that are not it: about `other` (a player the screen also
// shows, or one it does not), about no player, an empty message, and defenders the grid cannot
// place.
inline std::vector<RobReply> robReplies(std::vector<int> others) {
    std::vector<RobReply> cases = {{"the fight asked for", [](StartRobResp&) {}, true}};
    for (int other : others)
        cases.push_back({"player " + std::to_string(other),
                         [other](StartRobResp& r) { r.set_friendcharid(other); }, false});
    cases.push_back({"no player", [](StartRobResp& r) { r.clear_friendcharid(); }, false});
    cases.push_back({"an empty message", [](StartRobResp& r) { r = StartRobResp(); }, false});
    cases.push_back({"no defenders",
                     [](StartRobResp& r) {
                         r.clear_formation();
                         r.clear_robots();
                     },
                     false});
    cases.push_back(
        {"holes naming heroes it does not carry", [](StartRobResp& r) { r.clear_robots(); }, false});
    cases.push_back({"defenders without game data",
                     [](StartRobResp& r) {
                         for (RobotF& d : *r.mutable_robots()) d.mutable_robot()->set_robotid(999);
                     },
                     false});
    return cases;
}

// The paces at which a player's hand lets the clock run after a tap.
inline constexpr double kPaces[] = {0.5, 2.0};

using clienttest::window;

class FriendsTest : public hubtest::HubTest {
protected:
    FriendsTest() = default;
    explicit FriendsTest(const cocos2d::headless::TestDriver::Options& window) : hubtest::HubTest(window) {}

    void SetUp() override {
        hubtest::HubTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(gameData({kFriendRows}));
        for (const char* scene : {"friend_social", "friendshome", "friendhometip"}) installScene(scene);
    }
    // The game data again: the hub's rows and these statements after them.
    void gameData(const std::vector<const char*>& statements) {
        std::filesystem::remove(dir.str() + "/res/Wz.sqlite");
        std::vector<std::string> args = {"--out", dir.str() + "/res/Wz.sqlite",
                                         "--sql", wzdbtest::schemaPath(),
                                         "--sql", dir.write("rows.sql", hubtest::kRows).string()};
        for (std::size_t i = 0; i < statements.size(); ++i) {
            args.push_back("--sql");
            args.push_back(dir.write("more" + std::to_string(i) + ".sql", statements[i]).string());
        }
        wzdbtest::ToolRun run =
            wzdbtest::runWzdb(args, wz::Settings::instance().get(DatabaseHelper::kKeySetting), dir.str());
        ASSERT_EQ(run.status, 0) << run.output;
        DatabaseHelper::getSingleton()->reopen();
    }
    static void press(cocos2d::CCNode* node) {
        auto* button = dynamic_cast<cocos2d::extension::CCControl*>(node);
        ASSERT_NE(button, nullptr);
        button->sendActionsForControlEvents(cocos2d::extension::CCControlEventTouchUpInside);
    }
    // A player's tap on the middle of the node as the screen shows it, then the clock run on
    // for `pace` seconds.
    void tapOn(cocos2d::CCNode* node, double pace) {
        ASSERT_NE(node, nullptr);
        driver.tap(cocos2d::headless::worldCentreOf(node));
        driver.advanceSeconds(pace);
    }
    // The OK button of a scene-file confirmation: on the panel the dialog shows.
    static cocos2d::CCNode* okOf(WzConfirmDialog* dialog) {
        cocos2d::CCNode* root = dialog ? dialog->getSceneRoot() : nullptr;
        if (!root || root->getChildrenCount() == 0) return nullptr;
        for (cocos2d::CCObject* child : root->getChildren()->data()) {
            auto* shown = static_cast<cocos2d::CCNode*>(child);
            if (shown->isVisible() && shown->getChildByTag(WzConfirmDialog::kOkTag))
                return shown->getChildByTag(WzConfirmDialog::kOkTag);
        }
        return nullptr;
    }
    // The stored login as bytes, to tell whether a reply changed anything of it; the two
    // stamina countdowns run on with the clock and are left out.
    std::string stored() {
        if (!login()) return std::string();
        LoginResp copy = *login();
        copy.clear_energycounter();
        copy.clear_robenergycounter();
        return copy.SerializeAsString();
    }
    // Leaves a rob fight a reply started, as the player's quit would, before the next case.
    void leaveFight() {
        if (!BattleSceneLayer::existing()) return;
        driver.advanceFrames(1);
        cocos2d::CCDirector::sharedDirector()->popScene();
        driver.advanceFrames(2);
    }
    // What a table's case left on screen goes before the next case: a fight it started, the
    // screens and the tips.
    void nextCase() {
        leaveFight();
        RootLayer::getInstance()->dismissAllDialog();
        RootLayer::getInstance()->removeTip();
        driver.advanceFrames(1);
    }
    const wz::gameserver::RecordedRequest* lastRequest(const std::string& action) const {
        static wz::gameserver::RecordedRequest found;
        bool any = false;
        for (const auto& r : server.requests())
            if (r.action == action) {
                found = r;
                any = true;
            }
        return any ? &found : nullptr;
    }
};

}  // namespace friendtest
