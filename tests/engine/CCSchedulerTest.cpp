/*
 * Checks when scheduled callbacks run, counted in frames. The fixture puts a scene on stage, so
 * tickers added to it run at once, and its frame counter is shared with them by pointer. A ticker
 * notes the counter's value at each timer call, or its name at each update, and the tests compare
 * those lists with frames worked out by hand. Most expectations rest on one rule: a new timer
 * spends its first frame starting its clock, and time counts from the second.
 */
#include <gtest/gtest.h>

#include "EngineTestSupport.h"
#include "cocos2d.h"

using namespace cocos2d;

namespace {

// Records the frame number of every call.
class Ticker : public CCNode {
public:
    // The object comes back autoreleased, so the caller must hand it to an owner, such as a parent
    // node, to keep it.
    static Ticker* create() {
        Ticker* t = new Ticker();
        t->init();
        t->autorelease();
        return t;
    }
    void tick(float) { ticks.push_back(*frame); }
    void other(float) { others.push_back(*frame); }
    // Removes its own timer from inside the call, while the scheduler is still working on it.
    void once(float) {
        ticks.push_back(*frame);
        unschedule(schedule_selector(Ticker::once));
    }
    void stopAll(float) {
        ticks.push_back(*frame);
        unscheduleAllSelectors();
    }
    void update(float) override {
        if (journal) journal->push_back(name);
    }

    std::vector<int> ticks;
    std::vector<int> others;
    // Must point at a live counter before a timer callback runs, because those read it without a
    // null check.
    int* frame = nullptr;
    // Stays null unless a test wants update calls recorded.
    std::vector<std::string>* journal = nullptr;
    std::string name;
};

class CCSchedulerTest : public ::testing::Test {
protected:
    void SetUp() override {
        scene = CCScene::create();
        driver.runScene(scene);
    }
    Ticker* addTicker() {
        Ticker* t = Ticker::create();
        t->frame = &frame;
        scene->addChild(t);
        return t;
    }
    // The counter goes up before the driver advances, so a callback sees the number of the frame
    // it runs in, starting at 1.
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            ++frame;
            driver.advanceFrames(1);
        }
    }

    headless::TestDriver driver;
    CCScene* scene = nullptr;
    int frame = 0;
};

TEST_F(CCSchedulerTest, IntervalTimersStartOnTheNextFrameAndKeepTheRemainder) {
    struct Case {
        float interval;
        float frameDelta;
        std::vector<int> expected;  // frames that fire, counted from the scheduling
    } cases[] = {
        // The first frame only starts the clock; then 20 frames of 0.05 s make 1 s.
        {1.0f, 0.05f, {21, 41, 61}},
        // 0.3 s is six frames even though 0.3f is a little above 6 x 0.05f.
        {0.3f, 0.05f, {7, 13, 19, 25, 31, 37, 43, 49, 55, 61}},
        // A 1 s timer on 0.3 s frames fires at 1.2, 2.1, 3.0 ... thanks to the carry-over.
        {1.0f, 0.3f, {5, 8, 11, 15, 18, 21}},
        // Every frame.
        {0.0f, 0.05f, {2, 3, 4, 5}},
    };
    // Take 1 s on frames of 0.3 s: frame 1 starts the clock, frame 5 reaches 1.2 and fires with
    // 0.2 left over, frame 8 reaches 1.1 and leaves 0.1, and frame 11 reaches 1.0. The counter
    // runs on between cases, so start is subtracted from the recorded frames.
    for (const Case& c : cases) {
        Ticker* t = addTicker();
        t->schedule(schedule_selector(Ticker::tick), c.interval);
        int start = frame;
        int last = c.expected.back();
        for (int i = 0; i < last; ++i) {
            ++frame;
            driver.advanceFrame(c.frameDelta);
        }
        std::vector<int> fired;
        for (int f : t->ticks) fired.push_back(f - start);
        EXPECT_EQ(c.expected, fired) << "interval " << c.interval << " frame " << c.frameDelta;
        t->removeFromParent();
    }
}

TEST_F(CCSchedulerTest, RepeatDelayAndOnce) {
    Ticker* t = addTicker();
    // The repeat count excludes the first call, so 2 means three calls. Frame 1 starts the clock,
    // ten frames of 0.05 s make the delay, and each 0.1 s after that takes two frames: 11, 13, 15.
    t->schedule(schedule_selector(Ticker::tick), 0.1f, 2, 0.5f);  // after 0.5 s, then twice more
    t->scheduleOnce(schedule_selector(Ticker::other), 0.2f);
    frames(40);
    EXPECT_EQ((std::vector<int>{11, 13, 15}), t->ticks);
    EXPECT_EQ((std::vector<int>{5}), t->others);
    // A timer that has used up its repeats is no longer scheduled.
    EXPECT_FALSE(t->isScheduled(schedule_selector(Ticker::tick)));
}

