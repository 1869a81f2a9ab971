// The rules of the item, equipment, mission, player level and VIP tables.
#include "dailyMissions_dailyMissions.h"
#include "equips_equips.h"
#include "GameDataFixture.h"
#include "items_items.h"
#include "missions_missions.h"
#include "recordRules.h"
#include "userLevels_userLevels.h"
#include "vipDescs_vipDescs.h"
#include "vips_vips.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

class ItemRulesTest : public dbtest::GameDataFixture {};

}  // namespace

TEST_F(ItemRulesTest, IconsFramesAndBadges) {
    struct Star {
        int star;
        const char* frame;
    };
    // Star numbers outside the known range, here 0 and 6, fall back to the white frame, so this
    // name is never null for them.
    for (Star s : {Star{0, "whiteStar_box.png"}, Star{1, "whiteStar_box.png"}, Star{2, "greenStar_box.png"},
                   Star{5, "orangeStar_box.png"}, Star{6, "whiteStar_box.png"}})
        EXPECT_STREQ(s.frame, starFrameName(s.star)) << s.star;
    // Unlike the star frames, badges and equipment frames have no fallback: an unknown number
    // gives null, which a caller has to expect before using the name.
    EXPECT_EQ(nullptr, raceBadgeName(0));
    EXPECT_STREQ("text_demon.png", raceBadgeName(2));
    EXPECT_EQ(nullptr, raceBadgeName(4));
    EXPECT_STREQ("weapon_purple_weabox.png", equipFrameName(4));
    EXPECT_EQ(nullptr, equipFrameName(5));
    EXPECT_STREQ("gold.png", awardImageName(kAwardGold));
    EXPECT_STREQ("blue.png", awardImageName(kAwardLan));
    // Equipment is no currency, so there is no fixed picture for it.
    EXPECT_EQ(nullptr, awardImageName(kAwardEquip));

    items_items material;
    material.icon = "stone.png";
    EXPECT_EQ("material/stone.png", material.materialIconPath());
    // The material path ends in ".png" whether or not the table's text does. The fragment path
    // takes the text as it stands.
    material.icon = "stone";
    EXPECT_EQ("material/stone.png", material.materialIconPath());
    EXPECT_EQ("rolesmall/stone", material.fragmentIconPath());
    material.sell_currency = 1;
    EXPECT_STREQ("gold.png", material.sellCurrencyImage());
    material.sell_currency = 2;
    EXPECT_STREQ("blue.png", material.sellCurrencyImage());
    material.compose_num = 30;
    EXPECT_FALSE(material.readyToCompose(29));
    EXPECT_TRUE(material.readyToCompose(30));

    equips_equips sword;
    // Quality 5 has no frame, yet the icon path is still built, as the two do not depend on each
    // other.
    sword.quality = 5;
    sword.icon = "sword.png";
    EXPECT_EQ(nullptr, equipFrameName(sword.quality));
    EXPECT_EQ("weapons/sword.png", sword.iconPath());
    // The limit is inclusive, like the compose count above: level 10 may wear what asks for 10.
    sword.hero_lv_limit = 10;
    EXPECT_FALSE(sword.wearableAt(9));
    EXPECT_TRUE(sword.wearableAt(10));
}

TEST_F(ItemRulesTest, DropStageListsSkipWhatIsNotAnId) {
    items_items item;
    // One entry of each kind: valid ids, an empty one between two commas, one that starts with a
    // letter and one too large for an int. The valid ones keep their order, and a bad entry does
    // not end the reading.
    item.drop_scene_ids = "101,102,,x7,103,99999999999";
    EXPECT_EQ((std::vector<int>{101, 102, 103}), item.dropStageIds());
    EXPECT_TRUE(anyLogContains("items_items drop_scene_ids: \"x7\" is not an id"));
    EXPECT_TRUE(anyLogContains("\"99999999999\" is not an id"));
    equips_equips piece;
    piece.get_info_arr = "7";
    EXPECT_EQ((std::vector<int>{7}), piece.dropStageIds());
    piece.get_info_arr = "";
    EXPECT_TRUE(piece.dropStageIds().empty());
}

