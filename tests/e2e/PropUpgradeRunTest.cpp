// A prop upgraded end to end: the client's resource manager on the demo's packed resources
// and game data, the stored login of tests/e2e/props/scenario, the local game server
// answering "props"/"evolve" from that folder. The hub's skills button opens the skills
// screen; the first card's material button opens the item popup, whose use button places the
// material; the upgrade button sends the request; one second after the reply the stored
// login holds the new row, the bag and the gold, and the card shows the last level. And the
// demo player's props arranged on the same screen and saved with the demo's reply (which
// carries no lists) are the next fight's battle bar.
#include "BattleSceneLayer.h"
#include "BattleSkillLayer.h"
#include "CampaignScreens.h"
#include "DatabaseHelper.h"
#include "FormationLayer.h"
#include "DemoPackageSupport.h"
#include "MainLayer.h"
#include "MainUILayer.h"
#include "NodeSearch.h"
#include "RootLayer.h"
#include "Settings.h"
#include "WzBagDialog.h"
#include "WzLoading.h"
#include "WzModelCenter.h"
#include "WzSkillCell.h"
#include "WzSkillLayer.h"
#include "scenes_scenes.h"
#include "extensions/GUI/CCControlExtension/CCControlButton.h"
#include "sprite_nodes/CCSpriteFrameCache.h"
#include "testing/WidgetDriver.h"

#include <string>
#include <vector>

