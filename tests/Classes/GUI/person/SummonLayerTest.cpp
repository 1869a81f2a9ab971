// The summon screen: the free-summon states and countdown, the refresh kinds and their
// prices, the offered slots bounded at four, and buying a hero.
#include "NewbieguideLayer.h"
#include "PersonTestSupport.h"
#include "SummonLayer.h"
#include "WzConfirmDialog.h"
#include "WzHeroSprite.h"
#include "WzModel.h"
#include "extensions/GUI/CCControlExtension/CCControlButton.h"
#include "label_nodes/CCLabelTTF.h"
#include "menu_nodes/CCMenuItemSprite.h"
#include "sprite_nodes/CCSprite.h"

#include <cstdint>

namespace {

using namespace cocos2d;
using namespace cocos2d::extension;
using wz::gameserver::Reply;

// Plays the summon screen against a scripted server and checks what it shows, sends and writes to
// the stored login. A test sets the login's balances and registers a reply, opens the screen from
// a refresh state, taps or calls a callback, and then calls deliver() so that the answer is
// handled before the checks. Replies must be registered before the tap whose request they answer.
// The last cases cover the touch area of a figure and how the hero card works with the newbie
// guide, which share the guide status kept in the login.
class SummonLayerTest : public persontest::PersonTest {
protected:
    // The login starts with two robots, so a cap of 3 leaves room for exactly one purchase; the
    // buying test relies on this to reach the cap with its second attempt.
    std::string extraRows() const override {
        return "update userLevels_userLevels set robots_max = 3;\n"
               "update heros_heros set buy_gold = 400;\n";
    }
    // Builds the state the server would report and shows the screen as a dialog. An id of 0 stands
    // for an empty slot. The result is null when the screen cannot be created, and in that case
    // nothing is added to the root layer.
    SummonLayer* open(int times, int maxTimes, int cd, int nextStar4, std::vector<int> ids = {1, 2, 0}) {
        PreviousRefreshResp reply;
        reply.set_times(times);
        reply.set_maxtimes(maxTimes);
        reply.set_totalcd(cd);
        reply.set_nextstar4(nextStar4);
        for (int id : ids) reply.add_robotxmlids(id);
        SummonLayer* screen = SummonLayer::create(reply);
        if (screen) RootLayer::getInstance()->addDialog(screen, true, true, 2, true);
        return screen;
    }
    // The default ids run downwards, so after a refresh slot i holds 4 - i, which cannot be
    // mistaken for the ids that open() put there.
    static RefreshHeroResp refreshed(int times, int cd, std::vector<int> ids = {4, 3, 2, 1}) {
        RefreshHeroResp reply;
        reply.set_result(0);
        reply.set_times(times);
        reply.set_maxtimes(5);
        reply.set_totalcd(cd);
        reply.set_nextstar4(2);
        for (int id : ids) reply.add_robotxmlids(id);
        return reply;
    }
    // The cast is unchecked, so only label nodes may be passed here or to red() and green().
    static ccColor3B colour(CCNode* n) { return static_cast<CCLabelTTF*>(n)->getColor(); }
    static bool red(CCNode* n) { return colour(n).r == 255 && colour(n).g == 73; }
    static bool green(CCNode* n) { return colour(n).r == 146 && colour(n).g == 226; }
};

TEST_F(SummonLayerTest, TheFreeSummonStatesAndTheCountdown) {
    {
        // No summons left out of five and no cool-down: the label shows the count in red and the
        // button is off. The -1 for the next four-star selects the first-time hint, where the 3
        // used below selects the regular one.
        SummonLayer* used = open(0, 5, 0, -1);
        ASSERT_NE(used, nullptr);
        EXPECT_EQ(widgettest::text(used->countLabel), "0/5");
        EXPECT_TRUE(red(used->countLabel));
        EXPECT_FALSE(used->freeItem->isEnabled());
        EXPECT_EQ(widgettest::text(used->premiumHintLabel), SummonLayer::kFirstHint);
        // The first screen must go before the second opens, so that the countdown checks below
        // concern one screen only.
        RootLayer::getInstance()->dismissAllDialog();
    }
    // Two summons are left, but the 62 seconds of cool-down take precedence: the label shows 01:02
    // instead of 2/5 and the free button stays off.
    SummonLayer* screen = open(2, 5, 62, 3);
    EXPECT_EQ(widgettest::text(screen->countLabel), "01:02");
    EXPECT_TRUE(red(screen->countLabel));
    EXPECT_TRUE(screen->timeSign->isVisible());
    EXPECT_FALSE(screen->countCaptionLabel->isVisible());
    EXPECT_FALSE(screen->freeItem->isEnabled());
    EXPECT_EQ(widgettest::text(screen->premiumHintLabel), SummonLayer::kPremiumHint);
    // Slightly more than a second, so that one tick surely falls inside it: 62 becomes 61, shown
    // as 01:01.
    driver.advanceSeconds(1.1);
    EXPECT_EQ(widgettest::text(screen->countLabel), "01:01");
    // Background time beyond the cool-down ends it at the next tick.
    CCNotificationCenter::sharedNotificationCenter()->postNotification(
        "synchroTime", reinterpret_cast<CCObject*>(static_cast<std::intptr_t>(100)));
    // The 100 seconds posted exceed the 61 still left, so this tick ends the countdown instead of
    // going below zero, and the label returns to the count 2/5.
    driver.advanceSeconds(1.1);
    EXPECT_EQ(widgettest::text(screen->countLabel), "2/5");
    EXPECT_TRUE(green(screen->countLabel));
    EXPECT_TRUE(screen->freeItem->isEnabled());
    EXPECT_TRUE(screen->timeSign->isVisible()) << "until the next refresh";
    EXPECT_FALSE(screen->countCaptionLabel->isVisible());
}

TEST_F(SummonLayerTest, RefreshKindsSendTheirKindAndTakeTheClientsPrices) {
    // Both balances lie a little above the price, so the remainder shows the exact charge: 6000 -
    // 5000 = 1000 gold, and below 350 - 300 = 50 lancoin. The reply sets no balance, so the client
    // has to subtract its own prices.
    login()->mutable_characters()->set_gold(6000);
    login()->mutable_characters()->set_lancoin(350);
    server.on("lab", "refreshHero", Reply::ok(refreshed(3, 0)));
    SummonLayer* screen = open(3, 5, 0, 1);
    ASSERT_TRUE(tap(screen->goldButton));
    deliver();
    EXPECT_EQ(login()->characters().gold(), 1000) << "exactly 5000";
    ASSERT_TRUE(tap(screen->premiumButton));
    deliver();
    EXPECT_EQ(login()->characters().lancoin(), 50) << "exactly 300";
    // The free kind goes out by a direct call with no sender, and the two balances must stay as
    // the paid kinds left them.
    screen->FreeMakeBtnCallBack(nullptr);
    deliver();
    EXPECT_EQ(login()->characters().gold(), 1000);
    EXPECT_EQ(login()->characters().lancoin(), 50);
    ASSERT_EQ(requestsFor("lab", "refreshHero"), 3u);
    // The kinds in the order they were sent above: gold is 2, premium is 3 and free is 1.
    const char* kinds[] = {"2", "3", "1"};
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(server.requests()[i].params, (std::vector<std::string>{"4321", kinds[i]}));
    for (int i = 0; i < SummonLayer::kSlots; ++i) EXPECT_EQ(screen->offeredHeroIds[i], 4 - i);
    // Below the prices: tips, nothing sent.
    ASSERT_TRUE(tap(screen->goldButton));
    // Only 1000 gold is left against a price of 5000, so the check on the client stops the tap
    // before a request exists; the count of three below proves it.
    EXPECT_TRUE(tipShowing(SummonLayer::kGoldTip));
    ASSERT_TRUE(tap(screen->premiumButton));
    EXPECT_TRUE(tipShowing(SummonLayer::kPremiumTip));
    EXPECT_EQ(requestsFor("lab", "refreshHero"), 3u);
    EXPECT_EQ(WzLoading::getCount(), 0);
}

TEST_F(SummonLayerTest, ARefreshKeepsALongerCountdownAndTheGuideStepGivesFour) {
    // The reply carries a cool-down of 30 seconds against the 90 already running, so taking it
    // over would shorten the wait.
    server.on("lab", "refreshHero", Reply::ok(refreshed(2, 30)));
    SummonLayer* screen = open(3, 5, 90, 1);
    screen->FreeMakeBtnCallBack(nullptr);  // disabled by the cool-down, but the reply still counts
    deliver();
    EXPECT_EQ(screen->m_iColdTimes, 90) << "a shorter cool-down leaves the running one";
    EXPECT_FALSE(screen->restartCountdown);
    // In this guide step the same reply, with 2 summons and 30 seconds, must end as 4 summons and
    // 300 seconds. The values therefore come from the client, and 300 replaces the running 90
    // because it is longer.
    login()->mutable_characters()->set_guidestatus(SummonLayer::kGuideSummonStatus);
    screen->SendRefreshHero(1);
    deliver();
    EXPECT_EQ(screen->times, 4);
    EXPECT_EQ(screen->m_iColdTimes, 300);
    EXPECT_EQ(widgettest::text(screen->countLabel), "05:00");
}

TEST_F(SummonLayerTest, OnlyFourOfferedHeroesAreTakenAndARefusalChangesNothing) {
    // Six ids in the reply and seven in the opening state, both more than the four slots; the
    // surplus ids must be dropped and not written past the end of the arrays.
    server.on("lab", "refreshHero", Reply::ok(refreshed(1, 0, {1, 2, 3, 4, 1, 2})));
    SummonLayer* screen = open(1, 5, 0, 1, {1, 2, 3, 4, 2, 3, 4});
    for (int i = 0; i < SummonLayer::kSlots; ++i) EXPECT_EQ(screen->offeredHeroIds[i], i + 1);
    screen->SendRefreshHero(1);
    deliver();
    EXPECT_EQ(screen->offeredHeroIds[0], 1);
    server.on("lab", "refreshHero", Reply::failure(500, "busy"));
    // The gold covers the price of 5000, so the tap really sends and it is the server's refusal
    // that has to leave the balance alone.
    login()->mutable_characters()->set_gold(9000);
    ASSERT_TRUE(tap(screen->goldButton));
    deliver();
    EXPECT_EQ(login()->characters().gold(), 9000);
    EXPECT_TRUE(tipShowing("busy"));
}

TEST_F(SummonLayerTest, ARefreshWithFewerOffersEmptiesTheSlotsItLeavesOut) {
    // The card's scene has to be present, otherwise the tap at the end could open nothing for a
    // reason unrelated to the emptied slot.
    installScene("person_detail");
    // Covers both ways a slot becomes empty: slot 1 receives an explicit 0, while slots 2 and 3
    // are missing from the list.
    server.on("lab", "refreshHero", Reply::ok(refreshed(1, 0, {2, 0})));
    SummonLayer* screen = open(1, 5, 0, 1, {1, 2, 3, 4});
    for (int i = 0; i < SummonLayer::kSlots; ++i) ASSERT_NE(screen->heroFigures[i], nullptr);
    // Taken before the refresh, because the figure that supplies the position no longer exists
    // afterwards.
    const CCPoint third = screen->background->convertToWorldSpace(screen->heroFigures[2]->getPosition());
    screen->SendRefreshHero(1);
    deliver();
    EXPECT_EQ(screen->offeredHeroIds[0], 2);
    ASSERT_NE(screen->heroFigures[0], nullptr);
    for (int i = 1; i < SummonLayer::kSlots; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(screen->offeredHeroIds[i], 0);
        EXPECT_EQ(screen->heroFigures[i], nullptr);
    }
    driver.tap(third);
    EXPECT_EQ(screen->detailRoot, nullptr) << "nothing of the old offer can be bought";
}

TEST_F(SummonLayerTest, RefusalsInTheMessageAndRepliesWithoutTheirHeroesChargeNothing) {
    RefreshHeroResp refused = refreshed(1, 0);
    refused.set_result(7);
    ProduceResp produceRefused;
    // This refusal also carries a balance and a new hero, so the test fails if the screen applies
    // those fields without looking at the result first.
    produceRefused.set_result(7);
    produceRefused.set_goldofuser(600);
    produceRefused.mutable_newrobot()->mutable_robot()->set_id(31);
    // The result is left unset and a balance is present, so the missing hero is the only thing
    // that makes this reply unusable.
    ProduceResp noHero;
    noHero.set_goldofuser(600);
    struct Case {
        const char* what;
        const char* action;
        Reply reply;
        const char* tip;
    } cases[] = {
        {"a summon refused with result 7", "refreshHero", Reply::ok(refused), WzModel::kRefusedTip},
        {"a summon that offers nobody", "refreshHero", Reply::ok(RefreshHeroResp()),
         WzModel::kUnreadableReplyTip},
        {"a purchase refused with result 7", "produce", Reply::ok(produceRefused), WzModel::kRefusedTip},
        {"a purchase without the new hero", "produce", Reply::ok(noHero), WzModel::kUnreadableReplyTip},
    };
    login()->mutable_characters()->set_gold(9000);
    SummonLayer* screen = open(1, 5, 0, 1, {1, 2});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        server.on("lab", c.action, c.reply);
        // Comparing the whole serialized login catches a change in any of its fields, not only in
        // gold and heroes.
        const std::string before = login()->SerializeAsString();
        if (std::string(c.action) == "refreshHero") {
            ASSERT_TRUE(tap(screen->goldButton));
        } else {
            // Sets the selection by hand, as if the hero 2 in slot 1 had been opened, so that no
            // card or confirm dialog is needed for the purchase.
            screen->selectedIndex = 1;
            screen->selectedHeroId = 2;
            screen->oKButtonCallBack(nullptr, 0);
        }
        deliver();
        EXPECT_EQ(login()->SerializeAsString(), before);
        EXPECT_TRUE(tipShowing(c.tip));
        EXPECT_EQ(screen->offeredHeroIds[1], 2) << "the offer stays";
    }
    // Two requests of each kind show that all four cases reached the server and none was stopped
    // by a check on the client.
    EXPECT_EQ(requestsFor("lab", "refreshHero") + requestsFor("lab", "produce"), 4u);
}

