// The goods shop on the demo's scene with the demo player: tabs and the level of the rob-coin
// shop, goods drawn and cleared, countdowns (with background time) that ask for new goods,
// paid refreshes and purchases through the local game server.
#include "ShoppingLayer.h"

#include "BagTestSupport.h"
#include "NodeSearch.h"
#include "Reply.h"
#include "WzConfirmDialog.h"
#include "WzLoading.h"
#include "WzModel.h"
#include "network/CCHttpClient.h"
#include "sprite_nodes/CCSprite.h"
#include "testing/WidgetDriver.h"

#include <cstdint>

namespace {

using namespace cocos2d;
using namespace cocos2d::extension;
using bagtest::button;
using bagtest::text;

// Appends one shop to the reply and returns it still owned by the reply, so a test can alter
// single goods before opening the layer. Zero goods gives a shop with an empty list.
GoodsShop* addShop(GoodsShopResp& reply, int currency, int goods, int cd, int cost) {
    GoodsShop* shop = reply.add_shoplist();
    shop->set_currency(static_cast<Currency>(currency));
    shop->set_resetcd(cd);
    shop->set_resetneedcost(cost);
    for (int i = 0; i < goods; ++i) {
        CharGoods* g = shop->add_goods();
        // The id holds both shop and slot: shop 2's third goods (i = 2) gets 203, the number the
        // gold purchase test expects in its buy request. Prices follow the slot in the same way,
        // 10 for the first up to 60 for the sixth.
        g->set_id(currency * 100 + i + 1);
        g->set_itemtype(2);
        g->set_itemxmlid(2001);
        g->set_itemnum(i + 1);
        g->set_currency(currency);
        g->set_price(10 * (i + 1));
    }
    return shop;
}

class ShoppingLayerTest : public bagtest::DemoClientTest {
protected:
    // Opens the layer on the shop numbered by first and runs one frame before handing it back. A
    // null result is passed on, so a test that cares must check for it.
    ShoppingLayer* open(GoodsShopResp& reply, int first) {
        ShoppingLayer* shop = ShoppingLayer::open(&reply, first);
        driver.advanceFrames(1);
        return shop;
    }
    // Finds a slot's node by its tag under the scene root. Slots count from 0 here, while
    // selectCell() and selectedCell() work with 18 for the first slot, 19 for the second and so
    // on.
    CCNode* cell(ShoppingLayer* shop, int i) {
        return shop->sceneRoot()->getChildByTag(ShoppingLayer::kFirstCell + i);
    }
    // A player's buy: a tap on the goods, then on the confirmation's OK (its right button).
    void buy(ShoppingLayer* shop, int i) {
        const CCRect box = cell(shop, i)->boundingBox();
        // The box is in the scene root's coordinates, so the horizontal design offset has to be
        // added to reach the screen position. The extra 50 on both axes moves the tap from the
        // cell's corner to its inside.
        driver.tap(CCPoint(box.origin.x + shop->designOffset.x + 50, box.origin.y + 50));
        driver.advanceSeconds(0.5);
        auto* dialog = dynamic_cast<WzConfirmDialog*>(openTip());
        // A failed ASSERT returns from this helper only; the calling test goes on and fails later
        // on its own expectations.
        ASSERT_NE(dialog, nullptr);
        CCControl* ok = bagtest::rightButton(dialog);
        ASSERT_NE(ok, nullptr);
        ASSERT_TRUE(headless::tapControl(driver, ok));
    }
    // Every request out gets its reply before the clock goes on.
    void answer() {
        // Takes as many replies as there are requests out at this moment. With none out it does
        // nothing, so a loop can call it after every second whether or not that second sent
        // anything.
        if (const unsigned int out = CCHttpClient::getInstance()->pendingCount()) deliver(out);
    }
    // Count of the first bag entry with this category and item. The -1 for no entry at all keeps a
    // missing item apart from a stack that holds 0.
    int stock(int category, int itemId) {
        for (const CharBag& b : login()->bagitems())
            if (b.category() == category && b.itemid() == itemId) return b.count();
        return -1;
    }
};

TEST_F(ShoppingLayerTest, TheRobCoinShopOpensFromLevelTwelveAndTabsRedrawTheChosenShop) {
    GoodsShopResp reply;
    // 3661 seconds are one hour, one minute and one second, so each field of the 01:01:01 expected
    // below is put to the test.
    addShop(reply, 1, 6, 3661, 50);
    addShop(reply, 3, 6, 100, 5);
    ShoppingLayer* shop = open(reply, 1);
    ASSERT_NE(shop, nullptr);
    EXPECT_FALSE(logged("the shop shows no goods")) << allLogs();
    CCNode* root = shop->sceneRoot();
    // The chosen shop's tab is the disabled one: button 5 belongs to shop 1 and button 7 to shop
    // 3, so the two swap state after the switch further down.
    EXPECT_FALSE(button(root, 5)->isEnabled());
    EXPECT_TRUE(button(root, 7)->isEnabled());
    EXPECT_EQ(text(root, 13), "12500");
    EXPECT_EQ(text(root, 17), "01:01:01");
    EXPECT_EQ(text(cell(shop, 0), 4), "经验药水 x1");
    EXPECT_EQ(text(cell(shop, 5), 2), "60");

    // One level short of the rob-coin shop, its tab refuses; the demo player's own level 12
    // opens it.
    const int demoLevel = player()->level();
    EXPECT_EQ(demoLevel, 12);
    player()->set_level(11);
    ASSERT_TRUE(headless::tapControl(driver, button(root, 7)));
    EXPECT_TRUE(tipShown("12级开启"));
    // The refused tap must leave the choice where it was, not just show the tip.
    EXPECT_EQ(shop->chosenShop(), 1);
    // The level has to be restored before the second tap, which otherwise would be refused like
    // the first.
    player()->set_level(demoLevel);
    ASSERT_TRUE(headless::tapControl(driver, button(root, 7)));
    EXPECT_EQ(shop->chosenShop(), 3);
    EXPECT_FALSE(button(root, 7)->isEnabled());
    EXPECT_FALSE(button(root, 14)->isVisible());
    // The same label follows the chosen shop's currency: 12500 gold before the switch, 20 rob
    // coins after it.
    EXPECT_EQ(text(root, 13), "20");
}

TEST_F(ShoppingLayerTest, AShorterListClearsTheCellsItNoLongerFills) {
    GoodsShopResp six;
    addShop(six, 1, 6, 100, 50);
    ShoppingLayer* shop = open(six, 1);
    // The sixth cell must be seen filled first; otherwise finding it hidden later would not prove
    // that the shorter list cleared it.
    EXPECT_TRUE(cell(shop, 5)->isVisible());
    GoodsShopResp four;
    addShop(four, 1, 4, 100, 50);
    // The shop's refresh cost is 50, but the reply says nothing was charged, so the gold must stay
    // at 12500 and not fall to 12450.
    four.set_iscost(false);
    server.on("shop", "resetCD", wz::gameserver::Reply::ok(four));
    ASSERT_TRUE(headless::tapControl(driver, button(shop->sceneRoot(), 16)));
    auto* dialog = dynamic_cast<WzConfirmDialog*>(openTip());
    ASSERT_NE(dialog, nullptr);
    // Calls the OK handler directly instead of tapping the button; the request goes out from here
    // and its reply is taken by the deliver() that follows.
    shop->oKChangeItemsBack(nullptr, 0);
    deliver();
    ASSERT_EQ(requestsTo("/meskw/shop/resetCD").size(), 1u);
    EXPECT_TRUE(cell(shop, 3)->isVisible());
    EXPECT_FALSE(cell(shop, 4)->isVisible());
    EXPECT_FALSE(cell(shop, 5)->isVisible());
    // An id of 0 marks an empty slot. The state has to be cleared along with the cell, or the slot
    // would still hold goods 106 that the new list does not offer.
    EXPECT_EQ(shop->state().shop(1).goods[5].id, 0);
    EXPECT_EQ(player()->gold(), 12500) << "a refresh the server did not charge charges nothing";
}

TEST_F(ShoppingLayerTest, APaidRefreshDeductsThePriceShownAndIsRefusedShortOfMoney) {
    GoodsShopResp first;
    addShop(first, 1, 6, 100, 50);
    ShoppingLayer* shop = open(first, 1);
    GoodsShopResp paid;
    // The reply brings the cost of the next refresh, 80, while the one being paid was shown at 50.
    // The two differ so that charging the wrong one shows: 1000 - 50 = 950, against 920.
    addShop(paid, 1, 6, 7200, 80);
    paid.set_iscost(true);
    server.on("shop", "resetCD", wz::gameserver::Reply::ok(paid));

    // 40 is below the cost of 50, so this OK has to be refused on the client, before a request is
    // made.
    player()->set_gold(40);
    ASSERT_TRUE(headless::tapControl(driver, button(shop->sceneRoot(), 16)));
    shop->oKChangeItemsBack(nullptr, 0);
    EXPECT_TRUE(tipShown("金币不足"));
    EXPECT_NE(openTip(), nullptr) << "the refresh dialog stays";
    EXPECT_TRUE(requestsTo("/meskw/shop/resetCD").empty());

    player()->set_gold(1000);
    // Created after the refused attempt, so it counts only the posts of the refresh that goes
    // through.
    bagtest::PostCounter posts("UPDATE_UIINFO");
    shop->oKChangeItemsBack(nullptr, 0);
    deliver();
    ASSERT_EQ(requestsTo("/meskw/shop/resetCD").size(), 1u);
    // The parameters are the player's id and the number of the shop to refresh.
    EXPECT_EQ(requestsTo("/meskw/shop/resetCD")[0].params, (std::vector<std::string>{"10001", "1"}));
    EXPECT_EQ(player()->gold(), 950);
    EXPECT_EQ(shop->state().shop(1).resetNeedCost, 80);
    EXPECT_EQ(text(shop->sceneRoot(), 13), "950");
    EXPECT_EQ(posts.objects.size(), 1u);
}

// Countdowns run for the shops that are not on show too. Shop 2 runs out first while shop 1 is
// displayed, then a jump in time ends the other two together.
TEST_F(ShoppingLayerTest, ACountdownAsksForNewGoodsOnceAndCountsTimeInTheBackground) {
    GoodsShopResp reply;
    addShop(reply, 1, 6, 3600, 50);
    addShop(reply, 2, 6, 2, 10);
    addShop(reply, 3, 6, 1000, 5);
    // The answer lists no shops, so shop 2's countdown stays run out. It must still not ask again
    // on later ticks, which the total of three requests below confirms.
    server.on("shop", "goodslist", wz::gameserver::Reply::ok(GoodsShopResp()));
    ShoppingLayer* shop = open(reply, 1);
    // Replies wait at the server until the ticks are done, so each arrives in deliver().
    server.holdReplies();
    driver.advanceSeconds(3.0);
    server.waitForRequests(1);
    server.releaseReplies();
    deliver();
    std::vector<wz::gameserver::RecordedRequest> asked = requestsTo("/meskw/shop/goodslist");
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].params, (std::vector<std::string>{"10001", "2"}));
    // Three ticks off the shown shop's 3600; the request for shop 2 leaves this countdown alone.
    EXPECT_EQ(shop->countdown(), 3597);

    // An hour in the background: the gold shop's countdown runs out meanwhile.
    CCNotificationCenter::sharedNotificationCenter()->postNotification(
        "synchroTime", reinterpret_cast<CCObject*>(static_cast<std::intptr_t>(3600)));
    // The jump is longer than what is left, 3600 against 3597 here and 997 in shop 3, so both
    // countdowns must stop at 0 and not go negative.
    EXPECT_EQ(shop->countdown(), 0);
    EXPECT_EQ(shop->state().shop(3).resetCD, 0);
    server.holdReplies();
    driver.advanceSeconds(1.0);
    // The server's count includes the request for shop 2 made earlier, so three means two new
    // ones. Only those two replies are still to come, hence deliver(2).
    server.waitForRequests(3);
    server.releaseReplies();
    deliver(2);
    asked = requestsTo("/meskw/shop/goodslist");
    ASSERT_EQ(asked.size(), 3u);
    EXPECT_EQ(asked[1].params[1], "1");
    EXPECT_EQ(asked[2].params[1], "3");
    EXPECT_EQ(text(shop->sceneRoot(), 17), "00:00:00");
}

