// The bag screen on the demo's scenes and game data, with the demo player: its panels per
// category, the sell, buy and compose panels with their refusals, the attribute reset, the
// trade replies from the local game server and the guide's hand.
#include "WzBagLayer.h"

#include "BagTestSupport.h"
#include "GridScrollViewItem.h"
#include "NodeSearch.h"
#include "PersonDetailLayer.h"
#include "Reply.h"
#include "UpgradeLayer.h"
#include "UserInfoParam.h"
#include "WzConfirmDialog.h"
#include "WzLoading.h"
#include "WzModel.h"
#include "heros_heros.h"
#include "sGuideHandPos.h"
#include "testing/WidgetDriver.h"

#include <functional>

namespace {

using namespace cocos2d;
using namespace cocos2d::extension;
using bagtest::button;
using bagtest::text;

// A sale's success reply. The result field is left unset, in contrast to the refusals below that
// set it to 7.
SellItemResp sale(int gain, int currency) {
    SellItemResp r;
    r.set_gainmoney(gain);
    r.set_currency(currency);
    return r;
}

// id names the stack and itemId the kind of thing, so two stacks of one item differ by id alone.
// In these tests category 1 holds fragments and 2 materials; 10001 is the player id that the
// requests carry first.
CharBag bagEntry(int id, int category, int itemId, int count) {
    CharBag e;
    e.set_id(id);
    e.set_charid(10001);
    e.set_category(category);
    e.set_itemid(itemId);
    e.set_count(count);
    e.set_status(0);
    return e;
}

// Drives the bag's panels through their button tags and checks three things against each other:
// the stored login, the bag's own lists and the texts on the panels. The replies come from the
// local server, and a test gets them with deliver.
class WzBagLayerTest : public bagtest::DemoClientTest {
protected:
    void SetUp() override {
        // Must run first, because the next statement already uses the server that the base class
        // provides.
        bagtest::DemoClientTest::SetUp();
        // The demo's compose names the archer; each compose here is answered for its fragment.
        server.on("bag", "compose", bagtest::composeForTheFragmentAsked());
    }
    // Hands out the layer without a reference. A test that closes the bag and goes on using the
    // pointer has to retain it and release it itself.
    WzBagLayer* open() {
        WzBagLayer* bag = WzBagLayer::openFromHub();
        driver.advanceFrames(1);
        return bag;
    }
    // Selects the entry of the tab's list that matches the item id (or equipment id).
    void select(WzBagLayer* bag, int tab, int category, int id) {
        // Indexed by the tab number, so the order here must follow the BagModel constants: all,
        // equipment, souls, materials.
        const int tabTags[] = {WzBagLayer::kTabAllButton, WzBagLayer::kTabEquipButton,
                               WzBagLayer::kTabSoulButton, WzBagLayer::kTabMaterialButton};
        if (bag->currentTab() != tab) {
            ASSERT_TRUE(headless::tapControl(driver, button(bag->sceneRoot(), tabTags[tab])));
        }
        const std::vector<CharBag>& list = bag->model().list(tab);
        for (size_t i = 0; i < list.size(); ++i) {
            const int its = category == BagModel::kEquipment ? list[i].equipid() : list[i].itemid();
            if (list[i].category() == category && its == id) {
                // Calls the grid's delegate directly with the click action, so the entry is
                // selected without a touch on its cell. Tests about touches tap the cell itself.
                bag->GridScrollViewDidSelectedItem(bag->grid(), static_cast<int>(i),
                                                   DCGirdScrollViewActionClick);
                return;
            }
        }
        FAIL() << "no entry " << id << " in tab " << tab;
    }
    // Adds no waiting of its own; a test that needs time to pass advances the driver itself.
    void tap(CCNode* panel, int tag) { ASSERT_TRUE(headless::tapControl(driver, button(panel, tag))) << tag; }
    // Returns the first match, so it cannot tell two stacks of one item apart. The pointer leads
    // into the stored login and must not be kept over a trade that adds or removes entries; the
    // tests ask again each time.
    CharBag* stored(int category, int itemId) {
        for (CharBag& e : *login()->mutable_bagitems())
            if (e.category() == category && e.itemid() == itemId) return &e;
        return nullptr;
    }
};

// Walks from the equipment panel to the fragments and the materials. The front of the panel stack
// is the panel in sight, and changing the category replaces it and does not pile a second one on
// top.
TEST_F(WzBagLayerTest, EachCategoryOpensItsPanelAndEveryTabPadsItsGrid) {
    WzBagLayer* bag = open();
    ASSERT_NE(bag, nullptr);
    EXPECT_FALSE(logged("the bag shows no cells")) << allLogs();
    // The all tab opens with the unworn piece 502 (armour, row 1002, hp 60); then the four
    // materials and the swordsman's and the archer's fragments.
    ASSERT_EQ(bag->model().all().size(), 7u);
    EXPECT_EQ(bag->current().equipid(), 502);
    CCNode* equip = bag->panel(WzBagLayer::kEquipPanel);
    ASSERT_EQ(bag->panelStack().size(), 1u);
    EXPECT_EQ(bag->panelStack().front(), equip);
    EXPECT_EQ(text(equip, 2), "皮甲");
    EXPECT_EQ(text(equip, 4), "+60");
    EXPECT_EQ(text(equip, 7), "+0");
    EXPECT_FALSE(button(equip, 9)->isVisible()) << "one drop stage";
    EXPECT_TRUE(button(equip, 5)->isEnabled()) << "stage 1-2 is reached";
    // Seven entries are padded with empty cells to 16, four full rows of four.
    EXPECT_EQ(bag->NumberOfGridScrollView(bag->grid()), 16);

    select(bag, BagModel::kTabSoul, BagModel::kSoul, 2101);
    CCNode* soul = bag->panel(WzBagLayer::kSoulPanel);
    EXPECT_EQ(bag->panelStack().front(), soul);
    EXPECT_FALSE(equip->isVisible());
    // Seven fragments held of the twenty that the swordsman needs.
    EXPECT_EQ(text(soul, 3), "7/20");
    EXPECT_EQ(text(soul, 4), "收集20魂魄，可以召唤剑士");

    select(bag, BagModel::kTabMaterial, BagModel::kMaterial, 2001);
    CCNode* material = bag->panel(WzBagLayer::kMaterialPanel);
    EXPECT_EQ(bag->panelStack().front(), material);
    EXPECT_EQ(text(material, 3), "5");
    // The sale price of one piece, on which the totals in the next test are built.
    EXPECT_EQ(text(material, 5), "20");

    // Tapping the tab already pressed keeps everything.
    tap(bag->sceneRoot(), WzBagLayer::kTabMaterialButton);
    EXPECT_EQ(bag->current().itemid(), 2001);
    EXPECT_EQ(bag->panelStack().size(), 1u);
}

// Follows one sale from the count buttons to the request and back into the stored login, the
// selected entry and the list.
TEST_F(WzBagLayerTest, TheSellCountStaysWithinTheStackAndASaleReachesTheCacheAndTheLists) {
    WzBagLayer* bag = open();
    select(bag, BagModel::kTabMaterial, BagModel::kMaterial, 2001);
    tap(bag->panel(WzBagLayer::kMaterialPanel), 6);
    CCNode* sell = bag->panel(WzBagLayer::kSellPanel);
    ASSERT_EQ(bag->panelStack().front(), sell);
    // The count starts at 1, so four taps reach 5, the whole stack, at 5 x 20 = 100 gold. There
    // the plus button switches off.
    for (int i = 0; i < 4; ++i) tap(sell, 9);
    EXPECT_EQ(text(sell, 7), "5");
    EXPECT_EQ(text(sell, 5), "100");
    EXPECT_FALSE(button(sell, 9)->isEnabled());
    // Two steps down give 3 and 60 gold, and the plus button works again.
    tap(sell, 8);
    tap(sell, 8);
    EXPECT_TRUE(button(sell, 9)->isEnabled());
    EXPECT_EQ(text(sell, 7), "3");
    EXPECT_EQ(text(sell, 5), "60");

    tap(sell, 10);
    deliver();
    std::vector<wz::gameserver::RecordedRequest> sent = requestsTo("/meskw/bag/sell");
    ASSERT_EQ(sent.size(), 1u);
    // Player, category and item come first; the last parameter is the count chosen on the panel.
    EXPECT_EQ(sent[0].params, (std::vector<std::string>{"10001", "2", "2001", "0", "3"}));
    // 12500 + 60: the gold comes from the demo's reply, which here equals 3 x 20.
    EXPECT_EQ(player()->gold(), 12560);
    // 5 - 3 = 2 must show in the stored login, in the selected entry and in the material list. The
    // bag keeps its own copies, so each is checked.
    EXPECT_EQ(stored(2, 2001)->count(), 2);
    EXPECT_EQ(bag->current().count(), 2);
    EXPECT_EQ(bag->model().materials()[0].count(), 2);
    EXPECT_EQ(bag->panelStack().front(), sell) << "the sell panel reopens";
    // The reopened panel starts again at a count of 1 and offers the two pieces left.
    EXPECT_EQ(text(sell, 7), "1");
    EXPECT_EQ(text(sell, 3), "2");

    // A single piece: both count buttons grey and off.
    select(bag, BagModel::kTabMaterial, BagModel::kMaterial, 2002);
    tap(bag->panel(WzBagLayer::kMaterialPanel), 6);
    // With one piece the count of 1 is the lowest and the highest at once, so neither button can
    // move it.
    EXPECT_FALSE(button(sell, 9)->isEnabled());
    EXPECT_FALSE(button(sell, 8)->isEnabled());
}

// Two refusals happen in the client, without a request: first no purchases left, then too little
// money. Only with both in order does the trade reach the server.
TEST_F(WzBagLayerTest, BuyingIsRefusedWithoutPurchasesLeftOrMoneyAndThenGoesThrough) {
    *login()->add_bagitems() = bagEntry(9, 2, 2003, 1);
    WzBagLayer* bag = open();
    select(bag, BagModel::kTabMaterial, BagModel::kMaterial, 2003);
    tap(bag->panel(WzBagLayer::kMaterialPanel), 7);
    CCNode* buy = bag->panel(WzBagLayer::kBuyPanel);
    ASSERT_EQ(bag->panelStack().front(), buy);
    EXPECT_EQ(text(buy, 8), "今日购买剩余次数：0/0") << "no counter of type 5 reads 0/0";
    tap(buy, 10);
    EXPECT_NE(dynamic_cast<WzConfirmDialog*>(openTip()), nullptr) << "the VIP dialog";
    // Takes the dialog away before the test goes on with the buy panel beneath it.
    RootLayer::getInstance()->removeTip();

    // Two purchases left of a limit of five.
    addCounter(5, 2, 5);
    player()->set_gold(100);
    tap(buy, 11);  // back, then in again with the counter
    tap(bag->panel(WzBagLayer::kMaterialPanel), 7);
    tap(buy, 10);
    EXPECT_TRUE(tipShown("金币不足!"));
    EXPECT_TRUE(requestsTo("/meskw/bag/buy").empty());

    // With the money back the same button on the same open panel goes through; no reselecting is
    // needed.
    player()->set_gold(12500);
    tap(buy, 10);
    deliver();
    std::vector<wz::gameserver::RecordedRequest> sent = requestsTo("/meskw/bag/buy");
    ASSERT_EQ(sent.size(), 1u);
    // The last parameter is the number bought, one since nothing raised it.
    EXPECT_EQ(sent[0].params, (std::vector<std::string>{"10001", "2", "2003", "1"}));
    EXPECT_EQ(player()->gold(), 12400);
    EXPECT_EQ(stored(2, 2003)->count(), 2);
    // One purchase used: 2 left become 1 of 5.
    EXPECT_EQ(text(buy, 8), "今日购买剩余次数：1/5");
    EXPECT_EQ(text(buy, 3), "2");
}

// The fragments are taken at the end of the compose show, but closing the bag must settle them at
// once. The test checks the state during the show, after closing and after the time the show would
// have ended.
TEST_F(WzBagLayerTest, ComposingIsRefusedShortOfFragmentsAndItsCountIsTakenByTheBagClosingDuringTheShow) {
    WzBagLayer* bag = open();
    // The extra reference keeps the layer alive after dismissDialog, so the checks after closing
    // still have an object. It is paired with the release at the end.
    bag->retain();
    select(bag, BagModel::kTabSoul, BagModel::kSoul, 2101);
    tap(bag->panel(WzBagLayer::kSoulPanel), 6);
    CCNode* compose = bag->panel(WzBagLayer::kComposePanel);
    // Seven of twenty fragments: refused in the client, with no request.
    tap(compose, 10);
    EXPECT_TRUE(tipShown("召唤条件不足!"));
    EXPECT_TRUE(requestsTo("/meskw/bag/compose").empty());

    stored(1, 2101)->set_count(22);
    // The stored count was raised behind the bag's back. The panel is left, the lists are read
    // anew and the entry is selected again, so that the compose panel works with 22 and not with
    // the old 7.
    tap(compose, 11);
    bag->loadData();
    select(bag, BagModel::kTabSoul, BagModel::kSoul, 2101);
    tap(bag->panel(WzBagLayer::kSoulPanel), 6);
    tap(compose, 10);
    deliver();
    ASSERT_EQ(requestsTo("/meskw/bag/compose").size(), 1u);
    EXPECT_EQ(requestsTo("/meskw/bag/compose")[0].params, (std::vector<std::string>{"10001", "1", "2101"}));
    // The pieces go at the end of the show; the hero and the gold at once.
    EXPECT_EQ(stored(1, 2101)->count(), 22);
    // The demo's three heroes and the new one.
    EXPECT_EQ(login()->robotfs_size(), 4);
    // 12500 - 1000, the compose's price.
    EXPECT_EQ(player()->gold(), 11500);
    // The bag closes during the show: the pieces go then, and nothing breaks.
    RootLayer::getInstance()->dismissDialog(nullptr, true);
    // 22 - 20 = 2, taken by the closing itself.
    EXPECT_EQ(stored(1, 2101)->count(), 2);
    // Long enough for the show to have ended. A second deduction at that point would take the
    // count below 2.
    driver.advanceSeconds(2.0);
    EXPECT_EQ(stored(1, 2101)->count(), 2);
    bag->release();
}

// A premium sale skips the sell panel: a question first, then the whole stack goes, then a reward
// dialog that the player has to confirm.
TEST_F(WzBagLayerTest, APremiumSaleOfAWholeStackAsksFirst) {
    *login()->add_bagitems() = bagEntry(9, 2, 2004, 7);
    // The demo's own reply pays in gold, which this material's sale would refuse, so the test
    // answers with 70 in currency 2.
    server.on("bag", "sell", [](const wz::gameserver::RecordedRequest&) {
        SellItemResp r;
        r.set_gainmoney(70);
        r.set_currency(2);
        return wz::gameserver::Reply::ok(r);
    });
    WzBagLayer* bag = open();
    select(bag, BagModel::kTabMaterial, BagModel::kMaterial, 2004);
    CCNode* material = bag->panel(WzBagLayer::kMaterialPanel);
    // The panel shows a question mark where other materials show their price.
    EXPECT_EQ(text(material, 5), "?");
    tap(material, 6);
    auto* ask = dynamic_cast<WzConfirmDialog*>(openTip());
    ASSERT_NE(ask, nullptr);
    EXPECT_TRUE(requestsTo("/meskw/bag/sell").empty()) << "nothing goes before the player agrees";
    // The dialog's OK button is a child of this panel, not of the scene root.
    CCNode* panel = ask->getSceneRoot()->getChildByTag(4);
    ASSERT_NE(panel, nullptr);
    tap(panel, WzConfirmDialog::kOkTag);
    deliver();
    std::vector<wz::gameserver::RecordedRequest> sent = requestsTo("/meskw/bag/sell");
    ASSERT_EQ(sent.size(), 1u);
    // The count is the full stack of 7; the player was never asked for a number.
    EXPECT_EQ(sent[0].params, (std::vector<std::string>{"10001", "2", "2004", "0", "7"}));
    EXPECT_EQ(stored(2, 2004), nullptr);
    // 80 + 70.
    EXPECT_EQ(player()->lancoin(), 150);
    EXPECT_NE(dynamic_cast<WzConfirmDialog*>(openTip()), nullptr) << "the reward dialog";
    // Starts counting only here, so posts made by the sale itself are left out.
    bagtest::PostCounter posts("UPDATE_UIINFO");
    // Called directly in place of a tap on the reward dialog's button. It has to post one update,
    // show the tip and clear the dialog.
    bag->oKButtonCallBack(nullptr, 0);
    EXPECT_EQ(posts.objects.size(), 1u);
    EXPECT_TRUE(tipShown("奖励已领取"));
    EXPECT_EQ(openTip(), nullptr);
}

// Uses values that make one rise, one fall and one stay as it is, and tests the price at its edge:
// one coin is too few and two are just enough.
TEST_F(WzBagLayerTest, TheAttributeResetNeedsTwoCoinsAndShowsEachValuesRiseOrFall) {
    // Index 1 is piece 502, the one the bag opens with. Its values are set before the bag reads
    // them.
    Equip* piece = &(*login()->mutable_equips())[1];
    piece->set_hp(120);
    piece->set_atk(40);
    piece->set_spd(10);
    server.on("equip", "resetAttr", [](const wz::gameserver::RecordedRequest&) {
        EquipResetAttrResp r;
        r.set_charid(10001);
        Equip* e = r.mutable_equip();
        e->set_id(502);
        // Against the stored values hp rises from 120 to 150, attack falls from 40 to 35 and speed
        // stays at 10.
        e->set_hp(150);
        e->set_atk(35);
        e->set_spd(10);
        return wz::gameserver::Reply::ok(r);
    });
    WzBagLayer* bag = open();
    ASSERT_EQ(bag->current().equipid(), 502);
    tap(bag->panel(WzBagLayer::kEquipPanel), 16);
    CCNode* reset = bag->panel(WzBagLayer::kResetPanel);
    ASSERT_EQ(bag->panelStack().front(), reset);
    // One coin short, so the client refuses and sends nothing.
    player()->set_lancoin(1);
    tap(reset, 15);
    EXPECT_TRUE(tipShown("蓝币不足"));
    EXPECT_TRUE(requestsTo("/meskw/equip/resetAttr").empty());

    // Exactly the price, which leaves 0.
    player()->set_lancoin(2);
    tap(reset, 15);
    deliver();
    ASSERT_EQ(requestsTo("/meskw/equip/resetAttr").size(), 1u);
    EXPECT_EQ(requestsTo("/meskw/equip/resetAttr")[0].params, (std::vector<std::string>{"10001", "502"}));
    EXPECT_EQ(player()->lancoin(), 0);
    // One value rose and one fell, so two of the four marks checked here show. An unchanged value
    // must get neither.
    EXPECT_TRUE(reset->getChildByTag(7)->isVisible());
    EXPECT_TRUE(reset->getChildByTag(10)->isVisible());
    EXPECT_FALSE(reset->getChildByTag(11)->isVisible());
    EXPECT_FALSE(reset->getChildByTag(12)->isVisible());
    EXPECT_EQ(text(reset, 4), "+150");
    EXPECT_EQ(text(reset, 5), "+35");
    EXPECT_EQ(text(reset, 6), "+10");
    auto* hp = dynamic_cast<CCLabelTTF*>(reset->getChildByTag(4));
    EXPECT_EQ(hp->getColor().g, 222);
    EXPECT_EQ(login()->equips(1).hp(), 150);
    // Back to the equipment panel, which has to be drawn anew with the rolled values and not with
    // those it showed before.
    tap(reset, 14);
    CCNode* equip = bag->panel(WzBagLayer::kEquipPanel);
    EXPECT_EQ(bag->panelStack().front(), equip);
    EXPECT_EQ(text(equip, 4), "+150");
    EXPECT_EQ(text(equip, 7), "+35");
}

// A reset answered with a piece that carries no rolled value, or names another piece, is no
// reset: the tip, no coins taken, no value stored, and the panels stay as they stood.
TEST_F(WzBagLayerTest, AResetWithoutRolledValuesOrOfAnotherPieceChargesNothing) {
    // The first reply names the right piece but carries no value; the second carries a value but
    // names piece 501.
    EquipResetAttrResp noValues;
    noValues.mutable_equip()->set_id(502);
    EquipResetAttrResp otherPiece;
    otherPiece.mutable_equip()->set_id(501);
    otherPiece.mutable_equip()->set_hp(99);
    struct Case {
        const char* what;
        EquipResetAttrResp reply;
    } cases[] = {{"only the id", noValues}, {"another piece", otherPiece}};
    // One bag serves both cases. That works only because a refused reset leaves the reset panel
    // open, so its button can be tapped again.
    WzBagLayer* bag = open();
    select(bag, BagModel::kTabEquip, BagModel::kEquipment, 502);
    tap(bag->panel(WzBagLayer::kEquipPanel), 16);
    CCNode* reset = bag->panel(WzBagLayer::kResetPanel);
    ASSERT_EQ(bag->panelStack().front(), reset);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        server.on("equip", "resetAttr", wz::gameserver::Reply::ok(c.reply));
        // The serialized login covers every stored field, so a change anywhere in it would show.
        const std::string before = login()->SerializeAsString();
        const std::size_t panels = bag->panelStack().size();
        tap(reset, 15);
        deliver();
        // Requests add up over the cases, hence the last one.
        ASSERT_EQ(requestsTo("/meskw/equip/resetAttr").back().params,
                  (std::vector<std::string>{"10001", "502"}));
        EXPECT_EQ(login()->SerializeAsString(), before);
        EXPECT_TRUE(tipShown(WzModel::kUnreadableReplyTip));
        EXPECT_EQ(bag->panelStack().size(), panels);
        EXPECT_EQ(bag->panelStack().front(), reset);
    }
    EXPECT_EQ(WzLoading::getCount(), 0);
}

