// Every trade of the bag and the goods shop, played with real touches on the demo's screens and
// answered by the local game server with the demo's reply or with one that leaves out what its
// success needs, names another record or pays in another currency. A reply that lacks what its
// success needs is refused: the tip, the stored login as it was. One that leaves out only what
// it need not carry is taken, and only what it carries is stored. Each row plays at a player's
// two paces: the clock runs 0.5 s or 2 s after every tap and after the reply.
#include "BagTestSupport.h"
#include "GridScrollViewItem.h"
#include "Reply.h"
#include "ShoppingLayer.h"
#include "WzBagLayer.h"
#include "WzConfirmDialog.h"
#include "WzLoading.h"
#include "WzModel.h"
#include "network/CCHttpClient.h"
#include "testing/WidgetDriver.h"

#include <functional>
#include <ostream>
#include <string>
#include <tuple>

namespace {

using namespace cocos2d;
using namespace cocos2d::extension;
using wz::gameserver::Reply;

// What the player does.
enum class Trade { kSell, kPremiumSale, kBagBuy, kCompose, kReset, kShopBuy, kShopRefresh, kShopRenewal };

// Row and the fixture need each other: Row's screen callback takes the fixture by reference, and
// the fixture's parameter holds a Row. Declaring the class first breaks that circle.
class TradeRepliesTest;
// What a taken reply stores: the stored login before the trade, changed as the reply says.
using Expected = std::function<void(LoginResp& expected)>;

// One trade with one reply. Refused rows stop after the flag, which leaves the last two members as
// empty functions. A taken row must give its stored change, because the test calls it without a
// check and an empty std::function throws when called; screen may stay empty.
struct Row {
    const char* name;
    Trade trade;
    const char* action;  // the request the trade sends, "bag/sell"
    std::function<Reply()> reply;
    // True: a tip must show and the stored login must equal the copy made before the trade. False:
    // that copy is changed by stored first and then compared.
    bool refused;
    Expected stored;                                // taken rows
    std::function<void(TradeRepliesTest&)> screen;  // optional: what the screen shows after
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in Row's namespace. A
// failing case then prints the row's name instead of the raw bytes of the struct.
void PrintTo(const Row& row, std::ostream* out) {
    *out << row.name;
}

using bagtest::entry;
using bagtest::piece;
using bagtest::player;

// Removes the first match and returns at once, as the loop must not go on over a changed list.
// Swapping with the last element can change the order of the entries; in the premium sale the
// stack was appended last, so it swaps with itself and the others keep their places.
void removeEntry(LoginResp& l, int category, int itemId) {
    auto* bag = l.mutable_bagitems();
    for (int i = 0; i < bag->size(); ++i) {
        if (bag->Get(i).category() != category || bag->Get(i).itemid() != itemId) continue;
        bag->SwapElements(i, bag->size() - 1);
        bag->RemoveLast();
        return;
    }
}

using bagtest::demoWith;
using bagtest::differences;

// Runs one row at one pace. setUpTrade fills either bag or shop, never both, and playTrade and the
// checks rely on that choice, so it has to come first. The stored login is the state both sides
// share: the screens change it, the test compares it.
class TradeRepliesTest : public bagtest::DemoClientTest,
                         public ::testing::WithParamInterface<std::tuple<Row, double>> {
protected:
    const Row& row() const { return std::get<0>(GetParam()); }
    double pace() const { return std::get<1>(GetParam()); }

    // A tap as a player makes it, then the clock runs on.
    void press(CCNode* parent, int tag) {
        // A failed ASSERT leaves this helper alone, not its caller. The test therefore wraps
        // setUpTrade and playTrade in ASSERT_NO_FATAL_FAILURE, which ends it once the helper chain
        // has returned.
        auto* control = bagtest::button(parent, tag);
        ASSERT_NE(control, nullptr) << "no button " << tag;
        ASSERT_TRUE(headless::tapControl(driver, control)) << tag;
        driver.advanceSeconds(pace());
    }
    // For what is hit by its place on the screen and not by a button's tag: grid cells and goods.
    void pressAt(const CCPoint& at) {
        driver.tap(at);
        driver.advanceSeconds(pace());
    }
    // The cell of the entry in the tab's list, tapped where it stands on the screen.
    void tapEntry(int tabButton, int tab, int category, int itemId) {
        // The tab button is tapped only when another tab is shown, so no tap and no pace is spent
        // on a tab that is already open.
        if (bag->currentTab() != tab) press(bag->sceneRoot(), tabButton);
        const std::vector<CharBag>& list = bag->model().list(tab);
        for (size_t i = 0; i < list.size(); ++i) {
            // Equipment is known by its equipment id, fragments and materials by their item id.
            // The category is compared as well, since the two kinds of number may coincide.
            const int its = category == BagModel::kEquipment ? list[i].equipid() : list[i].itemid();
            if (list[i].category() != category || its != itemId) continue;
            // The place in the tab's list is also the cell's index in the grid. A null cell means
            // the entry has no cell to touch, which must fail here before its centre is asked for.
            GridScrollViewItem* cell = bag->grid()->GetItemInCell(static_cast<int>(i));
            ASSERT_NE(cell, nullptr) << "entry " << itemId << " is not on the screen";
            pressAt(headless::worldCentreOf(cell));
            return;
        }
        // Reached only when no entry matched, because the loop returns after its tap.
        FAIL() << "no entry " << itemId << " in tab " << tab;
    }
    // The OK of the scene-file dialog on top of the tip container.
    void pressDialogOk(int panelTag) {
        // The cast gives null both when no tip is open and when the open one is of another kind,
        // so one assertion covers both.
        auto* dialog = dynamic_cast<WzConfirmDialog*>(openTip());
        ASSERT_NE(dialog, nullptr) << "no dialog";
        press(dialog->getSceneRoot()->getChildByTag(panelTag), WzConfirmDialog::kOkTag);
    }
    // A tap on the goods, then on its confirmation's OK (the right one of its two buttons).
    void buyGoods(int i) {
        // The box is in the coordinates of the cell's parent. Adding the shop's horizontal design
        // offset turns it into a screen position, and 50 units from the lower left corner puts the
        // touch inside the cell, off its edge.
        const CCRect box = shopCell(i)->boundingBox();
        pressAt(CCPoint(box.origin.x + shop->designOffset.x + 50, box.origin.y + 50));
        auto* dialog = dynamic_cast<WzConfirmDialog*>(openTip());
        ASSERT_NE(dialog, nullptr);
        CCControl* ok = bagtest::rightButton(dialog);
        ASSERT_NE(ok, nullptr);
        ASSERT_TRUE(headless::tapControl(driver, ok));
        driver.advanceSeconds(pace());
    }

    // Prepares the stored login before the screen opens, so that the screen is built with the
    // added stack and counter. The test copies the login after this, which makes these additions
    // part of what a refused trade must leave unchanged.
    void setUpTrade() {
        switch (row().trade) {
            // Five stones, of which one is sold since nothing raises the count on the sell panel:
            // 5 - 1 = 4, the count soldOneStone expects.
            case Trade::kSell:
                *login()->add_bagitems() = stack(10, 2003, 5);
                break;
            // This sale takes the whole stack, so all seven pieces go and premiumSold expects the
            // entry itself to be gone.
            case Trade::kPremiumSale:
                *login()->add_bagitems() = stack(9, 2004, 7);
                break;
            case Trade::kBagBuy:
                *login()->add_bagitems() = stack(10, 2003, 5);
                // Two purchases left of five. Without a counter the bag reads 0/0 and answers the
                // buy button with a dialog, so no request would be sent.
                addCounter(WzBagLayer::kBuyCounter, 2, 5);
                break;
            // The compose, the reset and the shop trades work with what the demo login already
            // holds.
            default:
                break;
        }
        // Compares by the order of the enumerators: the shop's trades must stay behind the bag's
        // in Trade, or a bag trade would open the shop and leave bag null.
        if (row().trade >= Trade::kShopBuy) {
            // The demo's goods are handed straight to the layer and not asked from the server.
            // That way the first goodslist request the server sees is the renewal, and the check
            // for exactly one request holds. The first list belongs to shop 1, the gold shop.
            GoodsShopResp goods = bagtest::demoReply<GoodsShopResp>("shop/goodslist");
            // The gold shop renews a few seconds after it opens.
            if (row().trade == Trade::kShopRenewal) goods.mutable_shoplist(0)->set_resetcd(3);
            shop = ShoppingLayer::open(&goods, 1);
        } else {
            bag = WzBagLayer::openFromHub();
        }
        // At the slow pace 2 s pass here, less than the renewal's countdown of 3 s. The countdown
        // thus runs out during playTrade, after the login was copied and the replies were held; a
        // countdown of 2 s or less could run out too early.
        driver.advanceSeconds(pace());
    }
    // A stack of a material whose currency the game data names: 2003 sells and is bought for
    // gold, 2004 (a premium-sale material) sells for premium coin.
    static CharBag stack(int id, int itemId, int count) {
        CharBag e;
        e.set_id(id);
        e.set_charid(10001);
        e.set_category(BagModel::kMaterial);
        e.set_itemid(itemId);
        e.set_count(count);
        e.set_status(0);
        return e;
    }

    // Taps its way to the button that sends the request and stops there; the test holds the reply
    // back. On the material panel 6 leads to selling and 7 to buying, on the soul panel 6 leads to
    // composing, and 10 confirms on each of the three panels that follow. On the equipment panel
    // 16 opens the reset, which 15 sends.
    void playTrade() {
        switch (row().trade) {
            case Trade::kSell:
                tapEntry(WzBagLayer::kTabMaterialButton, BagModel::kTabMaterial, BagModel::kMaterial, 2003);
                press(bag->panel(WzBagLayer::kMaterialPanel), 6);
                press(bag->panel(WzBagLayer::kSellPanel), 10);
                break;
            case Trade::kPremiumSale:
                // The same button 6 as for the stones, but for this material it opens a question
                // and no sell panel. Its OK sends the request.
                tapEntry(WzBagLayer::kTabMaterialButton, BagModel::kTabMaterial, BagModel::kMaterial, 2004);
                press(bag->panel(WzBagLayer::kMaterialPanel), 6);
                pressDialogOk(kMainUITwoTexts - 2);
                break;
            case Trade::kBagBuy:
                tapEntry(WzBagLayer::kTabMaterialButton, BagModel::kTabMaterial, BagModel::kMaterial, 2003);
                press(bag->panel(WzBagLayer::kMaterialPanel), 7);
                press(bag->panel(WzBagLayer::kBuyPanel), 10);
                break;
            case Trade::kCompose:
                // The archer, because the replies of these rows are made from the demo's archer
                // compose and a hero of another kind is refused.
                tapEntry(WzBagLayer::kTabSoulButton, BagModel::kTabSoul, BagModel::kSoul, 2102);
                press(bag->panel(WzBagLayer::kSoulPanel), 6);
                press(bag->panel(WzBagLayer::kComposePanel), 10);
                break;
            case Trade::kReset:
                tapEntry(WzBagLayer::kTabEquipButton, BagModel::kTabEquip, BagModel::kEquipment, 502);
                press(bag->panel(WzBagLayer::kEquipPanel), 16);
                press(bag->panel(WzBagLayer::kResetPanel), 15);
                break;
            case Trade::kShopBuy:
                buyGoods(0);
                break;
            case Trade::kShopRefresh:
                press(shop->sceneRoot(), ShoppingLayer::kRefreshButton);
                pressDialogOk(kMainUIPictureAndTexts - 2);
                break;
            // The 3 s countdown has about 2.5 s left at the quick pace and 1 s at the slow one, so
            // a few steps are enough; ten is the bound if no request comes. Stopping at the first
            // request keeps a second renewal out of the count.
            case Trade::kShopRenewal:
                // The countdown runs out; the shop asks for its goods on its own.
                for (int s = 0; s < 10 && requestsTo("/meskw/shop/goodslist").empty(); ++s)
                    driver.advanceSeconds(1.0);
                break;
        }
    }
    // The goods and refresh costs of the three shops, without the countdowns.
    std::string shopGoods() const {
        // Writes the goods as one text, so a single comparison shows a changed price, cost or
        // bought mark. Shop 1 at cost 50 with goods 102 bought for 300 would read
        // "1:50,102/300b;". Countdowns have to stay out, since they change as the clock runs.
        std::string text;
        // Shops are numbered from 1, hence the inclusive upper bound.
        for (int s = 1; s <= GoodsShopState::kShops; ++s) {
            text += std::to_string(s) + ":" + std::to_string(shop->state().shop(s).resetNeedCost);
            for (const sGoodsInfo& g : shop->state().shop(s).goods)
                text += "," + std::to_string(g.id) + "/" + std::to_string(g.price) + (g.isBuy ? "b" : "");
            text += ";";
        }
        return text;
    }

public:
    // Public, like the two layers below, because the rows' screen callbacks are plain lambdas
    // outside the class. The cells carry consecutive tags from kFirstCell on.
    CCNode* shopCell(int i) { return shop->sceneRoot()->getChildByTag(ShoppingLayer::kFirstCell + i); }
    // Null until setUpTrade has run. The fixture takes no reference to either layer, and a
    // non-null shop is how the test knows a shop trade.
    WzBagLayer* bag = nullptr;
    ShoppingLayer* shop = nullptr;
};

// The order matters: set the reply, open the screen, copy the login, hold the replies, play, prove
// that one request went out, and only then let the reply land. What the trade did is read after
// the clock has run on.
TEST_P(TradeRepliesTest, TheReplyIsTakenOnlyWithWhatItsSuccessNeeds) {
    const Row& r = row();
    const std::string path = std::string("/meskw/") + r.action;
    // Splits the action for the server, which takes the two parts apart: in "bag/sell" the slash
    // is at 3, which gives "bag" and "sell".
    const std::size_t slash = std::string(r.action).find('/');
    server.on(std::string(r.action).substr(0, slash), std::string(r.action).substr(slash + 1),
              [reply = r.reply()](const wz::gameserver::RecordedRequest&) { return reply; });
    ASSERT_NO_FATAL_FAILURE(setUpTrade());
    // Stays empty for the bag's trades, which have no shop to read.
    const std::string goodsBefore = shop ? shopGoods() : "";
    // A full copy, so what the trade does to the stored login cannot reach it.
    LoginResp expected = *login();

    // Held before the first tap, because the clock also runs after the tap that sends. Without
    // this the reply could land inside playTrade, before the request was counted.
    server.holdReplies();
    ASSERT_NO_FATAL_FAILURE(playTrade());
    ASSERT_TRUE(server.waitForRequests(1));
    ASSERT_EQ(requestsTo(path).size(), 1u) << allLogs();
    server.releaseReplies();
    // Delivers exactly as many replies as the client still waits for, and skips the call when
    // nothing is pending.
    if (const unsigned int out = CCHttpClient::getInstance()->pendingCount()) deliver(out);
    if (r.refused) {
        // A reply that carries an error result gives the refused tip, one that lacks something the
        // unreadable tip. The row does not say which, so either passes.
        EXPECT_TRUE(tipShown(WzModel::kUnreadableReplyTip) || tipShown(WzModel::kRefusedTip)) << allLogs();
        EXPECT_FALSE(tipShown(ShoppingLayer::kBought));
    }
    driver.advanceSeconds(pace());
    // The composed fragments leave the bag at the end of the show, so composedTheArcher's count is
    // right only after this wait.
    driver.advanceSeconds(2.0);  // a compose show, a second renewal's tick

    if (!r.refused) r.stored(expected);
    EXPECT_EQ(differences(expected, *login()), "");
    // The stored login alone would not show a refused reply that had still replaced the goods on
    // the screen, so the shop's own state is compared too.
    if (r.refused && shop) EXPECT_EQ(shopGoods(), goodsBefore);
    if (r.screen) r.screen(*this);
    // Counted again after the clock has run, so a repeated request would show up here.
    EXPECT_EQ(requestsTo(path).size(), 1u) << "nothing more was sent";
    EXPECT_EQ(WzLoading::getCount(), 0);
}

// The demo's sale: one of the five stones for 60 gold.
void soldOneStone(LoginResp& l) {
    player(l).set_gold(player(l).gold() + 60);
    entry(l, 2, 2003)->set_count(4);
}
// The 70 coins are the amount the row writes into the reply. A sold-out stack leaves no entry with
// a count of zero, so the entry is removed.
void premiumSold(LoginResp& l) {
    player(l).set_lancoin(player(l).lancoin() + 70);
    removeEntry(l, 2, 2004);
}
// One stone for 100 gold: 5 + 1 = 6 in the stack, and the purchases left fall from 2 to 1.
void boughtOneStone(LoginResp& l) {
    player(l).set_gold(player(l).gold() - 100);
    entry(l, 2, 2003)->set_count(6);
    for (CharDailyCounter& c : *l.mutable_dailycounterlist())
        if (c.type() == WzBagLayer::kBuyCounter) c.set_value(c.value() - 1);
}
// Ten fragments make the archer, so 12 - 10 = 2 are left. The hero is copied from the same demo
// reply the server sends, so each of his fields has to arrive in the stored login.
void composedTheArcher(LoginResp& l) {
    player(l).set_gold(player(l).gold() - 1000);
    entry(l, 1, 2102)->set_count(2);
    ComposeResp demo = bagtest::demoReply<ComposeResp>("bag/compose.archer");
    *l.add_robotfs() = demo.newrobot();
}
// The demo's reset of piece 502, with the values the reply carries (-1: left out).
Expected rolled(int hp, int atk, int spd) {
    // The three values are captured by copy, as the function runs long after rolled has returned.
    // rolled(-1, 5, 2) keeps the stored hp and writes atk 5 and spd 2; the coins are charged
    // whichever value is left out.
    return [hp, atk, spd](LoginResp& l) {
        player(l).set_lancoin(player(l).lancoin() - WzBagLayer::kResetCost);
        Equip* e = piece(l, 502);
        if (hp >= 0) e->set_hp(hp);
        if (atk >= 0) e->set_atk(atk);
        if (spd >= 0) e->set_spd(spd);
    };
}
// The demo holds five of potion 2001, and two more make 7.
void boughtTwoPotions(LoginResp& l) {
    player(l).set_gold(player(l).gold() - 300);
    entry(l, 2, 2001)->set_count(7);
}
// An empty body and not an empty function: a taken row's stored change is called without a check.
void chargedNothing(LoginResp&) {}
// The price is the 50 the dialog showed. PaidRefresh also brings a new cost of 80, which applies
// to the next refresh and must not be what is charged here.
void chargedTheCostShown(LoginResp& l) {
    player(l).set_gold(player(l).gold() - 50);
}

// Each name becomes part of a test's name, so it must be unique and made of letters, digits or
// underscores. The replies are built from the demo's own with one thing changed, so a refusal
// points to that change.
const Row kRows[] = {
    // bag/sell: the money comes in the entry's currency, gold for the stones.
    {"Sale", Trade::kSell, "bag/sell", demoWith<SellItemResp>("bag/sell"), false, soldOneStone},
    {"SaleWithoutItsMoney", Trade::kSell, "bag/sell",
     demoWith<SellItemResp>("bag/sell", [](SellItemResp& m) { m.clear_gainmoney(); }), true},
    {"SaleWithoutItsCurrency", Trade::kSell, "bag/sell",
     demoWith<SellItemResp>("bag/sell", [](SellItemResp& m) { m.clear_currency(); }), true},
    {"SaleInPremiumCoin", Trade::kSell, "bag/sell",
     demoWith<SellItemResp>("bag/sell", [](SellItemResp& m) { m.set_currency(2); }), true},
    {"SaleInAnUnknownCurrency", Trade::kSell, "bag/sell",
     demoWith<SellItemResp>("bag/sell", [](SellItemResp& m) { m.set_currency(7); }), true},
    {"SaleRefusedInItsMessage", Trade::kSell, "bag/sell",
     demoWith<SellItemResp>("bag/sell", [](SellItemResp& m) { m.set_result(7); }), true},
    {"SaleEmpty", Trade::kSell, "bag/sell", [] { return Reply::ok(SellItemResp()); }, true},
    // The premium sale of a whole stack, in premium coin.
    {"PremiumSale", Trade::kPremiumSale, "bag/sell",
     demoWith<SellItemResp>("bag/sell", [](SellItemResp& m) { m.set_gainmoney(70), m.set_currency(2); }), false,
     premiumSold},
    {"PremiumSaleWithoutItsMoney", Trade::kPremiumSale, "bag/sell",
     demoWith<SellItemResp>("bag/sell", [](SellItemResp& m) { m.clear_gainmoney(), m.set_currency(2); }), true},
    {"PremiumSaleWithoutItsCurrency", Trade::kPremiumSale, "bag/sell",
     demoWith<SellItemResp>("bag/sell", [](SellItemResp& m) { m.set_gainmoney(70), m.clear_currency(); }), true},
    {"PremiumSaleInGold", Trade::kPremiumSale, "bag/sell",
     demoWith<SellItemResp>("bag/sell", [](SellItemResp& m) { m.set_gainmoney(70), m.set_currency(1); }), true},
    // bag/buy: the price in the item's currency, gold for the stones.
    {"Buy", Trade::kBagBuy, "bag/buy", demoWith<BuyItemResp>("bag/buy"), false, boughtOneStone},
    {"BuyWithoutItsCost", Trade::kBagBuy, "bag/buy",
     demoWith<BuyItemResp>("bag/buy", [](BuyItemResp& m) { m.clear_cost(); }), true},
    {"BuyWithoutItsCurrency", Trade::kBagBuy, "bag/buy",
     demoWith<BuyItemResp>("bag/buy", [](BuyItemResp& m) { m.clear_currency(); }), true},
    {"BuyInPremiumCoin", Trade::kBagBuy, "bag/buy",
     demoWith<BuyItemResp>("bag/buy", [](BuyItemResp& m) { m.set_currency(2); }), true},
    {"BuyEmpty", Trade::kBagBuy, "bag/buy", [] { return Reply::ok(BuyItemResp()); }, true},
    // bag/compose: the archer from his fragments, a new hero of his kind, for its price.
    {"Compose", Trade::kCompose, "bag/compose", demoWith<ComposeResp>("bag/compose.archer"), false, composedTheArcher},
    {"ComposeWithoutItsCost", Trade::kCompose, "bag/compose",
     demoWith<ComposeResp>("bag/compose.archer", [](ComposeResp& m) { m.clear_cost(); }), true},
    {"ComposeWithoutTheHero", Trade::kCompose, "bag/compose",
     demoWith<ComposeResp>("bag/compose.archer", [](ComposeResp& m) { m.clear_newrobot(); }), true},
    {"ComposeOfAHeroWithAStoredHeroesId", Trade::kCompose, "bag/compose",
     demoWith<ComposeResp>("bag/compose.archer", [](ComposeResp& m) { m.mutable_newrobot()->mutable_robot()->set_id(11); }),
     true},
    {"ComposeOfAHeroOfIdZero", Trade::kCompose, "bag/compose",
     demoWith<ComposeResp>("bag/compose.archer", [](ComposeResp& m) { m.mutable_newrobot()->mutable_robot()->set_id(0); }),
     true},
    {"ComposeOfAnotherKind", Trade::kCompose, "bag/compose",
     demoWith<ComposeResp>("bag/compose.archer",
                           [](ComposeResp& m) { m.mutable_newrobot()->mutable_robot()->set_robotid(1); }),
     true},
    {"ComposeWithoutTheHerosKind", Trade::kCompose, "bag/compose",
     demoWith<ComposeResp>("bag/compose.archer", [](ComposeResp& m) { m.mutable_newrobot()->mutable_robot()->clear_robotid(); }),
     true},
    // equip/resetAttr: the piece sent, with the values rolled; its other fields stay.
    {"Reset", Trade::kReset, "equip/resetAttr", demoWith<EquipResetAttrResp>("equip/resetAttr.leather"), false,
     rolled(85, 5, 2)},
    {"ResetWithoutHp", Trade::kReset, "equip/resetAttr",
     demoWith<EquipResetAttrResp>("equip/resetAttr.leather", [](EquipResetAttrResp& m) { m.mutable_equip()->clear_hp(); }),
     false, rolled(-1, 5, 2)},
    {"ResetWithoutAtk", Trade::kReset, "equip/resetAttr",
     demoWith<EquipResetAttrResp>("equip/resetAttr.leather", [](EquipResetAttrResp& m) { m.mutable_equip()->clear_atk(); }),
     false, rolled(85, -1, 2)},
    {"ResetWithoutSpd", Trade::kReset, "equip/resetAttr",
     demoWith<EquipResetAttrResp>("equip/resetAttr.leather", [](EquipResetAttrResp& m) { m.mutable_equip()->clear_spd(); }),
     false, rolled(85, 5, -1)},
    {"ResetWithoutThePiecesOtherFields", Trade::kReset, "equip/resetAttr",
     demoWith<EquipResetAttrResp>("equip/resetAttr.leather",
                                  [](EquipResetAttrResp& m) {
                                      // The id stays in the reply, as it tells which piece was
                                      // rolled. The four fields cleared here are not needed, and
                                      // the stored ones must survive their absence.
                                      Equip* e = m.mutable_equip();
                                      e->clear_charid(), e->clear_robotid(), e->clear_equipid(), e->clear_slot();
                                  }),
     false, rolled(85, 5, 2)},
    {"ResetOfAnotherStoredPiece", Trade::kReset, "equip/resetAttr",
     demoWith<EquipResetAttrResp>("equip/resetAttr.leather", [](EquipResetAttrResp& m) { m.mutable_equip()->set_id(501); }),
     true},
    {"ResetOfAPieceNotStored", Trade::kReset, "equip/resetAttr",
     demoWith<EquipResetAttrResp>("equip/resetAttr.leather", [](EquipResetAttrResp& m) { m.mutable_equip()->set_id(999); }),
     true},
    {"ResetWithoutTheValues", Trade::kReset, "equip/resetAttr",
     demoWith<EquipResetAttrResp>("equip/resetAttr.leather",
                                  [](EquipResetAttrResp& m) {
                                      // With the right id but no value at all nothing was rolled,
                                      // so this is refused, while a reply that lacks just one
                                      // value is taken.
                                      m.mutable_equip()->clear_hp(), m.mutable_equip()->clear_atk(),
                                          m.mutable_equip()->clear_spd();
                                  }),
     true},
    {"ResetWithoutThePiece", Trade::kReset, "equip/resetAttr",
     demoWith<EquipResetAttrResp>("equip/resetAttr.leather", [](EquipResetAttrResp& m) { m.clear_equip(); }), true},
    // shop/buy: two potions of the gold shop for 300 gold.
    {"ShopBuy", Trade::kShopBuy, "shop/buy", demoWith<BuyGoodsResp>("shop/buy.potions"), false, boughtTwoPotions,
     [](TradeRepliesTest& t) { EXPECT_TRUE(t.shop->state().shop(1).goods[0].isBuy); }},
    {"ShopBuyWithoutItsPrice", Trade::kShopBuy, "shop/buy",
     demoWith<BuyGoodsResp>("shop/buy.potions", [](BuyGoodsResp& m) { m.clear_price(); }), true},
    {"ShopBuyWithoutItsCurrency", Trade::kShopBuy, "shop/buy",
     demoWith<BuyGoodsResp>("shop/buy.potions", [](BuyGoodsResp& m) { m.clear_currency(); }), true},
    {"ShopBuyInPremiumCoin", Trade::kShopBuy, "shop/buy",
     demoWith<BuyGoodsResp>("shop/buy.potions", [](BuyGoodsResp& m) { m.set_currency(2); }), true},
    {"ShopBuyWithoutItsAward", Trade::kShopBuy, "shop/buy",
     demoWith<BuyGoodsResp>("shop/buy.potions", [](BuyGoodsResp& m) { m.clear_award(); }), true},
    {"ShopBuyOfAnAwardWithoutItsItem", Trade::kShopBuy, "shop/buy",
     demoWith<BuyGoodsResp>("shop/buy.potions", [](BuyGoodsResp& m) { m.mutable_award()->clear_itemaward(); }), true},
    {"ShopBuyOfAnOwnedItemWithoutItsNumber", Trade::kShopBuy, "shop/buy",
     demoWith<BuyGoodsResp>("shop/buy.potions", [](BuyGoodsResp& m) { m.mutable_award()->clear_awardnum(); }), true},
    {"ShopBuyOfAStoredPiece", Trade::kShopBuy, "shop/buy",
     demoWith<BuyGoodsResp>("shop/buy.potions",
                            [](BuyGoodsResp& m) {
                                // The award becomes a piece of equipment whose id the player
                                // already has. A bought piece has to be a new one, so this must
                                // not overwrite or double piece 502.
                                m.mutable_award()->set_awardtype(AWARD_EQUIP);
                                m.mutable_award()->mutable_equipaward()->set_id(502);
                            }),
     true},
    {"ShopBuyEmpty", Trade::kShopBuy, "shop/buy", [] { return Reply::ok(BuyGoodsResp()); }, true},
    // shop/resetCD: charged at the cost the dialog showed (50), when the reply says it was; a
    // reply that says it was free charges nothing.
    {"Refresh", Trade::kShopRefresh, "shop/resetCD",
     demoWith<GoodsShopResp>("shop/resetCD", [](GoodsShopResp& m) { m.set_iscost(false); }), false,
     chargedNothing},
    {"PaidRefresh", Trade::kShopRefresh, "shop/resetCD",
     demoWith<GoodsShopResp>("shop/resetCD",
                             [](GoodsShopResp& m) {
                                 m.set_iscost(true);
                                 // The next refresh's cost. The login must lose 50 while the shop
                                 // goes on to show 80, which proves that the charge is not read
                                 // from the new list.
                                 m.mutable_shoplist(0)->set_resetneedcost(80);
                             }),
     false, chargedTheCostShown,
     [](TradeRepliesTest& t) { EXPECT_EQ(t.shop->state().shop(1).resetNeedCost, 80); }},
    {"RefreshWithoutItsCharge", Trade::kShopRefresh, "shop/resetCD",
     demoWith<GoodsShopResp>("shop/resetCD", [](GoodsShopResp& m) { m.clear_iscost(); }), true},
    {"RefreshOfAnotherShop", Trade::kShopRefresh, "shop/resetCD",
     demoWith<GoodsShopResp>("shop/resetCD",
                             [](GoodsShopResp& m) {
                                 // Marked as paid, so that the missing shop is what gets the reply
                                 // refused and not a missing charge.
                                 m.set_iscost(true);
                                 // Drops the first list, the one of shop 1 that asked, and leaves
                                 // the others.
                                 m.mutable_shoplist()->DeleteSubrange(0, 1);
                             }),
     true},
    {"RefreshEmpty", Trade::kShopRefresh, "shop/resetCD", [] { return Reply::ok(GoodsShopResp()); }, true},
    // shop/goodslist after the countdown: free, and for the shop that asked.
    {"Renewal", Trade::kShopRenewal, "shop/goodslist",
     demoWith<GoodsShopResp>("shop/goodslist",
                             [](GoodsShopResp& m) { m.mutable_shoplist(0)->mutable_goods(0)->set_price(333); }),
     false, chargedNothing, [](TradeRepliesTest& t) { EXPECT_EQ(t.shop->state().shop(1).goods[0].price, 333); }},
    {"RenewalWithAGoodsWithoutItsPrice", Trade::kShopRenewal, "shop/goodslist",
     demoWith<GoodsShopResp>("shop/goodslist",
                             [](GoodsShopResp& m) { m.mutable_shoplist(0)->mutable_goods(2)->clear_price(); }),
     false, chargedNothing,
     [](TradeRepliesTest& t) {
         // Goods without a price become an empty place with id 0, and its cell is hidden. The
         // reply as a whole is still taken.
         EXPECT_EQ(t.shop->state().shop(1).goods[2].id, 0) << "no price, no goods";
         EXPECT_FALSE(t.shopCell(2)->isVisible());
         // The neighbour keeps its index: the place is emptied, not closed up, so the goods and
         // their cells still match.
         EXPECT_EQ(t.shop->state().shop(1).goods[1].id, 102);
     }},
    {"RenewalWithoutItsCountdownAndCost", Trade::kShopRenewal, "shop/goodslist",
     demoWith<GoodsShopResp>("shop/goodslist",
                             [](GoodsShopResp& m) {
                                 // Both are optional in a renewal. The earlier cost of 50 has to
                                 // stay; a missing field read as its default would make the next
                                 // refresh cost 0.
                                 m.mutable_shoplist(0)->clear_resetcd();
                                 m.mutable_shoplist(0)->clear_resetneedcost();
                             }),
     false, chargedNothing, [](TradeRepliesTest& t) { EXPECT_EQ(t.shop->state().shop(1).resetNeedCost, 50); }},
    {"RenewalSaidToBePaid", Trade::kShopRenewal, "shop/goodslist",
     demoWith<GoodsShopResp>("shop/goodslist", [](GoodsShopResp& m) { m.set_iscost(true); }), true},
    {"RenewalOfAnotherShop", Trade::kShopRenewal, "shop/goodslist",
     demoWith<GoodsShopResp>("shop/goodslist", [](GoodsShopResp& m) { m.mutable_shoplist()->DeleteSubrange(0, 1); }),
     true},
};

// Combine pairs every row with both paces, so a new row brings two tests.
INSTANTIATE_TEST_SUITE_P(Trades, TradeRepliesTest,
                         ::testing::Combine(::testing::ValuesIn(kRows), ::testing::Values(0.5, 2.0)),
                         [](const ::testing::TestParamInfo<std::tuple<Row, double>>& info) {
                             // Gives names such as "Sale_Quick" for 0.5 s and "Sale_Slow" for 2 s.
                             // Two paces on the same side of 1 would produce the same name twice,
                             // which GoogleTest does not accept.
                             return std::string(std::get<0>(info.param).name) +
                                    (std::get<1>(info.param) < 1 ? "_Quick" : "_Slow");
                         });

}  // namespace