TEST_F(ShoppingLayerTest, ABoughtCellCannotBeChosenAndAPurchaseShortOfMoneySendsNothing) {
    GoodsShopResp reply;
    GoodsShop* s = addShop(reply, 1, 6, 100, 50);
    s->mutable_goods(0)->set_isbuy(true);
    // More than the player's 12500 gold, so the second goods can be chosen but not paid for.
    s->mutable_goods(1)->set_price(20000);
    ShoppingLayer* shop = open(reply, 1);
    EXPECT_TRUE(cell(shop, 0)->getChildByTag(ShoppingLayer::kSoldMark)->isVisible());
    const CCRect box = cell(shop, 0)->boundingBox();
    driver.tap(CCPoint(box.origin.x + shop->designOffset.x + 50, box.origin.y + 50));
    // -1 stands for no cell chosen. The tap on sold goods must neither select the cell nor open a
    // confirmation.
    EXPECT_EQ(shop->selectedCell(), -1);
    EXPECT_EQ(openTip(), nullptr);

    const CCRect second = cell(shop, 1)->boundingBox();
    driver.tap(CCPoint(second.origin.x + shop->designOffset.x + 50, second.origin.y + 50));
    EXPECT_EQ(shop->selectedCell(), 19);
    ASSERT_NE(dynamic_cast<WzConfirmDialog*>(openTip()), nullptr);
    shop->oKButtonCallBack(nullptr, 0);
    EXPECT_TRUE(tipShown("金币不足"));
    // The refusal also drops the selection, so the cell tapped before does not stay chosen.
    EXPECT_EQ(shop->selectedCell(), -1);
    EXPECT_TRUE(requestsTo("/meskw/shop/buy").empty());
}