// Equipment and items are numbered separately, so the same number can name a piece and a material.
// Selling out the material must remove the bag entry and leave the piece.
TEST_F(WzBagLayerTest, ASaleOfAMaterialLeavesAPieceOfEquipmentOfTheSameNumber) {
    // Piece 2001 (an Equip id) and material 2001 (an item id).
    Equip* lookAlike = login()->add_equips();
    lookAlike->set_id(2001);
    lookAlike->set_equipid(1001);
    // Worn by no hero, so the bag lists it next to piece 502. That gives two listed pieces of the
    // three stored.
    lookAlike->set_robotid(0);
    server.on("bag", "sell", [](const wz::gameserver::RecordedRequest&) {
        SellItemResp r;
        r.set_gainmoney(100);
        r.set_currency(1);
        return wz::gameserver::Reply::ok(r);
    });
    WzBagLayer* bag = open();
    select(bag, BagModel::kTabAll, BagModel::kMaterial, 2001);
    tap(bag->panel(WzBagLayer::kMaterialPanel), 6);
    CCNode* sell = bag->panel(WzBagLayer::kSellPanel);
    // Four taps take the count from 1 to 5, so the sale empties the stack for 5 x 20 = 100 gold.
    for (int i = 0; i < 4; ++i) tap(sell, 9);
    tap(sell, 10);
    deliver();
    EXPECT_EQ(stored(2, 2001), nullptr);
    ASSERT_EQ(login()->equips_size(), 3);
    EXPECT_EQ(login()->equips(2).id(), 2001);
    ASSERT_EQ(bag->model().equips().size(), 2u);
    EXPECT_NE(bag->current().itemid(), 2001) << "the emptied entry's panel closed";
    EXPECT_EQ(bag->panelStack().size(), 1u);
}

