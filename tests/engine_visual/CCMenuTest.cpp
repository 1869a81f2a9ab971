/*
 * Drives a two-item menu with simulated touches and checks which item fires, what the layer
 * underneath receives and how items look and line up. A touch goes through the dispatcher in
 * priority order: the menu claims it when it lands on a live item, otherwise it goes on to Screen,
 * which counts it. A fired item calls back into Screen, which notes the item's tag. The fixture
 * builds the same scene for each test, so the assertions read the two records, fired and
 * touchesSeen, from a known start.
 */
#include "menu_nodes/CCMenu.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "CCDirector.h"
#include "LogCapture.h"
#include "VisualTestSupport.h"
#include "layers_scenes_transitions_nodes/CCLayer.h"
#include "layers_scenes_transitions_nodes/CCScene.h"
#include "menu_nodes/CCMenuItemImage.h"
#include "menu_nodes/CCMenuItemSprite.h"
#include "sprite_nodes/CCSprite.h"
#include "touch_dispatcher/CCTouchDispatcher.h"

using namespace cocos2d;
using visualtest::LogCapture;

namespace {

// A full-window layer below the menu that records the touches that reach it, and receives
// the menu's callbacks.
class Screen : public CCLayer {
public:
    static Screen* create() {
        Screen* s = new Screen();
        s->init();
        s->autorelease();
        return s;
    }
    void registerWithTouchDispatcher() override {
        // Priority 0 with swallowing on: a touch this layer claims is not passed to delegates
        // behind it. The priority test depends on both.
        CCDirector::sharedDirector()->getTouchDispatcher()->addTargetedDelegate(this, 0, true);
    }
    bool ccTouchBegan(CCTouch*, CCEvent*) override {
        ++touchesSeen;
        return true;
    }
    // The cast holds because the sender is the menu item itself, which is a node.
    void onItem(CCObject* sender) { fired.push_back(static_cast<CCNode*>(sender)->getTag()); }

    int touchesSeen = 0;
    std::vector<int> fired;
};

struct MenuTest : ::testing::Test, visualtest::VisualTest {
    // Borrowed pointers: the running scene's tree keeps these nodes alive, so one removed from the
    // tree must not be used afterwards.
    Screen* screen = nullptr;
    CCMenu* menu = nullptr;
    CCMenuItemSprite* left = nullptr;
    CCMenuItemSprite* right = nullptr;

    CCMenuItemSprite* item(int tag, const CCPoint& pos) {
        // Two separate sprites, since both become children of the item and a node can have one
        // parent. With its centre at pos, the 100 × 40 item at (200, 100) covers x 150 to 250 and
        // y 80 to 120.
        CCSprite* normal = CCSprite::create("btn.png");
        CCSprite* pressed = CCSprite::create("btn.png");
        CCMenuItemSprite* i =
            CCMenuItemSprite::create(normal, pressed, screen, menu_selector(Screen::onItem));
        i->setTag(tag);
        i->setPosition(pos);
        return i;
    }