TEST_F(ShoppingLayerTest, GoldBoughtInThePremiumShopCostsCoinsAndAddsGold) {
    GoodsShopResp reply;
    GoodsShop* s = addShop(reply, 2, 6, 100, 10);
    // Turns the third goods of the premium shop into 1000 gold. Its id stays 203 and its price 30,
    // as addShop() set them.
    s->mutable_goods(2)->set_itemtype(4);
    s->mutable_goods(2)->set_itemnum(1000);
    BuyGoodsResp bought;
    bought.mutable_award()->set_awardtype(AWARD_GOLD);
    bought.mutable_award()->set_awardnum(1000);
    bought.set_currency(2);
    bought.set_price(30);
    server.on("shop", "buy", wz::gameserver::Reply::ok(bought));
    ShoppingLayer* shop = open(reply, 2);
    bagtest::PostCounter posts("UPDATE_UIINFO");
    // 20 is the third cell, as the first is 18. The selection comes before the confirmation and
    // its OK, since it decides which goods they concern.
    shop->selectCell(20);
    shop->SureBuyAgain();
    shop->oKButtonCallBack(nullptr, 0);
    deliver();
    ASSERT_EQ(requestsTo("/meskw/shop/buy").size(), 1u);
    EXPECT_EQ(requestsTo("/meskw/shop/buy")[0].params, (std::vector<std::string>{"10001", "203"}));
    EXPECT_EQ(player()->lancoin(), 50);
    // The price is taken in one currency and the award lands in the other: gold goes from 12500 to
    // 13500 while the 30 comes off the coins.
    EXPECT_EQ(player()->gold(), 13500);
    EXPECT_EQ(posts.objects.size(), 2u);
    EXPECT_TRUE(tipShown("购买成功"));
    // Both the state and the sold mark on the cell must change, because a later redraw works from
    // the state.
    EXPECT_TRUE(shop->state().shop(2).goods[2].isBuy);
    EXPECT_TRUE(cell(shop, 2)->getChildByTag(ShoppingLayer::kSoldMark)->isVisible());
}

