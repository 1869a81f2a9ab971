// Engine behaviours that game code relies on without spelling them out; the engine README
// lists them with the tests that pin them down (here and in the other engine tests).
#include <gtest/gtest.h>

#include "EngineTestSupport.h"
#include "cocos2d.h"

using namespace cocos2d;
using enginetest::JournalNode;

namespace {

// Puts a scene on stage before the test body runs, so a node added to it enters at once. The
// journal is declared before the driver and is therefore destroyed after it: a JournalNode
// released along with the driver may still write its exit and cleanup entries.
class StockBehaviourTest : public ::testing::Test {
protected:
    void SetUp() override {
        scene = CCScene::create();
        driver.runScene(scene);
    }
    std::vector<std::string> journal;  // outlives the driver
    headless::TestDriver driver;
    CCScene* scene = nullptr;
};

TEST_F(StockBehaviourTest, ActionsStepBeforeAnyNodeUpdateInAFrame) {
    struct Watcher : CCNode {
        void update(float) override { seen.push_back(watched->getPositionX()); }
        CCNode* watched = nullptr;
        std::vector<float> seen;
    };
    Watcher* w = new Watcher();
    w->autorelease();
    CCNode* mover = CCNode::create();
    w->watched = mover;
    scene->addChild(w);
    scene->addChild(mover);
    // Priority -100 puts this update ahead of those with a higher number. With 0.05 s frames the
    // 0.1 s move stands at 0, 5 and 10 after its three steps; an update that ran before the
    // actions would see 0, 0 and 5.
    w->scheduleUpdateWithPriority(-100);
    mover->runAction(CCMoveBy::create(0.1f, ccp(10, 0)));
    driver.advanceFrames(3);
    // Even the earliest update sees the position that frame's action step produced.
    EXPECT_EQ((std::vector<float>{0, 5, 10}), w->seen);
}

TEST_F(StockBehaviourTest, PausingANodeLeavesItsChildrenRunning) {
    CCNode* parent = CCNode::create();
    CCNode* child = CCNode::create();
    parent->addChild(child);
    scene->addChild(parent);
    parent->runAction(CCMoveBy::create(0.1f, ccp(10, 0)));
    child->runAction(CCMoveBy::create(0.1f, ccp(10, 0)));
    // Both moves are already running here. The pause holds the parent's own action, while the
    // child finishes its 10 points.
    parent->pauseSchedulerAndActions();
    driver.advanceFrames(3);
    EXPECT_FLOAT_EQ(0, parent->getPositionX());
    EXPECT_FLOAT_EQ(10, child->getPositionX());
}

TEST_F(StockBehaviourTest, ChildLayersAtTheSamePriorityAreServedBeforeTheirParent) {
    struct Pad : CCLayer {
        Pad(std::vector<std::string>* j, const char* n) : journal(j), name(n) {}
        void registerWithTouchDispatcher() override {
            CCDirector::sharedDirector()->getTouchDispatcher()->addTargetedDelegate(this, 1, false);
        }
        bool ccTouchBegan(CCTouch*, CCEvent*) override {
            journal->push_back(name);
            // Declining the touch passes it on, so both pads are asked and the journal shows the
            // order. Among equal priorities the later registration is served first.
            return false;
        }
        std::vector<std::string>* journal;
        std::string name;
    };
    Pad* parent = new Pad(&journal, "parent");
    Pad* child = new Pad(&journal, "child");
    for (Pad* p : {parent, child}) {
        p->init();
        p->autorelease();
        // The pads are not on stage yet, so registration waits until they enter, and that order is
        // what the test depends on.
        p->setTouchEnabled(true);
    }
    parent->addChild(child);
    scene->addChild(parent);  // the parent registers first, then its child
    driver.tap(ccp(1, 1));
    EXPECT_EQ((std::vector<std::string>{"child", "parent"}), journal);
}

TEST_F(StockBehaviourTest, UpdateRegisteredTwiceKeepsItsFirstPriority) {
    JournalNode* late = JournalNode::create(&journal, "late");
    JournalNode* early = JournalNode::create(&journal, "early");
    scene->addChild(late);
    scene->addChild(early);
    // Adding the nodes to a running scene has already journalled their enter calls.
    journal.clear();
    late->scheduleUpdateWithPriority(5);
    early->scheduleUpdateWithPriority(0);
    // This call does not move the node: it stays at 5 and runs after the node at 0. Had -5 been
    // taken, "late.update" would come first.
    late->scheduleUpdateWithPriority(-5);
    driver.advanceFrames(1);
    EXPECT_EQ((std::vector<std::string>{"early.update", "late.update"}), journal);
}

TEST_F(StockBehaviourTest, TouchesStillArriveWhileTheDirectorIsPaused) {
    struct Pad : CCLayer {
        bool ccTouchBegan(CCTouch*, CCEvent*) override {
            ++touches;
            return true;
        }
        int touches = 0;
    };
    Pad* pad = new Pad();
    pad->init();
    pad->autorelease();
    // Registered directly with the dispatcher, so the pad gets touches without being part of the
    // scene.
    CCDirector::sharedDirector()->getTouchDispatcher()->addTargetedDelegate(pad, 0, true);
    CCDirector::sharedDirector()->pause();
    driver.tap(ccp(5, 5));
    EXPECT_EQ(1, pad->touches);
    // The pause belongs to the shared director, so it is undone before the test ends.
    CCDirector::sharedDirector()->resume();
}

TEST_F(StockBehaviourTest, ATimerScheduledInsideAnUpdateStartsItsClockThatFrame) {
    struct Starter : CCNode {
        void update(float) override {
            // The flag keeps the timer from being scheduled again in later frames.
            if (!started) schedule(schedule_selector(Starter::tick), 0.1f);
            started = true;
            ++frame;
        }
        // Updates run before timers within a frame, so the counter already holds the current
        // frame's number. At 0.05 s a frame, the 0.1 s interval fires every second frame.
        void tick(float) { fired.push_back(frame); }
        bool started = false;
        int frame = 0;
        std::vector<int> fired;
    };
    Starter* s = new Starter();
    s->autorelease();
    scene->addChild(s);
    s->scheduleUpdate();
    driver.advanceFrames(6);
    // Scheduled in frame 1's update, started by frame 1's timer pass, due 2 frames later.
    EXPECT_EQ((std::vector<int>{3, 5}), s->fired);
}

}  // namespace