TEST_F(SummonLayerTest, WhatTheServerDidReachesTheStoredLoginAfterTheScreenClosed) {
    login()->mutable_characters()->set_gold(9000);
    server.on("lab", "refreshHero", Reply::ok(refreshed(1, 0)));
    ProduceResp produced;
    produced.set_goldofuser(600);
    produced.mutable_newrobot()->mutable_robot()->set_id(31);
    produced.mutable_newrobot()->mutable_robot()->set_robotid(2);
    server.on("lab", "produce", Reply::ok(produced));
    SummonLayer* screen = open(1, 5, 0, 1, {1, 2});
    // Dismissing the dialogs gives up the root layer's hold on the screen, while the test goes on
    // using it; the release at the end balances this.
    screen->retain();
    ASSERT_TRUE(tap(screen->goldButton));
    // Closed between the tap and the delivery, so the reply finds a screen that is no longer
    // shown. The gold must still fall from 9000 to 4000.
    RootLayer::getInstance()->dismissAllDialog();
    deliver();
    EXPECT_EQ(login()->characters().gold(), 4000);
    screen->selectedIndex = 1;
    screen->selectedHeroId = 2;
    screen->oKButtonCallBack(nullptr, 0);
    deliver();
    ASSERT_EQ(login()->robotfs_size(), 3);
    EXPECT_EQ(login()->robotfs(2).robot().id(), 31);
    // The balance comes from the reply: subtracting the hero's price of 400 from the 4000 left
    // would have given 3600.
    EXPECT_EQ(login()->characters().gold(), 600);
    screen->release();
}

