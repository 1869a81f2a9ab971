// The premium-coin exchange end to end: the client's resource manager on the demo's packed
// resources, the demo player's stored login, the local game server answering from the demo
// scenario; a screen framed by the top bar, a tap on the bar's gold "+", a tap on OK, and
// the request at the server and the new balances on the bar.
#include "AppDelegate.h"
#include "ClientTestSupport.h"
#include "RootLayer.h"
#include "RpResourceManager.h"
#include "Scenario.h"
#include "Settings.h"
#include "WzCommonUI.h"
#include "WzConfirmDialog.h"
#include "WzModelCenter.h"
#include "label_nodes/CCLabelTTF.h"
#include "testing/WidgetDriver.h"

#include <string>
#include <vector>

namespace {

using namespace cocos2d;
using namespace cocos2d::extension;

const std::string kDemoFolder = std::string(WZ_BINARY_DIR) + "/demo";
const std::string kScenario = std::string(WZ_SOURCE_DIR) + "/tools/demo/scenario";

std::string text(CCNode* node) {
    auto* label = dynamic_cast<CCLabelTTF*>(node);
    return label ? label->getString() : "<no label>";
}

CCLabelTTF* findLabel(CCNode* root, const std::string& wanted) {
    if (auto* label = dynamic_cast<CCLabelTTF*>(root))
        if (wanted == label->getString()) return label;
    if (!root || root->getChildrenCount() == 0) return nullptr;
    for (CCObject* child : root->getChildren()->data())
        if (CCLabelTTF* found = findLabel(static_cast<CCNode*>(child), wanted)) return found;
    return nullptr;
}

class TopBarExchangeRunTest : public clienttest::ClientTest {
protected:
    void SetUp() override {
        clienttest::ClientTest::SetUp();
        // The resource folders as the executable sets them up.
        wz::Settings& settings = wz::Settings::instance();
        settings.set("paths.resources", kDemoFolder + "/Resources");
        settings.set("paths.writable", dir.str() + "/writable");
        CCFileUtils::sharedFileUtils()->setSearchPaths({AppDelegate::kSearchPath});
        RpResourceManager* resources = CCSingleton<RpResourceManager>::getSingleton();
        resources->setResourceScale(AppDelegate::kResourceScale);
        resources->initialize();
        ASSERT_EQ(CCFileUtils::sharedFileUtils()->getFileSource(), resources);

        ASSERT_TRUE(wz::gameserver::Scenario::install(kScenario, server, server.port()));
        // The demo player, as the scenario's login reply stores it.
        wz::gameserver::Reply reply = wz::gameserver::Reply::emptyBody();
        std::string error;
        ASSERT_TRUE(wz::gameserver::Scenario::parseReply(
            wztest::readFile(kScenario + "/user/loginByPPToken.txt"), server.port(), &reply, &error))
            << error;
        std::vector<char> body(reply.body().begin(), reply.body().end());
        WzModelCenter::getSingleton()->initLoginInfo(&body);
        ASSERT_NE(WzModelCenter::getSingleton()->getLoginInfo(), nullptr);
    }
    void TearDown() override {
        CCFileUtils::sharedFileUtils()->setFileSource(nullptr);
        clienttest::ClientTest::TearDown();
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

}  // namespace
