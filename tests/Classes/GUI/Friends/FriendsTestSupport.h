#pragma once
// The friend screens' tests: the hub's client run with game data that adds friend limits,
// the rob levels, the home's map and the demo's friend scene files, and builders of the
// server's friend replies.
#include "HubTestSupport.h"

#include "GameServer.h"
#include "Reply.h"
#include "extensions/GUI/CCControlExtension/CCControl.h"

#include <filesystem>

namespace friendtest {

// Friend limit 3 at every level; levels 11 and 12 for the rob check; the rob map.
inline const char* const kFriendRows = R"sql(
update userLevels_userLevels set friends_max = 3;
insert into userLevels_userLevels (id, level, exp, robots_max, fightq_max, friends_max, evolve_max) values
  (11, 11, 1000, 8, 8, 3, 4), (12, 12, 1200, 8, 8, 3, 4);
insert into maps_maps (id, left_points, right_points, map_file) values (1001, '', '', 'rob_map.jpg');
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

class FriendsTest : public hubtest::HubTest {
protected:
    void SetUp() override {
        hubtest::HubTest::SetUp();
        std::filesystem::remove(dir.str() + "/res/Wz.sqlite");
        wzdbtest::ToolRun run =
            wzdbtest::runWzdb({"--out", dir.str() + "/res/Wz.sqlite", "--sql", wzdbtest::schemaPath(),
                               "--sql", dir.write("rows.sql", hubtest::kRows).string(), "--sql",
                               dir.write("friends.sql", kFriendRows).string()},
                              wz::Settings::instance().get(DatabaseHelper::kKeySetting), dir.str());
        ASSERT_EQ(run.status, 0) << run.output;
        DatabaseHelper::getSingleton()->reopen();
        for (const char* scene : {"friend_social", "friendshome", "friendhometip"}) installScene(scene);
    }
    static void press(cocos2d::CCNode* node) {
        auto* button = dynamic_cast<cocos2d::extension::CCControl*>(node);
        ASSERT_NE(button, nullptr);
        button->sendActionsForControlEvents(cocos2d::extension::CCControlEventTouchUpInside);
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