// One bag, two replies: a server failure that must leave data and panel as they are, then a
// success that arrives when the layer is already closed. The sale still happened on the server, so
// the stored login has to follow.
TEST_F(WzBagLayerTest, ARefusedSaleChangesNothingAndOneAnsweredAfterTheBagClosedStillCounts) {
    server.on("bag", "sell", wz::gameserver::Reply::failure(1002, "出售失败"));
    WzBagLayer* bag = open();
    bag->retain();
    select(bag, BagModel::kTabMaterial, BagModel::kMaterial, 2001);
    tap(bag->panel(WzBagLayer::kMaterialPanel), 6);
    CCNode* sell = bag->panel(WzBagLayer::kSellPanel);
    // Raises the count from 1 to 2, which shows later that the refused sale did not reset the
    // panel.
    tap(sell, 9);
    bagtest::PostCounter posts("UPDATE_UIINFO");
    tap(sell, 10);
    deliver();
    EXPECT_TRUE(tipShown("出售失败"));
    EXPECT_EQ(player()->gold(), 12500);
    EXPECT_EQ(stored(2, 2001)->count(), 5);
    EXPECT_EQ(bag->current().count(), 5);
    EXPECT_EQ(text(sell, 7), "2") << "the panel stays as it was";
    ASSERT_EQ(posts.objects.size(), 1u) << "the redraw still comes, with no flag";
    // The posted object tells its listeners what changed; after a refusal it must not announce new
    // gold.
    EXPECT_FALSE(static_cast<UserInfoParam*>(posts.objects[0])->goldChanged);

    // The server sold two: the stored login says so even though the bag has closed.
    server.on("bag", "sell", wz::gameserver::Reply::ok(sale(40, 1)));
    // The panel still holds a count of 2, so this is a sale of two for 40 gold. The bag closes
    // before the reply is delivered.
    tap(sell, 10);
    RootLayer::getInstance()->dismissDialog(nullptr, true);
    deliver();
    // 5 - 2 = 3 pieces, and 12500 + 40 gold below.
    EXPECT_EQ(stored(2, 2001)->count(), 3);
    EXPECT_EQ(player()->gold(), 12540);
    // The waiting overlay has to go even though the layer that asked is closed.
    EXPECT_EQ(WzLoading::getCount(), 0);
    bag->release();
}

