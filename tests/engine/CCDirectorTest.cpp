/*
 * Checks the director and the view, touch, autorelease and application code around it, under a
 * headless driver that stands in for the real-time loop. Scene changes are mostly requests that
 * the next frame carries out, so the tests ask, advance the driver and then compare a journal
 * written by a child node of each scene. The director is a shared object, so a test makes its
 * driver first and fetches the director afterwards. Frames also drain the autorelease pool, which
 * the lifetime tests observe with probes.
 */
#include <gtest/gtest.h>

#include "EngineTestSupport.h"
#include "cocos2d.h"

using namespace cocos2d;
using enginetest::JournalNode;
using enginetest::Probe;

namespace {

// Each case sets up a frame size and a policy for a 960 x 640 design. Show all takes the smaller
// scale: 1024 / 960 = 1.0667 against 768 / 640 = 1.2, so the picture is 682.67 high and leaves
// bars of 42.67. No border takes the larger: 1136 / 960 = 1.1833, so just 640 / 1.1833 = 540.85 of
// the height is visible, 49.58 is cut at each side, and the corner lies 58.67 pixels above the
// frame.
TEST(CCEGLViewTest, ResolutionPoliciesGiveWindowAndVisibleArea) {
    struct Case {
        const char* name;
        CCSize frame;
        ResolutionPolicy policy;
        CCSize win;
        CCSize visible;
        CCPoint origin;
        CCPoint frameOfDesignCorner;  // frame pixel of the design area's top-left corner
    } cases[] = {
        {"3:2 show all", CCSizeMake(960, 640), kResolutionShowAll, CCSizeMake(960, 640), CCSizeMake(960, 640),
         ccp(0, 0), ccp(0, 0)},
        {"4:3 show all", CCSizeMake(1024, 768), kResolutionShowAll, CCSizeMake(960, 640),
         CCSizeMake(960, 640), ccp(0, 0), ccp(0, 42.6666667f)},
        {"16:9 fixed height", CCSizeMake(1136, 640), kResolutionFixedHeight, CCSizeMake(1136, 640),
         CCSizeMake(1136, 640), ccp(0, 0), ccp(0, 0)},
        {"small fixed height", CCSizeMake(480, 320), kResolutionFixedHeight, CCSizeMake(960, 640),
         CCSizeMake(960, 640), ccp(0, 0), ccp(0, 0)},
        {"16:9 no border", CCSizeMake(1136, 640), kResolutionNoBorder, CCSizeMake(960, 640),
         CCSizeMake(960, 540.8451f), ccp(0, 49.57746f), ccp(0, -58.66667f)},
        {"exact fit", CCSizeMake(1920, 640), kResolutionExactFit, CCSizeMake(960, 640), CCSizeMake(960, 640),
         ccp(0, 0), ccp(0, 0)},
    };
    for (const Case& c : cases) {
        headless::TestDriver::Options options;
        options.frameSize = c.frame;
        options.policy = c.policy;
        // Lives for one round of the loop, so the view of one case is gone before the next is set
        // up.
        headless::TestDriver driver(options);
        CCDirector* director = CCDirector::sharedDirector();
        EXPECT_TRUE(director->getWinSize().equals(c.win)) << c.name;
        EXPECT_NEAR(c.visible.width, director->getVisibleSize().width, 1e-2) << c.name;
        EXPECT_NEAR(c.visible.height, director->getVisibleSize().height, 1e-2) << c.name;
        EXPECT_NEAR(c.origin.x, director->getVisibleOrigin().x, 1e-2) << c.name;
        EXPECT_NEAR(c.origin.y, director->getVisibleOrigin().y, 1e-2) << c.name;
        // Zero is the top-left corner here: this conversion counts y downwards, unlike node
        // positions.
        CCPoint corner = director->getOpenGLView()->designToFrame(CCPointZero);
        EXPECT_NEAR(c.frameOfDesignCorner.x, corner.x, 1e-2) << c.name;
        EXPECT_NEAR(c.frameOfDesignCorner.y, corner.y, 1e-2) << c.name;
    }
}

TEST(CCEGLViewTest, TouchesLandInDesignSpaceWithBorders) {
    headless::TestDriver::Options options;
    options.frameSize = CCSizeMake(1024, 768);
    headless::TestDriver driver(options);
    CCDirector* director = CCDirector::sharedDirector();
    // The flip uses the design height and not the frame's: 640 - 40 = 600, although the frame is
    // 768 high.
    EXPECT_TRUE(director->convertToGL(ccp(10, 40)).equals(ccp(10, 600)));
    EXPECT_TRUE(director->convertToUI(ccp(10, 600)).equals(ccp(10, 40)));
    // Claims the touch by returning true and notes its place in both coordinate systems.
    struct Catcher : CCLayer {
        bool ccTouchBegan(CCTouch* t, CCEvent*) override {
            where = t->getLocation();
            inView = t->getLocationInView();
            return true;
        }
        CCPoint where, inView;
    };
    Catcher* catcher = new Catcher();
    catcher->init();
    catcher->autorelease();
    director->getTouchDispatcher()->addTargetedDelegate(catcher, 0, true);
    // Frame pixel (512, 42.67 + 320 * 1.0667) is the design centre.
    int ids[1] = {1};
    float xs[1] = {512};
    float ys[1] = {42.6666667f + 320 * 1.0666667f};
    director->getOpenGLView()->handleTouchesBegin(1, ids, xs, ys);
    EXPECT_TRUE(catcher->where.fuzzyEquals(ccp(480, 320), 1e-2f));
    // The centre is 320 from the top and from the bottom, so both systems give the same point. A
    // wrong border or scale would move it in at least one of them.
    EXPECT_TRUE(catcher->inView.fuzzyEquals(ccp(480, 320), 1e-2f));
    director->getOpenGLView()->handleTouchesEnd(1, ids, xs, ys);
}

class CCDirectorTest : public ::testing::Test {
protected:
    std::vector<std::string> journal;  // outlives the driver, whose reset makes nodes exit
    headless::TestDriver driver;
    // The scene is autoreleased, so it has to be handed to the director before the next frame
    // drains the pool.
    CCScene* makeScene(const std::string& name) {
        CCScene* scene = CCScene::create();
        scene->addChild(JournalNode::create(&journal, name));
        return scene;
    }
};

TEST_F(CCDirectorTest, SceneChangesHappenInTheNextFrame) {
    CCDirector* director = CCDirector::sharedDirector();
    CCScene* a = makeScene("a");
    director->runWithScene(a);
    // runWithScene only notes the scene; nothing runs until a frame makes the change.
    EXPECT_EQ(nullptr, director->getRunningScene());
    driver.advanceFrames(1);
    EXPECT_EQ(a, director->getRunningScene());

    CCScene* b = makeScene("b");
    director->pushScene(b);
    driver.advanceFrames(1);
    EXPECT_EQ(b, director->getRunningScene());
    director->popScene();
    driver.advanceFrames(1);
    EXPECT_EQ(a, director->getRunningScene());
    // A pushed scene exits without cleanup; a popped one is cleaned up.
    EXPECT_EQ((std::vector<std::string>{"a.enter", "a.exit", "b.enter", "b.exit", "b.cleanup", "a.enter"}),
              journal);

    journal.clear();
    // Unlike a push, a replacement does not keep the old scene: it exits and is cleaned up before
    // the new one enters, and the stack stays at one.
    director->replaceScene(makeScene("c"));
    driver.advanceFrames(1);
    EXPECT_EQ((std::vector<std::string>{"a.exit", "a.cleanup", "c.enter"}), journal);
    EXPECT_EQ(1u, director->getSceneCount());
}

// Back to the first scene from two pushed over it (a log-out from a fight): each pushed scene
// exits once and is cleaned up at once, and the first comes back in the next frame; a scene
// pushed in the same frame never enters, and the running first scene is not entered again.
TEST_F(CCDirectorTest, PopToRootSceneExitsEachPushedSceneOnce) {
    CCDirector* director = CCDirector::sharedDirector();
    director->runWithScene(makeScene("a"));
    driver.advanceFrames(1);
    director->pushScene(makeScene("b"));
    driver.advanceFrames(1);
    director->pushScene(makeScene("c"));
    driver.advanceFrames(1);
    journal.clear();
    director->popToRootScene();
    EXPECT_EQ((std::vector<std::string>{"c.exit", "c.cleanup", "b.cleanup"}), journal) << "at once";
    // A second frame shows that the first scene enters once and is not entered again by a request
    // left over.
    driver.advanceFrames(2);
    EXPECT_EQ((std::vector<std::string>{"c.exit", "c.cleanup", "b.cleanup", "a.enter"}), journal);
    EXPECT_EQ(1u, director->getSceneCount());

    journal.clear();
    // The new scene has not entered yet when the stack is cut back, so it must be cleaned up
    // without an exit, and the running scene must not notice.
    director->pushScene(makeScene("d"));
    director->popToRootScene();
    driver.advanceFrames(2);
    EXPECT_EQ((std::vector<std::string>{"d.cleanup"}), journal) << "the first scene runs on";
    EXPECT_EQ(1u, director->getSceneCount());
}

TEST_F(CCDirectorTest, AutoreleasedObjectsLiveUntilTheEndOfTheFrame) {
    bool gone = false;
    (new Probe(&gone))->autorelease();
    EXPECT_FALSE(gone);
    driver.advanceFrames(1);
    EXPECT_TRUE(gone);

    // Autoreleased inside a timer: gone at the end of that frame.
    struct Maker : CCNode {
        void make(float) { (new Probe(flag))->autorelease(); }
        bool* flag = nullptr;
    };
    bool inner = false;
    Maker* maker = new Maker();
    maker->flag = &inner;
    maker->autorelease();
    CCScene* scene = CCScene::create();
    scene->addChild(maker);
    driver.runScene(scene);
    // The first frame only starts the timer, so even a delay of 0 fires in the second. The probe
    // is made inside that frame and must be gone when it ends, not one frame later.
    maker->scheduleOnce(schedule_selector(Maker::make), 0);
    driver.advanceFrames(1);  // start of the timer
    driver.advanceFrames(1);
    EXPECT_TRUE(inner);
}

TEST_F(CCDirectorTest, StoppedAnimationFreezesFramesAndPauseFreezesTheScheduler) {
    CCScene* scene = CCScene::create();
    CCNode* node = CCNode::create();
    scene->addChild(node);
    driver.runScene(scene);
    node->runAction(CCMoveBy::create(1.0f, ccp(100, 0)));
    driver.advanceFrames(3);
    float x = node->getPositionX();
    CCDirector* director = CCDirector::sharedDirector();
    // Three frames have moved the node to 10. With the animation stopped, frames no longer step
    // the scheduler, so the move stands still.
    director->stopAnimation();
    bool gone = false;
    (new Probe(&gone))->autorelease();
    driver.advanceFrames(5);
    EXPECT_FLOAT_EQ(x, node->getPositionX());
    EXPECT_TRUE(gone);  // the pool is still drained
    // The animation is started again before the pause, so that the second standstill is due to the
    // pause alone.
    director->startAnimation();
    director->pause();
    EXPECT_TRUE(director->isPaused());
    // A paused director slows down to four frames a second; resume has to bring back the former
    // interval of 0.05 s.
    EXPECT_DOUBLE_EQ(0.25, director->getAnimationInterval());
    driver.advanceFrames(5);
    EXPECT_FLOAT_EQ(x, node->getPositionX());
    director->resume();
    EXPECT_NEAR(0.05, director->getAnimationInterval(), 1e-6);
    driver.advanceFrames(1);
    EXPECT_GT(node->getPositionX(), x);
}

TEST_F(CCDirectorTest, ContentScaleAndEnd) {
    CCDirector* director = CCDirector::sharedDirector();
    director->setContentScaleFactor(1.5f);
    // Pixels are points times the factor: 960 * 1.5 = 1440 and 640 * 1.5 = 960.
    EXPECT_TRUE(director->getWinSizeInPixels().equals(CCSizeMake(1440, 960)));
    director->runWithScene(makeScene("a"));
    driver.advanceFrames(1);
    // Taking the last scene off the stack ends the director. The change is made in the next frame,
    // and the scene still exits and is cleaned up.
    director->popScene();
    driver.advanceFrames(1);
    EXPECT_TRUE(director->isEnded());
    EXPECT_EQ(nullptr, director->getRunningScene());
    EXPECT_EQ((std::vector<std::string>{"a.enter", "a.exit", "a.cleanup"}), journal);
}

}  // namespace

namespace {

// An application that quits while launching and reports the launch result it was given, so run()
// returns without playing frames in real time.
class QuickApp : public CCApplication {
public:
    explicit QuickApp(bool launches) : launches_(launches) {}
    bool applicationDidFinishLaunching() override {
        ++launched;
        quit();  // the real-time loop ends before its first frame
        return launches_;
    }
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}
    int launched = 0;

private:
    bool launches_;
};

TEST(CCApplicationTest, RunLaunchesOnceAndReportsAFailedLaunch) {
    headless::TestDriver driver;
    QuickApp ok(true);
    EXPECT_EQ(&ok, CCApplication::sharedApplication());
    EXPECT_EQ(0, ok.run());
    EXPECT_EQ(1, ok.launched);
    EXPECT_EQ(kTargetLinux, ok.getTargetPlatform());
    {
        QuickApp bad(false);
        // A failed launch becomes exit code 1, where a good one gives 0.
        EXPECT_EQ(1, bad.run());
    }
    // The first application still exists here, but the shared place is not given back to it when
    // the second is destroyed.
    EXPECT_EQ(nullptr, CCApplication::sharedApplication());
}

}  // namespace
