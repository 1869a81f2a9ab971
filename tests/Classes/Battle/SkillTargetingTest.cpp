// Which holes a skill reaches: lines with their fall-backs, nearest holes, lowest full hit
// points, and the boss round.
#include "SkillTargeting.h"

#include "BattleMapLayer.h"
#include "cocos2d.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Holes = std::vector<int>;

// By default a fighter is alive, visible and has 100 full hit points, so a case spells out only
// what matters to it.
FieldFighter at(int hole, int fullHp = 100, bool dead = false, bool visible = true) {
    FieldFighter f;
    f.hole = hole;
    f.fullHp = fullHp;
    f.dead = dead;
    f.visible = visible;
    return f;
}

class SkillTargetingTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A 3 by 3 grid with steps of 100: hole 1 is at 0,0, hole 5 at 100,100, hole 9 at 200,200.
        // Both sides use the same points, which makes distances easy to work out by hand.
        std::string points = "0,0;100,0;200,0;0,100;100,100;200,100;0,200;100,200;200,200";
        maps_maps row;
        row.left_points = points;
        row.right_points = points;
        map = BattleMapLayer::create(row);
        map->retain();
        field.map = map;
    }
    void TearDown() override { map->release(); }
    // indexHoles() has to run after each change of the two sides, as the hole lookup is built from
    // them. Round and target lists in the field are left as they were.
    void place(std::vector<FieldFighter> heroes, std::vector<FieldFighter> npcs) {
        field.heroes = std::move(heroes);
        field.npcs = std::move(npcs);
        field.indexHoles();
    }

    // Declared before the map and the field, so the engine exists before SetUp creates the map and
    // is destroyed only after TearDown has released it.
    cocos2d::headless::TestDriver driver;
    BattleMapLayer* map = nullptr;
    BattleField field;
};

// Ranges 1 to 3 are the rows 1-3, 4-6 and 7-9; ranges 4 to 6 are the columns, 6 being holes 3, 6
// and 9. An empty line passes to the next of its kind, wrapping from the third to the first, and
// the first line with a living target wins: with only 4 and 5 placed, column 3 yields 4 and never
// gets to 5. Results come in hole order, whatever the order of the team.
TEST_F(SkillTargetingTest, LineSkillsFallBackToTheNextLineThreeTimesAtMost) {
    struct Case {
        const char* what;
        std::vector<FieldFighter> npcs;
        int range;
        Holes expected;
    } cases[] = {
        {"row 1 empty, row 2 holds two", {at(4), at(6), at(8)}, 1, {4, 6}},
        {"rows 1 and 2 empty", {at(8), at(7)}, 1, {7, 8}},
        {"row 3 empty wraps to row 1", {at(2)}, 3, {2}},
        {"column 3 empty tries 1 then 2", {at(5), at(8)}, 6, {5, 8}},
        {"column 3 empty, column 1 holds one", {at(5), at(4)}, 6, {4}},
        {"dead and hidden are no targets", {at(1, 100, true), at(2, 100, false, false)}, 1, {}},
        {"range 0", {at(1)}, 0, {}},
        {"range 9", {at(1)}, 9, {}},
    };
    for (const Case& c : cases) {
        place({at(5)}, c.npcs);
        EXPECT_EQ(c.expected, SkillTargeting::forHero(field, 5, 3, c.range, 2)) << c.what;
        // Side 2 means the caster's enemies, so with the teams exchanged an NPC must get the same
        // holes.
        place(c.npcs, {at(5)});
        EXPECT_EQ(c.expected, SkillTargeting::forNpc(field, 5, 3, c.range, 2)) << c.what << " (NPC caster)";
    }
}