// Here the transport succeeds and the message itself carries the error. All four trades of the
// test must look at the result before they touch the login.
TEST_F(WzBagLayerTest, ATradeRefusedInItsMessageLeavesTheStoredLoginAsItWas) {
    *login()->add_bagitems() = bagEntry(9, 2, 2004, 7);
    *login()->add_bagitems() = bagEntry(10, 2, 2003, 1);
    // Enough fragments and, below, purchases left, so that no trade is already refused in the
    // client and each reaches the server.
    stored(1, 2101)->set_count(22);
    addCounter(5, 2, 5);
    // These replies also carry money, or a cost, and two of them a currency. If the result were
    // ignored, a sale or purchase would be booked and the comparison would fail.
    SellItemResp sale7;
    sale7.set_result(7);
    sale7.set_gainmoney(60);
    sale7.set_currency(1);
    BuyItemResp buy7;
    buy7.set_result(7);
    buy7.set_cost(100);
    buy7.set_currency(1);
    ComposeResp compose7;
    compose7.set_result(7);
    compose7.set_cost(1000);
    server.on("bag", "sell", wz::gameserver::Reply::ok(sale7));
    server.on("bag", "buy", wz::gameserver::Reply::ok(buy7));
    server.on("bag", "compose", wz::gameserver::Reply::ok(compose7));
    WzBagLayer* bag = open();
    // Each case goes from selecting its entry to the tap that sends, so the cases do not depend on
    // the panel the one before left open.
    struct Case {
        const char* what;
        std::function<void()> trade;
    } cases[] = {
        {"sale",
         [&] {
             select(bag, BagModel::kTabMaterial, BagModel::kMaterial, 2001);
             tap(bag->panel(WzBagLayer::kMaterialPanel), 6);
             tap(bag->panel(WzBagLayer::kSellPanel), 10);
         }},
        {"purchase",
         [&] {
             select(bag, BagModel::kTabMaterial, BagModel::kMaterial, 2003);
             tap(bag->panel(WzBagLayer::kMaterialPanel), 7);
             tap(bag->panel(WzBagLayer::kBuyPanel), 10);
         }},
        {"compose",
         [&] {
             select(bag, BagModel::kTabSoul, BagModel::kSoul, 2101);
             tap(bag->panel(WzBagLayer::kSoulPanel), 6);
             tap(bag->panel(WzBagLayer::kComposePanel), 10);
         }},
        {"premium sale",
         [&] {
             select(bag, BagModel::kTabMaterial, BagModel::kMaterial, 2004);
             tap(bag->panel(WzBagLayer::kMaterialPanel), 6);
             auto* ask = dynamic_cast<WzConfirmDialog*>(openTip());
             // Leaves the lambda only. The request count after the call then stops the test, since
             // nothing was sent.
             ASSERT_NE(ask, nullptr);
             tap(ask->getSceneRoot()->getChildByTag(4), WzConfirmDialog::kOkTag);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears the tip or dialog of the case before, so the next one starts without it.
        RootLayer::getInstance()->removeTip();
        const std::string before = login()->SerializeAsString();
        // Counts the requests to every path, so one extra request of another kind would fail as
        // well.
        const std::size_t sent = server.requests().size();
        c.trade();
        deliver();
        ASSERT_EQ(server.requests().size(), sent + 1) << allLogs();
        EXPECT_EQ(login()->SerializeAsString(), before);
        EXPECT_TRUE(tipShown(WzModel::kRefusedTip));
        EXPECT_EQ(WzLoading::getCount(), 0);
    }
    // The lists are the bag's own copies, which the comparison of the stored login does not cover.
    EXPECT_EQ(bag->model().souls()[0].count(), 22) << "the lists keep their counts too";
}

// Tells a missing field that makes a trade void from one that may be left out. A compose without
// its hero, a sale without money and a reset without its piece change nothing; a reset with one
// value stores that value and charges.
TEST_F(WzBagLayerTest, RepliesThatLeaveFieldsOutCopyOnlyWhatTheyCarry) {
    // Enough fragments for the compose to pass the client's own check.
    stored(1, 2101)->set_count(22);
    Equip* piece = &(*login()->mutable_equips())[1];
    piece->set_hp(120);
    piece->set_atk(40);
    piece->set_spd(10);
    ComposeResp noHero;
    noHero.set_cost(1000);
    server.on("bag", "compose", wz::gameserver::Reply::ok(noHero));
    server.on("bag", "sell", wz::gameserver::Reply::ok(SellItemResp()));
    // The piece and one value, enough for a reset to count.
    EquipResetAttrResp onlyAttack;
    onlyAttack.mutable_equip()->set_id(502);
    onlyAttack.mutable_equip()->set_atk(55);
    server.on("equip", "resetAttr", wz::gameserver::Reply::ok(onlyAttack));
    WzBagLayer* bag = open();

    // A compose without its new hero is no compose: nothing taken, nothing added.
    select(bag, BagModel::kTabSoul, BagModel::kSoul, 2101);
    tap(bag->panel(WzBagLayer::kSoulPanel), 6);
    // Taken right before the tap, so it holds the state just before the trade.
    std::string before = login()->SerializeAsString();
    tap(bag->panel(WzBagLayer::kComposePanel), 10);
    deliver();
    EXPECT_EQ(login()->SerializeAsString(), before);
    EXPECT_TRUE(tipShown(WzModel::kUnreadableReplyTip));

    // A sale that names no money is no sale: the piece stays and nothing is paid.
    select(bag, BagModel::kTabMaterial, BagModel::kMaterial, 2001);
    tap(bag->panel(WzBagLayer::kMaterialPanel), 6);
    before = login()->SerializeAsString();
    tap(bag->panel(WzBagLayer::kSellPanel), 10);
    deliver();
    EXPECT_EQ(login()->SerializeAsString(), before);
    EXPECT_EQ(stored(2, 2001)->count(), 5);
    EXPECT_TRUE(tipShown(WzModel::kUnreadableReplyTip));

    // A reset that carries only the attack keeps the other two values.
    select(bag, BagModel::kTabEquip, BagModel::kEquipment, 502);
    tap(bag->panel(WzBagLayer::kEquipPanel), 16);
    tap(bag->panel(WzBagLayer::kResetPanel), 15);
    deliver();
    // hp and speed keep 120 and 10. Copying the whole piece from the reply would have set them to
    // 0.
    EXPECT_EQ(login()->equips(1).hp(), 120);
    EXPECT_EQ(login()->equips(1).atk(), 55);
    EXPECT_EQ(login()->equips(1).spd(), 10);
    // 80 - 2: an incomplete but valid reset is charged in full.
    EXPECT_EQ(player()->lancoin(), 78);

    // Without the piece nothing is known to have changed: no charge.
    server.on("equip", "resetAttr", wz::gameserver::Reply::ok(EquipResetAttrResp()));
    // Taken anew, since the reset before has rightly changed the attack and the coins. The reset
    // panel is still open and is tapped once more.
    before = login()->SerializeAsString();
    tap(bag->panel(WzBagLayer::kResetPanel), 15);
    deliver();
    EXPECT_EQ(login()->SerializeAsString(), before);
    EXPECT_EQ(WzLoading::getCount(), 0);
}

// In the compose test above the bag closes during the show; here it closes before the reply has
// come. No panel is left to play a show on, yet the hero, the price, the fragments and the rolled
// values must all be stored.
TEST_F(WzBagLayerTest, AComposeOrAResetAnsweredAfterTheBagClosedReachesTheStoredLogin) {
    stored(1, 2101)->set_count(22);
    WzBagLayer* bag = open();
    bag->retain();
    select(bag, BagModel::kTabSoul, BagModel::kSoul, 2101);
    tap(bag->panel(WzBagLayer::kSoulPanel), 6);
    tap(bag->panel(WzBagLayer::kComposePanel), 10);
    RootLayer::getInstance()->dismissDialog(nullptr, true);
    deliver();
    // Gone as soon as the reply is delivered, with no show to wait for: 22 - 20 = 2.
    EXPECT_EQ(stored(1, 2101)->count(), 2);
    EXPECT_EQ(login()->robotfs_size(), 4);
    EXPECT_EQ(player()->gold(), 11500);
    // Lets time pass while the layer is still retained, so that anything left running would run
    // before the release.
    driver.advanceSeconds(2.0);
    bag->release();

    EquipResetAttrResp rolled;
    rolled.mutable_equip()->set_id(502);
    rolled.mutable_equip()->set_hp(99);
    rolled.mutable_equip()->set_atk(1);
    rolled.mutable_equip()->set_spd(2);
    server.on("equip", "resetAttr", wz::gameserver::Reply::ok(rolled));
    // The first bag is closed and released, so the reset needs a new one, retained in its turn.
    bag = open();
    bag->retain();
    select(bag, BagModel::kTabEquip, BagModel::kEquipment, 502);
    tap(bag->panel(WzBagLayer::kEquipPanel), 16);
    tap(bag->panel(WzBagLayer::kResetPanel), 15);
    RootLayer::getInstance()->dismissDialog(nullptr, true);
    deliver();
    EXPECT_EQ(login()->equips(1).hp(), 99);
    EXPECT_EQ(login()->equips(1).spd(), 2);
    // 80 - 2: the reset is charged though its panel is gone.
    EXPECT_EQ(player()->lancoin(), 78);
    bag->release();
}

// Two stacks of one material, the second of 999 pieces: a touch on either cell selects that
// stack, and a sale from it changes that stack alone.
TEST_F(WzBagLayerTest, TwoStacksOfOneItemAreToldApartByTheirEntry) {
    *login()->add_bagitems() = bagEntry(9, 2, 2001, 999);
    // The price of one piece, the count each case sells.
    server.on("bag", "sell", wz::gameserver::Reply::ok(sale(20, 1)));
    struct Case {
        const char* what;
        int tabButton;
        int tab;
    } cases[] = {{"the material tab", WzBagLayer::kTabMaterialButton, BagModel::kTabMaterial},
                 {"the all-items tab", WzBagLayer::kTabAllButton, BagModel::kTabAll}};
    // The login lives on over both cases, so the big stack holds 999 in the first and 998 in the
    // second. sold keeps the expected counts in step.
    int sold = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WzBagLayer* bag = open();
        // The bag opens on the all tab, so that case needs no tap.
        if (c.tab != BagModel::kTabAll) tap(bag->sceneRoot(), c.tabButton);
        driver.advanceSeconds(0.5);
        // Where each stack stands on the screen.
        int small = -1, big = -1;
        const std::vector<CharBag>& list = bag->model().list(c.tab);
        for (size_t i = 0; i < list.size(); ++i) {
            // Both stacks share category and item, so the expected count is what tells their cells
            // apart here.
            if (list[i].itemid() != 2001 || list[i].category() != 2) continue;
            (list[i].count() == 999 - sold ? big : small) = static_cast<int>(i);
        }
        ASSERT_GE(small, 0);
        ASSERT_GE(big, 0);
        // Goes from one stack to the other and back, so each selection has to replace the other's,
        // and ends on the big stack for the sale below.
        for (int index : {big, small, big}) {
            GridScrollViewItem* cell = bag->grid()->GetItemInCell(index);
            ASSERT_NE(cell, nullptr) << index;
            driver.tap(headless::worldCentreOf(cell));
            driver.advanceSeconds(0.5);
            driver.advanceSeconds(2.0);
            EXPECT_EQ(text(bag->panel(WzBagLayer::kMaterialPanel), 3),
                      std::to_string(index == big ? 999 - sold : 5))
                << "cell " << index;
        }
        // The big stack is selected: one piece of it goes.
        tap(bag->panel(WzBagLayer::kMaterialPanel), 6);
        tap(bag->panel(WzBagLayer::kSellPanel), 10);
        deliver();
        ++sold;
        int smallLeft = 0, bigLeft = 0;
        // Reads by the entry's id, 1 for the demo's stack and 9 for the added one, since a search
        // by item would stop at the first of the two.
        for (const CharBag& e : login()->bagitems()) {
            if (e.id() == 1) smallLeft = e.count();
            if (e.id() == 9) bigLeft = e.count();
        }
        EXPECT_EQ(bigLeft, 999 - sold);
        EXPECT_EQ(smallLeft, 5) << "the other stack keeps its pieces";
        EXPECT_EQ(bag->current().count(), 999 - sold);
        EXPECT_EQ(text(bag->panel(WzBagLayer::kMaterialPanel), 3), std::to_string(999 - sold));
        // Closes this bag, so that the next case opens its own on the reduced stack.
        RootLayer::getInstance()->dismissAllDialog();
        driver.advanceFrames(1);
    }
}

// The compose show plays on the compose panel; the fragments go at its end, and with the last
// of them the panels close only then.
TEST_F(WzBagLayerTest, TheComposedFragmentsGoAtTheEndOfTheShow) {
    // Twenty fragments are the exact price and leave no entry, 22 leave two. The first case closes
    // the panels after the show, the second keeps them.
    struct Case {
        int owned;
        int left;
    } cases[] = {{20, 0}, {22, 2}};
    // The swordsman's entry, first of the soul tab, stays in its place in the stored bag.
    int place = 0;
    while (login()->bagitems(place).itemid() != 2101) ++place;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.owned);
        stored(1, 2101)->set_count(c.owned);
        WzBagLayer* bag = open();
        tap(bag->sceneRoot(), WzBagLayer::kTabSoulButton);
        // No cell is tapped: the tab selects its first entry by itself, and that has to be the
        // swordsman's. This is why the place in the stored bag is kept.
        tap(bag->panel(WzBagLayer::kSoulPanel), 6);
        CCNode* compose = bag->panel(WzBagLayer::kComposePanel);
        ASSERT_EQ(bag->panelStack().front(), compose);
        // Counted in each case, because the heroes of earlier cases stay in the login.
        const int heroes = login()->robotfs_size();
        tap(compose, 10);
        deliver();
        ASSERT_EQ(login()->robotfs_size(), heroes + 1);
        // Half a second in, the show is still playing.
        driver.advanceSeconds(0.5);
        // The show runs in sight: the panel stays up and the count is the one it started with.
        EXPECT_TRUE(compose->isVisible());
        ASSERT_FALSE(bag->panelStack().empty());
        EXPECT_EQ(bag->panelStack().front(), compose);
        EXPECT_TRUE(tipShown(WzBagLayer::kComposeDone));
        EXPECT_EQ(stored(1, 2101)->count(), c.owned);
        // With these 2.5 s the show is over and the fragments have been taken.
        driver.advanceSeconds(2.0);
        if (c.left == 0) {
            EXPECT_EQ(stored(1, 2101), nullptr);
            ASSERT_EQ(bag->model().souls().size(), 1u) << "the archer's fragments are left";
            EXPECT_EQ(bag->model().souls()[0].itemid(), 2102);
            EXPECT_FALSE(compose->isVisible()) << "the emptied entry's panels close after the show";
        } else {
            ASSERT_NE(stored(1, 2101), nullptr);
            EXPECT_EQ(stored(1, 2101)->count(), c.left);
            EXPECT_EQ(bag->current().count(), c.left);
            EXPECT_EQ(bag->panelStack().front(), compose);
        }
        RootLayer::getInstance()->removeTip();
        RootLayer::getInstance()->dismissAllDialog();
        driver.advanceFrames(1);
        // The first case used the entry up, so it is put back for the next one, which sets its
        // count itself.
        if (!stored(1, 2101)) {
            *login()->add_bagitems() = bagEntry(3, 1, 2101, 0);
            // Moves the appended entry down by swapping neighbours, which keeps the order of the
            // others. With seven entries and place 5, the single swap of 6 and 5 does it.
            for (int i = login()->bagitems_size() - 1; i > place; --i)
                login()->mutable_bagitems()->SwapElements(i, i - 1);
        }
    }
}

