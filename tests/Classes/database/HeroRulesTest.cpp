// The rules of the hero, skill, prop and hero growth tables.
#include "GameDataFixture.h"
#include "heroDecomposes_heroDecomposes.h"
#include "heroEvolves_heroEvolves.h"
#include "heroExps_heroExps.h"
#include "heros_heros.h"
#include "props_props.h"
#include "skills_skills.h"

#include <gtest/gtest.h>

#include <climits>
#include <map>
#include <set>

namespace {

class HeroRulesTest : public dbtest::GameDataFixture {};

// Sets just the fields that the growth formulas need; the rest keep what a new record starts with.
heros_heros hero(int levelBegin, int atk, int atkGrow, int hp, int hpGrow, int spd, int spdGrow) {
    heros_heros h;
    h._level_begin = levelBegin;
    h._atk_initial = atk;
    h._atk_grow = atkGrow;
    h._hp_initial = hp;
    h._hp_grow = hpGrow;
    h._spd_initial = spd;
    h._spd_grow = spdGrow;
    return h;
}

}  // namespace

TEST_F(HeroRulesTest, GrowthAndFightPowerFollowTheLevel) {
    struct Case {
        int level;
        int attack, hitPoints, speed, power;
    };
    // Each value is the initial one plus its growth times the levels above _level_begin. At level
    // 15 that is 10 levels: attack 100 + 10 * 3 = 130, hit points 1000 + 10 * 50 = 1500, speed 60
    // + 10 * 1 = 70. Fight power adds the attack, a tenth of the hit points and the speed times
    // 100 / 60, and cuts the fraction off at the end.
    heros_heros h = hero(5, 100, 3, 1000, 50, 60, 1);
    const Case cases[] = {
        {5, 100, 1000, 60, 300},   // 100 + 100.0 + 100.0
        {15, 130, 1500, 70, 396},  // 130 + 150.0 + 116.67, truncated
        {4, 97, 950, 59, 290},     // below the first level the growth runs backwards, as the formula says
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.attack, h.attackAt(c.level)) << c.level;
        EXPECT_EQ(c.hitPoints, h.hitPointsAt(c.level)) << c.level;
        EXPECT_EQ(c.speed, h.speedAt(c.level)) << c.level;
        EXPECT_EQ(c.power, h.fightPowerAt(c.level)) << c.level;
    }
    // Absurd table values saturate instead of overflowing.
    EXPECT_EQ(INT_MAX, hero(1, 2000000000, 2000000000, 0, 0, 0, 0).attackAt(3));
    // With 2000 here and 60 as the argument the result is 1.94, which fits (2000 - 60) / 1000. The
    // comparison allows for float rounding, as 1.94 has no exact binary form.
    h._atk_cd = 2000;
    EXPECT_FLOAT_EQ(1.94f, h.attackIntervalAt(60));
}

TEST_F(HeroRulesTest, EvolutionMarkAndHint) {
    struct Case {
        int evoState;
        const char* mark;
    };
    // States below 10 have no mark; from 10 on the mark is the state minus 9, so 10 gives "+1" and
    // 14 gives "+5".
    for (Case c : {Case{0, ""}, Case{9, ""}, Case{10, "+1"}, Case{14, "+5"}}) {
        heros_heros h;
        h._evo_state = c.evoState;
        EXPECT_EQ(c.mark, h.evolutionMark()) << c.evoState;
    }
    struct Hint {
        int heroLevel, levelLimit, evolveMax, evoState, nextId;
        bool shown;
    };
    // The hint needs three things at once: the hero level has reached _level_limit, _evo_state is
    // below the player's evolve maximum, and _next_id is not 0. Rows two to four each break one of
    // them, in that order, and the last row shows that a level beyond the limit still counts.
    const Hint hints[] = {
        {20, 20, 3, 2, 102, true}, {19, 20, 3, 2, 102, false}, {20, 20, 2, 2, 102, false},
        {20, 20, 3, 2, 0, false},  {30, 20, 9, 2, 102, true},
    };
    for (const Hint& c : hints) {
        heros_heros h;
        h._level_limit = c.levelLimit;
        h._evo_state = c.evoState;
        h._next_id = c.nextId;
        EXPECT_EQ(c.shown, h.evolutionHintAt(c.heroLevel, c.evolveMax)) << c.heroLevel << " " << c.evolveMax;
    }
}

