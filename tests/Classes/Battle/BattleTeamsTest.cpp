// Both sides of a fight from the login reply, the hired friend, the line-up tables and the rob
// reply, with every out-of-range index from outside left out.
#include "BattleTeams.h"

#include "GameDataFixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Scene 1001 mixes usable and unusable rows on purpose: two NPCs share hole 2, one sits on hole
// 12, one names hero 999, which has no heros_heros row. Its second-round row says hole 3 and ends
// in 7, while the boss is expected on hole 7 with threshold 9, so neither number may come from
// that row. Scene 1002 announces two rounds but has rows for round 1 only. In guideFights the
// second column is the side: 2 becomes heroes, 1 becomes NPCs.
const char* kRows = R"sql(
insert into heros_heros (id, name, skill_id, atk_type, atk_cd, skill_threshold, flag_boss) values
  (501, 'grunt', 0, 0, 1500, 4, 0), (502, 'chief', 0, 1, 1500, 9, 0), (503, 'hero', 0, 1, 1500, 3, 0);
insert into scenes_scenes (id, scene_id, name, type, chapter, stage, round_total) values
  (101, 1001, 'two rounds', 1, 1, 1, 2), (102, 1002, 'no boss', 1, 1, 2, 2);
insert into sceneNpcs_sceneNpcs values
  (1, 1001, 1, 2, 501, 1, 100, 1000, 60, 3), (2, 1001, 1, 2, 502, 1, 300, 3000, 0, 1),
  (3, 1001, 1, 12, 501, 1, 1, 1, 1, 1), (4, 1001, 1, 5, 999, 1, 1, 1, 1, 1),
  (5, 1001, 2, 3, 502, 4, 900, 9000, 5, 7), (6, 1002, 1, 1, 501, 1, 1, 1, 1, 1);
insert into guideFights_guideFights values (1, 2, 1, 503, 50, 500, 1), (2, 1, 4, 501, 70, 700, 3),
  (3, 2, 3, 503, 60, 600, 2);
)sql";

class BattleTeamsTest : public dbtest::GameDataFixture {
protected:
    void SetUp() override {
        GameDataFixture::SetUp();
        ship(kRows);
        start();
    }
    // id is what the formation arrays refer to, robotId picks the heros_heros row; two robots may
    // share a robotId. The returned message belongs to login and lives no longer than it does.
    RobotF* addRobot(LoginResp& login, int id, int robotId, int fightPower) {
        RobotF* r = login.add_robotfs();
        r->mutable_robot()->set_id(id);
        r->mutable_robot()->set_robotid(robotId);
        r->set_fightpower(fightPower);
        return r;
    }
    // Keeps the order of the side, so comparing the result checks the order of the members as well
    // as their holes.
    static std::vector<int> holes(const std::vector<TeamMember>& side) {
        std::vector<int> out;
        for (const TeamMember& m : side) out.push_back(m.hole);
        return out;
    }
};

TEST_F(BattleTeamsTest, FormationSlotsAndTheHiredFriend) {
    LoginResp login;
    addRobot(login, 11, 503, 100);
    addRobot(login, 12, 503, 250);
    addRobot(login, 13, 999, 1000);  // no heros_heros row
    // The hole is the index plus one: 11 at index 1 stands on hole 2, 12 at index 3 on hole 4.
    // Robot 13 would take hole 5 but has no hero row, and its 1000 fight power must not show up in
    // the sum. The tenth entry lies past the nine holes.
    for (int id : {0, 11, 0, 12, 13, 0, 0, 0, 0, 12}) login.add_formationarr(id);
    struct Case {
        int friendSlot;
        std::vector<int> holes;
        int fightPower;
    } cases[] = {
        {6, {2, 4, 7}, 100 + 250 + 40},
        {1, {2, 4}, 350},  // the friend's hole is taken
        {9, {2, 4}, 350},  // outside 0 to 8
        {-1, {2, 4}, 350},
    };
    for (const Case& c : cases) {
        RobotF friendCopy;
        friendCopy.mutable_robot()->set_id(77);
        friendCopy.mutable_robot()->set_robotid(503);
        // The friend's slot is read from the robot's sex field and counts from 0, so 6 means hole
        // 7 and 1 means hole 2, where robot 11 already stands. A friend who is left out adds none
        // of his 40 fight power.
        friendCopy.mutable_robot()->set_sex(c.friendSlot);
        friendCopy.set_fightpower(40);
        BattleTeams::Sources s;
        s.battleType = BattleTeams::kChallenge;
        s.login = &login;
        s.hiredFriend = &friendCopy;
        BattleTeams teams = BattleTeams::build(s);
        EXPECT_EQ(c.holes, holes(teams.heroes)) << "friend slot " << c.friendSlot;
        EXPECT_EQ(c.fightPower, teams.fightPower) << "friend slot " << c.friendSlot;
        // Stops the test before the lines below index a side that came out too short.
        ASSERT_GE(teams.heroes.size(), 2u);
        // Point indexes count from 0, so hole 2 uses point 1.
        EXPECT_EQ(1, teams.heroes[0].pointIndex);
        EXPECT_EQ(4, teams.heroes[1].zOrder);
        EXPECT_TRUE(teams.heroes[0].model && teams.heroes[0].model->getRobotNet());
    }
    EXPECT_TRUE(anyLogContains("the first nine are used"));
    EXPECT_TRUE(anyLogContains("hero 999 has no heros_heros row"));

    LoginResp empty;
    addRobot(empty, 11, 503, 100);
    // The copied robot never had its sex field set, so the friend asks for slot 0, a valid one;
    // only the empty formation keeps him out.
    RobotF friendCopy = login.robotfs(0);
    BattleTeams::Sources s;
    s.login = &empty;
    s.hiredFriend = &friendCopy;
    s.scene = scenes_scenes::findDataById(102);
    EXPECT_TRUE(BattleTeams::build(s).heroes.empty())
        << "an empty formation fields nobody, not even the friend";
}