TEST_F(SummonLayerTest, AnEmptySlotCannotBeTouchedAndBuyingAddsTheHero) {
    installScene("person_detail");
    SummonLayer* screen = open(1, 5, 0, 1, {1, 0});
    EXPECT_EQ(screen->heroFigures[1], nullptr);
    ASSERT_NE(screen->heroFigures[0], nullptr);
    // Slots are 240 apart, so with slot 0 at x 208 the empty slot 1 is touched at x 448.
    const CCPoint empty =
        screen->background->convertToWorldSpace(CCPoint(208 + 240, driver.frameInterval() + 460));
    driver.tap(empty);
    EXPECT_EQ(screen->detailRoot, nullptr);
    driver.tap(screen->background->convertToWorldSpace(screen->heroFigures[0]->getPosition()));
    ASSERT_NE(screen->detailRoot, nullptr);
    EXPECT_EQ(screen->selectedIndex, 0);
    // An open card turns the buttons behind it off; closing the card through the buy button must
    // turn them on again.
    EXPECT_FALSE(screen->goldButton->isEnabled());
    ProduceResp produced;
    produced.set_result(0);
    produced.set_goldofuser(600);
    produced.mutable_newrobot()->mutable_robot()->set_id(31);
    produced.mutable_newrobot()->mutable_robot()->set_robotid(1);
    server.on("lab", "produce", Reply::ok(produced));
    // Buying takes two steps: this closes the card and raises the confirm dialog, and the request
    // goes out only with the OK callback below.
    screen->BuyHeroButton(nullptr, 0);
    EXPECT_EQ(screen->detailRoot, nullptr);
    EXPECT_TRUE(screen->goldButton->isEnabled());
    ASSERT_NE(screen->buyDialog, nullptr);
    screen->oKButtonCallBack(nullptr, 0);
    deliver();
    ASSERT_EQ(requestsFor("lab", "produce"), 1u);
    // The second parameter is the slot index 0, not the id 1 of the hero standing there.
    EXPECT_EQ(server.requests().back().params, (std::vector<std::string>{"4321", "0"}));
    ASSERT_EQ(login()->robotfs_size(), 3);
    EXPECT_EQ(login()->robotfs(2).robot().id(), 31);
    EXPECT_EQ(login()->characters().gold(), 600) << "the reply's balance";
    // After a purchase the slot's id is cleared and its figure is hidden, but the figure's pointer
    // stays set, unlike after a refresh that empties the slot.
    EXPECT_EQ(screen->offeredHeroIds[0], 0);
    EXPECT_FALSE(screen->heroFigures[0]->isVisible());
    // At the cap (3 robots of 3): the tip, the dialog stays.
    screen->selectedHeroId = 1;
    // The purchase emptied slot 0, so the selection is set again by hand; that way the cap, and
    // not a missing selection, is what stops the second attempt.
    screen->selectedIndex = 0;
    screen->buyDialog =
        WzConfirmDialog::createBuyHeroDialog(screen, nullptr, "t", "c", 400, nullptr, nullptr);
    screen->oKButtonCallBack(nullptr, 0);
    EXPECT_TRUE(tipShowing(SummonLayer::kCapTip));
    EXPECT_EQ(requestsFor("lab", "produce"), 1u);
}

