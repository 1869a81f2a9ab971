// The rules of the stage, map and battle tables: stage look-ups, drop slots, point lists,
// line-ups, first attacks and sun drops.
#include "atkTimes_atkTimes.h"
#include "battleLineup.h"
#include "GameDataFixture.h"
#include "maps_maps.h"
#include "scenes_scenes.h"
#include "sceneStarsAwards_sceneStarsAwards.h"
#include "soss_soss.h"
#include "sunDrops_sunDrops.h"

#include <gtest/gtest.h>

#include <set>

namespace {

// Checks the look-ups and derived values of the stage tables against a small set of rows kept as
// SQL text. Tests that read tables pass that text to ship and then call start; the others fill a
// row object by hand. Results feed the next rule: a found stage goes to campaignLineup, and its
// line-up goes to previewByHole and previewFightPower. Expected values depend on the ids, the
// order and the numbers of the rows, so changing one row can affect several tests. Log text counts
// as a result too: a bad row must give a fallback value and a message naming it.
class StageRulesTest : public dbtest::GameDataFixture {};

using Points = std::vector<std::pair<float, float>>;

// Turns points into pairs, which compare with == and which gtest can print when a list differs.
// The comparison is exact, so expected coordinates should be values a float holds exactly, such as
// 50.5.
Points pairsOf(const std::vector<cocos2d::CCPoint>& points) {
    Points out;
    for (const cocos2d::CCPoint& p : points) out.emplace_back(p.x, p.y);
    return out;
}

std::pair<float, float> pairOf(const cocos2d::CCPoint& p) {
    return {p.x, p.y};
}

// Chapter 1 has stages 1-10 in normal mode and 1-2 in elite mode. Stage 10's row is stored
// before stage 1's. The line-ups belong to scene 1001 (two rounds) and challenge 7.
const char* kStageRows = R"sql(
insert into scenes_scenes (id, scene_id, name, type, chapter, stage, round_total) values
  (110, 1010, 'tenth', 1, 1, 10, 1), (101, 1001, 'gate', 1, 1, 1, 2), (102, 1002, 'b', 1, 1, 2, 1),
  (103, 1003, 'c', 1, 1, 3, 1), (104, 1004, 'd', 1, 1, 4, 1), (105, 1005, 'e', 1, 1, 5, 1),
  (106, 1006, 'f', 1, 1, 6, 1), (107, 1007, 'g', 1, 1, 7, 1), (108, 1008, 'h', 1, 1, 8, 1),
  (109, 1009, 'i', 1, 1, 9, 1), (151, 1051, 'elite gate', 2, 1, 1, 1), (152, 1052, 'elite b', 2, 1, 2, 1);
insert into sceneStarsAwards_sceneStarsAwards values (1, 1, 1, 2, 20002, 1), (2, 1, 2, 3, 40001, 1);
insert into heros_heros (id, name, level_begin, atk_initial, atk_grow, hp_initial, hp_grow, spd_initial, spd_grow,
  skill_threshold, flag_boss) values
  (501, 'grunt', 1, 100, 10, 1000, 100, 60, 0, 4, 0), (502, 'chief', 1, 300, 0, 3000, 0, 0, 0, 9, 0);
insert into sceneNpcs_sceneNpcs values
  (1, 1001, 1, 2, 501, 1, 100, 1000, 60, 3), (2, 1001, 1, 5, 501, 11, 200, 2000, 60, 2),
  (3, 1001, 1, 2, 502, 1, 300, 3000, 0, 1), (4, 1001, 1, 12, 501, 1, 1, 1, 1, 1),
  (5, 1001, 2, 3, 502, 1, 900, 9000, 5, 7), (6, 1001, 2, 4, 501, 1, 1, 1, 1, 1);
insert into sosNpcs_sosNpcs values (1, 7, 1, 1, 501, 1, 100, 1000, 60), (2, 7, 2, 2, 502, 1, 1, 1, 1);
insert into guideFights_guideFights values (1, 2, 1, 501, 50, 500, 0), (2, 1, 4, 502, 70, 700, 3),
  (3, 2, 3, 502, 60, 600, 2);
insert into atkTimes_atkTimes values (1, 1, 1, 2000), (2, 2, 1, 1500), (3, 1, 1, 9999);
)sql";

}  // namespace