// Builds the reply to a purchase that awards one piece of item 2001 in category 2. Price and
// currency are the caller's, as they are what the player is charged.
BuyGoodsResp materialBought(int price, int currency) {
    BuyGoodsResp bought;
    bought.mutable_award()->set_awardtype(AWARD_ENHANCE_MATERIAL);
    bought.mutable_award()->set_awardnum(1);
    CharBag* item = bought.mutable_award()->mutable_itemaward();
    item->set_id(0);
    item->set_category(2);
    item->set_itemid(2001);
    item->set_count(1);
    bought.set_currency(currency);
    bought.set_price(price);
    return bought;
}

TEST_F(ShoppingLayerTest, TheCountdownHoldsItsRefreshWhileABuyIsOut) {
    GoodsShopResp reply;
    // One second, so the countdown runs out while the buy's reply is being held back.
    addShop(reply, 1, 6, 1, 50);
    addShop(reply, 2, 6, 3600, 50);  // the other two run long
    addShop(reply, 3, 6, 3600, 50);
    GoodsShopResp renewed;
    GoodsShop* next = addShop(renewed, 1, 6, 3600, 50);
    // Ids from 900 cannot be confused with the opening list's 101 to 106, so the first slot's id
    // tells which list is in place.
    for (int i = 0; i < 6; ++i) next->mutable_goods(i)->set_id(900 + i);
    server.on("shop", "buy", wz::gameserver::Reply::ok(materialBought(10, 1)));
    server.on("shop", "goodslist", wz::gameserver::Reply::ok(renewed));
    ShoppingLayer* shop = open(reply, 1);
    // Must come before the OK, so that the buy is still unanswered during the three seconds that
    // follow.
    server.holdReplies();
    shop->selectCell(18);
    shop->SureBuyAgain();
    shop->oKButtonCallBack(nullptr, 0);
    driver.advanceSeconds(3.0);
    server.waitForRequests(1);
    EXPECT_TRUE(requestsTo("/meskw/shop/goodslist").empty()) << "no list while the buy is out";
    server.releaseReplies();
    deliver();
    // The sold mark is set by slot. Had the new list landed before this reply, the mark would have
    // fallen on goods 900, which nobody bought.
    EXPECT_TRUE(shop->state().shop(1).goods[0].isBuy) << "the goods that was bought";
    EXPECT_EQ(player()->gold(), 12490);
    // Held, so the renewal's reply cannot land inside the ticks before it is awaited.
    server.holdReplies();
    driver.advanceSeconds(1.0);
    // Two requests in total: the buy and the renewal that was put off until its reply came.
    server.waitForRequests(2);
    server.releaseReplies();
    deliver();
    ASSERT_EQ(requestsTo("/meskw/shop/goodslist").size(), 1u) << "the held renewal goes after the reply";
    EXPECT_EQ(shop->state().shop(1).goods[0].id, 900);
    // The new list replaces the sold mark together with the goods, so the slot can be bought from
    // again.
    EXPECT_FALSE(shop->state().shop(1).goods[0].isBuy);
}

