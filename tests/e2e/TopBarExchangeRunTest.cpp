// The premium-coin exchange end to end: the client's resource manager on the demo's packed
// resources, the demo player's stored login, the local game server answering from the demo
// scenario; a screen framed by the top bar, a tap on the bar's gold "+", a tap on OK, and
// the request at the server and the new balances on the bar.
#include "DemoPackageSupport.h"
#include "NodeSearch.h"
#include "RootLayer.h"
#include "ShareLayer.h"
#include "WzCommonUI.h"
#include "WzConfirmDialog.h"
#include "WzModelCenter.h"
#include "extensions/GUI/CCControlExtension/CCControlButton.h"
#include "testing/WidgetDriver.h"

#include <string>
#include <vector>

namespace {

using namespace cocos2d;
using namespace cocos2d::extension;

const std::string kScenario = std::string(WZ_SOURCE_DIR) + "/tools/demo/scenario";

using clienttest::findLabel;
using clienttest::text;

class TopBarExchangeRunTest : public clienttest::DemoPackageTest {
protected:
    void SetUp() override {
        DemoPackageTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(useDemoResources());
        // The demo player, as the scenario's login reply stores it.
        ASSERT_NO_FATAL_FAILURE(serveScenario(kScenario));
    }
    WzConfirmDialog* openDialog() {
        CCNode* tips = RootLayer::getInstance()->getTipContainer();
        if (tips->getChildrenCount() == 0) return nullptr;
        return dynamic_cast<WzConfirmDialog*>(tips->getChildren()->lastObject());
    }
};

TEST_F(TopBarExchangeRunTest, ThePlusOfGoldExchangesAtTheServerAndTheBarShowsTheNewBalances) {
    // A screen opened framed, as the hub opens its screens.
    CCLayer* screen = CCLayer::create();
    RootLayer::getInstance()->addDialog(screen, true, true, 2, true);
    auto* bar = dynamic_cast<WzCommonUI*>(screen->getParent()->getParent());
    ASSERT_NE(bar, nullptr);
    CCNode* currency = bar->getSceneRoot()->getChildByTag(WzCommonUI::kCurrencyGroupTag);
    ASSERT_NE(currency, nullptr) << "the bar's scene comes from the demo package";
    EXPECT_EQ(text(currency->getChildByTag(WzCommonUI::kGoldLabelTag)), "12500");
    EXPECT_EQ(text(currency->getChildByTag(WzCommonUI::kLancoinLabelTag)), "80");

    auto* plus = dynamic_cast<CCControl*>(currency->getChildByTag(WzCommonUI::kGoldAddTagA));
    ASSERT_TRUE(headless::tapControl(driver, plus));
    WzConfirmDialog* dialog = openDialog();
    ASSERT_NE(dialog, nullptr);
    CCNode* panel = dialog->getSceneRoot()->getChildByTag(WzConfirmDialog::kGoldPanel);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(text(panel->getChildByTag(WzConfirmDialog::kTimesTag)), "(今日可兑换次数:5/5)");
    auto* ok = dynamic_cast<CCControl*>(panel->getChildByTag(WzConfirmDialog::kOkTag));
    ASSERT_TRUE(headless::tapControl(driver, ok));
    deliver();

    std::vector<wz::gameserver::RecordedRequest> requests = server.requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].path, "/meskw/user/exchange");
    EXPECT_EQ(requests[0].params, (std::vector<std::string>{"10001", "1"}));
    EXPECT_EQ(requests[0].header("version"), "1.1");

    EXPECT_EQ(text(currency->getChildByTag(WzCommonUI::kGoldLabelTag)), "22500");
    EXPECT_EQ(text(currency->getChildByTag(WzCommonUI::kLancoinLabelTag)), "70");
    EXPECT_NE(findLabel(RootLayer::getInstance(), WzConfirmDialog::kGoldTip), nullptr);
    EXPECT_EQ(openDialog(), nullptr);
    EXPECT_EQ(WzConfirmDialog::getTimesEveryDay(COUNTER_BUY_GOLD), "4/5");
    EXPECT_TRUE(logged("request: user/exchange"));
    EXPECT_FALSE(logged("window.ccbi is missing")) << allLogs();
    EXPECT_FALSE(logged("window/window.plist")) << "the panels' art came from the package";
}

// The bar's rob-energy "+" on the demo: the rob-energy panel alone shows, with the sugar icon
// and the day's count of rob-energy exchanges from the stored login.
TEST_F(TopBarExchangeRunTest, ThePlusOfRobEnergyShowsItsOwnPanelWithTheDaysCount) {
    // The demo player has spent rob energy on raids.
    WzModelCenter::getSingleton()->getLoginInfo()->mutable_characters()->set_robenergy(3);
    CCLayer* screen = CCLayer::create();
    RootLayer::getInstance()->addDialog(screen, true, true, 2, true);
    auto* bar = dynamic_cast<WzCommonUI*>(screen->getParent()->getParent());
    ASSERT_NE(bar, nullptr);
    CCNode* energy = bar->getSceneRoot()->getChildByTag(WzCommonUI::kEnergyGroupTag);
    ASSERT_NE(energy, nullptr);
    auto* plus = dynamic_cast<CCControl*>(energy->getChildByTag(WzCommonUI::kRobEnergyAddTagA));
    ASSERT_TRUE(headless::tapControl(driver, plus));
    driver.advanceSeconds(0.5);
    WzConfirmDialog* dialog = openDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->getKindCode(), WzConfirmDialog::kKindLanToRobEnergy);
    CCNode* root = dialog->getSceneRoot();
    CCNode* panel = root->getChildByTag(WzConfirmDialog::kEnergyPanel);
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->isVisible());
    EXPECT_EQ(text(panel->getChildByTag(WzConfirmDialog::kTimesTag)), "(今日可兑换次数:3/3)");
    for (CCObject* child : root->getChildren()->data()) {
        auto* other = static_cast<CCNode*>(child);
        if (other != panel)
            EXPECT_FALSE(other->isVisible()) << "panel " << other->getTag() << " stays hidden";
    }
}

// The share popup on the demo's window file: its panel and both share buttons are there, so
// a touch on the panel keeps it open and a button shares (before, the file had no panel 12 and
// every touch closed the popup).
TEST_F(TopBarExchangeRunTest, TheSharePopupFindsItsPanelAndButtonsInTheDemosFile) {
    ShareLayer* popup = ShareLayer::create();
    ASSERT_NE(popup, nullptr);
    CCNode* root = RootLayer::getInstance();
    root->addChild(popup);
    ASSERT_NE(popup->getPanel(), nullptr);
    EXPECT_TRUE(popup->getPanel()->isVisible());
    for (int tag : {ShareLayer::kMicroblogTag, ShareLayer::kChatTag})
        EXPECT_NE(dynamic_cast<CCControlButton*>(popup->getPanel()->getChildByTag(tag)), nullptr) << tag;
    popup->retain();
    driver.tap(popup->getPanel()->getParent()->convertToWorldSpace(popup->getPanel()->getPosition()) +
               CCPoint(0, 100));
    EXPECT_NE(popup->getParent(), nullptr) << "a touch inside the panel keeps it open";
    driver.tap(CCPoint(5, 5));
    EXPECT_EQ(popup->getParent(), nullptr) << "a touch outside closes it";
    popup->release();
}

}  // namespace
