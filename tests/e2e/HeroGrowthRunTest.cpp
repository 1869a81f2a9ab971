// The hero screens end to end: the client's resource manager on the demo's packed resources
// and game data, the demo player's stored login, the local game server answering from this
// test's own scenario folder. The hub's entry point opens the hero card with its growth
// buttons; the card's upgrade button opens the upgrade screen, one potion is fed, back; the
// card again, its equipment button, the free armour is put on. The stored login reply is
// checked after each reply.
#include "DatabaseHelper.h"
#include "DemoPackageSupport.h"
#include "HeroEquipmentLayer.h"
#include "NodeSearch.h"
#include "PersonDetailLayer.h"
#include "RootLayer.h"
#include "Settings.h"
#include "UpgradeLayer.h"
#include "WzCommonUI.h"
#include "WzLoading.h"
#include "WzModelCenter.h"
#include "heros_heros.h"
#include "extensions/GUI/CCControlExtension/CCControlButton.h"
#include "extensions/GUI/CCScrollView/CCTableView.h"
#include "testing/WidgetDriver.h"

#include <functional>
#include <string>
#include <vector>

namespace {

using namespace cocos2d;
using namespace cocos2d::extension;

const std::string kScenario = std::string(WZ_SOURCE_DIR) + "/tests/e2e/heroes/scenario";

using clienttest::findNode;

class HeroGrowthRunTest : public clienttest::DemoPackageTest {
protected:
    void SetUp() override {
        DemoPackageTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(useDemoClient());
        ASSERT_NO_FATAL_FAILURE(serveScenario(kScenario));
    }
    LoginResp* login() { return WzModelCenter::getSingleton()->getLoginInfo(); }
    RobotF* hero11() {
        for (RobotF& r : *login()->mutable_robotfs())
            if (r.robot().id() == 11) return &r;
        return nullptr;
    }
    int bagCount(int itemId) {
        for (const CharBag& b : login()->bagitems())
            if (b.itemid() == itemId) return b.count();
        return -1;
    }
    // The hub's hand-over for a hero tapped on the hub.
    PersonDetailLayer* openCard() {
        RobotF* robot = hero11();
        heros_heros row = heros_heros::findDataById(robot->robot().robotid());
        return PersonDetailLayer::create(&row, robot, true);
    }
    template <typename Screen>
    Screen* topScreen() {
        const auto& stack = RootLayer::getInstance()->getDialogStack();
        return stack.empty() ? nullptr : findNode<Screen>(stack.front());
    }
};

TEST_F(HeroGrowthRunTest, TheHubsHeroIsUpgradedAndEquippedAtTheServer) {
    PersonDetailLayer* card = openCard();
    ASSERT_NE(card, nullptr);
    ASSERT_NE(card->getRoot(), nullptr) << "the card's scene comes from the demo package";
    ASSERT_TRUE(headless::tapControl(driver, card->getUpgradeButton()));
    UpgradeLayer* upgrade = topScreen<UpgradeLayer>();
    ASSERT_NE(upgrade, nullptr);
    auto* potion = dynamic_cast<CCControl*>(upgrade->getChildByTag(1));
    ASSERT_TRUE(headless::tapControl(driver, potion));
    deliver();
    std::vector<wz::gameserver::RecordedRequest> requests = server.requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].path, "/meskw/hero/upgrade");
    EXPECT_EQ(requests[0].params, (std::vector<std::string>{"10001", "11", "20002"}));
    EXPECT_EQ(login()->characters().gold(), 12300);
    EXPECT_EQ(hero11()->robot().exp(), 140);
    EXPECT_EQ(bagCount(20002), 2);
    EXPECT_EQ(WzLoading::getCount(), 0);
    ASSERT_TRUE(headless::tapControl(driver, upgrade->backButton));
    EXPECT_TRUE(RootLayer::getInstance()->getDialogStack().empty());
    driver.advanceFrames(2);

    card = openCard();
    ASSERT_TRUE(headless::tapControl(driver, card->getEquipmentButton()));
    HeroEquipmentLayer* equipment = topScreen<HeroEquipmentLayer>();
    ASSERT_NE(equipment, nullptr);
    EXPECT_EQ(equipment->wornId(0), 501);
    ASSERT_TRUE(headless::tapControl(driver, dynamic_cast<CCControl*>(equipment->getChildByTag(2))));
    CCTableView* table = equipment->getListTable();
    ASSERT_NE(table, nullptr);
    CCTableViewCell* cell = table->cellAtIndex(0);
    ASSERT_NE(cell, nullptr);
    driver.tap(table->getContainer()->convertToWorldSpace(cell->getPosition() + CCPoint(50, 55)));
    ASSERT_EQ(equipment->getSelectedIndex(), 0);
    ASSERT_NE(equipment->getPanelFrame(), nullptr) << "the list panel's scene comes from the demo package";
    auto* wear =
        dynamic_cast<CCControl*>(equipment->getPanelFrame()->getChildByTag(HeroEquipmentLayer::kEquipTag));
    ASSERT_TRUE(headless::tapControl(driver, wear));
    deliver();
    requests = server.requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[1].path, "/meskw/hero/equip");
    EXPECT_EQ(requests[1].params, (std::vector<std::string>{"10001", "11", "501,502,0,0,0"}));
    EXPECT_EQ(hero11()->robot().hpbyequips(), 120);
    EXPECT_EQ(hero11()->robot().exp(), 140) << "the upgrade's record stays";
    bool worn = false;
    for (const Equip& e : login()->equips()) worn = worn || (e.id() == 502 && e.robotid() == 11);
    EXPECT_TRUE(worn);
    EXPECT_EQ(equipment->wornId(1), 502);
    EXPECT_EQ(WzLoading::getCount(), 0);
    EXPECT_FALSE(logged("person_detail.ccbi is missing")) << allLogs();
}

}  // namespace
