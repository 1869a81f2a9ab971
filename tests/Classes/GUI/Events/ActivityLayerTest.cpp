// The activities page: the event data it fetches, rows that act only on a plain tap, the
// first-recharge and sign-in entries, and the level-reward popup's collect.
#include "ActivityLayer.h"

#include "ActivityCell.h"
#include "ActivityTip.h"
#include "CheckLayer.h"
#include "EventsCommon.h"
#include "EventsTestSupport.h"
#include "WzModel.h"
#include "FirstRecharge.h"
#include "vipDetailLayer.h"
#include "extensions/GUI/CCControlExtension/CCControlButton.h"

namespace {

using namespace cocos2d;
using namespace cocos2d::extension;
using widgettest::text;
using wz::gameserver::Reply;

// Scripts the server's event/data reply before each test, so that opening the page always finds an
// answer. The helpers look up rows and popups anew on each call, since both come and go while a
// test runs.
class ActivityLayerTest : public eventstest::EventsTest {
protected:
    void SetUp() override {
        eventstest::EventsTest::SetUp();
        installScene("activity");
        // A global that outlives a single test. It is reset so that a 7 found later can only come
        // from this test's reply.
        g_iNextLvNum = 0;
        EventDataResp data;
        data.set_nextlvnum(7);
        server.on("event", "data", Reply::ok(data));
    }
    // The page asks for its data on opening; deliver() lets the reply reach it before the test
    // looks at anything.
    ActivityLayer* openPage() {
        ActivityLayer* page = ActivityLayer::open();
        deliver();
        return page;
    }
    // Null when the table has no cell at that index at the moment, or one of another type.
    ActivityCell* row(ActivityLayer* page, unsigned index) {
        return dynamic_cast<ActivityCell*>(page->getTableView()->cellAtIndex(index));
    }
    // The count is checked first because a cocos2d node that never had a child returns a null
    // children array.
    ActivityTip* popup() {
        if (tips()->getChildrenCount() == 0) return nullptr;
        for (CCObject* child : tips()->getChildren()->data())
            if (auto* tip = dynamic_cast<ActivityTip*>(child)) return tip;
        return nullptr;
    }
    // Found by type, like the popup, so other tips in the same container do not disturb it.
    FirstRecharge* rechargePage() {
        if (tips()->getChildrenCount() == 0) return nullptr;
        for (CCObject* child : tips()->getChildren()->data())
            if (auto* p = dynamic_cast<FirstRecharge*>(child)) return p;
        return nullptr;
    }
};

TEST_F(ActivityLayerTest, OpeningFetchesTheEventDataAndTheRowsHoldTheirButtons) {
    player();
    ActivityLayer* page = openPage();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(paramsOf("event", "data"), std::vector<std::string>{"4321"});
    EXPECT_EQ(g_iNextLvNum, 7);
    // Row 0 has both buttons, row 1 only the right one and row 2 only the left one.
    ASSERT_NE(row(page, 0), nullptr);
    EXPECT_NE(row(page, 0)->button(ActivityCell::kLeftTag), nullptr);
    EXPECT_NE(row(page, 0)->button(ActivityCell::kRightTag), nullptr);
    EXPECT_EQ(row(page, 1)->button(ActivityCell::kLeftTag), nullptr);
    EXPECT_NE(row(page, 1)->button(ActivityCell::kRightTag), nullptr);
    EXPECT_NE(row(page, 2)->button(ActivityCell::kLeftTag), nullptr);
    EXPECT_EQ(row(page, 2)->button(ActivityCell::kRightTag), nullptr);
    // A cell rebuilt for another row takes that row's kind and buttons.
    ActivityCell* cell = row(page, 0);
    // Row 0 had a right button and kind 3 has none, so the old button must really be removed when
    // the cell is built again.
    cell->init(3);
    EXPECT_EQ(cell->getKind(), 3);
    EXPECT_EQ(cell->button(ActivityCell::kRightTag), nullptr);
    EXPECT_FALSE(cell->isArmed());
}

TEST_F(ActivityLayerTest, OnlyAPlainTapActsAndTheSignInRowOpensTheCalendar) {
    player();
    GetSignStatusResp status;
    status.set_result(0);
    // add_status() creates entry 0, and the next line fills in the day of that same entry.
    status.add_status()->set_status(2);
    status.mutable_status(0)->set_day(1);
    server.on("user", "signStatus", Reply::ok(status));
    ActivityLayer* page = openPage();
    CCControlButton* signIn = row(page, 1)->button(ActivityCell::kRightTag);
    // A press that ends a drag of the list does nothing.
    const CCPoint at = headless::worldCentreOf(signIn);
    // The press starts on the button itself and moves 40 points, so the button alone could take it
    // for a click. The missing request shows that the row rejects it.
    driver.drag(at, CCPoint(at.x, at.y + 40), 5);
    EXPECT_FALSE(logged("request: user/signStatus"));
    // Calls the handler directly, without the touch on the cell that arms it: the arming, not the
    // button, decides whether the action runs.
    row(page, 1)->Btn2CallBack(signIn, 0);  // not armed
    EXPECT_FALSE(logged("request: user/signStatus"));

    // Lets the list settle after the drag; the button is then looked up again instead of reusing
    // the earlier pointer.
    settle(0.5);
    ASSERT_TRUE(tap(row(page, 1)->button(ActivityCell::kRightTag)));
    EXPECT_TRUE(logged(">>>>>走过"));
    deliver();
    const auto& stack = RootLayer::getInstance()->getDialogStack();
    ASSERT_FALSE(stack.empty());
    EXPECT_NE(dynamic_cast<CheckLayer*>(stack.front()), nullptr);
    EXPECT_FALSE(row(page, 1)->isArmed()) << "the action spends the tap";
}

TEST_F(ActivityLayerTest, TheFirstRechargeButtonOpensThePageUntilTheRewardIsClaimed) {
    LoginResp& stored = player();
    stored.set_firstrecharge(3);
    ActivityLayer* page = openPage();
    ActivityCell* cell = row(page, 0);
    // Arms the row by hand, in place of the touch that would do it. It is done again before the
    // second call because each action spends it.
    cell->SetTouchCell(true);
    cell->Btn2CallBack(cell->button(ActivityCell::kRightTag), 0);
    EXPECT_TRUE(tipShowing(ActivityCell::kClaimedTip));
    EXPECT_EQ(rechargePage(), nullptr);
    // With 3 stored, the button only shows the claimed tip. With 2 the page opens and its claim
    // button is visible.
    login()->set_firstrecharge(2);
    cell->SetTouchCell(true);
    cell->Btn2CallBack(cell->button(ActivityCell::kRightTag), 0);
    ASSERT_NE(rechargePage(), nullptr);
    EXPECT_TRUE(rechargePage()->getClaimButton()->isVisible());
}

TEST_F(ActivityLayerTest, TheLevelRewardPopupCollectsTheServersBalance) {
    player(1000, 50);
    EventUpgradeResp show;
    // The popup shows this 30, but the balance stored after collecting comes from the second
    // reply.
    show.set_lanaward(30);
    EventUpgradeResp gain;
    gain.set_userlan(200);
    server.on("event", "showUpgradeLv", Reply::ok(show));
    server.on("event", "gainUpgradeLv", Reply::ok(gain));
    ActivityLayer* page = openPage();
    ActivityCell* cell = row(page, 0);
    cell->SetTouchCell(true);
    cell->Btn1CallBack(cell->button(ActivityCell::kLeftTag), 0);
    deliver();
    ActivityTip* tip = popup();
    ASSERT_NE(tip, nullptr);
    ASSERT_NE(tip->getPanel(), nullptr);
    EXPECT_TRUE(tip->getPanel()->isVisible());
    EXPECT_EQ(text(tip->getPanel()->getChildByTag(ActivityTip::kAmountLabel)), "30");
    auto* collect = dynamic_cast<CCControl*>(tip->getPanel()->getChildByTag(ActivityTip::kCollectButton));
    ASSERT_TRUE(tap(collect));
    deliver();
    // Adding the 30 shown to the old 50 would give 80; the stored value is the 200 the server
    // sent.
    EXPECT_EQ(login()->characters().lancoin(), 200) << "the server's balance, not an increment";
    // The gain is worked out from the balances, 200 - 50 = 150, not taken from the 30 on the
    // label.
    EXPECT_EQ(reports, std::vector<std::string>{"gain 冲击奖励 150 50 兰钻"}) << "the amount gained";
    EXPECT_EQ(observer->count, 1);
    EXPECT_TRUE(observer->lancoin);
    EXPECT_EQ(popup(), nullptr);
    EXPECT_TRUE(tipShowing(ActivityTip::kCollectedTip));
    EXPECT_EQ(played().back(), "music/ui/receie.wav");
}

TEST_F(ActivityLayerTest, ACollectWithoutTheBalanceStoresNothingAndALateOneIsStillStored) {
    player(1000, 50);
    // A successful reply with no balance in it. Reading the unset field would give 0, which must
    // not overwrite the stored 50.
    server.on("event", "gainUpgradeLv", Reply::ok(EventUpgradeResp()));
    ActivityTip* tip = ActivityTip::createLevelTolan(30);
    auto* collect = dynamic_cast<CCControl*>(tip->getPanel()->getChildByTag(ActivityTip::kCollectButton));
    ASSERT_TRUE(tap(collect));
    deliver();
    EXPECT_EQ(login()->characters().lancoin(), 50) << "no balance in the reply: the coin is not zeroed";
    EXPECT_EQ(observer->count, 0);
    EXPECT_FALSE(tipShowing(ActivityTip::kCollectedTip));
    EXPECT_TRUE(tipShowing(WzModel::kUnreadableReplyTip));
    ASSERT_EQ(popup(), tip) << "the popup stays for another try";

    // The popup closes while the collect is out: the server's balance is kept all the same.
    EventUpgradeResp gain;
    gain.set_userlan(200);
    server.on("event", "gainUpgradeLv", Reply::ok(gain));
    // Removing the popup drops the container's reference, so the test keeps its own to hold the
    // pointer valid until the end.
    tip->retain();
    // The order matters: replies are held before the tap, and the popup is removed only after the
    // server has seen the second request. Only then does the reply arrive with the popup already
    // gone.
    server.holdReplies();
    ASSERT_TRUE(tap(collect));
    ASSERT_TRUE(server.waitForRequests(2));
    RootLayer::getInstance()->removeTip();
    server.releaseReplies();
    deliver();
    EXPECT_EQ(login()->characters().lancoin(), 200);
    // The first, empty reply notified no one, so this one comes from the late reply.
    EXPECT_EQ(observer->count, 1);
    tip->release();
}

TEST_F(ActivityLayerTest, NothingToCollectLeavesTheButtonOffAndSendsNothing) {
    player();
    ActivityTip* tip = ActivityTip::createLevelTolan(0);
    ASSERT_NE(tip->getPanel(), nullptr);
    auto* collect = dynamic_cast<CCControl*>(tip->getPanel()->getChildByTag(ActivityTip::kCollectButton));
    EXPECT_FALSE(collect->isEnabled());
    // Calls the handler past the disabled button, to show that it checks the amount itself: it
    // shows the tip and sends no request.
    tip->ReciveBtnCall(collect, 0);
    EXPECT_TRUE(tipShowing(ActivityTip::kNothingTip));
    EXPECT_FALSE(logged("request: event/gainUpgradeLv"));
    tip->CancleBtnCall(nullptr, 0);
    EXPECT_EQ(popup(), nullptr);
}

TEST_F(ActivityLayerTest, TheCloseButtonClosesEveryDialog) {
    player();
    // A plain dialog below the page, so the stack holds two and closing just the page would leave
    // one behind.
    RootLayer::getInstance()->addDialog(CCLayer::create(), true, true, 0, true);
    ActivityLayer* page = openPage();
    ASSERT_EQ(RootLayer::getInstance()->getDialogStack().size(), 2u);
    page->shutButtonCallBack(nullptr, 0);
    EXPECT_TRUE(RootLayer::getInstance()->getDialogStack().empty());
}

}  // namespace