TEST_F(HeroRulesTest, SkillDamageDescriptionAndPoison) {
    skills_skills s;
    s._id = 11;
    // The factor counts in ten-thousandths: 1000 * 15000 / 10000 = 1500.
    s._damage_factor = 15000;
    s._desc_prefix = "deals ";
    s._desc_suffix = " damage";
    EXPECT_EQ(1500, s.damageFor(1000));
    EXPECT_EQ("deals 1500 damage", s.descriptionFor(1000));
    s._damage_factor = 3333;
    EXPECT_EQ(333, s.damageFor(1001));  // 333.6333 truncated

    struct Poison {
        int time, interval, strikes;
    };
    // Strikes are the whole intervals that fit into the time: 3000 / 2000 gives 1, and 999 / 1000
    // gives 0.
    for (Poison p : {Poison{3000, 1000, 3}, Poison{3000, 2000, 1}, Poison{999, 1000, 0}}) {
        s._poison_time = p.time;
        s._poison_interval = p.interval;
        EXPECT_EQ(p.strikes, s.poisonStrikes()) << p.time << "/" << p.interval;
    }
    // An interval longer than the time gives 0 strikes as well, but it is a valid row and must not
    // be logged.
    EXPECT_TRUE(logs.empty());
    // A zero or negative interval would divide by zero: no strikes, and the row is named.
    for (int interval : {0, -500}) {
        // Emptied for each interval, or the message for 0 would also satisfy the check for -500.
        logs.clear();
        s._poison_time = 3000;
        s._poison_interval = interval;
        EXPECT_EQ(0, s.poisonStrikes());
        EXPECT_TRUE(anyLogContains("skills_skills 11: poison interval")) << interval;
    }
}

TEST_F(HeroRulesTest, PropEffectsTextsAndWhistle) {
    struct Kind {
        int type, target;
        PropEffect effect;
    };
    // The effect follows from type and target together: type 3 needs target 1, while types 1, 2
    // and 4 go with target 2. A known type with the other target gives None.
    const Kind kinds[] = {
        {1, 2, PropEffect::CatAttack}, {2, 2, PropEffect::Sheep}, {3, 1, PropEffect::Treatment},
        {4, 2, PropEffect::Whistle},   {3, 2, PropEffect::None},  {1, 1, PropEffect::None},
        {0, 0, PropEffect::None},
    };
    for (const Kind& k : kinds) {
        props_props p;
        p._type = k.type;
        p._target_obj = k.target;
        EXPECT_EQ(k.effect, p.effect()) << k.type << "/" << k.target;
        // Of these rows just type 2 is turned down in round 2, and none is in round 1.
        EXPECT_EQ(k.type == 2, p.refusedInRound(2));
        EXPECT_FALSE(p.refusedInRound(1));
    }

    props_props p;
    p._id = 4210;
    // The record holds a backslash followed by the letter n, as the table's text does, not a real
    // line break. Each such pair becomes a line break. A backslash before another backslash stays
    // as it is, so two backslashes and an n give one backslash and a line break, and the lone
    // backslash at the end is kept.
    p._description = "first line\\nsecond line\\\\n end\\";
    EXPECT_EQ("first line\nsecond line\\\n end\\", p.descriptionText());

    p._rand_obj = "101,102,103";
    EXPECT_EQ((std::vector<int>{101, 102, 103}), p.whistleHeroIds());
    std::set<int> called;
    unsigned next = 0;
    // The counter stands in for the random source and runs from 0 to 8, past the three ids. The
    // set then proves two things: each listed id can be picked, and a number beyond the list still
    // leads to a listed one.
    for (int i = 0; i < 9; ++i) called.insert(p.pickWhistleHero([&next] { return next++; }));
    EXPECT_EQ((std::set<int>{101, 102, 103}), called);

    // An empty list leaves nothing to pick from, whatever the random source says: the answer is 0
    // and the row is named in the log.
    p._rand_obj = "";
    EXPECT_EQ(0, p.pickWhistleHero([] { return 5u; }));
    EXPECT_TRUE(anyLogContains("props_props 4210: no hero to call"));
}

namespace {

// Experience curve 3 from level 7 (level 7 twice: the first row counts); level 11 is missing.
// Player levels with their evolution caps; heroes' evolution and decomposition rows.
const char* kGrowthRows = R"sql(
insert into heroExps_heroExps values (1, 3, 7, 100, 900, 50, 0), (2, 3, 7, 999, 999, 999, 0),
  (3, 3, 8, 120, 1000, 60, 0), (4, 3, 9, 140, 1100, 70, 0), (5, 3, 10, 160, 1200, 80, 0),
  (6, 4, 1, 0, 0, 5, 0);
insert into userLevels_userLevels (id, level, evolve_max) values (1, 1, 1), (2, 2, 1), (3, 3, 2), (4, 4, 2), (5, 5, 3);
insert into heroEvolves_heroEvolves (id, need_gold, item_types, item1_id, item1_num, item2_id, item2_num) values
  (101, 500, 2, 30001, 3, 30002, 1);
insert into heroDecomposes_heroDecomposes values (1, 1, 100, 5), (3, 3, 300, 15);
)sql";

}  // namespace