TEST_F(CCSchedulerTest, SchedulingAgainOnlyChangesTheInterval) {
    Ticker* t = addTicker();
    t->schedule(schedule_selector(Ticker::tick), 1.0f);
    frames(11);  // 0.5 s counted
    t->schedule(schedule_selector(Ticker::tick), 0.6f);
    frames(20);
    // The half second already counted stays: 0.1 s more reaches the new interval.
    EXPECT_EQ((std::vector<int>{13, 25}), t->ticks);
}

TEST_F(CCSchedulerTest, NodesOffStageOrPausedDoNotTick) {
    Ticker* t = Ticker::create();
    t->frame = &frame;
    t->schedule(schedule_selector(Ticker::tick), 0.1f);  // not running yet: waits
    frames(10);
    EXPECT_TRUE(t->ticks.empty());
    scene->addChild(t);
    // Frames spent off stage do not count: 11 starts the clock, and 12 and 13 make up 0.1 s.
    frames(3);
    EXPECT_EQ((std::vector<int>{13}), t->ticks);
    t->pauseSchedulerAndActions();
    frames(10);
    EXPECT_EQ(1u, t->ticks.size());
    t->resumeSchedulerAndActions();
    // The pause leaves the clock as it was, so no new starting frame is needed and two frames are
    // enough.
    frames(2);
    EXPECT_EQ((std::vector<int>{13, 25}), t->ticks);
    // The director's pause freezes every timer.
    CCDirector::sharedDirector()->pause();
    frames(10);
    CCDirector::sharedDirector()->resume();
    EXPECT_EQ(2u, t->ticks.size());
}

TEST_F(CCSchedulerTest, UnschedulingInsideACallbackIsSafe) {
    Ticker* a = addTicker();
    a->schedule(schedule_selector(Ticker::once), 0.1f);
    Ticker* b = addTicker();
    b->schedule(schedule_selector(Ticker::stopAll), 0.1f);
    // Due in the same frame as stopAll but registered after it, so it must be dropped before its
    // turn comes.
    b->schedule(schedule_selector(Ticker::tick), 0.1f);
    frames(10);
    EXPECT_EQ((std::vector<int>{3}), a->ticks);
    // stopAll ran first and took tick with it in the same frame.
    EXPECT_EQ((std::vector<int>{3}), b->ticks);
    b->removeFromParent();
    frames(3);
}

TEST_F(CCSchedulerTest, UpdatesRunByPriorityThenRegistrationOrder) {
    std::vector<std::string> journal;
    struct Entry {
        const char* name;
        int priority;
    } entries[] = {{"p5", 5}, {"n1", -1}, {"z1", 0}, {"n2", -1}, {"z2", 0}, {"m9", -9}};
    for (const Entry& e : entries) {
        Ticker* t = addTicker();
        t->journal = &journal;
        t->name = e.name;
        t->scheduleUpdateWithPriority(e.priority);
    }
    // One frame is enough, since updates have no clock to start. Lower numbers run first, and
    // equal ones keep the order in which they were added.
    frames(1);
    EXPECT_EQ((std::vector<std::string>{"m9", "n1", "n2", "z1", "z2", "p5"}), journal);
}

TEST_F(CCSchedulerTest, TimeScaleAndTargetPause) {
    Ticker* t = addTicker();
    t->schedule(schedule_selector(Ticker::tick), 0.1f);
    CCScheduler* scheduler = CCDirector::sharedDirector()->getScheduler();
    scheduler->setTimeScale(0.5f);
    // At half speed each frame counts 0.025 s.
    frames(5);  // start + 4 half-speed frames = 0.1 s
    EXPECT_EQ((std::vector<int>{5}), t->ticks);
    scheduler->setTimeScale(1.0f);
    scheduler->pauseTarget(t);
    EXPECT_TRUE(scheduler->isTargetPaused(t));
    frames(4);
    scheduler->resumeTarget(t);
    // Frames 6 to 9 pass while the target is paused; 10 and 11 then make a full 0.1 s at normal
    // speed.
    frames(2);
    EXPECT_EQ((std::vector<int>{5, 11}), t->ticks);
}

}  // namespace
