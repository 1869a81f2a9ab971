// The object details end to end: the client's resource manager on the demo's packed resources
// and game data, the demo player's stored login, the local game server answering with the
// demo's replies and this test's album (tests/e2e/album/scenario). The hub's album button
// fetches the collection and opens the album; a hero's details show it as it starts; a piece
// of equipment's details lead to the stage that drops it, whose list opens in place of the
// album and asks for its elite attempts.
#include "CollectionLayer.h"
#include "DatabaseHelper.h"
#include "DemoPackageSupport.h"
#include "MainLayer.h"
#include "MainUILayer.h"
#include "NodeSearch.h"
#include "ObjectdetailLayer.h"
#include "RootLayer.h"
#include "Scenario.h"
#include "Settings.h"
#include "WzLoading.h"
#include "WzModelCenter.h"
#include "WzPassLayer.h"
#include "dragonbones/CCDragonBones.h"
#include "extensions/GUI/CCControlExtension/CCControlButton.h"
#include "sprite_nodes/CCSpriteFrameCache.h"
#include "testing/WidgetDriver.h"

#include <string>
#include <vector>

namespace {

using namespace cocos2d;
using namespace cocos2d::extension;
using clienttest::findNode;
using clienttest::text;

const std::string kDemoScenario = std::string(WZ_SOURCE_DIR) + "/tools/demo/scenario";
const std::string kAlbumScenario = std::string(WZ_SOURCE_DIR) + "/tests/e2e/album/scenario";

class ObjectDetailsRunTest : public clienttest::DemoPackageTest {
protected:
    void SetUp() override {
        DemoPackageTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(useDemoClient());
        ASSERT_NO_FATAL_FAILURE(serveScenario(kDemoScenario));
        ASSERT_TRUE(wz::gameserver::Scenario::install(kAlbumScenario, server, server.port()));
        CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile("public/public.plist");
    }
    void TearDown() override {
        RootLayer::getInstance()->removeTip();
        RootLayer::getInstance()->dismissAllDialog();
        RootLayer::getInstance()->clearLayerContainer();
        driver.advanceFrames(1);
        DemoPackageTest::TearDown();
    }
    template <typename Screen>
    Screen* topScreen() {
        const auto& stack = RootLayer::getInstance()->getDialogStack();
        return stack.empty() ? nullptr : findNode<Screen>(stack.front());
    }
    ObjectdetailLayer* details() {
        return findNode<ObjectdetailLayer>(RootLayer::getInstance()->getTipContainer());
    }
};

TEST_F(ObjectDetailsRunTest, TheAlbumsDetailsShowAHeroAndLeadFromAPieceToTheStageThatDropsIt) {
    MainLayer* main = MainLayer::create();
    ASSERT_NE(main, nullptr);
    RootLayer::getInstance()->pushLayer(main, 5);
    driver.advanceFrames(1);
    MainUILayer* hub = main->getHub();
    ASSERT_NE(hub, nullptr);
    ASSERT_NE(hub->getSceneRoot(), nullptr) << "the hub's scene comes from the demo package";
    auto* albumButton =
        dynamic_cast<CCControl*>(hub->getSceneRoot()->getChildByTag(MainUILayer::kCollectionButton));
    ASSERT_NE(albumButton, nullptr);
    albumButton->sendActionsForControlEvents(CCControlEventTouchUpInside);
    deliver();
    CollectionLayer* album = topScreen<CollectionLayer>();
    ASSERT_NE(album, nullptr);
    ASSERT_EQ(album->heroEntries.size(), 2u);

    // The swordsman as he starts: level 1, 120 + 900 / 10 + 50 / 0.6, his voice and figure.
    album->openObjectDetails(1, album->heroEntries[0]->row._id);
    ObjectdetailLayer* hero = details();
    ASSERT_NE(hero, nullptr);
    CCNode* root = hero->getSceneRoot();
    ASSERT_NE(root->getChildByTag(ObjectdetailLayer::kHeroBodyTag), nullptr) << "the demo's card scene";
    EXPECT_EQ(text(root->getChildByTag(ObjectdetailLayer::kNameTag)), "剑士");
    EXPECT_EQ(text(root->getChildByTag(ObjectdetailLayer::kLevelTag)), "LV1");
    EXPECT_EQ(text(root->getChildByTag(ObjectdetailLayer::kPowerTag)), "293");
    EXPECT_EQ(text(root->getChildByTag(ObjectdetailLayer::kSkillTextTag)), "对一排敌人造成180伤害");
    ASSERT_NE(hero->getFigure(), nullptr) << "the demo's hero_1 armature";
    EXPECT_NE(hero->getFigure()->getArmature(), nullptr);
    RootLayer::getInstance()->removeTip();
    driver.advanceFrames(1);

    // The iron sword: one of the player's, its attack range, one drop stage, reached.
    album->openObjectDetails(2, 1001);
    ObjectdetailLayer* sword = details();
    ASSERT_NE(sword, nullptr);
    CCNode* frame = sword->getEquipFrame();
    ASSERT_NE(frame, nullptr) << "the demo's equipment scene";
    EXPECT_EQ(text(frame->getChildByTag(ObjectdetailLayer::kEquipNameTag)), "铁剑");
    EXPECT_EQ(text(frame->getChildByTag(ObjectdetailLayer::kEquipCountTag)), "+1");
    EXPECT_EQ(text(frame->getChildByTag(ObjectdetailLayer::kAtkRangeTag)), "+10～20");
    auto* first = dynamic_cast<CCControlButton*>(frame->getChildByTag(ObjectdetailLayer::kFirstDropTag));
    auto* second = dynamic_cast<CCControlButton*>(frame->getChildByTag(ObjectdetailLayer::kSecondDropTag));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_STREQ(first->getTitleForState(CCControlStateNormal)->getCString(), "普通森林入口1-1");
    EXPECT_TRUE(first->isEnabled());
    EXPECT_FALSE(second->isVisible()) << "one drop stage";

    ASSERT_TRUE(headless::tapControl(driver, first));
    EXPECT_EQ(RootLayer::getInstance()->getTipContainer()->getChildrenCount(), 0u);
    WzPassLayer* list = topScreen<WzPassLayer>();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(RootLayer::getInstance()->getDialogStack().size(), 1u) << "the album is closed";
    EXPECT_EQ(list->getChapter(), 1);
    EXPECT_EQ(list->getMode(), 2);
    EXPECT_EQ(list->getSelectedIndex(), 0);
    deliver();

    std::vector<std::string> paths;
    for (const auto& r : server.requests()) paths.push_back(r.path);
    EXPECT_EQ(paths, (std::vector<std::string>{"/meskw/collection/status", "/meskw/elite/fightTimes"}));
    EXPECT_EQ(WzLoading::getCount(), 0);
    EXPECT_FALSE(logged("ObjectdetailLayer: ")) << "the demo has every picture the details want\n"
                                                << allLogs();
}

}  // namespace
