// The top bar's "+" buttons open the premium-coin exchanges, and an exchange's reply
// reaches the bar's numbers through "UPDATE_UIINFO".
#include "WzCommonUI.h"

#include "WidgetTestSupport.h"
#include "WzConfirmDialog.h"
#include "WzModel.h"

namespace {

using namespace cocos2d;
using namespace cocos2d::extension;
using wz::gameserver::Reply;

// Drives an exchange end to end: a tap on the bar puts a WzConfirmDialog in the tip container, its
// OK button sends a request to the local server, and deliver() lets the answer reach the bar's
// labels. The tests share the login data that player() fills, so player() runs before
// framedScreen() and later balances are judged against its numbers.
class TopBarExchangeTest : public widgettest::WidgetTest {
protected:
    void SetUp() override {
        widgettest::WidgetTest::SetUp();
        installScene("window");
        installScene("mainui_top");
    }
    // A screen framed by the top bar, as the hub opens its screens.
    WzCommonUI* framedScreen() {
        CCLayer* screen = CCLayer::create();
        RootLayer::getInstance()->addDialog(screen, true, true, 2, true);
        // The bar is found by walking up from the screen, which addDialog places two levels below
        // it; the cast yields null if that nesting changes.
        return dynamic_cast<WzCommonUI*>(screen->getParent()->getParent());
    }
    CCControl* plus(WzCommonUI* bar, int group, int tag) {
        // A missing group gives null here and tap() turns null into false, so a wrong tag fails an
        // assertion instead of crashing.
        return control(bar->getSceneRoot()->getChildByTag(group), tag);
    }
};

TEST_F(TopBarExchangeTest, EachPlusOpensItsExchangeAndAFullPoolShowsItsTipInstead) {
    player(100, 0, {{COUNTER_BUY_GOLD, 5, 5}});
    WzCommonUI* bar = framedScreen();
    ASSERT_NE(bar, nullptr);
    struct Case {
        int group;
        int tag;
        int kind;
    } cases[] = {
        {WzCommonUI::kCurrencyGroupTag, WzCommonUI::kGoldAddTagA, WzConfirmDialog::kKindLanToGold},
        {WzCommonUI::kCurrencyGroupTag, WzCommonUI::kGoldAddTagB, WzConfirmDialog::kKindLanToGold},
        {WzCommonUI::kEnergyGroupTag, WzCommonUI::kEnergyAddTagA, WzConfirmDialog::kKindLanToEnergy},
        {WzCommonUI::kEnergyGroupTag, WzCommonUI::kRobEnergyAddTagA, WzConfirmDialog::kKindLanToRobEnergy}};
    for (const Case& c : cases) {
        // Empties the record of played sounds, so the exact match below sees this tap's click
        // alone.
        CocosDenshion::SimpleAudioEngine::end();
        ASSERT_TRUE(tap(plus(bar, c.group, c.tag))) << c.tag;
        EXPECT_EQ(played(), std::vector<std::string>{"music/ui/button.caf"});
        ASSERT_EQ(dialogs().size(), 1u) << c.tag;
        EXPECT_EQ(dialogs()[0]->getKindCode(), c.kind);
        dialogs()[0]->removeDialog();
    }

    // player() gave 2 of 5, so the loop's last case could open an exchange; 5 of 5 is full and the
    // same button now gives the tip. The login data is changed directly, so the limit has to be
    // read at the tap.
    login()->mutable_characters()->set_robenergy(5);
    ASSERT_TRUE(tap(plus(bar, WzCommonUI::kEnergyGroupTag, WzCommonUI::kRobEnergyAddTagA)));
    EXPECT_TRUE(dialogs().empty());
    EXPECT_TRUE(tipShowing(WzCommonUI::kRobEnergyFullTip));
}

TEST_F(TopBarExchangeTest, WithoutThePanelsAPlusOpensNothingAndTheBarStillWorks) {
    // Overwrites the scene that SetUp installed with an empty file, so the dialog finds no panels.
    dir.write("res/ccb/window.ccbi", "");
    player(100, 0, {{COUNTER_BUY_GOLD, 5, 5}});
    WzCommonUI* bar = framedScreen();
    ASSERT_TRUE(tap(plus(bar, WzCommonUI::kCurrencyGroupTag, WzCommonUI::kGoldAddTagA)));
    EXPECT_TRUE(dialogs().empty());
    EXPECT_TRUE(logged("ccb/window.ccbi"));
    // A second tap shows that the failed opening left nothing over the bar to swallow touches.
    ASSERT_TRUE(tap(plus(bar, WzCommonUI::kCurrencyGroupTag, WzCommonUI::kGoldAddTagA)));
    EXPECT_TRUE(dialogs().empty());
}

TEST_F(TopBarExchangeTest, AConfirmedExchangeChangesTheNumbersOnTheBar) {
    player(100, 0, {{COUNTER_BUY_GOLD, 5, 5}});
    UserExchangeResp reply;
    reply.set_userlan(90);
    reply.set_usergold(11000);
    // Energy 10 and rob energy 2 repeat what player() set, so only coin (100 to 90) and gold (1000
    // to 11000) should move.
    reply.set_userenergy(10);
    reply.set_userrobenergy(2);
    server.on("user", "exchange", Reply::ok(reply));
    WzCommonUI* bar = framedScreen();
    CCNode* currency = bar->getSceneRoot()->getChildByTag(WzCommonUI::kCurrencyGroupTag);
    EXPECT_EQ(widgettest::text(currency->getChildByTag(WzCommonUI::kGoldLabelTag)), "1000");
    ASSERT_TRUE(tap(plus(bar, WzCommonUI::kCurrencyGroupTag, WzCommonUI::kGoldAddTagA)));
    ASSERT_EQ(dialogs().size(), 1u);
    ASSERT_TRUE(tap(control(panel(dialogs()[0], WzConfirmDialog::kGoldPanel), WzConfirmDialog::kOkTag)));
    deliver();
    EXPECT_EQ(requestsFor("user", "exchange"), 1u);
    EXPECT_EQ(widgettest::text(currency->getChildByTag(WzCommonUI::kGoldLabelTag)), "11000");
    EXPECT_EQ(widgettest::text(currency->getChildByTag(WzCommonUI::kLancoinLabelTag)), "90");
}

// Accepted, but with none of the four balances: nothing is known to have been exchanged. The
// tip, no balance or count changes, and the dialog stays for another try.
TEST_F(TopBarExchangeTest, AnExchangeAnsweredWithoutABalanceChangesNothing) {
    player(100, 0, {{COUNTER_BUY_GOLD, 5, 5}});
    // Carries a cost and a gain but no balance: a client that added 10000 to the old 1000 by
    // itself would show 11000, which the last check rules out.
    UserExchangeResp bare;
    bare.set_result(0);
    bare.set_consumelan(10);
    bare.set_gainnum(10000);
    server.on("user", "exchange", Reply::ok(bare));
    WzCommonUI* bar = framedScreen();
    CCNode* currency = bar->getSceneRoot()->getChildByTag(WzCommonUI::kCurrencyGroupTag);
    ASSERT_TRUE(tap(plus(bar, WzCommonUI::kCurrencyGroupTag, WzCommonUI::kGoldAddTagA)));
    ASSERT_EQ(dialogs().size(), 1u);
    // Taken with the dialog already open, so the comparison covers the confirmation alone.
    const std::string before = login()->SerializeAsString();
    ASSERT_TRUE(tap(control(panel(dialogs()[0], WzConfirmDialog::kGoldPanel), WzConfirmDialog::kOkTag)));
    deliver();
    EXPECT_EQ(requestsFor("user", "exchange"), 1u);
    EXPECT_EQ(login()->SerializeAsString(), before) << "the day's count stays 5/5";
    EXPECT_TRUE(tipShowing(WzModel::kUnreadableReplyTip));
    EXPECT_FALSE(tipShowing(WzConfirmDialog::kGoldTip));
    EXPECT_EQ(dialogs().size(), 1u);
    EXPECT_EQ(widgettest::text(currency->getChildByTag(WzCommonUI::kGoldLabelTag)), "1000");
}

}  // namespace