TEST_F(HeroRulesTest, UpgradeCostWalksTheCurveAndStopsWhereItEnds) {
    ship(kGrowthRows);
    start();
    ASSERT_TRUE(logged("open database ok!"));
    heroExps_heroExps first = heroExps_heroExps::forLevel(3, 7);
    EXPECT_EQ(1, first._id);
    // A level that the curve lacks reads as a record with _id 0.
    EXPECT_EQ(0, heroExps_heroExps::forLevel(3, 99)._id);

    struct Case {
        int level, surplus, cost;
    };
    // The cost starts with the price of the current level. While the surplus is greater than the
    // next level's experience, that experience is taken off and that level's price is added. For
    // 261 at level 7: 261 > 120 adds 60 and leaves 141, 141 > 140 adds 70 and leaves 1, and 1 is
    // not above 160, so the cost is 180.
    const Case cases[] = {
        {7, -40, 50},  // no level up: the current price alone
        {7, 0, 50},
        {7, 120, 50},       // exactly level 8's experience: nothing added for it
        {7, 121, 50 + 60},  // one above: level 8's price too
        {7, 120 + 140 + 1, 50 + 60 + 70},
        {7, 1000000, 50 + 60 + 70 + 80},  // runs past level 10 to the missing level 11 and stops
        {1, 50, 0},                       // a curve without the level: nothing to add
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.cost, heroExps_heroExps::upgradeCost(3, c.level, c.surplus)) << c.surplus;
    // A level whose experience is not positive ends the walk too (it would never use the surplus up).
    EXPECT_EQ(0, heroExps_heroExps::upgradeCost(4, 0, 10));

    struct Check {
        int surplus, gold;
        UpgradeRefusal refusal;
    };
    // A surplus of 121 costs 50 + 60 = 110. Gold 49 does not even cover level 7's own 50, 109
    // covers that but not the sum, and 110 is just enough.
    const Check checks[] = {
        {121, 49, UpgradeRefusal::NotEnoughGold},
        {-5, 49, UpgradeRefusal::NotEnoughGoldForAllLevels},  // no overflow, but still short of the price
        {121, 109, UpgradeRefusal::NotEnoughGoldForAllLevels},
        {121, 110, UpgradeRefusal::None},
    };
    for (const Check& c : checks)
        EXPECT_EQ(c.refusal, heroExps_heroExps::checkUpgrade(3, 7, c.surplus, c.gold).refusal)
            << c.surplus << " " << c.gold;
}

TEST_F(HeroRulesTest, EvolutionChecksRunInOrder) {
    ship(kGrowthRows);
    start();
    heros_heros h;
    h._id = 101;
    h._level_limit = 20;
    h._evo_state = 1;
    heroEvolves_heroEvolves recipe = heroEvolves_heroEvolves::forHero(h);
    ASSERT_EQ(101, recipe._id);
    ASSERT_EQ(2u, recipe.itemSlots().size());

    std::map<int, int> held = {{30001, 3}, {30002, 1}};
    // Captures the map by reference, so the changes made in the loop below reach the check. Asking
    // count() first keeps the lookup from inserting unknown items.
    auto heldCount = [&held](int item) { return held.count(item) ? held[item] : 0; };
    struct Case {
        int heroLevel, gold, short30002, evolveMax;
        EvolveRefusal refusal;
        int value;
    };
    // Each row passes the checks before the one it aims at, in the order hero level, gold, items,
    // player level. The value carries the number a message needs: the level limit 20, the price
    // 500 or the player level 3. It is 0 when there is no such number.
    const Case cases[] = {
        {19, 0, 1, 1, EvolveRefusal::HeroLevelTooLow, 20},  // level first, though gold is short too
        {20, 499, 0, 2, EvolveRefusal::NotEnoughGold, 500},
        {20, 500, 1, 2, EvolveRefusal::ItemsMissing, 0},
        {20, 500, 0, 1, EvolveRefusal::PlayerLevelTooLow, 3},  // first level whose evolve_max is stage + 1
        {20, 500, 0, 2, EvolveRefusal::None, 0},
    };
    for (const Case& c : cases) {
        held[30002] = 1 - c.short30002;
        EvolveCheck check = recipe.check(h, c.heroLevel, c.gold, heldCount, c.evolveMax);
        EXPECT_EQ(c.refusal, check.refusal) << c.heroLevel << " " << c.gold;
        EXPECT_EQ(c.value, check.value);
    }
    // At stage 3 the next stage would need an evolve_max of 4. The level rows end at 3, so there
    // is no player level to name and the refusal is a different one.
    h._evo_state = 3;
    EXPECT_EQ(EvolveRefusal::StagesExhausted, recipe.check(h, 20, 500, heldCount, 3).refusal);

    // A missing recipe reads as one without items and gold.
    heroEvolves_heroEvolves none = DataBaseTable<heroEvolves_heroEvolves>::findDataById(999);
    EXPECT_TRUE(none.itemSlots().empty());

    EXPECT_EQ(300, heroDecomposes_heroDecomposes::forHero(3)._need_gold);
    EXPECT_EQ(15, heroDecomposes_heroDecomposes::forHero(3)._decompose_num);
    EXPECT_FALSE(heroDecomposes_heroDecomposes::forHero(3).affordable(299));
    EXPECT_TRUE(heroDecomposes_heroDecomposes::forHero(3).affordable(300));
}

