// The goods shop's rules: goods copied from a list, stale goods cleared, the refresh price
// charged, the countdowns with background time, and awards merged into the stored login.
#include "GoodsShopState.h"

#include "BagTestSupport.h"

#include <gtest/gtest.h>

namespace {

// Fills one shop of the reply, which keeps ownership of the returned pointer. The goods count may
// go past the six slots the state keeps, as the first test needs.
GoodsShop* addShop(GoodsShopResp& reply, int currency, int goods, int cd, int cost) {
    GoodsShop* shop = reply.add_shoplist();
    shop->set_currency(static_cast<Currency>(currency));
    shop->set_resetcd(cd);
    shop->set_resetneedcost(cost);
    for (int i = 0; i < goods; ++i) {
        CharGoods* g = shop->add_goods();
        // The id tells both shop and slot: the sixth good of shop 1 is 106, the sixth of shop 2 is
        // 206.
        g->set_id(currency * 100 + i + 1);
        g->set_itemtype(2);
        g->set_itemxmlid(2001);
        g->set_itemnum(1);
        g->set_price(10 * (i + 1));
    }
    return shop;
}

TEST(GoodsShopStateTest, AShorterListClearsTheSlotsItNoLongerFillsAndALongerOneKeepsSix) {
    GoodsShopState state;
    GoodsShopResp six;
    addShop(six, 1, 6, 100, 50);
    state.apply(six);
    EXPECT_EQ(state.shop(1).goods[5].id, 106);
    GoodsShopResp four;
    addShop(four, 1, 4, 100, 50);
    state.apply(four);
    EXPECT_EQ(state.shop(1).goods[3].id, 104);
    // An id of 0 marks an empty slot. Goods 105 and 106 from the first list must not stay on sale
    // after a list of four.
    EXPECT_EQ(state.shop(1).goods[4].id, 0);
    EXPECT_EQ(state.shop(1).goods[5].id, 0);
    GoodsShopResp eight;
    addShop(eight, 2, 8, 100, 50);
    state.apply(eight);
    // Of the eight goods 201 to 208 the first six are kept, so the last slot holds 206 and the
    // other two are dropped.
    EXPECT_EQ(state.shop(2).goods[5].id, 206);
}

// The charge has to be taken from the stored price before the new list overwrites it: 50 is
// charged, then 80 is stored for the next refresh.
TEST(GoodsShopStateTest, APaidRefreshChargesThePriceShownBeforeIt) {
    GoodsShopState state;
    GoodsShopResp first;
    addShop(first, 1, 6, 100, 50);
    EXPECT_TRUE(state.apply(first).empty()) << "a plain list charges nothing";
    GoodsShopResp paid;
    addShop(paid, 1, 6, 3600, 80);  // the next refresh costs more
    paid.set_iscost(true);
    const std::vector<GoodsShopState::Charge> charges = state.apply(paid);
    ASSERT_EQ(charges.size(), 1u);
    EXPECT_EQ(charges[0].shop, 1);
    EXPECT_EQ(charges[0].amount, 50);
    EXPECT_EQ(state.shop(1).resetNeedCost, 80);
    EXPECT_EQ(state.shop(1).resetCD, 3600);
}

TEST(GoodsShopStateTest, ACountdownAsksOnceAfterItRunsOutAndBackgroundTimeCounts) {
    GoodsShopState state;
    GoodsShopResp reply;
    addShop(reply, 2, 6, 2, 10);
    addShop(reply, 3, 6, 100, 10);
    state.apply(reply);
    std::vector<int> asked;
    for (int i = 0; i < 5; ++i)
        for (int shop : state.tick()) asked.push_back(shop);
    // Shop 1 came in no list: its countdown of 0 asks at the first tick.
    EXPECT_EQ(asked, (std::vector<int>{1, 2}));
    // Shop 2 starts at 2, runs out within the five ticks, asks once and then rests at -1, the mark
    // of a renewal already asked for. Later ticks must leave it there, or it would ask again.
    EXPECT_EQ(state.shop(2).resetCD, -1);
    EXPECT_EQ(state.shop(3).resetCD, 95);
    state.passTime(300);
    // 95 less 300 stops at 0 instead of going negative, so the next tick still sees a countdown
    // that has run out and asks.
    EXPECT_EQ(state.shop(3).resetCD, 0);
    EXPECT_EQ(state.tick(), std::vector<int>{3});
    EXPECT_EQ(state.shop(2).resetCD, -1) << "a pending renewal is left alone";
}

// An award's item must be one the game data holds: the demo's.
class GoodsShopAwardTest : public bagtest::DemoClientTest {};

TEST_F(GoodsShopAwardTest, AwardsMergeByCategoryAndItemId) {
    LoginResp login;
    // Stands first in the bag with the same item id as the material but another category. A search
    // by item id alone would stop here and raise the wrong count.
    CharBag* equipLike = login.add_bagitems();
    equipLike->set_id(1);
    equipLike->set_category(3);
    equipLike->set_itemid(2001);
    equipLike->set_count(1);
    CharBag* material = login.add_bagitems();
    material->set_id(2);
    material->set_category(2);
    material->set_itemid(2001);
    material->set_count(4);
    login.mutable_characters()->set_charid(1);
    login.mutable_characters()->set_gold(100);

    Award award;
    award.set_awardtype(AWARD_ENHANCE_MATERIAL);
    award.set_awardnum(2);
    award.mutable_itemaward()->set_id(9);
    award.mutable_itemaward()->set_category(2);
    award.mutable_itemaward()->set_itemid(2001);
    award.mutable_itemaward()->set_count(2);
    EXPECT_EQ(GoodsShopState::mergeAward(login, award), 2);
    EXPECT_EQ(login.bagitems(0).count(), 1) << "the equipment entry of the same number is not touched";
    // The stored 4 plus the award's 2; the existing row grows and no second one is added.
    EXPECT_EQ(login.bagitems(1).count(), 6);

    // The same item id under category 1 matches neither row, so this award appends a third.
    award.set_awardtype(AWARD_ROBOT_FRAGMENT);
    award.mutable_itemaward()->set_category(1);
    EXPECT_EQ(GoodsShopState::mergeAward(login, award), 1);
    ASSERT_EQ(login.bagitems_size(), 3);
    EXPECT_EQ(login.bagitems(2).category(), 1);

    Award gold;
    gold.set_awardtype(AWARD_GOLD);
    gold.set_awardnum(1000);
    EXPECT_EQ(GoodsShopState::mergeAward(login, gold), 4);
    EXPECT_EQ(login.characters().gold(), 1100);
}

// While held, shop 1 goes from 1 to 0 and shop 2 from 3 to 0, and both wait there without asking.
// The first free tick reports both, and the one after reports none because their renewals are then
// pending.
TEST(GoodsShopStateTest, AHeldCountdownWaitsAtZeroAndAsksOnceTheHoldEnds) {
    GoodsShopState state;
    GoodsShopResp reply;
    addShop(reply, 1, 6, 1, 10);
    addShop(reply, 2, 6, 3, 10);
    addShop(reply, 3, 6, 100, 10);
    state.apply(reply);
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(state.tick(true).empty()) << i;
    EXPECT_EQ(state.shop(1).resetCD, 0);
    EXPECT_EQ(state.shop(2).resetCD, 0);
    EXPECT_EQ(state.shop(3).resetCD, 96) << "the others go on counting";
    EXPECT_EQ(state.tick(), (std::vector<int>{1, 2}));
    EXPECT_TRUE(state.tick().empty());
}

TEST(GoodsShopStateTest, AnAwardThatNamesNothingAddsNothing) {
    LoginResp login;
    login.mutable_characters()->set_gold(100);
    struct Case {
        const char* what;
        Award award;
        bool complete;
    };
    Award noItem;
    noItem.set_awardtype(AWARD_ENHANCE_MATERIAL);
    noItem.set_awardnum(2);
    // Copied from the award above, so type and number are in order and the item id of 0 is the
    // only thing that makes it incomplete.
    Award itemZero = noItem;
    itemZero.mutable_itemaward()->set_id(0);
    Award noPiece;
    noPiece.set_awardtype(AWARD_EQUIP);
    Award noAmount;
    noAmount.set_awardtype(AWARD_GOLD);
    Award piece;
    piece.set_awardtype(AWARD_EQUIP);
    piece.mutable_equipaward()->set_id(77);
    const Case cases[] = {{"a material without the item", noItem, false},
                          {"an item of id 0", itemZero, false},
                          {"equipment without the piece", noPiece, false},
                          {"gold without the amount", noAmount, false},
                          {"a piece", piece, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(GoodsShopState::awardComplete(c.award), c.complete);
        // The complete piece is checked for completeness only; merging it would be expected to
        // change the login.
        if (c.complete) continue;
        // Comparing the whole serialized login catches any side effect, such as an empty bag row,
        // and not just a changed gold amount.
        const std::string before = login.SerializeAsString();
        EXPECT_EQ(GoodsShopState::mergeAward(login, c.award), 0);
        EXPECT_EQ(login.SerializeAsString(), before);
    }
}

}  // namespace
