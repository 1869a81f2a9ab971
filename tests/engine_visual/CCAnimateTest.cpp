/*
 * Plays sprite-frame animations on a sprite in a running scene and checks which frame name is on
 * show after each driver step. SetUp fills the frame cache from a generated sheet and starts the
 * sprite on a base frame that no animation contains, so a restored original can be told from the
 * last frame played. Most tests take an animation from the shared helper, wrap it in an action and
 * compare the names that run() collects with an expected list. The last test covers the animation
 * cache and unusable input.
 */
#include "sprite_nodes/CCAnimate.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LogCapture.h"
#include "VisualTestSupport.h"
#include "actions/CCActionInterval.h"
#include "base_nodes/CCNode.h"
#include "layers_scenes_transitions_nodes/CCScene.h"
#include "sprite_nodes/CCAnimation.h"
#include "sprite_nodes/CCAnimationCache.h"
#include "sprite_nodes/CCSprite.h"
#include "sprite_nodes/CCSpriteFrame.h"
#include "sprite_nodes/CCSpriteFrameCache.h"

using namespace cocos2d;
using visualtest::LogCapture;

namespace {

// Four frames "f1.png" .. "f4.png" of 0.5 s each; frames of 0.25 s keep the arithmetic exact.
struct AnimateTest : ::testing::Test, visualtest::VisualTest {
    // The scene holds the sprite through addChild, so this plain pointer is good only while the
    // scene lives.
    CCSprite* sprite = nullptr;

    void SetUp() override {
        assets.png("s.png", 64, 64);
        std::vector<visualtest::SheetFrame> frames = {
            {"base.png", CCRect(0, 0, 8, 8), CCPoint(), CCSize(8, 8)}};
        for (int i = 1; i <= 4; ++i) {
            // Frame i starts at x = 8 * i, just after base.png: f1.png at 8 and f4.png at 32,
            // ending at 40 of the 64 pixels.
            frames.push_back(
                {"f" + std::to_string(i) + ".png", CCRect(8.0f * i, 0, 8, 8), CCPoint(), CCSize(8, 8)});
        }
        assets.sheet("s.plist", frames);
        // The frames must be in the cache before any lookup by name, here for the sprite and later
        // in animation().
        CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile("s.plist");
        CCScene* scene = CCScene::create();
        sprite = CCSprite::createWithSpriteFrameName("base.png");
        scene->addChild(sprite);
        driver.runScene(scene);
    }

    // One loop lasts 4 * 0.5 = 2 s. With restore the sprite returns to the frame it had before the
    // action; without it the last frame stays.
    CCAnimation* animation(bool restore, unsigned int loops = 1) {
        CCArray* frames = CCArray::create();
        for (int i = 1; i <= 4; ++i) {
            std::string name = "f" + std::to_string(i) + ".png";
            frames->addObject(CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(name.c_str()));
        }
        CCAnimation* a = CCAnimation::createWithSpriteFrames(frames, 0.5f);
        a->setRestoreOriginalFrame(restore);
        a->setLoops(loops);
        return a;
    }

    // The frame shown after the start frame and then after each 0.25 s frame.
    std::vector<std::string> run(CCAction* action, int frames, float dt = 0.25f) {
        // The result has frames + 1 entries, since the start step adds one of its own.
        sprite->runAction(action);
        std::vector<std::string> shown;
        driver.advanceFrame(dt);  // the start step: progress 0
        shown.push_back(sprite->getDisplayFrameName());
        for (int i = 0; i < frames; ++i) {
            driver.advanceFrame(dt);
            shown.push_back(sprite->getDisplayFrameName());
        }
        return shown;
    }
};

TEST_F(AnimateTest, FramesFollowTheirShareOfTheDuration) {
    CCAnimation* a = animation(true);
    EXPECT_FLOAT_EQ(a->getDuration(), 2.0f);
    EXPECT_FLOAT_EQ(a->getTotalDelayUnits(), 4);
    // Steps fall at 0, 0.25, 0.5 s and so on, so each frame shows twice. The step at 2 s restores
    // base.png, and the one at 2.25 s finds it unchanged.
    std::vector<std::string> expected = {"f1.png", "f1.png", "f2.png", "f2.png",   "f3.png",
                                         "f3.png", "f4.png", "f4.png", "base.png", "base.png"};
    EXPECT_EQ(run(CCAnimate::create(a), 9), expected);
}

TEST_F(AnimateTest, WithoutRestoreItEndsOnTheLastFrameAndLongFramesSkip) {
    // Steps of 1 s land at 0, 1 and 2 s. At 1 s the share of f3.png has begun, so f2.png is never
    // shown.
    std::vector<std::string> expected = {"f1.png", "f3.png", "f4.png"};
    EXPECT_EQ(run(CCAnimate::create(animation(false)), 2, 1.0f), expected);
    EXPECT_EQ(sprite->numberOfRunningActions(), 0u);
}

TEST_F(AnimateTest, LoopsAndRepeatsStartOver) {
    CCAnimate* twice = CCAnimate::create(animation(false, 2));
    EXPECT_FLOAT_EQ(twice->getDuration(), 4.0f);
    std::vector<std::string> shown = run(twice, 8, 0.5f);
    // The parentheses keep the macro from splitting its arguments at the commas inside the braces.
    EXPECT_EQ(shown, (std::vector<std::string>{"f1.png", "f2.png", "f3.png", "f4.png", "f1.png", "f2.png",
                                               "f3.png", "f4.png", "f4.png"}));
    sprite->stopAllActions();
    // Restore is on, yet base.png is not expected: the step that reaches 2 s already shows f1.png
    // of the next round.
    std::vector<std::string> forever =
        run(CCRepeatForever::create(CCAnimate::create(animation(true))), 5, 0.5f);
    EXPECT_EQ(forever,
              (std::vector<std::string>{"f1.png", "f2.png", "f3.png", "f4.png", "f1.png", "f2.png"}));
}

TEST_F(AnimateTest, ReverseAndCopyKeepTheFrames) {
    CCAnimate* forward = CCAnimate::create(animation(false));
    // copy() hands its caller a reference to give up, which autorelease does.
    CCAnimate* copy = static_cast<CCAnimate*>(forward->copy());
    copy->autorelease();
    EXPECT_EQ(copy->getAnimation()->getFrames()->count(), 4u);
    std::vector<std::string> shown = run(forward->reverse(), 4, 0.5f);
    EXPECT_EQ(shown, (std::vector<std::string>{"f4.png", "f3.png", "f2.png", "f1.png", "f1.png"}));
}

TEST_F(AnimateTest, CacheAndBadTargets) {
    CCAnimationCache::sharedAnimationCache()->addAnimation(animation(false), "walk");
    // Frame indexes count from zero, so 2 picks f3.png.
    sprite->setDisplayFrameWithAnimationName("walk", 2);
    EXPECT_EQ(sprite->getDisplayFrameName(), "f3.png");
    LogCapture log;
    // Index 9 is past the four frames and "run" is not in the cache; each call must log one line.
    sprite->setDisplayFrameWithAnimationName("walk", 9);
    sprite->setDisplayFrameWithAnimationName("run", 0);
    EXPECT_EQ(log.count(), 2u);
    EXPECT_EQ(CCAnimate::create(nullptr), nullptr);
    // A plain node cannot show frames: the action runs out without touching it.
    CCNode* node = CCNode::create();
    sprite->addChild(node);
    node->runAction(CCAnimate::create(animation(true)));
    // 3 s is more than the 2 s the action lasts.
    driver.advanceSeconds(3);
    EXPECT_EQ(node->numberOfRunningActions(), 0u);
}

}  // namespace
