// The item popup: the material panel's use and drop links, the buy panel with and without a
// daily counter, the buy that changes the stored login only on success and blocks input
// while it is in flight, the item's own category in the request, and a touch outside.
#include "PersonTestSupport.h"
#include "WzBagDialog.h"
#include "WzModel.h"
#include "stageprogress.h"
#include "extensions/GUI/CCControlExtension/CCControlButton.h"

namespace {

using namespace cocos2d;
using namespace cocos2d::extension;

// Takes the place of the screen that opens the popup. It keeps the number from every use callback
// in order, so one comparison shows how often the callback ran and what it was given.
class Opener : public CCObject {
public:
    void used(int count) { counts.push_back(count); }
    std::vector<int> counts;
};

class WzBagDialogTest : public persontest::PersonTest {
protected:
    // Builds the popup the way a screen does and returns it only if init attached it to a parent.
    // release() gives up the reference from new, which leaves the parent as the owner, so the
    // returned pointer is borrowed: a test that closes the popup and still reads it must retain it
    // first. The literal 1 is the category argument and stays the same for every item.
    WzBagDialog* open(int item, _dialogType type, int need, _dialogSourceType source = kSourceEvolution) {
        auto* popup = new WzBagDialog();
        popup->init(nullptr, item, type, 1, source, need);
        popup->m_useDelegate = newDelegate(&opener, &Opener::used);
        popup->release();
        return popup->getParent() ? popup : nullptr;
    }
    // Panels are found by tag under the popup's root node. Where the tests write bare numbers, 4
    // goes with the material panel's buttons and 2 with those of the buy panel.
    CCNode* panel(WzBagDialog* popup, int tag) { return popup->getRootNode()->getChildByTag(tag); }
    CCControlButton* button(WzBagDialog* popup, int panelTag, int tag) {
        return dynamic_cast<CCControlButton*>(panel(popup, panelTag)->getChildByTag(tag));
    }
    // Appends one daily counter to the stored login. The id is read after the row has been added,
    // so ids run from 1: the first call gives 1, the second 2. Calling it twice with the same type
    // makes two rows and does not update the first.
    void counter(int type, int value, int max) {
        CharDailyCounter* c = login()->add_dailycounterlist();
        c->set_id(login()->dailycounterlist_size());
        c->set_type(type);
        c->set_value(value);
        c->set_maxvalue(max);
    }
    // A complete, accepted buy reply: result 0 with both cost and currency set. Currency 1 is
    // taken from gold and 2 from lancoin, as the balances checked below show. The refusal tests
    // start from this reply and change one field, so that field alone explains the outcome.
    static BuyItemResp bought(int cost, int currency) {
        BuyItemResp reply;
        reply.set_result(0);
        reply.set_cost(cost);
        reply.set_currency(currency);
        return reply;
    }
    // Queues the answers to the buy request, one per request in the order given. Nothing reaches
    // the popup until the test calls deliver(), which leaves room to check the state in between.
    void serve(std::vector<wz::gameserver::Reply> replies) {
        server.onSequence("bag", "buy", std::move(replies));
    }
    // Kept in the fixture, not inside open(), because the popup's delegate is bound to its address
    // and fires later, when a test taps the use button.
    Opener opener;
};

// Two items are opened with a need of 3. Item 3002 has 1 in the bag, so use is off; item 3001 has
// enough, so use is on and passes 3 to the opener.
TEST_F(WzBagDialogTest, TheMaterialPanelShowsTheCountsAndItsLinks) {
    WzBagDialog* popup = open(3002, kDialogMaterial, 3);
    ASSERT_NE(popup, nullptr);
    CCNode* material = panel(popup, WzBagDialog::kMaterialPanel);
    EXPECT_TRUE(material->isVisible());
    EXPECT_EQ(widgettest::text(material->getChildByTag(WzBagDialog::kOwnedTag)), "1");
    EXPECT_EQ(widgettest::text(material->getChildByTag(WzBagDialog::kNeedTag)), "进阶需要3个Gem");
    EXPECT_FALSE(button(popup, 4, WzBagDialog::kUseTag)->isEnabled()) << "3 needed, 1 owned";
    CCControlButton* elite = button(popup, 4, WzBagDialog::kFirstDropTag);
    // The two drop links are switched off differently: a stage that exists but is not reached
    // leaves its link disabled, while a link with no drop id behind it is hidden.
    EXPECT_FALSE(elite->isEnabled()) << "the elite stage of chapter 2 is not reached";
    EXPECT_FALSE(button(popup, 4, WzBagDialog::kSecondDropTag)->isVisible()) << "one drop id only";
    popup->removeFromParentAndCleanup(true);

    popup = open(3001, kDialogMaterial, 3);
    EXPECT_TRUE(button(popup, 4, WzBagDialog::kUseTag)->isEnabled()) << "as many owned as needed";
    EXPECT_TRUE(button(popup, 4, WzBagDialog::kFirstDropTag)->isEnabled()) << "normal stage 2 of chapter 1";
    EXPECT_TRUE(button(popup, 4, WzBagDialog::kSecondDropTag)->isVisible());
    ASSERT_TRUE(tap(button(popup, 4, WzBagDialog::kUseTag)));
    EXPECT_EQ(opener.counts, (std::vector<int>{3}));
    EXPECT_EQ(tipCount(), 0u);
}

// Follows one buy from the material panel to the reply and back. The item costs 10 gold, so gold
// goes from 1000 to 990, the bag entry appears with 1 piece, and the counter drops from 3/5 to
// 2/5. None of this may happen when the button is tapped, only when the reply arrives.
TEST_F(WzBagDialogTest, ABuyWithADailyCounterChangesTheStoredLoginAfterTheReply) {
    counter(5, 0, 5);  // an earlier counter of the same type: the last one counts
    counter(5, 3, 5);
    serve({wz::gameserver::Reply::ok(bought(10, 1))});
    WzBagDialog* popup = open(3003, kDialogMaterial, 2);
    ASSERT_TRUE(tap(button(popup, 4, WzBagDialog::kBuyButtonTag)));
    CCNode* buy = panel(popup, WzBagDialog::kBuyPanel);
    EXPECT_TRUE(buy->isVisible());
    // The counter's value is the number of buys still left, not the number made, so a purchase
    // lowers it.
    EXPECT_EQ(widgettest::text(buy->getChildByTag(WzBagDialog::kTimesTag)), "今日购买剩余次数：3/5");
    ASSERT_TRUE(tap(button(popup, 2, WzBagDialog::kSureBuyTag)));
    EXPECT_TRUE(popup->isBuying());
    // bagCount gives -1 when the bag has no entry for the item, which differs from an entry with a
    // count of 0.
    EXPECT_EQ(bagCount(3003), -1) << "nothing before the reply";
    driver.tap(CCPoint(5, 5));  // outside the panel, while the buy is in flight
    EXPECT_NE(popup->getParent(), nullptr) << "input waits for the reply";
    deliver();
    ASSERT_EQ(requestsFor("bag", "buy"), 1u);
    // The 2 is the category of item 3003 itself. open() passed 1, so a request built from the
    // popup's argument would show 1 here.
    EXPECT_EQ(server.requests()[0].params, (std::vector<std::string>{"4321", "2", "3003", "1"}))
        << "the item's own category (a material)";
    EXPECT_EQ(login()->characters().gold(), 990);
    EXPECT_EQ(bagCount(3003), 1) << "a new entry for an item the player had none of";
    EXPECT_EQ(WzBagDialog::getTimesEveryDay(5), "2/5");
    EXPECT_EQ(login()->dailycounterlist(0).value(), 0) << "the earlier counter is left alone";
    // The buy panel was opened on top of the material panel and a successful buy closes neither,
    // hence depth 2. Back then uncovers the material panel, whose owned count must have been
    // refreshed too.
    EXPECT_EQ(popup->panelDepth(), 2u);
    EXPECT_EQ(widgettest::text(buy->getChildByTag(WzBagDialog::kOwnedTag)), "1");
    ASSERT_TRUE(tap(button(popup, 2, WzBagDialog::kBackTag)));
    EXPECT_EQ(widgettest::text(panel(popup, 4)->getChildByTag(WzBagDialog::kOwnedTag)), "1");
    // Every loading indicator shown for the request must have been taken down again; a count above
    // 0 would mean one was left up.
    EXPECT_EQ(WzLoading::getCount(), 0);
}

// With no counter of the item's type the times label ends after its colon, and the missing counter
// does not stop the request. The reply charges 50 in currency 2, which leaves 30 lancoin, and the
// bag entry grows from 1 to 2 instead of a second one being added.
TEST_F(WzBagDialogTest, WithoutADailyCounterTheBuyIsLeftToTheServer) {
    serve({wz::gameserver::Reply::ok(bought(50, 2))});
    WzBagDialog* popup = open(3002, kDialogBuy, 0, kSourceObjectDetail);
    EXPECT_EQ(popup->panelDepth(), 1u);
    EXPECT_EQ(widgettest::text(panel(popup, 2)->getChildByTag(WzBagDialog::kTimesTag)), "今日购买剩余次数：");
    ASSERT_TRUE(tap(button(popup, 2, WzBagDialog::kSureBuyTag)));
    deliver();
    EXPECT_EQ(login()->characters().lancoin(), 30);
    EXPECT_EQ(bagCount(3002), 2);
    // Back closes the popup here, and its parent holds the last reference. The extra one keeps the
    // object alive for the getParent() check.
    popup->retain();
    ASSERT_TRUE(tap(button(popup, 2, WzBagDialog::kBackTag)));
    EXPECT_EQ(popup->getParent(), nullptr) << "back on the only panel closes the popup";
    popup->release();
}

// Both checks run on the client before any request is built: first the buys left, then the money.
// The server must see nothing in either case.
TEST_F(WzBagDialogTest, NoBuysLeftOrTooLittleGoldSendsNothing) {
    counter(5, 0, 5);
    WzBagDialog* popup = open(3003, kDialogBuy, 0, kSourceObjectDetail);
    ASSERT_TRUE(tap(button(popup, 2, WzBagDialog::kSureBuyTag)));
    ASSERT_EQ(dialogs().size(), 1u) << "the VIP dialog";
    dialogs()[0]->removeDialog();
    // One buy is given back so that the counter check passes and the gold check is reached. 9 gold
    // is one short of the price of 10.
    login()->mutable_dailycounterlist(0)->set_value(1);
    login()->mutable_characters()->set_gold(9);
    ASSERT_TRUE(tap(button(popup, 2, WzBagDialog::kSureBuyTag)));
    EXPECT_TRUE(tipShowing("金币不足!"));
    EXPECT_EQ(server.requests().size(), 0u);
}

// The request itself fails here, with an error code and a text that is shown as the tip. Gold,
// counter and bag keep their values, and the popup stays open and ready for another try.
TEST_F(WzBagDialogTest, ARefusedBuyLeavesTheBagAsItWas) {
    counter(5, 3, 5);
    serve({wz::gameserver::Reply::failure(1002, "sold out")});
    WzBagDialog* popup = open(3003, kDialogBuy, 0, kSourceObjectDetail);
    ASSERT_TRUE(tap(button(popup, 2, WzBagDialog::kSureBuyTag)));
    deliver();
    EXPECT_TRUE(tipShowing("sold out"));
    EXPECT_EQ(bagCount(3003), -1) << "no entry added for a buy that did not happen";
    EXPECT_EQ(WzBagDialog::getTimesEveryDay(5), "3/5");
    EXPECT_EQ(login()->characters().gold(), 1000);
    EXPECT_FALSE(popup->isBuying());
    EXPECT_EQ(popup->panelDepth(), 1u);
}

// Unlike a failed request, this reply arrives as a success and carries the refusal inside, as a
// nonzero result. Cost and currency are still filled in, so code that looked only at those would
// charge the player.
TEST_F(WzBagDialogTest, ABuyRefusedInItsMessageChangesNothing) {
    counter(5, 3, 5);
    BuyItemResp refused = bought(10, 1);
    refused.set_result(7);
    serve({wz::gameserver::Reply::ok(refused)});
    WzBagDialog* popup = open(3003, kDialogBuy, 0, kSourceObjectDetail);
    // The serialized login covers gold, bag and counters in one comparison. It is taken after the
    // popup opens and before the tap, so that any difference comes from the buy.
    const std::string before = login()->SerializeAsString();
    ASSERT_TRUE(tap(button(popup, 2, WzBagDialog::kSureBuyTag)));
    deliver();
    EXPECT_EQ(login()->SerializeAsString(), before);
    EXPECT_TRUE(tipShowing(WzModel::kRefusedTip));
    EXPECT_FALSE(popup->isBuying());
}

// The feather costs 10 gold: a buy answered without its price, without its currency or in
// premium coin is no buy. The tip, the stored login as it was; a tap at a player's two paces.
TEST_F(WzBagDialogTest, ABuyWithoutItsPriceInTheItemsCurrencyChangesNothing) {
    // Each reply has result 0 and is wrong in one place only. The three cases run at both paces,
    // six buys in all, and every one must leave the login byte for byte the same.
    counter(5, 3, 5);
    BuyItemResp noCost = bought(10, 1);
    noCost.clear_cost();
    BuyItemResp noCurrency = bought(10, 1);
    noCurrency.clear_currency();
    struct Case {
        const char* what;
        BuyItemResp reply;
    } cases[] = {{"without its cost", noCost},
                 {"without its currency", noCurrency},
                 {"in premium coin", bought(10, 2)}};
    for (double pace : {0.5, 2.0}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (pace < 1 ? ", quick" : ", slow"));
            serve({wz::gameserver::Reply::ok(c.reply)});
            WzBagDialog* popup = open(3003, kDialogBuy, 0, kSourceObjectDetail);
            ASSERT_NE(popup, nullptr);
            const std::string before = login()->SerializeAsString();
            ASSERT_TRUE(tap(button(popup, 2, WzBagDialog::kSureBuyTag)));
            deliver();
            EXPECT_TRUE(tipShowing(WzModel::kUnreadableReplyTip));
            // The login is compared after this wait, so a change made late, in a frame after the
            // reply, would be caught as well.
            driver.advanceSeconds(pace);
            EXPECT_EQ(login()->SerializeAsString(), before)
                << "nothing charged, no piece, no purchase counted";
            EXPECT_FALSE(popup->isBuying());
            // The tip is taken away before the next case. Otherwise the old one could satisfy that
            // case's tip check although its own reply showed nothing.
            RootLayer::getInstance()->removeTip();
            driver.advanceFrames(1);
        }
    }
}