TEST_F(StageRulesTest, StageLookupsCountsAndAwards) {
    ship(kStageRows);
    start();
    // Row 110 (stage 10) is inserted before row 101, so the look-up has to match the stage number;
    // taking the chapter's first row would give 110.
    EXPECT_EQ(101, scenes_scenes::findStage(1, 1, 1).id);
    EXPECT_EQ(101, scenes_scenes::findStage(1, 1, 0).id);  // stage 0 asks for stage 1
    // List mode 3 maps to row type 2, which leads to row 152. List modes and row types are
    // different numberings, so a mode has to be converted before it is passed to findStage.
    EXPECT_EQ(152, scenes_scenes::findStage(scenes_scenes::typeForListMode(3), 1, 2).id);
    // A miss returns a row with id 0, so callers can test the id.
    EXPECT_EQ(0, scenes_scenes::findStage(1, 1, 11).id);
    // The arguments are chapter, then type, the reverse of findStage. Hence (1, 2) counts the two
    // elite stages of chapter 1, and (2, 1) counts the normal stages of chapter 2, which has none.
    EXPECT_EQ(10, scenes_scenes::stageCount(1, 1));
    EXPECT_EQ(2, scenes_scenes::stageCount(1, 2));
    EXPECT_EQ(0, scenes_scenes::stageCount(2, 1));

    struct Award {
        int listMode, awardType, awardId;
    };
    // List modes 1 and 2 both read the normal award row of the chapter, and mode 3 reads the elite
    // one.
    for (Award a : {Award{1, 2, 20002}, Award{2, 2, 20002}, Award{3, 3, 40001}}) {
        sceneStarsAwards_sceneStarsAwards award =
            sceneStarsAwards_sceneStarsAwards::forChapter(a.listMode, 1);
        EXPECT_EQ(a.awardType, award.award_type) << a.listMode;
        EXPECT_EQ(a.awardId, award.award_xml_id);
    }
    // Chapter 5 has no award row, so award_type reads 0.
    EXPECT_EQ(0, sceneStarsAwards_sceneStarsAwards::forChapter(1, 5).award_type);

    scenes_scenes elite = scenes_scenes::findStage(2, 1, 2);
    EXPECT_EQ("精英elite b1-2", elite.dropSourceLine());
    EXPECT_EQ(scenes_scenes::kEliteListMode, elite.returnListMode());
    EXPECT_FALSE(elite.hasStageTalk());
    scenes_scenes normal = scenes_scenes::findStage(1, 1, 10);
    EXPECT_EQ("普通tenth1-10", normal.dropSourceLine());
    EXPECT_EQ(1, normal.returnListMode());
    EXPECT_TRUE(normal.hasStageTalk());
}

TEST_F(StageRulesTest, DropSlotsShowOnlyKnownKindsWithIds) {
    scenes_scenes s;
    s.item1_category = 1, s.item1_id = 20002;
    s.item2_category = 3, s.item2_id = 0;  // id 0: empty whatever the category
    s.item3_category = 4, s.item3_id = 9;  // unknown category: nothing
    s.item4_category = 3, s.item4_id = 40001;
    // Slots keep their places: an empty slot stays as None, so the equipment of item 4 is found at
    // index 3 and does not move up.
    std::array<DropSlot, 4> slots = s.dropSlots();
    EXPECT_EQ(DropKind::HeroFragment, slots[0].kind);
    EXPECT_EQ(20002, slots[0].id);
    EXPECT_EQ(DropKind::None, slots[1].kind);
    EXPECT_EQ(DropKind::None, slots[2].kind);
    EXPECT_EQ(DropKind::Equipment, slots[3].kind);
    EXPECT_EQ(40001, slots[3].id);
    s.item1_category = 2;
    EXPECT_EQ(DropKind::Material, s.dropSlots()[0].kind);
}

