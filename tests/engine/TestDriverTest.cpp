/*
 * Checks the headless test driver itself: its text dump of the scene, its screen set-up, its
 * manual frame clock and its simulated taps. A test builds a scene, hands it to the driver and
 * then compares dumped lines or recorded values. The dump covers position, size, anchor and world
 * box, and on request the order in which layers are asked about touches. The last test covers the
 * pinned wall clock, which is separate from the frame clock.
 */
#include <gtest/gtest.h>

#include "cocos2d.h"

using namespace cocos2d;

namespace {

// Children are listed by z order, not by the order they were added: front goes in first with z 2
// and is still printed after back with z 1. The hidden node is listed too, marked visible=0.
TEST(TestDriverTest, DumpsTheRunningSceneInDrawingOrder) {
    headless::TestDriver driver;
    // Without a running scene the dump is empty.
    EXPECT_EQ("", driver.dumpScene());
    CCScene* scene = CCScene::create();
    CCLayerColor* back = CCLayerColor::create(ccc4(255, 0, 0, 128), 100, 50);
    back->setTag(3);
    CCNode* front = CCNode::create();
    // The fraction shows that positions are not rounded in the dump. With no size, the node's
    // world box shrinks to a point, with both corners at (1.5, 2).
    front->setPosition(ccp(1.5f, 2));
    front->setVisible(false);
    scene->addChild(front, 2, 7);
    scene->addChild(back, 1);
    driver.runScene(scene);
    // Each line ends with the anchor and the box in world points; a scene and a layer place
    // their corner, whatever their anchor.
    EXPECT_EQ(
        "CCScene tag=-1 z=0 visible=1 pos=(0,0) size=(960,640) anchor=(0.5,0.5) world=(0,0,960,640)\n"
        "  CCLayerColor tag=3 z=1 visible=1 pos=(0,0) size=(100,50) color=(255,0,0) opacity=128 "
        "anchor=(0.5,0.5) world=(0,0,100,50)\n"
        "  CCNode tag=7 z=2 visible=0 pos=(1.5,2) size=(0,0) anchor=(0,0) world=(1.5,2,1.5,2)\n",
        driver.dumpScene());
}

// In a dump with touches, a node that takes touches ends with its priority and its place in the
// serving order: among equal priorities the layer that entered last is asked first.
TEST(TestDriverTest, ALayerThatTakesTouchesShowsWhenItIsAsked) {
    headless::TestDriver driver;
    CCScene* scene = CCScene::create();
    // Mode and priority are set before the layer enters the stage. The layers register when the
    // scene starts to run, in the order they were added.
    auto layer = [scene](int tag, int priority, ccTouchesMode mode) {
        CCLayer* l = CCLayer::create();
        l->setTouchMode(mode);
        l->setTouchPriority(priority);
        l->setTouchEnabled(true);
        scene->addChild(l, 0, tag);
    };
    layer(1, -10, kCCTouchesOneByOne);
    layer(2, -10, kCCTouchesOneByOne);
    layer(3, -20, kCCTouchesOneByOne);
    layer(4, 0, kCCTouchesAllAtOnce);
    scene->addChild(CCNode::create(), 0, 5);
    driver.runScene(scene);
    EXPECT_EQ(driver.dumpScene().find(" touch="), std::string::npos) << "only a dump with touches shows them";
    // Tag 3 has the lowest priority number and is asked first, at place 0. Tags 2 and 1 share -10,
    // so the later one gets place 1 and the earlier one place 2. Tag 4 takes touches all at once
    // and shows "std" in place of a number; the plain node, tag 5, has no touch entry.
    const std::string dump = headless::TestDriver::dumpNode(scene, true);
    // The expected fragments include the line break, so they also prove that nothing follows the
    // last field.
    for (const char* line :
         {"tag=3 z=0 visible=1 pos=(0,0) size=(960,640) anchor=(0.5,0.5) world=(0,0,960,640) "
          "touch=-20@0\n",
          "tag=2 z=0 visible=1 pos=(0,0) size=(960,640) anchor=(0.5,0.5) world=(0,0,960,640) "
          "touch=-10@1\n",
          "tag=1 z=0 visible=1 pos=(0,0) size=(960,640) anchor=(0.5,0.5) world=(0,0,960,640) "
          "touch=-10@2\n",
          "tag=4 z=0 visible=1 pos=(0,0) size=(960,640) anchor=(0.5,0.5) world=(0,0,960,640) "
          "touch=0@std\n",
          "tag=5 z=0 visible=1 pos=(0,0) size=(0,0) anchor=(0,0) world=(0,0,0,0)\n"})
        EXPECT_NE(dump.find(line), std::string::npos) << line << dump;
}

TEST(TestDriverTest, TheWorldBoxFollowsParentsScaleAndAnchor) {
    headless::TestDriver driver;
    CCScene* scene = CCScene::create();
    CCNode* panel = CCNode::create();
    panel->setPosition(ccp(10, 20));
    // The panel has no size, so it scales about its own position whatever its anchor is.
    panel->setScale(2);
    CCNode* button = CCNode::create();
    button->setContentSize(CCSize(100, 50));
    button->setAnchorPoint(ccp(0.5f, 0.5f));
    button->setPosition(ccp(200, 100));
    CCNode* turned = CCNode::create();
    turned->setContentSize(CCSize(10, 20));
    turned->setRotation(90);
    panel->addChild(button, 0, 1);
    scene->addChild(panel);
    scene->addChild(turned);
    driver.runScene(scene);
    const std::string dump = driver.dumpScene();
    // (200,100) less half of 100×50, doubled, then moved by (10,20).
    EXPECT_NE(
        dump.find(
            "tag=1 z=0 visible=1 pos=(200,100) size=(100,50) anchor=(0.5,0.5) world=(310,170,510,270)\n"),
        std::string::npos)
        << dump;
    // A quarter turn clockwise about the origin: x runs 0..20, y runs -10..0.
    EXPECT_NE(dump.find("rot=90 anchor=(0,0) world=(0,-10,20,0)\n"), std::string::npos) << dump;
}

// Fixed height keeps 640 points and lets the width follow the frame, giving 1136 where the default
// set-up has 960.
TEST(TestDriverTest, ClockAndTouchesOnAWideScreen) {
    headless::TestDriver::Options options;
    options.frameSize = CCSizeMake(1136, 640);
    options.policy = kResolutionFixedHeight;
    headless::TestDriver driver(options);
    EXPECT_TRUE(CCDirector::sharedDirector()->getWinSize().equals(CCSizeMake(1136, 640)));
    struct Pad : CCLayer {
        bool ccTouchBegan(CCTouch* t, CCEvent*) override {
            local = convertTouchToNodeSpace(t);
            return true;
        }
        CCPoint local;
    };
    Pad* pad = new Pad();
    pad->init();
    pad->autorelease();
    pad->setTouchMode(kCCTouchesOneByOne);
    pad->setTouchEnabled(true);
    pad->setPosition(ccp(100, 100));
    CCScene* scene = CCScene::create();
    scene->addChild(pad);
    driver.runScene(scene);
    driver.tap(ccp(1000, 150));
    // The tap at (1000, 150) less the pad's position (100, 100) is (900, 50) in the pad's own
    // space.
    EXPECT_TRUE(pad->local.fuzzyEquals(ccp(900, 50), 1e-3f));

    // Comparing two readings leaves out the time that passed during the set-up.
    double before = driver.elapsedSeconds();
    driver.advanceSeconds(1.0);
    EXPECT_NEAR(1.0, driver.elapsedSeconds() - before, 1e-5);
    // One second at 0.05 s a frame is 20 frames; the remaining one ran before the clock was
    // advanced.
    EXPECT_EQ(21u, CCDirector::sharedDirector()->getTotalFrames());  // 1 + 1 s of 0.05 s
}

}  // namespace