TEST_F(ItemRulesTest, StoryMissionProgressAndClaim) {
    struct Case {
        int taskNum, acc, isAcc;
        int shown, target;
        bool claimable;
        int accAfterClaim;
    };
    // With is_acc 0 the shown progress stops at the target and a claim takes the target off a
    // larger count: 14 - 10 = 4. A count of exactly 10 stays 10. With is_acc 1 the full count is
    // shown and kept.
    const Case cases[] = {
        {10, 14, 0, 10, 10, true, 4},
        {10, 14, 1, 14, 10, true, 14},
        {10, 10, 0, 10, 10, true, 10},
        {10, 3, 0, 3, 10, false, 3},
    };
    for (const Case& c : cases) {
        missions_missions m;
        m.task_num = c.taskNum;
        m.is_acc = c.isAcc;
        m.next_id = 77;
        MissionProgress p = m.progressOf(c.acc);
        EXPECT_EQ(c.shown, p.shown) << c.acc << " " << c.isAcc;
        EXPECT_EQ(c.target, p.target);
        EXPECT_EQ(c.claimable, m.claimable(c.acc));
        // applyClaim() changes both variables in place. It does not ask claimable() itself: in the
        // last case the id moves on to 77 with just 3 of 10 done.
        int id = 5, acc = c.acc;
        m.applyClaim(id, acc);
        EXPECT_EQ(77, id);
        EXPECT_EQ(c.accAfterClaim, acc);
    }
    missions_missions gold;
    gold.award1_type = kAwardGold;
    gold.award1_num = "5000";
    EXPECT_STREQ("gold.png", gold.currencyAwardImage());
    EXPECT_EQ("X5000", gold.amountLabel());
    // An award with an xml id is no longer shown as a currency, even though its type still says
    // gold.
    gold.award1_xml_id = 20002;
    EXPECT_EQ(nullptr, gold.currencyAwardImage());
}

TEST_F(ItemRulesTest, DailyMissionAwardsAndDestinations) {
    dailyMissions_dailyMissions d;
    struct First {
        int type, num, level, amount;
    };
    // The plain type gives its number at any level, the factor type multiplies it by the level: 50
    // * 12 = 600. Gold in the first award counts as 0 here, and 2000000 * 2000 is beyond an int
    // and stops at INT_MAX.
    for (First f : {First{kAwardExp, 50, 12, 50}, First{kAwardExpFactor, 50, 12, 600},
                    First{kAwardGold, 50, 12, 0}, First{kAwardExpFactor, 2000000, 2000, INT_MAX}}) {
        d.award1_type = f.type;
        d.award1_num = f.num;
        EXPECT_EQ(f.amount, d.firstAwardAmount(f.level)) << f.type;
    }
    struct Second {
        int type, num;
        const char* image;
        int amount;
    };
    // The gold factor is the one type here that grows with the level: 100 * 12 = 1200. Experience
    // and equipment have no picture but still report their amount.
    const Second seconds[] = {
        {kAwardGoldFactor, 100, "gold.png", 1200},
        {kAwardGold, 100, "gold.png", 100},
        {kAwardLan, 5, "blue.png", 5},
        {kAwardEnergy, 5, "strength_icon.png", 5},
        {kAwardRobEnergy, 5, "sugar_icon.png", 5},
        {kAwardRobCoin, 5, "heart_coin.png", 5},
        {kAwardExp, 5, nullptr, 5},
        {kAwardEquip, 1, nullptr, 1},
    };
    for (const Second& s : seconds) {
        d.award2_type = s.type;
        d.award2_num = s.num;
        if (s.image) {
            EXPECT_STREQ(s.image, d.secondAwardImage()) << s.type;
        } else {
            EXPECT_EQ(nullptr, d.secondAwardImage()) << s.type;
        }
        EXPECT_EQ(s.amount, d.secondAwardAmount(12)) << s.type;
    }
    struct Goto {
        int type;
        DailyDestination where;
    };
    // Three types lead to the hero roster, and the numbers just outside the range, 1 and 13, lead
    // nowhere.
    for (Goto g : {Goto{2, DailyDestination::HeroRoster}, Goto{6, DailyDestination::HeroRoster},
                   Goto{12, DailyDestination::HeroRoster}, Goto{3, DailyDestination::Summon},
                   Goto{4, DailyDestination::NormalStages}, Goto{5, DailyDestination::EliteStages},
                   Goto{8, DailyDestination::DailyChallenge}, Goto{9, DailyDestination::Rob},
                   Goto{10, DailyDestination::BuyGold}, Goto{11, DailyDestination::Skills},
                   Goto{1, DailyDestination::None}, Goto{13, DailyDestination::None}}) {
        d.type = g.type;
        EXPECT_EQ(g.where, d.destination()) << g.type;
    }
}