// A renewal lands while the buy confirmation is open: its OK buys what it showed, or, when the
// slot holds other goods (or none) by then, closes with a tip and buys nothing.
TEST_F(ShoppingLayerTest, AConfirmationBuysWhatItShowedOrNothingAfterARenewal) {
    struct Case {
        const char* name;
        int renewedId;  // the first slot's goods after the renewal; 0: the slot is emptied
        int renewedPrice;
        bool buys;
    } cases[] = {
        {"other goods", 900, 9000, false},
        {"an emptied slot", 0, 0, false},
        {"the same goods", 101, 10, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A tip or dialog left by the previous case would be found by openTip() or tipShown() and
        // decide this case's result.
        RootLayer::getInstance()->dismissAllDialog();
        RootLayer::getInstance()->removeTip();
        GoodsShopResp reply;
        addShop(reply, 1, 6, 2, 50);
        addShop(reply, 2, 6, 3600, 50);
        addShop(reply, 3, 6, 3600, 50);
        GoodsShopResp renewed;
        // With no goods in the renewal the first slot is emptied and its id becomes 0, which is
        // what renewedId says for that case.
        GoodsShop* next = addShop(renewed, 1, c.renewedId ? 6 : 0, 3600, 50);
        if (c.renewedId) {
            next->mutable_goods(0)->set_id(c.renewedId);
            next->mutable_goods(0)->set_price(c.renewedPrice);
        }
        server.on("shop", "goodslist", wz::gameserver::Reply::ok(renewed));
        server.on("shop", "buy", wz::gameserver::Reply::ok(materialBought(10, 1)));
        ShoppingLayer* shop = open(reply, 1);
        const std::size_t buys = requestsTo("/meskw/shop/buy").size();
        // Gold is not reset between cases, so the charge is checked as a difference from this
        // value.
        const int gold = player()->gold();
        // The player touches the first goods (101 at 10 gold): its confirmation opens.
        const CCRect box = cell(shop, 0)->boundingBox();
        driver.tap(CCPoint(box.origin.x + shop->designOffset.x + 50, box.origin.y + 50));
        auto* confirm = dynamic_cast<WzConfirmDialog*>(openTip());
        ASSERT_NE(confirm, nullptr);
        // The shop's countdown runs out under it and the renewal lands.
        driver.advanceSeconds(3.0);
        deliver();
        ASSERT_EQ(requestsTo("/meskw/shop/goodslist").size(), 1u);
        // Confirms that the renewal really landed under the open confirmation; without it the case
        // would test an ordinary purchase.
        EXPECT_EQ(shop->state().shop(1).goods[0].id, c.renewedId);
        ASSERT_EQ(openTip(), confirm) << "the confirmation still stands";
        // OK, as the player taps it (its first button).
        ASSERT_TRUE(headless::tapControl(driver, clienttest::findNode<CCControl>(confirm)));
        // Only the case that buys has a request out at this point.
        if (c.buys) deliver();
        EXPECT_EQ(openTip() == confirm, false) << "the confirmation closed";
        if (c.buys) {
            ASSERT_EQ(requestsTo("/meskw/shop/buy").size(), buys + 1);
            EXPECT_EQ(requestsTo("/meskw/shop/buy").back().params,
                      (std::vector<std::string>{"10001", "101"}));
            EXPECT_EQ(player()->gold(), gold - 10);
        } else {
            EXPECT_EQ(requestsTo("/meskw/shop/buy").size(), buys) << "nothing bought";
            EXPECT_TRUE(tipShown(ShoppingLayer::kGoodsChangedTip));
            EXPECT_EQ(player()->gold(), gold);
            EXPECT_EQ(shop->selectedCell(), -1);
        }
        RootLayer::getInstance()->dismissDialog(shop, true);
        driver.advanceFrames(1);
        // The check for exactly one goods list request above holds in each round only if the
        // record starts empty.
        server.clearRequests();
    }
}

TEST_F(ShoppingLayerTest, RepliesCopyOnlyWhatTheyCarryAndABuyWithoutItsAwardIsNoBuy) {
    GoodsShopResp reply;
    addShop(reply, 1, 6, 500, 50);
    ShoppingLayer* shop = open(reply, 1);
    BuyGoodsResp noAward;
    noAward.set_price(10);
    noAward.set_currency(1);
    BuyGoodsResp emptyItem = materialBought(10, 1);
    // The award keeps its type and number but loses the item record, so there is nothing to say
    // what would go into the bag.
    emptyItem.mutable_award()->clear_itemaward();
    for (const BuyGoodsResp& r : {noAward, emptyItem}) {
        server.on("shop", "buy", wz::gameserver::Reply::ok(r));
        // Comparing the whole serialised login data catches any change to it, in the bag or
        // elsewhere, without naming fields.
        const std::string before = login()->SerializeAsString();
        shop->selectCell(18);
        shop->SureBuyAgain();
        shop->oKButtonCallBack(nullptr, 0);
        deliver();
        EXPECT_EQ(login()->SerializeAsString(), before);
        EXPECT_TRUE(tipShown(WzModel::kUnreadableReplyTip));
        EXPECT_FALSE(shop->state().shop(1).goods[0].isBuy);
    }

    // A list that leaves out the countdown and the refresh cost keeps both.
    GoodsShopResp sparse;
    GoodsShop* listed = addShop(sparse, 1, 6, 0, 0);
    // addShop() has set both fields to 0, which would be sent as a real value. Clearing them makes
    // them absent, and absent must mean unchanged.
    listed->clear_resetcd();
    listed->clear_resetneedcost();
    server.on("shop", "resetCD", wz::gameserver::Reply::ok(sparse));
    player()->set_gold(1000);
    ASSERT_TRUE(headless::tapControl(driver, button(shop->sceneRoot(), 16)));
    shop->oKChangeItemsBack(nullptr, 0);
    deliver();
    // The countdown began at 500 and some ticks have passed, so the bound is loose; it only has to
    // rule out a reset to 0.
    EXPECT_GT(shop->state().shop(1).resetCD, 400);
    EXPECT_EQ(shop->state().shop(1).resetNeedCost, 50);
}

TEST_F(ShoppingLayerTest, ABuyOrAPaidRefreshAnsweredAfterTheShopClosedStillCounts) {
    GoodsShopResp reply;
    addShop(reply, 1, 6, 500, 50);
    GoodsShopResp paid;
    addShop(paid, 1, 6, 7200, 80);
    paid.set_iscost(true);
    server.on("shop", "buy", wz::gameserver::Reply::ok(materialBought(10, 1)));
    server.on("shop", "resetCD", wz::gameserver::Reply::ok(paid));
    ShoppingLayer* shop = open(reply, 1);
    // Closing the layer would otherwise free it, and it is used again after it is dismissed. The
    // release() at the end gives this reference back.
    shop->retain();
    const int potions = [&] {
        for (const CharBag& b : login()->bagitems())
            if (b.category() == 2 && b.itemid() == 2001) return b.count();
        return 0;
    }();
    shop->selectCell(18);
    shop->SureBuyAgain();
    shop->oKButtonCallBack(nullptr, 0);
    // The shop is closed with the buy still unanswered. The server has taken the money by then, so
    // the reply must be applied to the player even without a shop on screen.
    RootLayer::getInstance()->dismissDialog(shop, true);
    deliver();
    EXPECT_EQ(player()->gold(), 12490);
    int now = 0;
    for (const CharBag& b : login()->bagitems())
        if (b.category() == 2 && b.itemid() == 2001) now = b.count();
    EXPECT_EQ(now, potions + 1);

    shop->oKChangeItemsBack(nullptr, 0);
    deliver();
    // The 12490 left by the buy, less the refresh cost of 50 that was shown; the 80 in the reply
    // is for the next refresh.
    EXPECT_EQ(player()->gold(), 12440) << "the refresh the player paid for";
    shop->release();
}

// The award of an item: into its stack when the player has one, else a new entry of the
// award's number (the award's record comes without a count); an award without its number
// keeps the count its record carries.
TEST_F(ShoppingLayerTest, AnAwardOfAnItemNotYetInTheBagCountsTheAwardsNumber) {
    struct Case {
        const char* what;
        int itemId;
        int before;
        int after;
        int awardNum = 3;      // -1: left out
        int recordCount = -1;  // -1: left out
    } cases[] = {{"a material the player has", 2001, 5, 8},
                 {"one the player has none of", 2003, -1, 3},
                 {"one the player has none of, the award without its number", 2004, -1, 2, -1, 2}};
    int cellIndex = 0;
    GoodsShopResp reply;
    for (int currency : {1, 2, 3}) addShop(reply, currency, 6, 3600, 50);  // no renewal meanwhile
    ShoppingLayer* shop = open(reply, 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BuyGoodsResp bought;
        bought.mutable_award()->set_awardtype(AWARD_ENHANCE_MATERIAL);
        // The setter is skipped for -1, so the field is truly absent from the reply and not sent
        // as a zero or negative number.
        if (c.awardNum >= 0) bought.mutable_award()->set_awardnum(c.awardNum);
        CharBag* item = bought.mutable_award()->mutable_itemaward();
        item->set_id(40 + cellIndex);
        item->set_charid(10001);
        item->set_category(2);
        item->set_itemid(c.itemId);
        if (c.recordCount >= 0) item->set_count(c.recordCount);
        bought.set_currency(1);
        bought.set_price(10);
        server.on("shop", "buy", wz::gameserver::Reply::ok(bought));
        ASSERT_EQ(stock(2, c.itemId), c.before);
        // Each case buys from the next cell, because a cell that has been bought can no longer be
        // chosen.
        buy(shop, cellIndex++);
        deliver();
        driver.advanceSeconds(0.5);
        EXPECT_TRUE(tipShown("购买成功"));
        EXPECT_EQ(stock(2, c.itemId), c.after);
        driver.advanceSeconds(2.0);
    }
}

// A list that answers a countdown of 0 asks again at most once until the shop opens anew.
TEST_F(ShoppingLayerTest, AListAnsweringACountdownOfZeroRenewsOnce) {
    GoodsShopResp reply;
    addShop(reply, 1, 6, 0, 50);
    addShop(reply, 2, 6, 3600, 50);
    addShop(reply, 3, 6, 3600, 50);
    GoodsShopResp zero;
    // The renewed list is as run out as the first. Without a limit the layer would ask again tick
    // after tick for the ten seconds below.
    addShop(zero, 1, 6, 0, 50);
    server.on("shop", "goodslist", wz::gameserver::Reply::ok(zero));
    ShoppingLayer* shop = open(reply, 1);
    for (int second = 0; second < 10; ++second) {
        driver.advanceSeconds(1.0);
        answer();
    }
    EXPECT_EQ(requestsTo("/meskw/shop/goodslist").size(), 1u);
    RootLayer::getInstance()->dismissDialog(shop, true);
    driver.advanceFrames(1);

    // Opened again, the shop renews once more.
    shop = open(reply, 1);
    for (int second = 0; second < 5; ++second) {
        driver.advanceSeconds(1.0);
        answer();
    }
    EXPECT_EQ(requestsTo("/meskw/shop/goodslist").size(), 2u);
    // The loading indicator's count has to be back at 0 once all replies are in; a leftover would
    // mean a request that never ended its wait.
    EXPECT_EQ(WzLoading::getCount(), 0);
}

}  // namespace