TEST_F(StageRulesTest, PointListsSkipMalformedPiecesAndShortListsAreSafe) {
    struct Case {
        const char* text;
        Points points;
    };
    // Pieces are split at semicolons and kept if they hold exactly one comma. In the second case
    // "3,4,5" has two commas and is dropped, as are the empty pieces between ";;" and after the
    // last semicolon.
    const Case cases[] = {
        {"10,20;30;50.5,60", {{10, 20}, {50.5f, 60}}},  // the middle piece has no comma
        {"1,2;3,4,5;;6,7;", {{1, 2}, {6, 7}}},
        {"", {}},
        {"a,b", {{0, 0}}},  // strtod of text reads 0
    };
    for (const Case& c : cases) EXPECT_EQ(c.points, pairsOf(maps_maps::parsePoints(c.text))) << c.text;

    maps_maps map;
    map.right_points = "1,1;2,2;3,3;4,4;5,5;6,6;7,7;8,8;9,9";
    std::vector<cocos2d::CCPoint> right = map.rightPoints();
    // Each point's value is its index plus one, so 8,8 shows that kBossElement is index 7.
    EXPECT_EQ(std::make_pair(8.f, 8.f), pairOf(maps_maps::pointAt(right, maps_maps::kBossElement)));
    // This has to come before the short list below, which writes to the log.
    EXPECT_TRUE(logs.empty());
    map.left_points = "1,1;2,2";
    EXPECT_EQ(std::make_pair(0.f, 0.f), pairOf(maps_maps::pointAt(map.leftPoints(), 8)));
    EXPECT_TRUE(anyLogContains("map point list has 2 points; element 8 is missing"));
    // A negative index gives the zero point as well, even though the list itself is long enough.
    EXPECT_EQ(std::make_pair(0.f, 0.f), pairOf(maps_maps::pointAt(right, -1)));

    cocos2d::CCPoint screen =
        maps_maps::toScreen(cocos2d::CCPoint(100, 200), cocos2d::CCSize(1136, 640), cocos2d::CCPoint(5, 7));
    // The map point is shifted by 88 across and 0 up for this screen size, then moved by the
    // offset of 5 and 7, giving 193 and 207.
    EXPECT_EQ(std::make_pair(100.f + 88 + 5, 200.f + 0 + 7), pairOf(screen));
    map.map_file = "m1.png";
    EXPECT_EQ("fight/maps/m1.png", map.backgroundPath());
}

TEST_F(StageRulesTest, CampaignLineupTakesThresholdsAndOneBoss) {
    ship(kStageRows);
    start();
    scenes_scenes gate = scenes_scenes::findStage(1, 1, 1);
    Lineup lineup = campaignLineup(gate);
    // The row on hole 12 is left out; the others keep table order.
    ASSERT_EQ(3u, lineup.fighters.size());
    EXPECT_TRUE(anyLogContains("sceneNpcs_sceneNpcs 4: hole 12 is not 1 to 9"));
    const LineupFighter& first = lineup.fighters[0];
    EXPECT_EQ(501, first.hero._id);
    EXPECT_EQ(3, first.hero._skill_threshold);  // the row's threshold, not the hero row's 4
    EXPECT_EQ(2, first.position);
    // Elements count from 0 and holes from 1, so hole 2 uses element 1.
    EXPECT_EQ(1, first.pointElement);
    EXPECT_EQ(1000, first.hitPoints);
    EXPECT_EQ(100, first.attack);
    EXPECT_EQ(60, first.speed);
    EXPECT_EQ(2, lineup.fighters[1].hero._skill_threshold);
    EXPECT_EQ(1, lineup.fighters[2].hero._skill_threshold);

    // The boss comes from the round-2 rows, which add nothing to fighters; that list holds round
    // 1.
    ASSERT_TRUE(lineup.boss.has_value());
    EXPECT_EQ(502, lineup.boss->hero._id);  // the first round-2 row only
    // The hero row stores 0 here; the line-up sets -1 on its own copy to mark the boss.
    EXPECT_EQ(-1, lineup.boss->hero._flag_boss);
    EXPECT_EQ(9, lineup.boss->hero._skill_threshold);  // the hero row's own
    // The boss does not stand on its row's hole 3. Its point element is not position minus one
    // either: that would be 6, while kBossElement is 7.
    EXPECT_EQ(7, lineup.boss->position);
    EXPECT_EQ(maps_maps::kBossElement, lineup.boss->pointElement);
    EXPECT_EQ(9000, lineup.boss->hitPoints);

    // The preview takes the first fighter of each hole: grunt level 1 on hole 2, grunt level 11
    // on hole 5 (chief on hole 2 is second), plus the boss (chief, level 1).
    std::array<const LineupFighter*, 9> holes = previewByHole(lineup);
    // The preview holds pointers into lineup.fighters, so the line-up must outlive it and its
    // vector must not be resized meanwhile.
    EXPECT_EQ(&lineup.fighters[0], holes[1]);
    EXPECT_EQ(&lineup.fighters[1], holes[4]);
    EXPECT_EQ(nullptr, holes[0]);
    // Power is attack, plus a tenth of the hit points, plus speed divided by 0.6: 100 + 100 + 100.
    int grunt1 = 100 + 1000 / 10 + 100;  // 300
    // Level 11 is ten steps above level 1, so attack is 100 + 10 * 10 = 200 and hit points are
    // 1000 + 10 * 100 = 2000. The power is 500.
    int grunt11 = static_cast<int>(200 + 2000 / 10.0 + 60 / 0.6);
    // The boss counts with its hero row's 300 attack and 3000 hit points, not with the 900 and
    // 9000 of its scene row. The total is 300 + 500 + 600 = 1400.
    int chief = 300 + 300;
    EXPECT_EQ(grunt1 + grunt11 + chief, previewFightPower(lineup));

    scenes_scenes oneRound = scenes_scenes::findStage(1, 1, 2);
    EXPECT_FALSE(campaignLineup(oneRound).boss.has_value());
    EXPECT_TRUE(campaignLineup(oneRound).fighters.empty());
}