TEST_F(SummonLayerTest, DuringTheBuyGuideStepSlotZeroIsSentAndABadIndexSendsNothing) {
    login()->mutable_characters()->set_guidestatus(SummonLayer::kGuideBuyStatus);
    server.on("lab", "produce", Reply::ok(ProduceResp()));
    SummonLayer* screen = open(1, 5, 0, 1, {1, 2, 4});
    screen->oKButtonCallBack(nullptr, 0);  // no hero opened yet: the slot index is 4
    EXPECT_EQ(requestsFor("lab", "produce"), 0u);
    // Slot 2 is selected, yet the request must carry index 0 while the guide's buy step is active.
    screen->selectedIndex = 2;
    screen->selectedHeroId = 4;
    screen->oKButtonCallBack(nullptr, 0);
    deliver();
    ASSERT_EQ(requestsFor("lab", "produce"), 1u);
    EXPECT_EQ(server.requests().back().params, (std::vector<std::string>{"4321", "0"}));
}

// The area is computed by a static function from a bare node, so these cases need neither a screen
// nor a login.
TEST(SummonFigureAreaTest, AFigureIsTouchedOnItselfAndWhereTheGuidePointsBelowItsLeft) {
    headless::TestDriver driver;  // its reset frees the nodes the cases make
    struct Case {
        const char* what;
        CCSize size;  // the figure's plate; none without art
        CCPoint touch;
        bool opens;
    };
    const CCPoint figure(208, 460.8f);  // slot 0 on a 640-high window
    // The plate of 300 by 80 centred on the figure covers x 58 to 358 and y 420.8 to 500.8. The
    // guide's point at y 260 lies well below it and must still hit, y 225 must not, and x 370 is
    // 12 past the right edge.
    const Case cases[] = {
        {"plate, its centre", {300, 80}, figure, true},
        {"plate, the guide's point", {300, 80}, {132, 260}, true},
        {"plate, below the reach", {300, 80}, {132, 225}, false},
        {"plate, right of it", {300, 80}, {370, 460}, false},
        {"no art, its centre", {0, 0}, figure, true},
        {"no art, the guide's point", {0, 0}, {132, 260}, true},
        {"no art, far below", {0, 0}, {132, 60}, false},
    };
    for (const Case& c : cases) {
        CCNode* node = CCNode::create();
        node->setContentSize(c.size);
        // With the anchor in the middle, the node's position is the centre of its plate, which the
        // numbers in the cases assume.
        node->setAnchorPoint(CCPoint(0.5f, 0.5f));
        node->setPosition(figure);
        EXPECT_EQ(SummonLayer::figureArea(node).containsPoint(c.touch), c.opens) << c.what;
    }
}