TEST_F(HeroRulesTest, RecipeSlotsFollowItemTypes) {
    heroEvolves_heroEvolves r;
    r._id = 7;
    // Slot n holds item n with the count 10 * n, so a slot that is swapped, skipped or paired with
    // the wrong count shows up in the loop below.
    r._item1_id = 1, r._item1_num = 10, r._item2_id = 2, r._item2_num = 20, r._item3_id = 3,
    r._item3_num = 30;
    r._item4_id = 4, r._item4_num = 40, r._item5_id = 5, r._item5_num = 50, r._item6_id = 6,
    r._item6_num = 60;
    struct Case {
        int itemTypes;
        size_t slots;
        bool logs;
    };
    // A count outside 0 to 6 is cut to the nearest end and logged: 9 gives all six slots and -1
    // gives none. 0 gives none as well, but as a valid recipe without a log line.
    for (Case c :
         {Case{0, 0, false}, Case{2, 2, false}, Case{6, 6, false}, Case{9, 6, true}, Case{-1, 0, true}}) {
        logs.clear();
        r._item_types = c.itemTypes;
        std::vector<heroEvolves_heroEvolves::ItemSlot> slots = r.itemSlots();
        ASSERT_EQ(c.slots, slots.size()) << c.itemTypes;
        for (size_t i = 0; i < slots.size(); ++i) {
            EXPECT_EQ(static_cast<int>(i + 1), slots[i].itemId);
            EXPECT_EQ(static_cast<int>(10 * (i + 1)), slots[i].count);
        }
        EXPECT_EQ(c.logs, anyLogContains("heroEvolves_heroEvolves 7: item_types")) << c.itemTypes;
    }
}

// A recipe whose item_types lies outside the six slots can never be met, however many
// items the player holds.
TEST_F(HeroRulesTest, AnItemTypesOutsideTheSlotsFailsTheItemCheck) {
    heros_heros h;
    // The hero stands at this limit, the recipe asks for no gold and the player's cap is 5, so the
    // items are all that can refuse.
    h._level_limit = 1;
    heroEvolves_heroEvolves r;
    r._id = 7;
    r._item1_id = 1, r._item1_num = 1, r._item2_id = 2, r._item2_num = 1, r._item3_id = 3, r._item3_num = 1;
    r._item4_id = 4, r._item4_num = 1, r._item5_id = 5, r._item5_num = 1, r._item6_id = 6, r._item6_num = 1;
    auto holdsEverything = [](int) { return 99; };
    struct Case {
        int itemTypes;
        EvolveRefusal refusal;
    };
    // itemSlots() gives an empty list for -1 just as for 0, and an empty list is easily met. The
    // check therefore has to refuse the count itself and not rely on the slots alone.
    for (Case c : {Case{6, EvolveRefusal::None}, Case{0, EvolveRefusal::None},
                   Case{7, EvolveRefusal::ItemsMissing}, Case{-1, EvolveRefusal::ItemsMissing}}) {
        r._item_types = c.itemTypes;
        EXPECT_EQ(c.refusal, r.check(h, 1, 0, holdsEverything, 5).refusal) << c.itemTypes;
    }
}