// A second compose tap while the show of the first plays is refused with a tip (the panel
// still shows the count before the pieces go); once the show has ended the button composes
// again. Taps at a player's two paces.
TEST_F(WzBagLayerTest, AComposeTapDuringTheShowIsRefusedAndTheNextOneAfterItComposes) {
    // Enough for exactly two archers at ten fragments each.
    stored(1, 2102)->set_count(20);
    for (double pace : {0.5, 2.0}) {
        SCOPED_TRACE(pace);
        // The requests of the first pace are still recorded in the second, so the checks count
        // from here.
        const std::size_t sent = requestsTo("/meskw/bag/compose").size();
        WzBagLayer* bag = open();
        tap(bag->sceneRoot(), WzBagLayer::kTabSoulButton);
        driver.advanceSeconds(pace);
        // Finds the archer's cell by his item, as the tab opens on another entry. -1 stays if he
        // is not listed, and the assertion stops the test before a cell is asked for.
        int archer = -1;
        const std::vector<CharBag>& list = bag->model().souls();
        for (size_t i = 0; i < list.size(); ++i)
            if (list[i].itemid() == 2102) archer = static_cast<int>(i);
        ASSERT_GE(archer, 0);
        // A real touch on the cell, unlike select, so that the whole sequence is what a player
        // does.
        driver.tap(headless::worldCentreOf(bag->grid()->GetItemInCell(archer)));
        driver.advanceSeconds(pace);
        tap(bag->panel(WzBagLayer::kSoulPanel), 6);
        driver.advanceSeconds(pace);
        CCNode* compose = bag->panel(WzBagLayer::kComposePanel);
        tap(compose, 10);
        deliver();
        ASSERT_EQ(requestsTo("/meskw/bag/compose").size(), sent + 1);
        // The show plays; a tap on the same button is refused, with its tip.
        driver.advanceSeconds(0.2);
        tap(compose, 10);
        EXPECT_TRUE(tipShown(WzBagLayer::kComposeBusy));
        EXPECT_EQ(requestsTo("/meskw/bag/compose").size(), sent + 1) << "nothing more sent";
        driver.advanceSeconds(2.0);
        // 20 - 10 = 10: the refused tap took nothing.
        ASSERT_NE(stored(1, 2102), nullptr);
        EXPECT_EQ(stored(1, 2102)->count(), 10);
        // The show has ended with the new hero's reveal, which a tap anywhere closes: ten
        // pieces left, and the next compose goes.
        driver.tap(CCPoint(bag->winSize.width / 2, bag->winSize.height / 2));
        // The reveal has to be gone before the button is tapped, or the tap would not reach the
        // compose panel.
        driver.advanceSeconds(pace);
        tap(compose, 10);
        deliver();
        EXPECT_EQ(requestsTo("/meskw/bag/compose").size(), sent + 2);
        driver.advanceSeconds(2.0);
        // The second compose takes the last ten, and the entry goes with them.
        EXPECT_EQ(stored(1, 2102), nullptr);
        RootLayer::getInstance()->removeTip();
        RootLayer::getInstance()->dismissAllDialog();
        driver.advanceFrames(1);
        // Restores the twenty fragments for the second pace.
        if (!stored(1, 2102)) *login()->add_bagitems() = bagEntry(5, 1, 2102, 20);
    }
}

