/*
 * Checks how the engine's actions move, fade, time, copy and reverse nodes, by running them on
 * real nodes and reading the node's state after a counted number of frames. The fixture puts one
 * journal-keeping node into a running scene; a test starts actions on it or on nodes of its own
 * and lets the headless driver step the director. A frame counts 0.05 s, and the first frame after
 * runAction only starts the action at progress 0, so a duration of d seconds needs d / 0.05 + 1
 * frames. Frames also drain the autorelease pool, so an object made early and used late must be
 * retained by something.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

#include "EngineTestSupport.h"
#include "cocos2d.h"

using namespace cocos2d;
using enginetest::JournalNode;

namespace {

// Holds one running scene with one child to act on. The scene and the node are bare pointers: the
// director keeps the running scene and the scene keeps its child, so a test must not release them.
class CCActionTest : public ::testing::Test {
protected:
    void SetUp() override {
        scene = CCScene::create();
        driver.runScene(scene);
        node = JournalNode::create(&journal, "n");
        scene->addChild(node);
        // The node joins a scene that was handed to the driver to run, so its entering may already
        // be noted. Emptying the journal lets the tests compare it with exact lists of call-backs.
        journal.clear();
    }

    std::vector<std::string> journal;  // outlives the driver, whose reset makes nodes exit
    headless::TestDriver driver;
    CCScene* scene = nullptr;
    JournalNode* node = nullptr;
};

TEST_F(CCActionTest, AnIntervalActionStartsAtZeroAndEndsAfterItsDuration) {
    CCMoveTo* move = CCMoveTo::create(1.0f, ccp(100, 0));
    node->runAction(move);
    EXPECT_FLOAT_EQ(0, node->getPositionX());  // nothing before the next frame
    driver.advanceFrames(1);                   // first step: progress 0
    EXPECT_FLOAT_EQ(0, node->getPositionX());
    driver.advanceFrames(1);
    // Two frames are one counted step: 0.05 s of 1 s is 5 of the 100 points. After 20 frames 19
    // steps are counted, which gives 95, and the action must still be listed as running.
    EXPECT_NEAR(5, node->getPositionX(), 1e-3);
    driver.advanceFrames(18);
    EXPECT_NEAR(95, node->getPositionX(), 1e-3);
    EXPECT_EQ(1u, node->numberOfRunningActions());
    driver.advanceFrames(1);  // 21st frame after the call
    EXPECT_FLOAT_EQ(100, node->getPositionX());
    EXPECT_EQ(0u, node->numberOfRunningActions());
}

TEST_F(CCActionTest, SequenceCallsBackWhenItsTurnComes) {
    // The delay's 0.5 s are counted in frame 11, so the first call-back is due then and not in
    // frame 10. The move takes the next 0.5 s, and the second call-back comes in the same frame
    // that completes the move, frame 21.
    node->runAction(CCSequence::create(
        CCDelayTime::create(0.5f), CCCallFunc::create(node, callfunc_selector(JournalNode::call)),
        CCMoveBy::create(0.5f, ccp(10, 0)), CCCallFuncN::create(node, callfuncN_selector(JournalNode::callN)),
        nullptr));
    driver.advanceFrames(10);
    EXPECT_TRUE(journal.empty());
    driver.advanceFrames(1);  // 0.5 s counted
    EXPECT_EQ((std::vector<std::string>{"n.call"}), journal);
    driver.advanceFrames(9);
    EXPECT_LT(node->getPositionX(), 10);
    EXPECT_EQ(1u, journal.size());
    driver.advanceFrames(1);
    EXPECT_FLOAT_EQ(10, node->getPositionX());
    EXPECT_EQ(2u, journal.size());
    EXPECT_EQ(0u, node->numberOfRunningActions());
}

TEST_F(CCActionTest, SequenceFromArrayAndOfOneAction) {
    CCArray* list =
        CCArray::create(CCMoveBy::create(0.1f, ccp(1, 0)), CCMoveBy::create(0.1f, ccp(0, 1)), nullptr);
    // Two sequences run side by side on one node. The array form takes 0.1 + 0.1 s, which is 5
    // frames; the form with a single action must work as well, although a sequence is built from
    // pairs.
    node->runAction(CCSequence::create(list));
    node->runAction(CCSequence::create(CCScaleTo::create(0.1f, 2), nullptr));
    // Incomplete input gives a null pointer instead of a sequence with a hole in it, so callers
    // that build lists at run time have to check the result.
    EXPECT_EQ(nullptr, CCSequence::create(static_cast<CCArray*>(nullptr)));
    EXPECT_EQ(nullptr, CCSequence::createWithTwoActions(nullptr, CCDelayTime::create(1)));
    driver.advanceFrames(5);
    EXPECT_TRUE(node->getPosition().fuzzyEquals(ccp(1, 1), 1e-4f));
    EXPECT_FLOAT_EQ(2, node->getScale());
}

TEST_F(CCActionTest, SpawnRepeatAndRepeatForever) {
    // A spawn lasts as long as its longest part. After 5 frames, 0.2 s are counted: the move is
    // complete and the 0.4 s rotation is at half of 90, which is 45. The spawn leaves the node's
    // list only after 9 frames, with the rotation.
    node->runAction(
        CCSpawn::create(CCMoveBy::create(0.2f, ccp(10, 0)), CCRotateBy::create(0.4f, 90), nullptr));
    driver.advanceFrames(5);
    EXPECT_FLOAT_EQ(10, node->getPositionX());
    EXPECT_NEAR(45, node->getRotation(), 1e-3);
    driver.advanceFrames(4);
    EXPECT_FLOAT_EQ(90, node->getRotation());
    EXPECT_EQ(0u, node->numberOfRunningActions());

    CCNode* other = CCNode::create();
    scene->addChild(other);
    // Three runs of 0.1 s are 0.3 s, so 7 frames finish them. Each run adds its own point to where
    // the last one stopped, which gives 3.
    other->runAction(CCRepeat::create(CCMoveBy::create(0.1f, ccp(1, 0)), 3));
    driver.advanceFrames(7);
    EXPECT_NEAR(3, other->getPositionX(), 1e-4);
    EXPECT_EQ(0u, other->numberOfRunningActions());

    // Four wiggles of +10 then -10 degrees, forever; the overshoot carries into the next run.
    CCNode* hat = CCNode::create();
    scene->addChild(hat);
    CCAction* wiggle = CCRepeatForever::create(
        CCSequence::create(CCRotateBy::create(0.1f, 10), CCRotateBy::create(0.1f, -10), nullptr));
    wiggle->setTag(5);
    hat->runAction(wiggle);
    driver.advanceFrames(3);
    EXPECT_NEAR(10, hat->getRotation(), 1e-3);
    driver.advanceFrames(2);
    EXPECT_NEAR(0, hat->getRotation(), 1e-3);
    // 205 frames in all count 10.2 s, exactly 51 runs of 0.2 s, so the angle must be back at 0.
    // Time lost or gained at the seams between runs would show here as a wrong angle; the wider
    // tolerance leaves room for summed rounding.
    driver.advanceFrames(200);
    EXPECT_EQ(wiggle, hat->getActionByTag(5));
    EXPECT_NEAR(0, hat->getRotation(), 1e-2);
    hat->stopActionByTag(5);
    EXPECT_EQ(0u, hat->numberOfRunningActions());
}

TEST_F(CCActionTest, MovesStackWithOtherPositionChanges) {
    // Relative moves add to the position the node has now instead of writing start plus progress.
    // At frame 11 the two moves stand at (50, 25); the outside shift of 1000 must survive the
    // remaining steps, which end at (1100, 50). An action that wrote absolute positions would wipe
    // out both the shift and the other move.
    node->runAction(CCMoveBy::create(1.0f, ccp(100, 0)));
    node->runAction(CCMoveBy::create(1.0f, ccp(0, 50)));
    driver.advanceFrames(11);
    node->setPosition(node->getPosition() + ccp(1000, 0));
    driver.advanceFrames(10);
    EXPECT_TRUE(node->getPosition().fuzzyEquals(ccp(1100, 50), 1e-3f));
}

TEST_F(CCActionTest, StoppingFromInsideACallbackIsSafe) {
    struct Stopper : CCNode {
        void stopNow(CCNode* n) { n->stopAllActions(); }
        void removeNow(CCNode* n) { n->removeFromParent(); }
    };
    Stopper* s = new Stopper();
    s->autorelease();
    // The call-back comes first in the sequence and so fires in the action's first step, while the
    // node's actions are being stepped. It removes the running sequence and the second move
    // together. Neither move has got past progress 0 by then, which is why y stays 0 through the
    // remaining frames.
    node->runAction(CCSequence::create(CCCallFuncN::create(s, callfuncN_selector(Stopper::stopNow)),
                                       CCMoveBy::create(0.1f, ccp(50, 0)), nullptr));
    node->runAction(CCMoveBy::create(0.5f, ccp(0, 50)));
    driver.advanceFrames(20);
    EXPECT_EQ(0u, node->numberOfRunningActions());
    EXPECT_FLOAT_EQ(0, node->getPositionY());

    bool gone = false;
    // The probe sets the flag when it is destroyed. Once the test gives up its own reference the
    // node is the sole owner, so the flag tells that the node itself has been freed.
    enginetest::Probe* keep = new enginetest::Probe(&gone);
    CCNode* doomed = CCNode::create();
    doomed->setUserObject(keep);
    keep->release();
    scene->addChild(doomed);
    // The node is removed by an action that is running on it, so the engine has to keep node and
    // action alive until that step is over and let go of them afterwards. The single child left in
    // the scene is the fixture's node.
    doomed->runAction(CCSequence::create(CCDelayTime::create(0.1f), CCRemoveSelf::create(), nullptr));
    driver.advanceFrames(4);
    EXPECT_TRUE(gone);
    EXPECT_EQ(1u, scene->getChildrenCount());
}

TEST_F(CCActionTest, InstantActions) {
    // Stores what the call-backs hand over, as a number and as a bare pointer. The pointer is not
    // retained, so the test compares its address and does not read through it once the frames have
    // drained the pool.
    struct Holder : CCNode {
        void withData(CCNode*, void* data) { seen = reinterpret_cast<intptr_t>(data); }
        void withObject(CCObject* o) { object = o; }
        intptr_t seen = 0;
        CCObject* object = nullptr;
    };
    Holder* h = new Holder();  // the test's own reference; the call-backs retain it too
    CCString* payload = CCString::create("x");
    node->runAction(CCSequence::create(
        CCHide::create(), CCPlace::create(ccp(3, 4)),
        CCCallFuncND::create(h, callfuncND_selector(Holder::withData), reinterpret_cast<void*>(42)),
        CCCallFuncO::create(h, callfuncO_selector(Holder::withObject), payload), nullptr));
    // The sequence holds nothing but instant actions, so it takes no time of its own. Hiding,
    // placing and both call-backs are done within these two frames.
    driver.advanceFrames(2);
    EXPECT_FALSE(node->isVisible());
    EXPECT_TRUE(node->getPosition().equals(ccp(3, 4)));
    EXPECT_EQ(42, h->seen);
    EXPECT_EQ(payload, h->object);
    h->release();
    node->runAction(CCToggleVisibility::create());
    EXPECT_FALSE(node->isVisible());  // takes effect in the next frame
    driver.advanceFrames(1);
    EXPECT_TRUE(node->isVisible());
}

TEST_F(CCActionTest, FadesTintsAndBlinkOnColourNodes) {
    CCLayerColor* layer = CCLayerColor::create(ccc4(10, 20, 30, 255), 100, 100);
    scene->addChild(layer);
    layer->runAction(CCFadeOut::create(0.2f));
    layer->runAction(CCTintTo::create(0.2f, 110, 20, 0));
    // Half of 0.2 s is counted: opacity 255 * 0.5 = 127.5 is cut to 127, red goes from 10 halfway
    // to 110, which is 60, and blue from 30 halfway to 0, which is 15.
    driver.advanceFrames(3);
    EXPECT_EQ(127, layer->getOpacity());
    EXPECT_EQ(60, layer->getColor().r);
    EXPECT_EQ(15, layer->getColor().b);
    driver.advanceFrames(2);
    EXPECT_EQ(0, layer->getOpacity());
    layer->runAction(CCFadeTo::create(0.1f, 200));
    // The tint starts from (110, 20, 0), where the last one ended. Red would reach 310 and green
    // -10; both must stop at the limits of a byte, 255 and 0, rather than wrap around.
    layer->runAction(CCTintBy::create(0.1f, 200, -30, 10));
    driver.advanceFrames(3);
    EXPECT_EQ(200, layer->getOpacity());
    EXPECT_EQ(255, layer->getColor().r);  // clamped
    EXPECT_EQ(0, layer->getColor().g);
    EXPECT_EQ(10, layer->getColor().b);
    // A fade on a node without colour does nothing.
    node->runAction(CCFadeIn::create(0.1f));
    driver.advanceFrames(3);

    layer->runAction(CCBlink::create(1.0f, 2));
    driver.advanceFrames(7);  // 0.3 of the way: second half of the first blink
    EXPECT_TRUE(layer->isVisible());
    // 12 frames count 0.55 s. One blink lasts 0.5 s, so this is 0.05 s into the second blink, and
    // the first half of a blink is hidden.
    driver.advanceFrames(5);
    EXPECT_FALSE(layer->isVisible());
    // Hiding the layer by hand in the middle of the blink must not matter: the action remembers
    // the visibility from its start and puts that back when it ends.
    layer->setVisible(false);
    driver.advanceFrames(10);
    EXPECT_TRUE(layer->isVisible());  // restored to what it was at the start
}

TEST_F(CCActionTest, PathsScalesAndRotations) {
    node->setPosition(ccp(10, 10));
    ccBezierConfig config;
    config.controlPoint_1 = ccp(10, 110);
    config.controlPoint_2 = ccp(110, 110);
    config.endPosition = ccp(110, 10);
    node->runAction(CCBezierTo::create(0.5f, config));
    // Halfway the four points weigh 1, 3, 3 and 1 eighths: x = (10 + 30 + 330 + 110) / 8 = 60 and
    // y = (10 + 330 + 330 + 10) / 8 = 85.
    driver.advanceFrames(6);
    EXPECT_TRUE(node->getPosition().fuzzyEquals(ccp(60, 85), 1e-3f));  // the curve's middle
    driver.advanceFrames(5);
    EXPECT_TRUE(node->getPosition().fuzzyEquals(ccp(110, 10), 1e-3f));

    // Two hops of height 20 over 40 points. A quarter of the time is half of the first hop: 10
    // points along, from 110 to 120, and the full height up, from 10 to 30. At the end the node is
    // back on its old height at x = 150.
    node->runAction(CCJumpBy::create(0.4f, ccp(40, 0), 20, 2));
    driver.advanceFrames(3);  // a quarter: top of the first hop
    EXPECT_TRUE(node->getPosition().fuzzyEquals(ccp(120, 30), 1e-3f));
    driver.advanceFrames(6);
    EXPECT_TRUE(node->getPosition().fuzzyEquals(ccp(150, 10), 1e-3f));

    node->setRotation(350);
    node->runAction(CCRotateTo::create(0.1f, 10));  // the short way: +20
    node->runAction(CCScaleBy::create(0.1f, -1, 0.5f));
    driver.advanceFrames(2);
    EXPECT_NEAR(0, std::fmod(node->getRotation(), 360.0f), 1e-3);
    driver.advanceFrames(1);
    EXPECT_NEAR(370, node->getRotation(), 1e-3);  // the angle is not wrapped
    EXPECT_FLOAT_EQ(-1, node->getScaleX());
    EXPECT_FLOAT_EQ(0.5f, node->getScaleY());
}

TEST_F(CCActionTest, EaseCurvesMeetTheirEnds) {
    struct Case {
        const char* name;
        // A factory instead of a finished action, since actions are autoreleased: one made here
        // for a later case would be freed by the frames of the earlier cases.
        CCActionInterval* (*make)(CCActionInterval*);
        float mid;  // progress given to the inner action at t = 0.5
    } cases[] = {
        {"in2", [](CCActionInterval* a) -> CCActionInterval* { return CCEaseIn::create(a, 2); }, 0.25f},
        {"out2", [](CCActionInterval* a) -> CCActionInterval* { return CCEaseOut::create(a, 2); },
         0.70710678f},
        {"inout2", [](CCActionInterval* a) -> CCActionInterval* { return CCEaseInOut::create(a, 2); }, 0.5f},
        {"sineOut", [](CCActionInterval* a) -> CCActionInterval* { return CCEaseSineOut::create(a); },
         0.70710678f},
        {"sineIn", [](CCActionInterval* a) -> CCActionInterval* { return CCEaseSineIn::create(a); },
         0.29289322f},
        {"sineInOut", [](CCActionInterval* a) -> CCActionInterval* { return CCEaseSineInOut::create(a); },
         0.5f},
        {"expoOut", [](CCActionInterval* a) -> CCActionInterval* { return CCEaseExponentialOut::create(a); },
         0.96875f},
        {"backOut", [](CCActionInterval* a) -> CCActionInterval* { return CCEaseBackOut::create(a); },
         1.0876975f},
        {"bounceOut", [](CCActionInterval* a) -> CCActionInterval* { return CCEaseBounceOut::create(a); },
         0.765625f},
        {"elasticOut", [](CCActionInterval* a) -> CCActionInterval* { return CCEaseElasticOut::create(a); },
         1.015625f},
    };
    // 11 frames put the time at exactly 0.5, so the position shows the curve's middle value times
    // 100. For example in2 gives 0.5 squared, 25 points, and expoOut gives 1 - 1/32, 96.875
    // points. The back and elastic curves pass 1 here, so the node overshoots before it settles at
    // 100.
    for (const Case& c : cases) {
        CCNode* n = CCNode::create();
        scene->addChild(n);
        n->runAction(c.make(CCMoveBy::create(1.0f, ccp(100, 0))));
        driver.advanceFrames(11);
        EXPECT_NEAR(c.mid * 100, n->getPositionX(), 1e-2) << c.name;
        driver.advanceFrames(10);
        EXPECT_NEAR(100, n->getPositionX(), 1e-3) << c.name;
    }
}

TEST_F(CCActionTest, CopiesAndReverses) {
    CCSequence* seq =
        CCSequence::create(CCMoveBy::create(0.1f, ccp(10, 0)), CCScaleTo::create(0.1f, 3), nullptr);
    seq->setTag(9);
    // copy() returns a reference the caller owns; autorelease hands it to the pool, and runAction
    // has to take hold of it before the next frame. The copy is made before the original runs, so
    // both start fresh.
    CCSequence* copy = static_cast<CCSequence*>(seq->copy());
    copy->autorelease();
    EXPECT_EQ(9, copy->getTag());
    EXPECT_FLOAT_EQ(seq->getDuration(), copy->getDuration());
    CCNode* a = CCNode::create();
    CCNode* b = CCNode::create();
    scene->addChild(a);
    scene->addChild(b);
    a->runAction(seq);
    b->runAction(copy);
    driver.advanceFrames(6);
    EXPECT_TRUE(a->getPosition().equals(b->getPosition()));
    EXPECT_FLOAT_EQ(3, b->getScale());

    // The node stands at (10, 0) after the sequence. The reverse of a move by (10, 5) is one by
    // (-10, -5), which leads to (0, -5).
    CCActionInterval* back = CCMoveBy::create(0.1f, ccp(10, 5))->reverse();
    a->runAction(back);
    driver.advanceFrames(3);
    EXPECT_TRUE(a->getPosition().fuzzyEquals(ccp(0, -5), 1e-4f));
    // An absolute scale does not know the value it will start from, so it has no reverse and
    // answers null.
    EXPECT_EQ(nullptr, CCScaleTo::create(1, 2)->reverse());
    // The inner move is fed 1 minus the progress, so it starts at its far end and finishes at its
    // beginning. The node therefore ends where it was before.
    a->runAction(CCReverseTime::create(CCMoveBy::create(0.1f, ccp(0, 10))));
    driver.advanceFrames(3);
    EXPECT_TRUE(a->getPosition().fuzzyEquals(ccp(0, -5), 1e-4f));
}

// Everything a frame of an action can change on a colour node.
std::string stateOf(CCNodeRGBA* n) {
    // Returns the state as text so that a failed comparison prints all the values of both nodes.
    // Four decimals keep small differences visible, and snprintf cuts a longer text at the
    // buffer's end instead of writing past it.
    char buf[200];
    std::snprintf(buf, sizeof buf,
                  "pos=(%.4f,%.4f) rot=%.4f scale=(%.4f,%.4f) skew=(%.4f,%.4f) vis=%d op=%d col=%d,%d,%d",
                  n->getPositionX(), n->getPositionY(), n->getRotation(), n->getScaleX(), n->getScaleY(),
                  n->getSkewX(), n->getSkewY(), n->isVisible(), n->getOpacity(), n->getColor().r,
                  n->getColor().g, n->getColor().b);
    return buf;
}

// Runs each action and its copy on twin nodes and compares them after every frame, so a parameter
// lost in copying shows up at the first frame where it matters. Type, tag and duration are
// compared before the run.
TEST_F(CCActionTest, EveryCopyRunsFrameForFrameLikeItsOriginal) {
    ccBezierConfig path;
    path.controlPoint_1 = ccp(10, 110);
    path.controlPoint_2 = ccp(110, 110);
    path.endPosition = ccp(110, 10);
    // A sequence of two parts inside an ease, so the copy has to go more than one level deep. A
    // copy that shared the inner actions would fail: an action drives a single target, so the
    // twins would part.
    auto moves = [] {
        return CCSequence::create(CCMoveBy::create(0.3f, ccp(50, 20)), CCRotateBy::create(0.2f, 40), nullptr);
    };
    std::vector<std::pair<const char*, CCFiniteTimeAction*>> cases = {
        {"moveTo", CCMoveTo::create(0.4f, ccp(40, -20))},
        {"rotateTo", CCRotateTo::create(0.4f, -170)},
        {"skewBy", CCSkewBy::create(0.4f, 30, -50)},
        {"skewTo", CCSkewTo::create(0.4f, 10, 200)},
        {"jumpTo", CCJumpTo::create(0.6f, ccp(40, 5), 20, 3)},
        {"bezierTo", CCBezierTo::create(0.5f, path)},
        {"scaleBy", CCScaleBy::create(0.3f, 2, 0.5f)},
        {"blink", CCBlink::create(0.7f, 3)},
        {"fadeTo", CCFadeTo::create(0.3f, 20)},
        {"tintTo", CCTintTo::create(0.3f, 250, 0, 40)},
        {"tintBy", CCTintBy::create(0.3f, 100, -200, 30)},
        {"sequence", CCSequence::create(CCMoveBy::create(0.2f, ccp(10, 0)), CCHide::create(),
                                        CCFadeOut::create(0.1f), CCShow::create(), nullptr)},
        {"spawn", CCSpawn::create(CCMoveBy::create(0.2f, ccp(10, 0)), CCRotateBy::create(0.4f, 30), nullptr)},
        {"repeat", CCRepeat::create(CCMoveBy::create(0.1f, ccp(5, 0)), 4)},
        {"reverseTime", CCReverseTime::create(CCMoveBy::create(0.3f, ccp(10, 10)))},
        {"ease", CCActionEase::create(moves())},
        {"easeRate", CCEaseRateAction::create(moves(), 4)},
        {"easeInOut", CCEaseInOut::create(moves(), 3)},
        {"easeBackIn", CCEaseBackIn::create(moves())},
        {"easeBounceInOut", CCEaseBounceInOut::create(moves())},
        {"easeElastic", CCEaseElastic::create(moves(), 0.4f)},
        {"easeElasticOut", CCEaseElasticOut::create(moves(), 0.45f)},
    };
    // The frames below drain the pool; the cases wait for their turn in this array.
    CCArray* keep = CCArray::create();
    for (auto& c : cases) keep->addObject(c.second);
    // The array is autoreleased like its contents. Without this retain the first frame would free
    // it, and with it the cases that have not run yet.
    keep->retain();
    for (auto& c : cases) {
        c.second->setTag(31);
        CCFiniteTimeAction* copy = static_cast<CCFiniteTimeAction*>(c.second->copy()->autorelease());
        EXPECT_EQ(typeid(*c.second), typeid(*copy)) << c.first;
        EXPECT_EQ(31, copy->getTag()) << c.first;
        EXPECT_FLOAT_EQ(c.second->getDuration(), copy->getDuration()) << c.first;
        CCNodeRGBA* a = CCNodeRGBA::create();
        CCNodeRGBA* b = CCNodeRGBA::create();
        // The twins start away from the defaults so that the actions have something to work from.
        // An angle of 350 makes the turn to -170 go the short way, -160 degrees, and a skew of 200
        // lies beyond a half turn, so the angle arithmetic of the copy is compared too.
        for (CCNodeRGBA* n : {a, b}) {
            n->setPosition(ccp(13, 7));
            n->setRotation(350);
            n->setSkewX(200);
            n->setColor(ccc3(100, 150, 200));
            scene->addChild(n);
        }
        a->runAction(c.second);
        b->runAction(copy);
        // 16 frames count 0.75 s. The longest case, the blink, takes 0.7 s, so the last step of
        // each action is compared as well.
        for (int frame = 0; frame < 16; ++frame) {
            driver.advanceFrames(1);
            ASSERT_EQ(stateOf(a), stateOf(b)) << c.first << " frame " << frame;
        }
    }
    keep->release();
}

TEST_F(CCActionTest, ReversesAreTheMatchingActionWithTheMatchingParameters) {
    // All the cases wrap this one move. It is autoreleased, but the eases retain it, and the array
    // below retains the eases.
    CCActionInterval* inner = CCMoveBy::create(0.2f, ccp(10, 4));
    struct Case {
        CCActionInterval* action;
        // A reference, because type_info objects cannot be copied.
        const std::type_info& reversed;
    } cases[] = {
        {CCEaseIn::create(inner, 4), typeid(CCEaseIn)},
        {CCEaseOut::create(inner, 4), typeid(CCEaseOut)},
        {CCEaseRateAction::create(inner, 4), typeid(CCEaseRateAction)},
        {CCActionEase::create(inner), typeid(CCActionEase)},
        {CCEaseExponentialIn::create(inner), typeid(CCEaseExponentialOut)},
        {CCEaseSineOut::create(inner), typeid(CCEaseSineIn)},
        {CCEaseBounceIn::create(inner), typeid(CCEaseBounceOut)},
        {CCEaseBackInOut::create(inner), typeid(CCEaseBackInOut)},
        {CCEaseElasticIn::create(inner, 0.5f), typeid(CCEaseElasticOut)},
        {CCEaseElasticInOut::create(inner, 0.5f), typeid(CCEaseElasticInOut)},
    };
    CCArray* keep = CCArray::create();
    for (const Case& c : cases) keep->addObject(c.action);
    keep->retain();  // the frames below drain the pool
    for (const Case& c : cases) {
        CCActionInterval* back = c.action->reverse();
        ASSERT_NE(nullptr, back) << typeid(*c.action).name();
        EXPECT_EQ(c.reversed, typeid(*back)) << typeid(*c.action).name();
        if (CCEaseRateAction* rate = dynamic_cast<CCEaseRateAction*>(back)) {
            // A power curve is undone by the reciprocal power: rate 4 becomes 1/4. The casts give
            // null for eases without a rate or a period, which skips these checks for them.
            EXPECT_FLOAT_EQ(0.25f, rate->getRate());
        }
        if (CCEaseElastic* elastic = dynamic_cast<CCEaseElastic*>(back)) {
            EXPECT_FLOAT_EQ(0.5f, elastic->getPeriod());
        }
        // Each wraps the reversed move: run there and back, the node is where it started
        // (within the 0.1 % the exponential ease in stops short of its end, as the engine's does).
        CCNode* n = CCNode::create();
        scene->addChild(n);
        // A copy goes first so that the case's own action stays unstarted. Both parts take 0.2 s,
        // so 9 frames complete them and the tenth is spare.
        n->runAction(CCSequence::create(static_cast<CCFiniteTimeAction*>(c.action->copy()->autorelease()),
                                        back, nullptr));
        driver.advanceFrames(10);
        EXPECT_TRUE(n->getPosition().fuzzyEquals(CCPointZero, 0.02f)) << typeid(*c.action).name();
    }
    {
        enginetest::LogCapture log;
        EXPECT_EQ(nullptr, CCEaseElastic::create(inner)->reverse());  // no direction of its own
        // A wrapper's reverse is built around the reverse of its inner action. The scale has none,
        // so the ease and the repeat must pass on null instead of wrapping it.
        EXPECT_EQ(nullptr, CCEaseSineIn::create(CCScaleTo::create(0.1f, 2))->reverse());
        EXPECT_EQ(nullptr, CCRepeat::create(CCScaleTo::create(0.1f, 2), 2)->reverse());
        EXPECT_TRUE(log.contains("reverse"));
    }
    // Must come after the last use of the shared move above, since the eases held by this array
    // are what keeps it alive.
    keep->release();
    CCNode* n = CCNode::create();
    scene->addChild(n);
    n->setRotation(350);
    n->setPosition(ccp(5, 5));
    n->runAction(CCSequence::create(
        CCSkewBy::create(0.1f, 30, -20), CCSkewBy::create(0.1f, 30, -20)->reverse(),
        CCJumpBy::create(0.1f, ccp(7, 3), 9, 2), CCJumpBy::create(0.1f, ccp(7, 3), 9, 2)->reverse(),
        CCTintBy::create(0.1f, 10, 20, 30), nullptr));
    // Five parts of 0.1 s need 11 frames. Skew and jump each run forth and back and must cancel
    // out, and the closing tint meets a node without colour.
    driver.advanceFrames(12);
    EXPECT_NEAR(0, n->getSkewX(), 1e-4);
    EXPECT_NEAR(0, n->getSkewY(), 1e-4);
    EXPECT_TRUE(n->getPosition().fuzzyEquals(ccp(5, 5), 1e-4f));
}

TEST_F(CCActionTest, SpeedAndDoubleRunRefused) {
    enginetest::LogCapture log;
    CCMoveBy* move = CCMoveBy::create(1.0f, ccp(100, 0));
    node->runAction(CCSpeed::create(move, 2.0f));
    // At double speed each step counts 0.1 s, so ten steps after the starting frame finish the
    // move of one second.
    driver.advanceFrames(11);
    EXPECT_NEAR(100, node->getPositionX(), 1e-3);
    CCAction* twice = CCDelayTime::create(1);
    node->runAction(twice);
    node->runAction(twice);
    // One action left means two things: the finished speed action was taken off the node, and the
    // second run of the same delay was refused.
    EXPECT_EQ(1u, node->numberOfRunningActions());
    EXPECT_TRUE(log.contains("already runs"));
    node->runAction(nullptr);
}

}  // namespace