namespace {

// The refresh dialog shows the gold shop's cost, 50; while it stays open the shop's countdown
// may run out and a renewal land with new goods and a cost of 80. OK re-rolls the goods shown
// at the cost shown, or, when they were renewed under it, closes with the tip and sends
// nothing. At a player's two paces.
TEST_F(ShoppingLayerTest, APaidRefreshOverARenewalReRollsNothing) {
    struct Case {
        const char* what;
        int countdown;  // of the gold shop when it opens
        bool renewedUnder;
    } cases[] = {{"no renewal under the dialog", 3600, false}, {"a renewal under the dialog", 2, true}};
    for (double pace : {0.5, 2.0}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (pace < 1 ? ", quick" : ", slow"));
            // Rounds that pay leave 950 behind, so each starts again from a known sum.
            player()->set_gold(1000);
            GoodsShopResp opening;
            addShop(opening, 1, 6, c.countdown, 50);
            GoodsShopResp renewal;
            GoodsShop* renewed = addShop(renewal, 1, 6, 3600, 80);
            // Moves the ids from 101-106 to 1101-1106, so the goods of the renewal can be told
            // from those shown when the dialog opened.
            for (CharGoods& g : *renewed->mutable_goods()) g.set_id(g.id() + 1000);
            server.on("shop", "goodslist", wz::gameserver::Reply::ok(renewal));
            GoodsShopResp paid = renewal;
            paid.set_iscost(true);
            server.on("shop", "resetCD", wz::gameserver::Reply::ok(paid));
            // Requests are not cleared between rounds, so each round compares with the count it
            // started from.
            const std::size_t refreshesBefore = requestsTo("/meskw/shop/resetCD").size();
            ShoppingLayer* shop = open(opening, 1);
            ASSERT_TRUE(
                headless::tapControl(driver, button(shop->sceneRoot(), ShoppingLayer::kRefreshButton)));
            // At the slow pace these two seconds already equal the short countdown, so it can run
            // out at once; at the quick pace it runs out during the reading time below.
            driver.advanceSeconds(pace);
            auto* dialog = dynamic_cast<WzConfirmDialog*>(openTip());
            ASSERT_NE(dialog, nullptr);
            CCNode* panel = dialog->getSceneRoot()->getChildByTag(kMainUIPictureAndTexts - 2);
            // The dialog must keep showing the cost it opened with, whatever happens to the shop
            // behind it.
            EXPECT_EQ(text(panel, WzConfirmDialog::kText1Tag), "50");
            // The player reads the dialog; the countdown goes on.
            for (int s = 0; s < 3; ++s) {
                driver.advanceSeconds(1.0);
                answer();
            }
            // Makes sure the round is in the situation it names before OK is tapped: the cost is
            // 80 once the renewal has landed, and 50 otherwise.
            ASSERT_EQ(shop->state().shop(1).resetNeedCost, c.renewedUnder ? 80 : 50);
            ASSERT_TRUE(headless::tapControl(driver, button(panel, WzConfirmDialog::kOkTag)));
            // Used instead of deliver() because the renewed round sends nothing, so there may be
            // no reply to take.
            answer();
            if (c.renewedUnder) {
                EXPECT_TRUE(tipShown(ShoppingLayer::kGoodsChangedTip));
                EXPECT_EQ(openTip(), nullptr) << "the dialog closed";
                EXPECT_EQ(requestsTo("/meskw/shop/resetCD").size(), refreshesBefore) << "nothing re-rolled";
                EXPECT_EQ(player()->gold(), 1000) << "nothing charged";
                EXPECT_EQ(shop->state().shop(1).goods[0].id, 1101) << "the renewed goods stay";
            } else {
                EXPECT_EQ(requestsTo("/meskw/shop/resetCD").size(), refreshesBefore + 1);
                EXPECT_EQ(player()->gold(), 950) << "the cost the dialog showed";
            }
            driver.advanceSeconds(pace);
            RootLayer::getInstance()->removeTip();
            // Closes the shop as well as any dialog, so the next round opens a new layer with its
            // own countdown.
            RootLayer::getInstance()->dismissAllDialog();
            driver.advanceFrames(1);
        }
    }
}

}  // namespace