// The outcome of a buy belongs to the stored login, not to the popup, so closing the popup must
// not lose a purchase the server has made. The second half sends an unpriced reply to an open
// popup and expects the values left by the first: 2/5 and 1 piece.
TEST_F(WzBagDialogTest, ABuyAnsweredAfterThePopupClosedStillReachesTheStoredLogin) {
    counter(5, 3, 5);
    BuyItemResp unpriced;  // no cost, no currency: nothing known to have been bought
    serve({wz::gameserver::Reply::ok(bought(10, 1)), wz::gameserver::Reply::ok(unpriced)});
    WzBagDialog* popup = open(3003, kDialogBuy, 0, kSourceObjectDetail);
    // Keeps the popup object alive through its removal and the late reply, until the matching
    // release().
    popup->retain();
    ASSERT_TRUE(tap(button(popup, 2, WzBagDialog::kSureBuyTag)));
    popup->removeFromParentAndCleanup(true);  // its opener went
    deliver();
    EXPECT_EQ(login()->characters().gold(), 990);
    EXPECT_EQ(bagCount(3003), 1);
    EXPECT_EQ(WzBagDialog::getTimesEveryDay(5), "2/5");
    popup->release();

    popup = open(3003, kDialogBuy, 0, kSourceObjectDetail);
    const std::string before = login()->SerializeAsString();
    ASSERT_TRUE(tap(button(popup, 2, WzBagDialog::kSureBuyTag)));
    deliver();
    EXPECT_EQ(login()->SerializeAsString(), before) << "a buy without its price is no buy";
    EXPECT_EQ(bagCount(3003), 1);
    EXPECT_EQ(WzBagDialog::getTimesEveryDay(5), "2/5");
    EXPECT_TRUE(tipShowing(WzModel::kUnreadableReplyTip));
    EXPECT_FALSE(popup->isBuying());
}

