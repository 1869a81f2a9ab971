/*
 * Checks the percentage, the visible part and the progress actions of CCProgressTimer. The fixture
 * puts one timer with a 200 × 20 sprite into a running scene, which the actions need in order to
 * be stepped. Tests set values directly and read them back, or run an action and advance driver by
 * whole frames, so the expected percentage follows from counting steps.
 */
#include "misc_nodes/CCProgressTimer.h"

#include <gtest/gtest.h>

#include "LogCapture.h"
#include "VisualTestSupport.h"
#include "actions/CCActionInterval.h"
#include "layers_scenes_transitions_nodes/CCScene.h"
#include "misc_nodes/CCProgressFromTo.h"
#include "misc_nodes/CCProgressTo.h"
#include "sprite_nodes/CCSprite.h"

using namespace cocos2d;
using visualtest::LogCapture;

namespace {

struct ProgressTimerTest : ::testing::Test, visualtest::VisualTest {
    CCProgressTimer* bar = nullptr;
    void SetUp() override {
        assets.png("main/experience.png", 200, 20);
        CCScene* scene = CCScene::create();
        bar = CCProgressTimer::create(CCSprite::create("main/experience.png"));
        scene->addChild(bar);
        driver.runScene(scene);
    }
};

TEST_F(ProgressTimerTest, StartsRadialEmptyAtTheSpriteSize) {
    EXPECT_EQ(bar->getType(), kCCProgressTimerTypeRadial);
    EXPECT_FLOAT_EQ(bar->getPercentage(), 0);
    EXPECT_TRUE(bar->getContentSize().equals(CCSize(200, 20)));
    EXPECT_TRUE(bar->getMidpoint().equals(CCPoint(0.5f, 0.5f)));
    EXPECT_TRUE(bar->getAnchorPoint().equals(CCPoint(0.5f, 0.5f)));
    // Values outside 0 to 100 are clamped, so −5 reads back as 0 and 250 as 100.
    for (float p : {-5.f, 0.f, 37.5f, 100.f, 250.f}) {
        bar->setPercentage(p);
        EXPECT_FLOAT_EQ(bar->getPercentage(), std::min(100.f, std::max(0.f, p))) << p;
    }
    // A picture that failed to load still gives a timer.
    CCProgressTimer* none = CCProgressTimer::create(nullptr);
    ASSERT_NE(none, nullptr);
    EXPECT_TRUE(none->getContentSize().equals(CCSizeZero));
}

TEST_F(ProgressTimerTest, BarShowsThePartTheSettingsGive) {
    struct Case {
        CCPoint midpoint, rate;
        float percentage;
        // In fractions of the sprite, y from the bottom. Along an axis with rate 1 the length is
        // the percentage, with rate 0 it is full, and the origin is midpoint × (1 − length).
        // Midpoint 1 at 25 % gives 1 × 0.75 = 0.75.
        CCRect shown;
    } cases[] = {
        // Fills from the left, as the experience bars do.
        {CCPoint(0, 0), CCPoint(1, 0), 50, CCRect(0, 0, 0.5f, 1)},
        {CCPoint(0, 0), CCPoint(1, 0), 0, CCRect(0, 0, 0, 1)},
        {CCPoint(0, 0), CCPoint(1, 0), 100, CCRect(0, 0, 1, 1)},
        // From the right, from the bottom, from the middle outwards.
        {CCPoint(1, 0), CCPoint(1, 0), 25, CCRect(0.75f, 0, 0.25f, 1)},
        {CCPoint(0, 0), CCPoint(0, 1), 40, CCRect(0, 0, 1, 0.4f)},
        {CCPoint(0.5f, 0.5f), CCPoint(1, 1), 50, CCRect(0.25f, 0.25f, 0.5f, 0.5f)},
    };
    // The timer starts out radial, so the bar type must be set first.
    bar->setType(kCCProgressTimerTypeBar);
    for (const Case& c : cases) {
        bar->setMidpoint(c.midpoint);
        bar->setBarChangeRate(c.rate);
        bar->setPercentage(c.percentage);
        CCRect r = bar->getBarRect();
        EXPECT_NEAR(r.origin.x, c.shown.origin.x, 1e-6);
        EXPECT_NEAR(r.origin.y, c.shown.origin.y, 1e-6);
        EXPECT_NEAR(r.size.width, c.shown.size.width, 1e-6);
        EXPECT_NEAR(r.size.height, c.shown.size.height, 1e-6);
    }
    // Clamped to 0 to 1 on both axes. The percentage and rate in the description are left over
    // from the last case.
    bar->setMidpoint(CCPoint(-1, 2));
    EXPECT_TRUE(bar->getMidpoint().equals(CCPoint(0, 1)));
    EXPECT_NE(bar->describe().find("type=bar percentage=50 midpoint=(0,1) rate=(1,1)"), std::string::npos);
}

TEST_F(ProgressTimerTest, ProgressActionsMoveThePercentage) {
    // One second at 0.05 s frames: the start step, then 20 steps.
    bar->setPercentage(20);
    bar->runAction(CCProgressTo::create(1.0f, 70));
    driver.advanceFrames(11);  // start + 10 steps: half way
    // Half of the way from 20 to 70: 20 + 50 × 0.5 = 45.
    EXPECT_NEAR(bar->getPercentage(), 45, 1e-3);
    driver.advanceFrames(10);
    EXPECT_FLOAT_EQ(bar->getPercentage(), 70);

    bar->runAction(CCProgressFromTo::create(0.5f, 100, 0));
    // 0.5 s is 10 steps, plus the start step.
    driver.advanceFrames(11);
    EXPECT_FLOAT_EQ(bar->getPercentage(), 0);

    // A full bar runs again from 0.
    bar->setPercentage(100);
    bar->runAction(CCProgressTo::create(1.0f, 100));
    driver.advanceFrames(11);
    EXPECT_NEAR(bar->getPercentage(), 50, 1e-3);

    CCProgressFromTo* back = static_cast<CCProgressFromTo*>(CCProgressFromTo::create(1, 10, 90)->reverse());
    // The previous action is only half done and would go on writing to the same percentage.
    bar->stopAllActions();
    bar->runAction(back);
    driver.advanceFrames(1);
    // Reversed, it runs from 90 to 10, and its start step already sets 90.
    EXPECT_FLOAT_EQ(bar->getPercentage(), 90);
}

TEST_F(ProgressTimerTest, OtherTargetsAreLeftAlone) {
    CCSprite* plain = CCSprite::create("main/experience.png");
    bar->addChild(plain);
    LogCapture log;
    plain->runAction(CCProgressTo::create(0.1f, 50));
    plain->runAction(CCProgressFromTo::create(0.1f, 0, 50));
    // Five frames outlast both 0.1 s actions, yet two lines are logged: one per action, not one
    // per frame.
    driver.advanceFrames(5);
    EXPECT_EQ(log.count(), 2u);
    EXPECT_EQ(plain->numberOfRunningActions(), 0u);
}

}  // namespace