TEST_F(StageRulesTest, ChallengeAndTutorialTeams) {
    ship(kStageRows);
    start();
    Lineup challenge = challengeLineup(7);
    // Challenge 7 also has a round-2 row. It becomes neither a fighter nor a boss.
    ASSERT_EQ(1u, challenge.fighters.size());
    EXPECT_EQ(4, challenge.fighters[0].hero._skill_threshold);  // no threshold step
    EXPECT_FALSE(challenge.boss.has_value());

    std::vector<LineupFighter> heroes = tutorialTeam(2);
    ASSERT_EQ(2u, heroes.size());
    EXPECT_EQ(501, heroes[0].hero._id);
    EXPECT_EQ(0, heroes[0].pointElement);
    EXPECT_EQ(3, heroes[1].position);
    EXPECT_EQ(2, heroes[1].guideOrder);
    // Side numbers differ between tables: team 1 is the opponents here, while in atkTimes_atkTimes
    // the opponents are side 2.
    std::vector<LineupFighter> npcs = tutorialTeam(1);
    ASSERT_EQ(1u, npcs.size());
    EXPECT_EQ(0, npcs[0].level);
    EXPECT_EQ(0, npcs[0].speed);
    EXPECT_EQ(700, npcs[0].hitPoints);
    EXPECT_EQ(3, npcs[0].guideOrder);
}

TEST_F(StageRulesTest, FirstAttackDelays) {
    ship(kStageRows);
    start();
    atkTimes_atkTimes hero = atkTimes_atkTimes::forHole(atkTimes_atkTimes::kHeroSide, 1);
    EXPECT_EQ(1, hero.id);  // the first of two rows
    // The table stores milliseconds and the method returns seconds, so 2000 becomes 2.0.
    EXPECT_FLOAT_EQ(2.0f, hero.firstAttackDelay());
    EXPECT_FLOAT_EQ(0.5f, hero.roundTwoDelay());
    EXPECT_FLOAT_EQ(1.5f, atkTimes_atkTimes::forHole(atkTimes_atkTimes::kNpcSide, 1).firstAttackDelay());
    // A duplicate row is not reported. This check has to precede the missing hole below, which
    // does log.
    EXPECT_FALSE(anyLogContains("atkTimes_atkTimes"));
    atkTimes_atkTimes missing = atkTimes_atkTimes::forHole(atkTimes_atkTimes::kNpcSide, 9);
    EXPECT_EQ(0, missing.first_atk_delay);
    EXPECT_TRUE(anyLogContains("no row for side 2, hole 9"));
}

TEST_F(StageRulesTest, SunDropsAndChallengeGates) {
    sunDrops_sunDrops drops;
    drops.id = 3;
    drops.drop_num_min = 2;
    drops.drop_num_max = 4;
    drops.first_drop_delay = 2500;
    std::set<int> counts;
    // Both limits are included: the span is 4 - 2 + 1 = 3, and 2 + r % 3 runs through 2, 3 and 4.
    for (unsigned r = 0; r < 100; ++r) counts.insert(drops.dropCount(r, false));
    // The largest 32-bit value must stay unsigned until after the modulo. It gives remainder 0 and
    // a count of 2; read as -1 it would give 1, below the minimum.
    counts.insert(drops.dropCount(4294967295u, false));
    EXPECT_EQ((std::set<int>{2, 3, 4}), counts);
    EXPECT_EQ(3, drops.dropCount(7, true));
    EXPECT_FLOAT_EQ(2.5f, drops.firstDropDelay());
    EXPECT_TRUE(logs.empty());
    drops.drop_num_max = 1;  // below the minimum: the modulo would have no defined span
    EXPECT_EQ(2, drops.dropCount(5, false));
    EXPECT_TRUE(anyLogContains("sunDrops_sunDrops 3: drop_num_max 1 is below drop_num_min 2"));

    soss_soss challenge;
    challenge.need_user_lv = 20;
    challenge.times_max = 5;
    // The needed level itself unlocks the challenge: 19 is refused and 20 passes.
    EXPECT_FALSE(challenge.unlockedAt(19));
    EXPECT_TRUE(challenge.unlockedAt(20));
    EXPECT_EQ(3, challenge.attemptsLeft(2));
}