TEST_F(BattleTeamsTest, CampaignLineupWithTheBoss) {
    BattleTeams::Sources s;
    s.scene = scenes_scenes::findDataById(101);
    BattleTeams teams = BattleTeams::build(s);
    EXPECT_EQ(std::vector<int>{2}, holes(teams.npcs))
        << "a second NPC on hole 2, hole 12 and hero 999 stay out";
    EXPECT_EQ(3, teams.npcs[0].hero._skill_threshold) << "the line-up's attacks before a skill";
    ASSERT_TRUE(teams.boss);
    EXPECT_EQ(2, teams.roundCount);
    EXPECT_EQ(7, teams.boss->hole);
    // For the boss the point index equals the hole instead of being one less, so he needs a map
    // with at least eight points.
    EXPECT_EQ(7, teams.boss->pointIndex);
    EXPECT_EQ(10, teams.boss->zOrder);
    EXPECT_EQ(-1, teams.boss->hero._flag_boss);
    EXPECT_EQ(9, teams.boss->hero._skill_threshold) << "the boss keeps its row's value";
    EXPECT_EQ(9000, teams.boss->hitPoints);
    EXPECT_TRUE(anyLogContains("hole 2 is taken"));

    // Seven points end at index 6, one short of the boss's 7. Without him the second round is
    // dropped too.
    s.rightPoints = 7;
    EXPECT_EQ(1, BattleTeams::build(s).roundCount) << "no point for the boss";
    s.rightPoints = 1;
    EXPECT_TRUE(BattleTeams::build(s).npcs.empty()) << "hole 2 has no point on a one-point map";
    EXPECT_TRUE(anyLogContains("the map has no point for hole 2"));
    s.rightPoints = 9;
    s.scene = scenes_scenes::findDataById(102);
    teams = BattleTeams::build(s);
    EXPECT_FALSE(teams.boss);
    EXPECT_EQ(1, teams.roundCount) << "two rounds without a boss row are fought as one";
}

TEST_F(BattleTeamsTest, RobAndTutorialSides) {
    StartRobResp rob;
    // Indexes 1 and 3 both name robot 31, so one robot may fill holes 2 and 4; the same id twice
    // in a formation is no error.
    for (int id : {0, 31, 32, 31}) rob.add_formation(id);
    for (int id : {31, 31}) {
        RobotF* r = rob.add_robots();
        r->mutable_robot()->set_id(id);
        r->mutable_robot()->set_robotid(502);
        // robots_size() already counts the robot just added, so the two robots with id 31 get 100
        // and 200 hit points. With 5 from equipment the first gives 105, which tells it apart from
        // the second.
        r->mutable_robot()->set_hp(rob.robots_size() * 100);
        r->mutable_robot()->set_hpbyequips(5);
        r->mutable_robot()->set_atk(20);
        r->mutable_robot()->set_atkbyequips(2);
        r->mutable_robot()->set_level(8);
    }
    BattleTeams::Sources s;
    s.battleType = BattleTeams::kRob;
    s.rob = &rob;
    BattleTeams teams = BattleTeams::build(s);
    EXPECT_EQ((std::vector<int>{2, 4}), holes(teams.npcs)) << "slot id 32 has no robot";
    EXPECT_EQ(105, teams.npcs[0].hitPoints) << "the first robot of the id";
    EXPECT_EQ(22, teams.npcs[0].attack);
    // The member points into the reply itself, so rob has to outlive the teams built from it.
    EXPECT_EQ(rob.mutable_robots(0), teams.npcs[0].robot);

    // The rob reply stays set in the sources; the battle type alone now moves the build to the
    // guideFights rows.
    s.battleType = BattleTeams::kTutorial;
    teams = BattleTeams::build(s);
    EXPECT_EQ((std::vector<int>{1, 3}), holes(teams.heroes));
    EXPECT_EQ(std::vector<int>{4}, holes(teams.npcs));
    EXPECT_EQ(50, teams.heroes[0].model->getAtk());
    EXPECT_EQ(600, teams.heroes[1].model->getHp());
    EXPECT_EQ(2, teams.heroes[1].model->getGuideOrder());
    EXPECT_EQ(3, teams.npcs[0].guideOrder);
    // The guide rows supply no level, speed or fight power, so these stay 0.
    EXPECT_EQ(0, teams.npcs[0].level);
    EXPECT_EQ(0, teams.npcs[0].speed);
    EXPECT_EQ(0, teams.fightPower);
}

}  // namespace