// The popup is retained because the second tap closes it. The heard list must hold exactly one
// notification, so the tap inside the panel may neither close the popup nor post anything.
TEST_F(WzBagDialogTest, ATouchOutsideThePanelClosesItAndTellsTheOpener) {
    listen({WzBagDialog::kRefreshNotification});
    WzBagDialog* popup = open(3001, kDialogMaterial, 3);
    popup->retain();
    driver.tap(CCPoint(480, 320));
    EXPECT_NE(popup->getParent(), nullptr) << "inside the panel";
    driver.tap(CCPoint(5, 5));
    EXPECT_EQ(popup->getParent(), nullptr);
    EXPECT_EQ(heard, (std::vector<std::string>{WzBagDialog::kRefreshNotification}));
    popup->release();
}

}  // namespace

namespace {

// The login is built by hand with one chapter that has two normal stages and one elite stage.
// Chapters and stages count from 1, while the lists behind them count from 0: stage 2 is the last
// normal entry and stage 3 is past the end. Type 1 looks in the normal list and type 2 in the
// elite list. Numbers outside the lists must read as not reached instead of indexing past them.
TEST(StageProgressTest, ChaptersAndStagesFromDataAreBoundsChecked) {
    LoginResp login;
    login.add_chapterstatuslist()->set_chapterid(1);
    StagesOfChapterStatus* first = login.add_stagesstatuslist();
    first->add_commonstatustypes(STAR_3);
    first->add_commonstatustypes(STAR_1);
    first->add_difficultystatustypes(STAR_2);
    struct Case {
        const char* what;
        int chapter, stage, type;
        bool reached;
    } cases[] = {
        {"a reached normal stage", 1, 2, 1, true},
        {"beyond the reached normal stages", 1, 3, 1, false},
        {"a reached elite stage", 1, 1, 2, true},
        {"chapter 0 of a stage row that is missing", 0, 0, 0, false},
        {"a negative chapter", -1, 1, 1, false},
        {"stage 0", 1, 0, 1, false},
        {"a chapter beyond the lists", 2, 1, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ispassCharpter(&login, c.chapter, c.stage, c.type), c.reached);
    }
    // A missing login and one without any chapter rows both count as nothing reached.
    EXPECT_FALSE(ispassCharpter(nullptr, 1, 1, 1));
    LoginResp empty;
    EXPECT_FALSE(ispassCharpter(&empty, 1, 1, 1));
}

// Without a drop id the first link stays but is disabled, and the second is hidden. Buying does
// not depend on the links, so the buy panel still opens as the second panel.
TEST_F(WzBagDialogTest, AnEmptyDropListLeavesBothLinksOff) {
    WzBagDialog* popup = open(20007, kDialogMaterial, 1);
    ASSERT_NE(popup, nullptr);
    EXPECT_FALSE(button(popup, 4, WzBagDialog::kFirstDropTag)->isEnabled());
    EXPECT_FALSE(button(popup, 4, WzBagDialog::kSecondDropTag)->isVisible());
    ASSERT_TRUE(tap(button(popup, 4, WzBagDialog::kBuyButtonTag)));
    EXPECT_EQ(popup->panelDepth(), 2u);
}

}  // namespace