TEST_F(SummonLayerTest, TheGuidesPointsOpenTheFirstTwoFigures) {
    installScene("person_detail");
    SummonLayer* screen = open(1, 5, 0, 1, {1, 2});
    const struct {
        CCPoint point;
        int slot;
    } taps[] = {{{132, 260}, 0}, {{372, 260}, 1}};
    for (const auto& t : taps) {
        driver.tap(screen->background->convertToWorldSpace(t.point));
        ASSERT_NE(screen->detailRoot, nullptr) << t.slot;
        EXPECT_EQ(screen->selectedIndex, t.slot);
        // Closes the card so that the next tap meets the figures, and so that the null check
        // cannot be satisfied by the card of the previous round.
        screen->closeCard();
    }
}

TEST_F(SummonLayerTest, ACardWithoutItsBuyButtonEndsTheSummonGuide) {
    login()->mutable_characters()->set_guidestatus(SummonLayer::kGuideSummonStatus);
    SummonLayer* screen = open(1, 5, 0, 1, {1, 2});
    // With its button the card leaves the guide running.
    ASSERT_NE(NewbieguideLayer::create(SummonLayer::kGuideSummonStatus, true, 0), nullptr);
    screen->DetailCallBack(1);
    EXPECT_NE(RootLayer::getInstance()->getChildByTag(RootLayer::kGuideTag), nullptr);
    screen->closeCard();

    // A card file without it: the guide ends instead of pointing at nothing.
    clienttest::installSceneText(dir, "person_detail",
                                 "<scene><layer size=\"960,640\"><node tag=\"20\" size=\"600,420\" "
                                 "position=\"180,120\"/></layer></scene>");
    // The card still opens without its buy button; only the guide ends, which means that its
    // layer, the enabled flag and the status in the login are all cleared together.
    screen->DetailCallBack(0);
    ASSERT_NE(screen->detailRoot, nullptr);
    EXPECT_EQ(RootLayer::getInstance()->getChildByTag(RootLayer::kGuideTag), nullptr);
    EXPECT_FALSE(WzModelCenter::getSingleton()->guideEnabled);
    EXPECT_EQ(login()->characters().guidestatus(), 0);
    EXPECT_TRUE(logged("newbie guide: guide 2 step 0 ends: the hero card's buy button is missing"));
    screen->closeCard();
}

}  // namespace