namespace {

using namespace cocos2d;
using namespace cocos2d::extension;
using clienttest::findNode;

const std::string kScenario = std::string(WZ_SOURCE_DIR) + "/tests/e2e/props/scenario";
const std::string kDemoScenario = std::string(WZ_SOURCE_DIR) + "/tools/demo/scenario";

class PropUpgradeRunTest : public clienttest::DemoPackageTest {
protected:
    virtual const std::string& scenario() const { return kScenario; }
    void SetUp() override {
        DemoPackageTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(useDemoClient());
        ASSERT_NO_FATAL_FAILURE(serveScenario(scenario()));
        // The shared sheet the login screen leaves loaded (the dialogs' background).
        CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile("public/public.plist");
    }
    LoginResp* login() { return WzModelCenter::getSingleton()->getLoginInfo(); }
    int bagCount(int itemId) {
        for (const CharBag& b : login()->bagitems())
            if (b.itemid() == itemId) return b.count();
        return -1;
    }
    static CCControl* control(WzSkillCell* card, int tag) {
        return card ? dynamic_cast<CCControl*>(card->node(tag)) : nullptr;
    }
    // The hub's skills button opens the skills screen.
    WzSkillLayer* openSkills() {
        MainLayer* main = MainLayer::create();
        EXPECT_NE(main, nullptr);
        if (!main) return nullptr;
        RootLayer::getInstance()->pushLayer(main, 5);
        driver.advanceFrames(1);
        MainUILayer* hub = main->getHub();
        auto* skills =
            hub && hub->getSceneRoot()
                ? dynamic_cast<CCControl*>(hub->getSceneRoot()->getChildByTag(MainUILayer::kSkillsButton))
                : nullptr;
        EXPECT_NE(skills, nullptr);
        if (!skills) return nullptr;
        skills->sendActionsForControlEvents(CCControlEventTouchUpInside);
        const auto& stack = RootLayer::getInstance()->getDialogStack();
        WzSkillLayer* screen = stack.empty() ? nullptr : findNode<WzSkillLayer>(stack.front());
        driver.advanceFrames(1);
        return screen;
    }
};

// The demo player as the demo's server knows it: prop 71 out of battle, a save answered
// without lists.
class PropSaveRunTest : public PropUpgradeRunTest {
protected:
    const std::string& scenario() const override { return kDemoScenario; }
};

TEST_F(PropUpgradeRunTest, TheHubsSkillsScreenUpgradesAPropAtTheServer) {
    WzSkillLayer* screen = openSkills();
    ASSERT_NE(screen, nullptr);
    ASSERT_NE(screen->propTable, nullptr) << "the screen's scene comes from the demo package";

    auto* fire = dynamic_cast<WzSkillCell*>(screen->propTable->cellAtIndex(0));
    ASSERT_NE(fire, nullptr);
    EXPECT_EQ(fire->propXmlId, 5101);
    EXPECT_EQ(fire->materialItemId, 2001);
    EXPECT_EQ(clienttest::text(fire->node(WzSkillCell::kGoldCost)), "800");
    EXPECT_FALSE(control(fire, WzSkillCell::kUpgradeButton)->isEnabled()) << "no material placed";

    ASSERT_TRUE(headless::tapControl(driver, control(fire, WzSkillCell::kMaterialButton)));
    WzBagDialog* popup = findNode<WzBagDialog>(RootLayer::getInstance()->getTipContainer());
    ASSERT_NE(popup, nullptr);
    ASSERT_NE(popup->getRootNode(), nullptr) << "the popup's scene comes from the demo package";
    auto* use = dynamic_cast<CCControl*>(popup->getRootNode()
                                             ->getChildByTag(WzBagDialog::kMaterialPanel)
                                             ->getChildByTag(WzBagDialog::kUseTag));
    ASSERT_TRUE(headless::tapControl(driver, use));
    EXPECT_EQ(findNode<WzBagDialog>(RootLayer::getInstance()->getTipContainer()), nullptr)
        << "the popup closed";
    ASSERT_TRUE(control(fire, WzSkillCell::kUpgradeButton)->isEnabled());

    ASSERT_TRUE(headless::tapControl(driver, control(fire, WzSkillCell::kUpgradeButton)));
    deliver();
    const std::vector<wz::gameserver::RecordedRequest> requests = server.requests();
    ASSERT_FALSE(requests.empty());
    EXPECT_EQ(requests.back().module, "props");
    EXPECT_EQ(requests.back().action, "evolve");
    EXPECT_EQ(requests.back().params, (std::vector<std::string>{"10001", "71"}));
    EXPECT_EQ(WzLoading::getCount(), 0);
    EXPECT_EQ(login()->props(0).prop().propxmlid(), 5101) << "applied one second after the reply";

    driver.advanceSeconds(1.1);
    EXPECT_EQ(login()->props(0).prop().propxmlid(), 5102);
    EXPECT_EQ(bagCount(2001), 3);
    EXPECT_EQ(login()->characters().gold(), 12500 - 800);
    auto* upgraded = dynamic_cast<WzSkillCell*>(screen->propTable->cellAtIndex(0));
    ASSERT_NE(upgraded, nullptr);
    EXPECT_EQ(upgraded->propXmlId, 5102);
    EXPECT_TRUE(upgraded->node(WzSkillCell::kLastLevelSign1)->isVisible());
    EXPECT_FALSE(upgraded->node(WzSkillCell::kMaterialButton)->isVisible());
    EXPECT_FALSE(logged("is missing")) << "the cards' art comes from the demo package";
}

TEST_F(PropSaveRunTest, ThePropsSavedWithTheDemosReplyAreTheNextFightsBar) {
    ASSERT_EQ(login()->props(0).position(), 0) << "the demo player's fire ball is out of battle";
    WzSkillLayer* screen = openSkills();
    ASSERT_NE(screen, nullptr);
    ASSERT_NE(screen->propTable, nullptr);
    auto* fire = dynamic_cast<WzSkillCell*>(screen->propTable->cellAtIndex(0));
    ASSERT_NE(fire, nullptr);
    ASSERT_TRUE(headless::tapControl(driver, control(fire, WzSkillCell::kBattleButton)));
    driver.advanceSeconds(0.5);
    auto* save = dynamic_cast<CCControl*>(screen->sceneRoot->getChildByTag(WzSkillLayer::kSaveTag));
    ASSERT_TRUE(headless::tapControl(driver, save));
    deliver();
    driver.advanceSeconds(0.5);
    ASSERT_FALSE(server.requests().empty());
    EXPECT_EQ(server.requests().back().action, "save");
    EXPECT_EQ(server.requests().back().params, (std::vector<std::string>{"10001", "71,0,0,0"}));
    EXPECT_TRUE(RootLayer::getInstance()->getDialogStack().empty()) << "the save closes the screen";
    EXPECT_EQ(login()->props(0).position(), 1) << "the arrangement sent, kept";

    // The next fight: the stage's formation, its start, the battle bar.
    CampaignScreens::startStageFight(scenes_scenes::findDataById(101001), nullptr);
    driver.advanceFrames(2);
    BattleSceneLayer* battle = BattleSceneLayer::existing() ? BattleSceneLayer::sharedBattleLayer() : nullptr;
    ASSERT_NE(battle, nullptr);
    ASSERT_NE(battle->getFormationLayer(), nullptr);
    FormationLayer* formation = battle->getFormationLayer();
    auto* start =
        dynamic_cast<CCControl*>(formation->getSceneRoot()->getChildByTag(FormationLayer::kStartTag));
    ASSERT_TRUE(headless::tapControl(driver, start));
    deliver();
    driver.advanceSeconds(0.5);
    BattleSkillLayer* bar = battle->getSkillLayer();
    ASSERT_NE(bar, nullptr) << allLogs();
    const PropBoard::Slot* first = bar->getBoard().slot(1);
    ASSERT_NE(first, nullptr);
    ASSERT_TRUE(first->prop.has_value()) << "the saved prop stands in the bar's first slot";
    EXPECT_EQ(first->prop->_id, 5101);
    leaveTheRun();
}

}  // namespace
