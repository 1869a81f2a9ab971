/*
 * Drives the client runner over a headless engine and checks what it prints, how many frames it
 * runs and which touches arrive. Hooks stand in for the shell and the network, and they capture
 * test locals by reference, so a test can change their answers between calls. Scenes are small
 * node trees shaped like the game's, with a recording layer as the touch target. Frames are
 * counted exactly, because time under the manual clock moves only by whole frames. Scripts reach
 * the runner either parsed in advance or as a stream read line by line.
 */
#include "ClientRunner.h"

#include "MainLoop.h"
#include "cocos2d.h"

#include <gtest/gtest.h>

#include <sstream>

using namespace cocos2d;

namespace {

// A layer that records where its touches end, in GL design points.
class TouchLayer : public CCLayer {
public:
    // Returns an autoreleased layer, so the caller should add it to a parent before the pool is
    // next drained.
    static TouchLayer* create() {
        TouchLayer* layer = new TouchLayer();
        layer->init();
        layer->setTouchMode(kCCTouchesOneByOne);
        layer->setTouchEnabled(true);
        layer->autorelease();
        return layer;
    }
    // Returning true claims the touch; in one-by-one mode a layer that returns false gets no
    // ccTouchEnded for it.
    bool ccTouchBegan(CCTouch*, CCEvent*) override { return true; }
    void ccTouchEnded(CCTouch* touch, CCEvent*) override { ends.push_back(touch->getLocation()); }
    std::vector<CCPoint> ends;
};

// A game scene as the shell builds it: a root layer holding the screen and dialog containers.
struct GameSceneFixture {
    // The nodes are autoreleased and kept alive by their parents and the director, so the pointers
    // below own nothing. The scene becomes the running one with the next frame, which is why tests
    // call frame() before they touch or dump it.
    GameSceneFixture() {
        scene = CCScene::create();
        root = CCLayer::create();
        screens = CCNode::create();
        dialogs = CCNode::create();
        root->addChild(screens, 1);
        root->addChild(dialogs, 3);
        scene->addChild(root);
        CCDirector::sharedDirector()->runWithScene(scene);
    }
    CCScene* scene;
    CCLayer* root;
    CCNode* screens;
    CCNode* dialogs;
};

class ClientRunnerTest : public ::testing::Test {
protected:
    // The main-loop queue is static and its closures may capture test locals by reference, so it
    // is emptied on both sides of a test to keep a leftover from running after those locals are
    // gone.
    void SetUp() override { wzplatform::MainLoop::clear(); }
    void TearDown() override { wzplatform::MainLoop::clear(); }
    headless::TestDriver driver;  // resets the engine and sets up the window
    std::ostringstream out;
    // Static storage outlives a test, so a test must clear the lines before it uses them.
    static std::vector<std::string>& captured() {
        static std::vector<std::string> lines;
        return lines;
    }
};

// Reports are differences between frames. The first frame announces the scene and the login layer,
// the second prints the removal before the addition although the dialog was added first, and the
// third adds nothing because nothing changed.
TEST_F(ClientRunnerTest, ReportsScenesAndScreensAsTheyComeAndGo) {
    ClientRunner runner({true}, {}, out);
    GameSceneFixture game;
    TouchLayer* login = TouchLayer::create();
    game.screens->addChild(login);
    runner.frame();
    CCLayer* dialog = CCLayer::create();
    game.dialogs->addChild(dialog);
    login->removeFromParent();
    runner.frame();
    runner.frame();
    EXPECT_EQ(out.str(),
              "scene: CCScene running, 1 on the stack\n"
              "screen: + TouchLayer (screens)\n"
              "screen: - TouchLayer (screens)\n"
              "screen: + CCLayer (dialogs)\n");
}

TEST_F(ClientRunnerTest, ManualClockRunsWholeFramesAndMovesThePinnedWallClock) {
    ClientRunner runner({true}, {}, out);
    cc_timeval start{};
    CCTime::gettimeofdayCocos2d(&start, nullptr);
    struct Case {
        double seconds;
        unsigned long frames;
    };
    // At 0.05 s a frame, 0.3 s is 6 frames and 1.0 s is 20. In doubles 0.3 / 0.05 falls just short
    // of 6, so plain truncation would give 5. A positive time below one frame still runs one,
    // while zero runs none.
    const Case cases[] = {{0.3, 6}, {1.0, 20}, {0.01, 1}, {0, 0}};
    unsigned long total = 0;
    for (const Case& c : cases) {
        runner.advance(c.seconds);
        total += c.frames;
        EXPECT_EQ(runner.framesRun(), total) << c.seconds;
    }
    cc_timeval now{};
    CCTime::gettimeofdayCocos2d(&now, nullptr);
    // The run covers 1.35 s, and only the whole-second parts are compared.
    EXPECT_EQ(now.tv_sec - start.tv_sec, 1);  // 27 frames of 0.05 s
}

TEST_F(ClientRunnerTest, TapsReachTheEngineAtDesignPointsUnlessTheShellTakesThem) {
    bool shellTakes = false;
    ClientRunner::Hooks hooks;
    hooks.shellTakesTouch = [&] { return shellTakes; };
    ClientRunner runner({true}, hooks, out);
    GameSceneFixture game;
    TouchLayer* layer = TouchLayer::create();
    game.screens->addChild(layer);
    runner.frame();

    runner.tap(480, 80);
    // Checked with no frame() in between, so the tap is delivered before tap() returns.
    ASSERT_EQ(layer->ends.size(), 1u);
    EXPECT_FLOAT_EQ(layer->ends[0].x, 480);
    EXPECT_FLOAT_EQ(layer->ends[0].y, 80);

    // While the shell takes touches, neither the tap nor the drag may reach the layer, so the
    // count stays at 1.
    shellTakes = true;
    runner.tap(10, 10);
    runner.drag(10, 10, 50, 50, 2);
    EXPECT_EQ(layer->ends.size(), 1u);

    shellTakes = false;
    runner.drag(100, 100, 200, 300, 4);
    ASSERT_EQ(layer->ends.size(), 2u);
    EXPECT_FLOAT_EQ(layer->ends[1].y, 300);
}

TEST_F(ClientRunnerTest, SettleRunsOneFramePerReadyReplyAndStopsWhenIdle) {
    unsigned pending = 2;
    int waits = 0;
    int platformReplies = 0;
    ClientRunner::Hooks hooks;
    hooks.pendingRequests = [&] { return pending; };
    // Each wait finds one reply ready; the frame after it delivers that reply.
    hooks.waitForReply = [&](std::chrono::milliseconds) {
        ++waits;
        // pending is unsigned, so a wait with nothing in flight would wrap it round; the count of
        // two waits below rules that out.
        --pending;
        return true;
    };
    ClientRunner runner({true}, hooks, out);
    wzplatform::MainLoop::post([&] { ++platformReplies; });

    EXPECT_TRUE(runner.settle(5));
    EXPECT_EQ(platformReplies, 1);
    EXPECT_EQ(waits, 2);
    EXPECT_EQ(runner.framesRun(), 3u);  // the queued platform reply, then one per server reply
    EXPECT_TRUE(runner.settle(5));      // nothing in flight: no frame at all
    EXPECT_EQ(runner.framesRun(), 3u);
}

TEST_F(ClientRunnerTest, SettleGivesUpWhenNoReplyComes) {
    ClientRunner::Hooks hooks;
    hooks.pendingRequests = [] { return 1u; };
    hooks.waitForReply = [](std::chrono::milliseconds) { return false; };
    ClientRunner runner({true}, hooks, out);
    EXPECT_FALSE(runner.settle(1));
    EXPECT_NE(out.str().find("settle: still waiting"), std::string::npos);
}

// The script accounts for 22 frames: 2 from "frames 2" and 20 from "wait 1" at 0.05 s each. The
// other commands run none, and nothing after quit is carried out.
TEST_F(ClientRunnerTest, RunsAScriptInOrderUntilQuit) {
    int backgrounds = 0, foregrounds = 0, userCentres = 0;
    ClientRunner::Hooks hooks;
    hooks.enterBackground = [&] { ++backgrounds; };
    hooks.enterForeground = [&] { ++foregrounds; };
    hooks.openUserCentre = [&] { ++userCentres; };
    hooks.requestLog = [] { return std::vector<std::string>{"POST /gate/servers"}; };
    ClientRunner runner({true}, hooks, out);
    GameSceneFixture game;
    std::vector<InputCommand> script;
    std::string error;
    ASSERT_TRUE(
        InputScript::parse("frames 2\necho marker\nbackground\nwait 1\nforeground\nrequests\nusercentre\n"
                           "quit\necho never\n",
                           script, error));
    EXPECT_EQ(runner.run(script), 0);
    EXPECT_EQ(backgrounds, 1);
    EXPECT_EQ(foregrounds, 1);
    EXPECT_EQ(userCentres, 1);
    EXPECT_EQ(runner.framesRun(), 22u);
    EXPECT_NE(out.str().find("marker\n"), std::string::npos);
    EXPECT_NE(out.str().find("--- requests (1)\nPOST /gate/servers\n---\n"), std::string::npos);
    EXPECT_EQ(out.str().find("never"), std::string::npos);
}

TEST_F(ClientRunnerTest, DumpShowsTheRunningScene) {
    ClientRunner runner({true}, {}, out);
    // With no running scene the dump is an empty string.
    EXPECT_EQ(ClientRunner::dumpScene(), "");
    GameSceneFixture game;
    runner.frame();
    std::string dump = ClientRunner::dumpScene();
    // rfind with position 0 can match only at the start, so this is a starts-with test; children
    // follow on lines indented by two spaces.
    EXPECT_EQ(dump.rfind("CCScene", 0), 0u);
    EXPECT_NE(dump.find("\n  CCLayer"), std::string::npos);
}

TEST_F(ClientRunnerTest, ATouchOffTheWindowIsRefusedAndReachesNothing) {
    CCSetLogSink([](const std::string& line) { ClientRunnerTest::captured().push_back(line); });
    captured().clear();
    ClientRunner runner({true}, {}, out);
    GameSceneFixture game;
    TouchLayer* layer = TouchLayer::create();
    game.screens->addChild(layer);
    runner.frame();
    const CCSize window = CCDirector::sharedDirector()->getOpenGLView()->getVisibleSize();
    struct Case {
        float x, y;
        bool reaches;
    };
    // The window is half-open: 0 and width - 1 are inside, while width itself and -1 are outside.
    // The last point depends on the window size the driver sets up, so its expectation is
    // computed.
    const Case taps[] = {{0, 0, true},
                         {window.width - 1, window.height - 1, true},
                         {window.width, 100, false},
                         {100, window.height, false},
                         {-1, 100, false},
                         {1040, 600, window.width > 1040}};
    // A running total, so a refused tap must leave the count exactly where the previous case left
    // it.
    std::size_t ends = 0;
    for (const Case& c : taps) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        runner.tap(c.x, c.y);
        if (c.reaches) ++ends;
        EXPECT_EQ(layer->ends.size(), ends);
    }
    // The drag starts inside the window and only its end lies outside, yet not even the first part
    // is delivered.
    runner.drag(100, 100, window.width + 50, 100, 3);
    EXPECT_EQ(layer->ends.size(), ends) << "a drag that leaves the window is refused whole";
    // The sink is global, so it is taken out before the test ends.
    CCSetLogSink(nullptr);
    bool loggedTap = false, loggedDrag = false;
    for (const std::string& line : captured()) {
        loggedTap = loggedTap || line.find("lies off the window; refused") != std::string::npos;
        loggedDrag = loggedDrag || line.find("leaves the window; refused") != std::string::npos;
    }
    EXPECT_TRUE(loggedTap);
    EXPECT_TRUE(loggedDrag);
}

TEST_F(ClientRunnerTest, AStreamRunsEachLineAsItComesAndRefusesBadLines) {
    ClientRunner runner({true}, {}, out);
    GameSceneFixture game;
    std::istringstream in("echo one\n\n# a comment\ntap here\nframes 2\necho two\nquit\necho never\n");
    std::ostringstream errors;
    EXPECT_EQ(runner.runStream(in, errors), 2);
    // Equal first and last positions mean the text appears no more than once; both would also be
    // npos if it were absent, which the next check excludes.
    EXPECT_EQ(out.str().find("one\n"), out.str().rfind("one\n"));
    EXPECT_NE(out.str().find("one\n"), std::string::npos);
    EXPECT_NE(out.str().find("two\n"), std::string::npos);
    EXPECT_EQ(out.str().find("never"), std::string::npos);
    EXPECT_EQ(errors.str(), "wzclient: -: line 4: \"here\" is not a number\n");
    EXPECT_EQ(runner.framesRun(), 2u);

    std::istringstream clean("echo fine\n");
    std::ostringstream none;
    EXPECT_EQ(runner.runStream(clean, none), 0) << "the end of input ends a clean run";
    EXPECT_EQ(none.str(), "");
}

}  // namespace