// A hero fragment beside the fixture's materials.
class WzBagDialogKindsTest : public WzBagDialogTest {
protected:
    // Adds one item whose type column is 1, next to item 3003, which is of type 2. With both kinds
    // present the test can tell an item's own kind from a fixed value.
    std::string extraRows() const override {
        return "insert into items_items (id, name, type, star, race, provide_exp, buy_price, buy_currency, "
               "drop_scene_ids, icon) values (4001, 'Knight soul', 1, 1, 0, 0, 10, 1, '1001', 'soul.png');";
    }
};

// A new bag entry must take its category from the item. Item 3003 is the telling case: the popup
// was opened with 1, yet the entry has to carry 2. For item 4001 both values are 1, which rules
// out a fixed 2.
TEST_F(WzBagDialogKindsTest, AnItemBoughtWhenNoneWasOwnedIsStoredUnderItsOwnKind) {
    struct Case {
        int item;
        int category;
    } cases[] = {{3003, 2}, {4001, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        serve({wz::gameserver::Reply::ok(bought(10, 1))});
        // Every opener passes category 1, whatever the item.
        WzBagDialog* popup = open(c.item, kDialogMaterial, 2, kSourceSkill);
        ASSERT_NE(popup, nullptr);
        ASSERT_TRUE(tap(button(popup, 4, WzBagDialog::kBuyButtonTag)));
        ASSERT_TRUE(tap(button(popup, 2, WzBagDialog::kSureBuyTag)));
        deliver();
        driver.advanceSeconds(0.5);
        const CharBag* entry = nullptr;
        for (const CharBag& b : login()->bagitems())
            if (b.itemid() == c.item) entry = &b;
        // Neither item is in the bag at the start, so an entry can only come from the buy, with
        // count 1 and status 0.
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->category(), c.category);
        EXPECT_EQ(entry->count(), 1);
        EXPECT_EQ(entry->status(), 0);
        popup->removeFromParentAndCleanup(true);
    }
}