TEST_F(SkillTargetingTest, NearestSkillsAnchorOnTheFirstLivingTarget) {
    place({at(1), at(2), at(4), at(5)}, {at(4, 100, true), at(1, 100, false, false), at(7), at(8), at(5)});
    // The anchor is the first list entry that can be hit: 4 is dead and 1 hidden, so it is 7.
    // Around it a count of 3 still gives only 7 and 8; hole 5 is alive, but about 141 away, and is
    // not brought in to fill the third place.
    field.heroTargetMap[1] = {4, 1, 7, 8, 5};
    // The anchor is 5, and holes 4 and 2 are both 100 away from it; a count of 2 must settle on 4.
    field.npcTargetMap[7] = {5, 4, 2, 1};
    struct Case {
        const char* what;
        bool heroCaster;
        int caster, count, side;
        Holes expected;
    } cases[] = {
        {"own side, count 1: the caster itself", true, 1, 1, 1, {1}},
        {"own side, count 3: nearest living heroes", true, 1, 3, 1, {1, 2, 4}},
        {"enemy, count 1: first living of the list", true, 1, 1, 2, {7}},
        {"enemy, count 3: around the anchor", true, 1, 3, 2, {7, 8}},
        {"caster without a list", true, 2, 1, 2, {}},
        {"count 0", true, 1, 0, 2, {}},
        {"count 10", true, 1, 10, 1, {}},
        {"side 3", true, 1, 1, 3, {}},
        {"NPC own side, count 1", false, 7, 1, 1, {7}},
        {"NPC enemy, count 1", false, 7, 1, 2, {5}},
        {"NPC enemy, count 2", false, 7, 2, 2, {5, 4}},
    };
    for (const Case& c : cases) {
        Holes got = c.heroCaster ? SkillTargeting::forHero(field, c.caster, c.count, 7, c.side)
                                 : SkillTargeting::forNpc(field, c.caster, c.count, 7, c.side);
        EXPECT_EQ(c.expected, got) << c.what;
    }
    // Only dead or hidden fighters on the list: nothing.
    field.heroTargetMap[1] = {4, 1};
    EXPECT_EQ(Holes{}, SkillTargeting::forHero(field, 1, 3, 7, 2));
}

TEST_F(SkillTargetingTest, LowestFullHitPointsIgnoreDamageAndSkipTheDead) {
    // Holes 9 and 2 tie at 400 and 9 comes first because it was placed first. Hole 6 has the
    // lowest value but is dead. A count above the number of living fighters returns them all, as 5
    // does here with three.
    place({at(1, 500), at(2, 300)}, {at(3, 900), at(6, 200, true), at(9, 400), at(2, 400)});
    EXPECT_EQ((Holes{9, 2}), SkillTargeting::forHero(field, 1, 2, 8, 2)) << "ties in team order";
    EXPECT_EQ((Holes{9, 2, 3}), SkillTargeting::forHero(field, 1, 5, 8, 2));
    EXPECT_EQ((Holes{2, 1}), SkillTargeting::forHero(field, 1, 3, 8, 1));
    EXPECT_EQ((Holes{2}), SkillTargeting::forNpc(field, 3, 1, 8, 2));
    EXPECT_EQ(Holes{}, SkillTargeting::forNpc(field, 3, 0, 8, 1));
}

TEST_F(SkillTargetingTest, TheBossRound) {
    // No NPC is placed on hole 7, so the 7 expected below cannot come from the NPC side; in round
    // 2 it stands for the boss.
    place({at(1), at(4)}, {at(3, 100, true)});
    field.currentRound = 2;
    field.bossTargetList = {4, 1};
    for (int range = 1; range <= 8; ++range)
        EXPECT_EQ(Holes{7}, SkillTargeting::forHero(field, 1, 2, range, 2))
            << "hero enemy skill, range " << range;
    EXPECT_EQ(Holes{}, SkillTargeting::forHero(field, 1, 2, 0, 2));
    EXPECT_EQ(Holes{}, SkillTargeting::forHero(field, 1, 2, 9, 2));
    EXPECT_EQ((Holes{1, 4}), SkillTargeting::forHero(field, 1, 2, 4, 1)) << "own-side column still searched";
    EXPECT_EQ(Holes{}, SkillTargeting::forNpc(field, 7, 2, 1, 1)) << "the boss is in no hole map";
    EXPECT_EQ(Holes{7}, SkillTargeting::forNpc(field, 7, 2, 7, 1));
    // A count of 10 is accepted here, while the nearest search refused it in the round 1 cases.
    EXPECT_EQ(Holes{7}, SkillTargeting::forNpc(field, 7, 10, 8, 1));
    // npcTargetMap is empty in this test, so the 4 can only come from bossTargetList, whose first
    // entry is alive.
    EXPECT_EQ(Holes{4}, SkillTargeting::forNpc(field, 7, 1, 7, 2)) << "the boss's own list";
}

}  // namespace
