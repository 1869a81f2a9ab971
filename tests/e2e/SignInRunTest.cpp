// Signing in end to end: the client's resource manager on the demo's packed resources, the
// demo player's stored login, the local game server answering from the demo scenario; the
// activities page framed by the top bar as the hub opens it, a tap on its sign-in row, a tap
// on today's day of the calendar, the reward dialog's OK, and the requests at the server
// and the new gold on the bar.
#include "ActivityCell.h"
#include "ActivityLayer.h"
#include "CheckLayer.h"
#include "DemoPackageSupport.h"
#include "NodeSearch.h"
#include "RootLayer.h"
#include "WzCommonUI.h"
#include "WzConfirmDialog.h"
#include "WzModelCenter.h"
#include "extensions/GUI/CCControlExtension/CCControlButton.h"
#include "sprite_nodes/CCSpriteFrameCache.h"
#include "testing/WidgetDriver.h"

#include <functional>
#include <string>
#include <vector>

namespace {

using namespace cocos2d;
using namespace cocos2d::extension;

const std::string kScenario = std::string(WZ_SOURCE_DIR) + "/tools/demo/scenario";

using clienttest::text;

class SignInRunTest : public clienttest::DemoPackageTest {
protected:
    void SetUp() override {
        DemoPackageTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(useDemoResources());
        // The login screen has loaded the public sheet by the time a player reaches the hub.
        CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile("public/public.plist");
        ASSERT_NO_FATAL_FAILURE(serveScenario(kScenario));
    }
};

TEST_F(SignInRunTest, TheSignInRowSignsTodayAtTheServerAndTheBarShowsTheNewGold) {
    ActivityLayer* page = ActivityLayer::open();
    ASSERT_NE(page, nullptr);
    deliver();
    EXPECT_EQ(g_iNextLvNum, 3);
    auto* bar = dynamic_cast<WzCommonUI*>(page->getParent()->getParent());
    ASSERT_NE(bar, nullptr);
    CCNode* currency = bar->getSceneRoot()->getChildByTag(WzCommonUI::kCurrencyGroupTag);
    ASSERT_NE(currency, nullptr);
    EXPECT_EQ(text(currency->getChildByTag(WzCommonUI::kGoldLabelTag)), "12500");

    driver.advanceSeconds(0.5);
    auto* row = dynamic_cast<ActivityCell*>(page->getTableView()->cellAtIndex(1));
    ASSERT_NE(row, nullptr);
    ASSERT_TRUE(headless::tapControl(driver, row->button(ActivityCell::kRightTag)));
    deliver();
    ASSERT_FALSE(RootLayer::getInstance()->getDialogStack().empty());
    auto* calendar = dynamic_cast<CheckLayer*>(RootLayer::getInstance()->getDialogStack().front());
    ASSERT_NE(calendar, nullptr);
    EXPECT_EQ(calendar->getDayCount(), 30);
    EXPECT_EQ(calendar->getToday(), 5);
    EXPECT_NE(calendar->getTick(3), nullptr);

    driver.advanceSeconds(1);  // the calendar drops in
    CCTableViewCell* todayRow = calendar->getTableView()->cellAtIndex(0);
    ASSERT_NE(todayRow, nullptr);
    driver.tap(todayRow->convertToWorldSpace(CCPoint(CheckLayer::kDayWidth * 4 + 57, 80)));
    deliver();

    std::vector<wz::gameserver::RecordedRequest> requests = server.requests();
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[0].path, "/meskw/event/data");
    EXPECT_EQ(requests[1].path, "/meskw/user/signStatus");
    EXPECT_EQ(requests[2].path, "/meskw/user/sign");
    EXPECT_EQ(requests[2].params, std::vector<std::string>{"10001"});
    EXPECT_EQ(requests[2].header("version"), "1.1");
    EXPECT_EQ(WzModelCenter::getSingleton()->getLoginInfo()->characters().gold(), 13000);

    // The reward dialog's OK tells the bar.
    CCNode* tips = RootLayer::getInstance()->getTipContainer();
    ASSERT_EQ(tips->getChildrenCount(), 1u);
    std::vector<CCControl*> buttons;
    std::function<void(CCNode*)> collect = [&](CCNode* n) {
        if (auto* b = dynamic_cast<CCControl*>(n)) buttons.push_back(b);
        if (n->getChildrenCount())
            for (CCObject* child : n->getChildren()->data()) collect(static_cast<CCNode*>(child));
    };
    collect(static_cast<CCNode*>(tips->getChildren()->objectAtIndex(0)));
    ASSERT_EQ(buttons.size(), 1u);
    ASSERT_TRUE(headless::tapControl(driver, buttons[0]));
    EXPECT_EQ(tips->getChildrenCount(), 0u);
    EXPECT_EQ(text(currency->getChildByTag(WzCommonUI::kGoldLabelTag)), "13000");
    EXPECT_EQ(RootLayer::getInstance()->getDialogStack().front(), bar) << "the activities page shows again";
    EXPECT_TRUE(logged("request: user/sign"));
    EXPECT_FALSE(logged("check/check_bg.png is missing")) << allLogs();
    EXPECT_FALSE(logged("shop/shop_activity.plist")) << "the page's art came from the package";
}

}  // namespace