// The hand prefers the first fragment that can be composed, then falls back to the first fragment,
// and is not posted when none is held.
TEST_F(WzBagLayerTest, TheGuideHandPointsAtTheComposableFragmentOfTheListOrElseTheFirstFragment) {
    // Set before the bag opens, because the hand is posted during the opening.
    player()->set_guidestatus(12);
    // The all tab lists the piece, the four materials, then the swordsman's fragments (20 to
    // compose) and the archer's (10 to compose), both in the grid's second row.
    struct Case {
        int swordsman, archer;  // the fragments held
        int index;              // where the hand points; -1: no hand
        const char* what;
    } cases[] = {
        {20, 12, 5, "the first of two that can be composed"},
        {3, 12, 6, "the archer's, the one that can be composed"},
        {3, 9, 5, "none can be composed: still the first fragment, never an empty cell"},
        {0, 0, -1, "no fragment at all: no hand"},
    };
    // Lives through all cases, so each compares with the number of posts before it.
    bagtest::PostCounter hands("PosGuideHand");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Both counts are set in every case. An entry with a count of 0 stays in the stored login
        // but must not be pointed at.
        stored(1, 2101)->set_count(c.swordsman);
        stored(1, 2102)->set_count(c.archer);
        const size_t before = hands.objects.size();
        WzBagLayer* bag = open();
        EXPECT_EQ(bag->guideIndex(), c.index);
        if (c.index < 0) {
            EXPECT_EQ(hands.objects.size(), before);
        } else {
            ASSERT_EQ(hands.objects.size(), before + 1);
            auto* pos = static_cast<sGuideHandPos*>(hands.objects.back());
            // Half a cell plus the column times 100. Index 5 is column 1 and gives 50 + 100, index
            // 6 is column 2 and gives 50 + 200. The height is the same for both, since both are in
            // the second row.
            EXPECT_FLOAT_EQ(pos->x, bag->winSize.width * 0.505f + 50 + (c.index % 4) * 100);
            EXPECT_FLOAT_EQ(pos->y, 476);
        }
        RootLayer::getInstance()->dismissAllDialog();
        driver.advanceFrames(1);
    }
}

