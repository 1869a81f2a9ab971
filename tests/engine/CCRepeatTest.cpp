#include "cocos2d.h"

#include <gtest/gtest.h>

#include "testing/TestDriver.h"

using namespace cocos2d;

// A repeated swing must come back to where it started after every run, whether the frames
// land exactly on the run boundaries or not.
TEST(CCRepeatTest, ARepeatedSwingReturnsToItsStartAfterEveryRun) {
    struct Case {
        const char* name;
        float frame;
    } cases[] = {
        {"frames on the boundaries", 0.05f},
        {"frames across the boundaries", 0.07f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        headless::TestDriver driver;
        CCScene* scene = CCScene::create();
        driver.runScene(scene);
        CCNode* swing = CCNode::create();
        scene->addChild(swing);
        swing->runAction(CCRepeat::create(
            CCSequence::createWithTwoActions(CCRotateBy::create(0.3f, 10), CCRotateBy::create(0.3f, -10)), 20));
        float lowest = 0, highest = 0;
        for (int i = 0; i < 300; ++i) {
            driver.advanceFrame(c.frame);
            lowest = std::min(lowest, swing->getRotation());
            highest = std::max(highest, swing->getRotation());
        }
        EXPECT_EQ(0, swing->numberOfRunningActions());
        EXPECT_NEAR(0.0f, swing->getRotation(), 1e-3);
        EXPECT_GE(lowest, -1e-3);
        EXPECT_LE(highest, 10.0f + 1e-3);
    }
}

TEST(CCRepeatTest, ARepeatedMoveAdvancesEvenlyWithinEachRun) {
    headless::TestDriver driver;
    CCScene* scene = CCScene::create();
    driver.runScene(scene);
    CCNode* node = CCNode::create();
    scene->addChild(node);
    node->runAction(CCRepeat::create(CCMoveBy::create(0.2f, ccp(10, 0)), 3));
    std::vector<float> xs;
    for (int i = 0; i < 13; ++i) {
        driver.advanceFrame(0.05f);
        xs.push_back(node->getPositionX());
    }
    // The first frame only starts the clock; then 2.5 points a frame, never a jump back.
    for (size_t i = 0; i < xs.size(); ++i) EXPECT_NEAR(2.5f * i, xs[i], 1e-3) << i;
}