    void SetUp() override {
        // Must come before the first call of item(), which loads this picture.
        assets.png("btn.png", 100, 40);
        CCScene* scene = CCScene::create();
        screen = Screen::create();
        // Layers ignore touches by default; without this touchesSeen would stay 0.
        screen->setTouchEnabled(true);
        scene->addChild(screen);
        // The menu sits at (0, 0) so item positions are window positions.
        left = item(1, CCPoint(200, 100));
        right = item(2, CCPoint(400, 100));
        // The null ends the variable argument list.
        menu = CCMenu::create(left, right, nullptr);
        menu->setPosition(CCPointZero);
        screen->addChild(menu);
        driver.runScene(scene);
    }
};

TEST_F(MenuTest, RegistersAtMenuPriorityAndSwallows) {
    CCTouchDispatcher* dispatcher = CCDirector::sharedDirector()->getTouchDispatcher();
    EXPECT_TRUE(dispatcher->isRegistered(menu));
    EXPECT_EQ(dispatcher->priorityOf(menu), kCCMenuHandlerPriority);
    EXPECT_EQ(dispatcher->targetedDelegatesInOrder().front(), menu);

    driver.tap(CCPoint(200, 100));
    EXPECT_EQ(screen->fired, std::vector<int>{1});
    EXPECT_EQ(screen->touchesSeen, 0);  // swallowed
    driver.tap(CCPoint(600, 300));      // no item there: the menu lets it through
    EXPECT_EQ(screen->touchesSeen, 1);
    EXPECT_EQ(screen->fired, std::vector<int>{1});

    // Lower numbers are served first, so 5 puts the menu behind the screen's 0. The screen claims
    // and swallows the tap, and its count goes from 1 to 2.
    menu->setHandlerPriority(5);
    EXPECT_EQ(dispatcher->priorityOf(menu), 5);
    driver.tap(CCPoint(200, 100));
    EXPECT_EQ(screen->touchesSeen, 2);  // the screen is served first now
}

TEST_F(MenuTest, OnlyLiveItemsOfLiveMenusTakeTouches) {
    struct Case {
        const char* what;
        std::function<void(MenuTest&)> change;
        bool fires;
    } cases[] = {
        {"edge of the item", [](MenuTest&) {}, true},
        {"item disabled", [](MenuTest& t) { t.left->setEnabled(false); }, false},
        {"item hidden", [](MenuTest& t) { t.left->setVisible(false); }, false},
        {"menu disabled", [](MenuTest& t) { t.menu->setEnabled(false); }, false},
        {"menu hidden", [](MenuTest& t) { t.menu->setVisible(false); }, false},
        {"ancestor hidden", [](MenuTest& t) { t.screen->setVisible(false); }, false},
    };
    for (const Case& c : cases) {
        // The cases share one scene, so the flags and the record are reset before the next change
        // is applied; otherwise a disabled item would also silence the cases after it.
        left->setEnabled(true);
        left->setVisible(true);
        menu->setEnabled(true);
        menu->setVisible(true);
        screen->setVisible(true);
        screen->fired.clear();
        c.change(*this);
        driver.tap(CCPoint(150, 80));  // the item's lower-left corner
        EXPECT_EQ(screen->fired.size(), c.fires ? 1u : 0u) << c.what;
    }
}

TEST_F(MenuTest, PressShowsSelectedImageAndFollowsTheFinger) {
    driver.touchDown(CCPoint(200, 100));
    EXPECT_TRUE(left->isSelected());
    EXPECT_FALSE(left->getNormalImage()->isVisible());
    EXPECT_TRUE(left->getSelectedImage()->isVisible());
    // Sliding to another item moves the selection there, and the release fires the item under the
    // finger, not the one first pressed.
    driver.touchMove(CCPoint(400, 100));
    EXPECT_FALSE(left->isSelected());
    EXPECT_TRUE(left->getNormalImage()->isVisible());
    EXPECT_TRUE(right->isSelected());
    driver.touchUp(CCPoint(400, 100));
    EXPECT_EQ(screen->fired, std::vector<int>{2});
    EXPECT_FALSE(right->isSelected());

    // Released away from every item: nothing fires.
    driver.touchDown(CCPoint(200, 100));
    driver.touchMove(CCPoint(700, 500));
    driver.touchUp(CCPoint(700, 500));
    // Still the single entry from the first gesture, as fired is not cleared in between.
    EXPECT_EQ(screen->fired, std::vector<int>{2});
    EXPECT_EQ(menu->getState(), kCCMenuStateWaiting);
}

TEST_F(MenuTest, DisabledImageShowsWhileDisabled) {
    CCMenuItemSprite* i = CCMenuItemSprite::create(CCSprite::create("btn.png"), CCSprite::create("btn.png"),
                                                   CCSprite::create("btn.png"));
    EXPECT_TRUE(i->getNormalImage()->isVisible());
    EXPECT_FALSE(i->getDisabledImage()->isVisible());
    i->setEnabled(false);
    EXPECT_FALSE(i->getNormalImage()->isVisible());
    EXPECT_TRUE(i->getDisabledImage()->isVisible());
    EXPECT_EQ(i->getChildByTag(kDisableTag), i->getDisabledImage());
    EXPECT_TRUE(i->getContentSize().equals(CCSize(100, 40)));
    i->activate();  // disabled: no target call, no crash
}

TEST_F(MenuTest, AlignsItemsAroundTheOrigin) {
    // Items 100 × 40; the second scaled by 0.5.
    right->setScale(0.5f);
    // Scaled widths count: 100 + 10 + 50 = 160, so the row starts at −80. The centres are −80 + 50
    // = −30 and −80 + 110 + 25 = 55.
    menu->alignItemsHorizontallyWithPadding(10);
    EXPECT_TRUE(left->getPosition().equals(CCPoint(-30, 0))) << left->getPositionX();
    EXPECT_TRUE(right->getPosition().equals(CCPoint(55, 0))) << right->getPositionX();
    // Heights 40 and 20 with a default gap of 5 make 65. From the top at 32.5 the centres are 32.5
    // − 20 = 12.5 and 32.5 − 45 − 10 = −22.5.
    menu->alignItemsVertically();
    EXPECT_TRUE(left->getPosition().equals(CCPoint(0, 12.5f))) << left->getPositionY();
    EXPECT_TRUE(right->getPosition().equals(CCPoint(0, -22.5f))) << right->getPositionY();
}

TEST_F(MenuTest, ImageItemsLoadTheirFiles) {
    CCMenuItemImage* ok =
        CCMenuItemImage::create("btn.png", "btn.png", screen, menu_selector(Screen::onItem));
    ASSERT_NE(ok, nullptr);
    EXPECT_TRUE(ok->getContentSize().equals(CCSize(100, 40)));
    EXPECT_EQ(ok->getDisabledImage(), nullptr);
    LogCapture log;
    // One missing picture fails the whole item, even though the other one loads.
    EXPECT_EQ(CCMenuItemImage::create("btn.png", "gone.png"), nullptr);
    EXPECT_EQ(log.count(), 1u);
}

TEST_F(MenuTest, ItemRemovedByItsOwnCallbackIsSafe) {
    // Derives from CCObject because a menu selector is a member function of that class. It lives
    // on the stack and must outlast the taps.
    struct Remover : CCObject {
        void onItem(CCObject* sender) { static_cast<CCNode*>(sender)->removeFromParentAndCleanup(true); }
    } remover;
    left->setTarget(&remover, menu_selector(Remover::onItem));
    driver.tap(CCPoint(200, 100));
    EXPECT_EQ(menu->getChildrenCount(), 1u);
    driver.advanceFrames(1);
    // The item is gone, so the same point now misses the menu and the tap reaches the screen, its
    // first.
    driver.tap(CCPoint(200, 100));
    EXPECT_EQ(screen->touchesSeen, 1);
}

}  // namespace