// The guide moves on with each click it is told of, so a click must be posted when a step is done
// and not when it is refused.
TEST_F(WzBagLayerTest, WhileAGuideRunsTheComposeButtonsCountAsItsClicks) {
    WzModelCenter::getSingleton()->guideEnabled = true;
    bagtest::PostCounter clicks("ClickGuideBack");
    WzBagLayer* bag = open();
    select(bag, BagModel::kTabSoul, BagModel::kSoul, 2101);
    ASSERT_EQ(clicks.objects.size(), 1u) << "the fragment's cell";
    // Opening the compose panel is the second step.
    tap(bag->panel(WzBagLayer::kSoulPanel), 6);
    EXPECT_EQ(clicks.objects.size(), 2u) << "the soul panel's compose button";
    CCNode* compose = bag->panel(WzBagLayer::kComposePanel);
    // Seven of twenty fragments, so nothing is sent and the count of clicks stays at 2.
    tap(compose, 10);
    EXPECT_EQ(clicks.objects.size(), 2u) << "a refused compose is no step done";
    stored(1, 2101)->set_count(22);
    tap(compose, 11);
    bag->loadData();
    select(bag, BagModel::kTabSoul, BagModel::kSoul, 2101);
    tap(bag->panel(WzBagLayer::kSoulPanel), 6);
    // The cell selected again and the soul panel's button make clicks 3 and 4; the back button and
    // loadData add none.
    ASSERT_EQ(clicks.objects.size(), 4u);
    tap(compose, 10);
    EXPECT_EQ(clicks.objects.size(), 5u) << "the compose sent";
    deliver();
    // The model centre is a singleton, so the flag is put back for the tests that follow.
    WzModelCenter::getSingleton()->guideEnabled = false;
}

}  // namespace