namespace {

// A quarter of a second is exact in binary, so 1000.25 splits into 1000 s and 250000 µs without
// rounding.
TEST(CCTimeTest, APinnedWallClockStandsStillUntilMoved) {
    headless::TestDriver driver;
    CCTime::pinWallClock(1000.25);
    cc_timeval a, b;
    ASSERT_EQ(0, CCTime::gettimeofdayCocos2d(&a, nullptr));
    EXPECT_EQ(1000, a.tv_sec);
    EXPECT_EQ(250000, a.tv_usec);
    CCTime::pinWallClock(1075.25);
    CCTime::gettimeofdayCocos2d(&b, nullptr);
    // The earlier time comes first and the result is in milliseconds: 75 s gives 75000.
    EXPECT_DOUBLE_EQ(75000, CCTime::timersubCocos2d(&a, &b));
    EXPECT_EQ(-1, CCTime::gettimeofdayCocos2d(nullptr, nullptr));
    // The pin is shared by the whole process and has to be lifted. The check after it shows that
    // the real clock is back, since the pinned value was only about a thousand seconds.
    CCTime::unpinWallClock();
    CCTime::gettimeofdayCocos2d(&b, nullptr);
    EXPECT_GT(b.tv_sec, 1600000000L);
}

}  // namespace
