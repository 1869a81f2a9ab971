// The campaign's main road end to end: the headless client with its own script against the
// local game server holding the demo's replies and the campaign's own (the elite attempts and
// the friends to hire, a level-12 login and a sweep's reply): login, the hub's map button, the
// map, chapter 1's stage list, a sweep of its cleared first stage with the result screen, the
// start of that stage, the hire of a friend, and the hand-over to the battle scene, which opens the
// formation.
#include "ClientProcessSupport.h"
#include "Scenario.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const std::string kScript = std::string(WZ_SOURCE_DIR) + "/tests/e2e/campaign/campaign.script";
const std::string kDemoScenario = std::string(WZ_SOURCE_DIR) + "/tools/demo/scenario";
const std::string kCampaignScenario = std::string(WZ_SOURCE_DIR) + "/tests/e2e/campaign/scenario";

using e2echeck::section;

class CampaignRoadTest : public e2echeck::ClientProcessTest {};

TEST_F(CampaignRoadTest, FromTheHubThroughTheMapTheStageListAndASweepToTheFormationWithAHiredFriend) {
    ASSERT_TRUE(wz::gameserver::Scenario::install(kDemoScenario, server, server.port()));
    ASSERT_TRUE(wz::gameserver::Scenario::install(kCampaignScenario, server, server.port()));
    const e2echeck::ClientRun run = runClient(kScript);
    const std::string& out = run.out;
    ASSERT_EQ(run.status, 0) << out << clientLog();

    // The map: chapter 1 open with its own picture, the others locked, and its 5 stars of 60.
    const std::string map = section(out, "the campaign map");
    EXPECT_NE(map.find("WzCampaignMapLayer"), std::string::npos) << map;
    EXPECT_NE(map.find("WzTouchSprite tag=1 z=0 visible=1 pos=(280,258) size=(100,90) color=(255,255,255) "
                       "opacity=255 frame=map_1.png"),
              std::string::npos);
    EXPECT_NE(map.find("WzTouchSprite tag=2 z=0 visible=1 pos=(388,147) size=(100,90) color=(255,255,255) "
                       "opacity=255 frame=map_0.png"),
              std::string::npos);
    EXPECT_NE(map.find("text=\"05\" charMap=public/levelNumber.png"), std::string::npos);
    EXPECT_NE(map.find("text=\"60\" charMap=public/levelNumber.png"), std::string::npos);

    // The stage list: chapter 1's newest stage (1-3) selected, its title and energy cost.
    const std::string list = section(out, "the stage list");
    EXPECT_NE(list.find("WzPassLayer"), std::string::npos) << list;
    EXPECT_NE(list.find("text=\"1-3\""), std::string::npos);
    EXPECT_NE(list.find("text=\"第一章 妖王巢穴\""), std::string::npos);
    EXPECT_NE(list.find("text=\"X6\""), std::string::npos);

    // The sweep of stage 1-1: the result over the list, the gold already in the top bar, one
    // sweep fewer; continue closes the result.
    const std::string sweep = section(out, "the sweep");
    EXPECT_NE(sweep.find("screen: + WzSweepLayer (tips)"), std::string::npos) << sweep;
    EXPECT_NE(sweep.find("text=\"40\" font=\"Arial-BoldMT\""), std::string::npos);
    EXPECT_NE(sweep.find("text=\"150\" font=\"Arial-BoldMT\""), std::string::npos);
    EXPECT_NE(sweep.find("text=\"12650\""), std::string::npos);
    EXPECT_NE(
        sweep.find(
            "tag=7 z=0 visible=1 pos=(520,100) size=(30,25) color=(255,255,255) opacity=255 text=\"2/3\""),
        std::string::npos);
    EXPECT_NE(sweep.find("WzHeroSprite"), std::string::npos);
    EXPECT_NE(section(out, "after the sweep").find("screen: - WzSweepLayer (tips)"), std::string::npos);

    // The picker over the list: the premium-coin friend first.
    const std::string picker = section(out, "the hired-friend picker");
    EXPECT_NE(picker.find("WzInviteFriendLayer"), std::string::npos) << picker;
    std::size_t mage = picker.find("text=\"法师好友\"");
    std::size_t archer = picker.find("text=\"林间好友\"");
    ASSERT_NE(mage, std::string::npos);
    ASSERT_NE(archer, std::string::npos);

    // The hire hands stage 1-1 and the chosen friend's hero to the battle scene, and every
    // dialog closes.
    EXPECT_NE(clientLog().find(
                  "campaign: hand-over to BattleSceneLayer (stage 101001 (1-1), hired friend's hero 802)"),
              std::string::npos)
        << clientLog();
    const std::string fight = section(out, "the fight");
    EXPECT_NE(fight.find("BattleSceneLayer"), std::string::npos) << fight;
    EXPECT_NE(fight.find("FormationLayer"), std::string::npos);
    EXPECT_EQ(fight.find("WzPassLayer"), std::string::npos);
    EXPECT_EQ(fight.find("WzInviteFriendLayer"), std::string::npos);

    EXPECT_NE(
        out.find("--- requests (5)\ngate/servers\nuser/loginByPPToken\nelite/fightTimes\nscene/wipeOut\n"
                 "scene/getFriends\n"),
        std::string::npos)
        << out;
    auto requests = server.requests();
    ASSERT_EQ(requests.size(), 5u);
    EXPECT_EQ(requests[2].params, (std::vector<std::string>{"10001", "1"}));
    EXPECT_EQ(requests[3].params, (std::vector<std::string>{"10001", "1001", "1"}));
    EXPECT_EQ(requests[4].params, (std::vector<std::string>{"10001"}));
}

}  // namespace