namespace {

// The upgrade screen feeds without the waiting overlay, so its reply may land after the
// player has left it for the bag. The sell panel offers the stack it read; when the feed
// takes a piece of that stack under it, OK closes with the tip and sells nothing, and the
// bag shows the stack as it stands. At a player's two paces.
TEST_F(WzBagLayerTest, ASaleOverAStackAFeedShrankSellsNothing) {
    struct Case {
        const char* what;
        // Decides when the held reply is let go, before the bag opens or under the open sell
        // panel.
        bool landsUnderThePanel;
    } cases[] = {{"the feed lands before the bag opens", false},
                 {"the feed lands under the sell panel", true}};
    constexpr int kPotion = 20002;
    for (double pace : {0.5, 2.0}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (pace < 1 ? ", quick" : ", slow"));
            // Leaves a single stack of three in the bag, so the material tab has one entry and its
            // cell is cell 0.
            login()->clear_bagitems();
            *login()->add_bagitems() = bagEntry(20, BagModel::kMaterial, kPotion, 3);
            // Rounds share the server, so old requests go first. Otherwise the wait for one
            // request and the check that nothing was sold would see the last round's.
            server.clearRequests();
            // The hub's card of the leader, its upgrade button, the first potion.
            RobotF* leader = login()->mutable_robotfs(0);
            // The card takes the address of this local row, so the row is kept for the whole
            // round.
            heros_heros row = heros_heros::findDataById(leader->robot().robotid());
            PersonDetailLayer* card = PersonDetailLayer::create(&row, leader, true);
            ASSERT_NE(card, nullptr);
            ASSERT_TRUE(headless::tapControl(driver, card->getUpgradeButton()));
            driver.advanceSeconds(pace);
            const auto& stack = RootLayer::getInstance()->getDialogStack();
            // The upgrade screen is looked up in the front dialog's tree. With no dialog open the
            // pointer is null, and the assertion below reports it.
            UpgradeLayer* upgrade =
                stack.empty() ? nullptr : clienttest::findNode<UpgradeLayer>(stack.front());
            ASSERT_NE(upgrade, nullptr);
            // From here the feed stays unanswered until the round releases it, whichever screen is
            // open by then.
            server.holdReplies();
            ASSERT_TRUE(headless::tapControl(driver, dynamic_cast<CCControl*>(upgrade->getChildByTag(1))));
            // The feed must have reached the server before the player leaves the screen.
            ASSERT_TRUE(server.waitForRequests(1));
            driver.advanceSeconds(pace);
            ASSERT_TRUE(headless::tapControl(driver, upgrade->backButton));
            driver.advanceSeconds(pace);
            // The reply lands with no bag open: 3 - 1 = 2 pieces are stored, and the bag starts
            // from there.
            if (!c.landsUnderThePanel) {
                server.releaseReplies();
                deliver();
            }
            WzBagLayer* bag = open();
            ASSERT_TRUE(
                headless::tapControl(driver, button(bag->sceneRoot(), WzBagLayer::kTabMaterialButton)));
            driver.advanceSeconds(pace);
            const std::vector<CharBag>& list = bag->model().list(BagModel::kTabMaterial);
            ASSERT_EQ(list.size(), 1u);
            driver.tap(headless::worldCentreOf(bag->grid()->GetItemInCell(0)));
            driver.advanceSeconds(pace);
            tap(bag->panel(WzBagLayer::kMaterialPanel), 6);
            driver.advanceSeconds(pace);
            CCNode* sell = bag->panel(WzBagLayer::kSellPanel);
            ASSERT_EQ(bag->panelStack().front(), sell);
            const std::string shownStack = text(sell, 3);
            // Three if the feed is still unanswered, two if it has already landed.
            EXPECT_EQ(shownStack, c.landsUnderThePanel ? "3" : "2");
            // The whole stack shown.
            for (int i = 0; i < 3; ++i) {
                // The count starts at 1, so two taps reach 3 and one reaches 2. At the full stack
                // the button is off and must not be tapped.
                if (button(sell, 9)->isEnabled()) tap(sell, 9);
                driver.advanceSeconds(pace);
            }
            ASSERT_EQ(text(sell, 7), shownStack);
            if (c.landsUnderThePanel) {
                // Now the panel offers 3 while the login holds 2, the mismatch this test is about.
                server.releaseReplies();
                deliver();
                ASSERT_EQ(stored(BagModel::kMaterial, kPotion)->count(), 2) << "the feed took a piece";
            }
            const int gold = player()->gold();
            tap(sell, 10);
            // Read right after the tap, before a reply or the clock can change it: the waiting
            // overlay tells whether a sale was sent.
            const int inFlight = WzLoading::getCount();
            // Kept at once too, before the clock runs on.
            const bool tipped = tipShown(WzConfirmDialog::kShownChangedTip);
            // In the other case the panel's count was right and the sale is on its way, so its
            // reply has to be fetched.
            if (!c.landsUnderThePanel) deliver();
            driver.advanceSeconds(pace);
            if (c.landsUnderThePanel) {
                EXPECT_EQ(inFlight, 0) << "nothing sent";
                EXPECT_TRUE(requestsTo("/meskw/bag/sell").empty()) << "nothing sold";
                EXPECT_TRUE(tipped);
                EXPECT_EQ(stored(BagModel::kMaterial, kPotion)->count(), 2);
                EXPECT_EQ(player()->gold(), gold);
                // The outdated panel closes and the material panel is drawn from the stored stack
                // of 2.
                EXPECT_NE(bag->panelStack().front(), sell) << "the sell panel closed";
                EXPECT_EQ(text(bag->panel(WzBagLayer::kMaterialPanel), 3), "2") << "the stack as it stands";
            } else {
                std::vector<wz::gameserver::RecordedRequest> sent = requestsTo("/meskw/bag/sell");
                ASSERT_EQ(sent.size(), 1u);
                // The count sent is the stack as the feed left it, and selling both pieces removes
                // the entry.
                EXPECT_EQ(sent[0].params.back(), "2");
                EXPECT_EQ(stored(BagModel::kMaterial, kPotion), nullptr);
            }
            EXPECT_EQ(WzLoading::getCount(), 0);
            // Takes tip and dialogs away, so the next round starts from the hub with nothing open.
            RootLayer::getInstance()->removeTip();
            RootLayer::getInstance()->dismissAllDialog();
            driver.advanceFrames(2);
        }
    }
}

}  // namespace