namespace {

// Levels 1-6: line-up slots 3, 3, 4, 6, 6, 8; evolution caps 1, 1, 2, 2, 3, 3.
const char* kLevelRows = R"sql(
insert into userLevels_userLevels (id, level, robots_max, fightq_max, evolve_max) values
  (1, 1, 20, 3, 1), (2, 2, 20, 3, 1), (3, 3, 25, 4, 2), (4, 4, 25, 6, 2), (5, 5, 30, 6, 3), (6, 6, 30, 8, 3);
insert into vips_vips (id, vip_lv, next_lv, max_reset_sos) values (1, 0, 1, 0), (2, 1, 2, 0), (3, 2, 3, 1), (4, 3, -1, 2);
insert into vipDescs_vipDescs values (1, 1, 0, 'line a'), (2, 2, 0, 'line b'), (3, 1, 0, 'line c');
)sql";

}  // namespace

TEST_F(ItemRulesTest, PlayerLevelLimits) {
    ship(kLevelRows);
    start();
    // Level 1 has a fightq_max of 3 and slots count from 0, so slots 0 to 2 are open and slot 3 is
    // the first locked one.
    userLevels_userLevels level1 = DataBaseTable<userLevels_userLevels>::findDataById(1);
    for (int slot = 0; slot < userLevels_userLevels::kLineupSlots; ++slot)
        EXPECT_EQ(slot >= 3, level1.slotLocked(slot)) << slot;
    // Touching slot 5 names the first level with fightq_max 6; slot 3 the first with 4.
    EXPECT_EQ(std::optional<int>(4), userLevels_userLevels::levelOpeningSlot(5));
    EXPECT_EQ(std::optional<int>(3), userLevels_userLevels::levelOpeningSlot(3));
    // The search wants fightq_max equal to slot + 1, not at least that. The rows jump from 4 to 6,
    // so the 5 that slot 4 asks for is not found.
    EXPECT_EQ(std::nullopt, userLevels_userLevels::levelOpeningSlot(4));  // no level has 5 slots
    // A hero at stage 1 = evolve_max cannot evolve; the tip names the first level with cap 2, not 3.
    EXPECT_FALSE(level1.allowsEvolvingFrom(1));
    EXPECT_TRUE(level1.allowsEvolvingFrom(0));
    EXPECT_EQ(std::optional<int>(3), userLevels_userLevels::levelAllowingStage(2));
    EXPECT_EQ(std::nullopt, userLevels_userLevels::levelAllowingStage(4));
    // robots_max is 20 at level 1, and holding exactly that many already counts as full.
    EXPECT_TRUE(level1.heroCapReached(20));
    EXPECT_FALSE(level1.heroCapReached(19));
}

TEST_F(ItemRulesTest, VipLevelsAndLines) {
    ship(kLevelRows);
    start();
    EXPECT_TRUE(DataBaseTable<vips_vips>::findDataById(3).hasNextLevel());
    EXPECT_FALSE(DataBaseTable<vips_vips>::findDataById(4).hasNextLevel());
    // The answer is the vip_lv, not the row id: row 3 is the first whose max_reset_sos is above 0,
    // and its level is 2.
    EXPECT_EQ(std::optional<int>(2), vips_vips::lowestLevelWithChallengeResets());
    // Rows 1 and 3 belong to level 1; the row of level 2 between them is skipped and the order is
    // kept.
    std::vector<vipDescs_vipDescs> lines = vipDescs_vipDescs::linesOf(1);
    ASSERT_EQ(2u, lines.size());
    EXPECT_EQ("line a", lines[0].description);
    EXPECT_EQ("line c", lines[1].description);
    EXPECT_TRUE(vipDescs_vipDescs::linesOf(7).empty());

    // Shipping again builds a new database, so the earlier VIP rows are gone and no level with
    // resets is left.
    ship("insert into vips_vips (id, vip_lv, max_reset_sos) values (1, 0, 0);");
    start();
    EXPECT_EQ(std::nullopt, vips_vips::lowestLevelWithChallengeResets());
}

TEST_F(ItemRulesTest, IdListsAcceptBlanksAroundANumber) {
    struct Case {
        const char* text;
        std::vector<int> ids;
    };
    // Spaces and tabs around a number are cut off, and an entry of blanks alone counts as empty.
    const Case cases[] = {
        {"101 ,102", {101, 102}},
        {" 101, 102 ", {101, 102}},
        {"101,\t102\t,  ,103", {101, 102, 103}},
        {"1 2,3", {3}},  // blanks inside a number still make it no id
    };
    for (const Case& c : cases) {
        items_items item;
        item.drop_scene_ids = c.text;
        EXPECT_EQ(c.ids, item.dropStageIds()) << c.text;
    }
    EXPECT_TRUE(anyLogContains("\"1 2\" is not an id"));
}
