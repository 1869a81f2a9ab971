/*
 * Checks the base control: which touches it claims, which events a touch sequence sends, and how
 * handlers are added, matched, called and removed. Touches go in through the Stage's driver and
 * reach the control by way of the touch dispatcher, and a HandlerScreen records each event it
 * hears, so a test compares recorded lines with expected ones. Some tests skip the touches and
 * call sendActionsForControlEvents directly. Wall and ClosingScreen stand in for a competing touch
 * layer and for a handler that removes its own control.
 */
#include <gtest/gtest.h>

#include "EngineTestSupport.h"
#include "WidgetTestSupport.h"
#include "cocos2d.h"
#include "extensions/GUI/CCControlExtension/CCControl.h"
#include "testing/WidgetDriver.h"

using namespace cocos2d;
using namespace cocos2d::extension;
using widgettest::HandlerScreen;
using widgettest::Stage;

namespace {

// One bit per event, all set: with a total of 3 this would be (1 << 3) - 1 = 7, bits 0 to 2.
const unsigned int kAllEvents = (1u << kControlEventTotalNumber) - 1;

// A 100 x 50 control with touches on, its lower-left corner at (100, 100) of its parent.
CCControl* makeControl() {
    // The control covers x 100 to 200 and y 100 to 150, which the touch points in the tests rely
    // on. It comes back autoreleased, so a test that runs frames has to add it to a parent first.
    CCControl* control = CCControl::create();
    control->setContentSize(CCSizeMake(100, 50));
    control->setPosition(ccp(100, 100));
    control->setTouchEnabled(true);
    return control;
}

// A layer that claims and swallows every touch at its priority.
class Wall : public CCLayer {
public:
    // The layer is autoreleased, so the caller adds it to a stage to keep it. Mode and priority
    // are in place before touches are turned on.
    static Wall* create(int priority) {
        Wall* wall = new Wall();
        wall->init();
        wall->autorelease();
        wall->setTouchMode(kCCTouchesOneByOne);
        wall->setTouchPriority(priority);
        wall->setTouchEnabled(true);
        return wall;
    }
    bool ccTouchBegan(CCTouch*, CCEvent*) override {
        // Stays at 0 when something served earlier swallowed the touch, which is how a test sees
        // who came first.
        ++claims;
        return true;
    }
    int claims = 0;
};

// Each failing case breaks one condition and keeps the others. The box includes its edges, so its
// corner (200, 150) is a hit and x = 201 is a miss.
TEST(CCControlTest, ClaimsATouchOnlyWhenEnabledVisibleWithVisibleAncestorsAndInside) {
    struct Case {
        const char* name;
        bool enabled;
        bool visible;
        bool parentVisible;
        CCPoint point;
        bool claimed;
    } cases[] = {
        {"all conditions hold", true, true, true, ccp(150, 125), true},
        {"edge of the box counts as inside", true, true, true, ccp(200, 150), true},
        {"outside", true, true, true, ccp(201, 125), false},
        {"disabled", false, true, true, ccp(150, 125), false},
        {"hidden", true, false, true, ccp(150, 125), false},
        {"hidden ancestor", true, true, false, ccp(150, 125), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Stage stage;
        // The control sits two levels down and parentVisible is applied to the grandparent, so a
        // check of the direct parent alone would not pass. The plain nodes stay at the origin, so
        // points on the stage equal points in the parent.
        CCNode* grandParent = stage.add(CCNode::create());
        CCNode* parent = CCNode::create();
        grandParent->addChild(parent);
        CCControl* control = makeControl();
        parent->addChild(control);
        HandlerScreen screen;
        control->addTargetWithActionForControlEvents(&screen, cccontrol_selector(HandlerScreen::onValue),
                                                     CCControlEventTouchDown);
        control->setEnabled(c.enabled);
        control->setVisible(c.visible);
        grandParent->setVisible(c.parentVisible);
        stage.driver().touchDown(c.point);
        EXPECT_EQ(c.claimed ? 1u : 0u, screen.heard.size());
        EXPECT_EQ(c.claimed, control->isHighlighted());
        // The lift is sent in the unclaimed cases too, and the control must end up without a
        // highlight either way.
        stage.driver().touchUp(c.point);
        EXPECT_FALSE(control->isHighlighted());
    }
}

// The event of a move depends on where the touch was before and where it is now. In "leave and
// lift outside" the first move to (300, 300) crosses the border and sends DragExit; the second
// starts outside and sends DragOutside.
TEST(CCControlTest, TouchSequencesSendTheirEventsInOrder) {
    enum Step { kDown, kMove, kUp, kCancel };
    struct Action {
        Step step;
        CCPoint point;
    };
    const CCPoint in = ccp(150, 125);
    const CCPoint in2 = ccp(160, 130);
    const CCPoint out = ccp(300, 300);
    struct Case {
        const char* name;
        std::vector<Action> actions;
        std::vector<unsigned int> events;
    } cases[] = {
        {"tap", {{kDown, in}, {kUp, in}}, {CCControlEventTouchDown, CCControlEventTouchUpInside}},
        {"drag inside",
         {{kDown, in}, {kMove, in2}, {kUp, in2}},
         {CCControlEventTouchDown, CCControlEventTouchDragInside, CCControlEventTouchUpInside}},
        {"leave and lift outside",
         {{kDown, in}, {kMove, out}, {kMove, out}, {kUp, out}},
         {CCControlEventTouchDown, CCControlEventTouchDragExit, CCControlEventTouchDragOutside,
          CCControlEventTouchUpOutside}},
        {"leave and come back",
         {{kDown, in}, {kMove, out}, {kMove, in}, {kUp, in}},
         {CCControlEventTouchDown, CCControlEventTouchDragExit, CCControlEventTouchDragEnter,
          CCControlEventTouchUpInside}},
        {"cancelled", {{kDown, in}, {kCancel, in}}, {CCControlEventTouchDown, CCControlEventTouchCancel}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Stage stage;
        CCControl* control = stage.add(makeControl());
        HandlerScreen screen;
        // Listening to every event makes the comparison exact: an extra event fails the test as
        // surely as a missing one.
        control->addTargetWithActionForControlEvents(&screen, cccontrol_selector(HandlerScreen::onValue),
                                                     kAllEvents);
        for (const Action& a : c.actions) {
            switch (a.step) {
                case kDown:
                    stage.driver().touchDown(a.point);
                    break;
                case kMove:
                    stage.driver().touchMove(a.point);
                    break;
                case kUp:
                    stage.driver().touchUp(a.point);
                    break;
                case kCancel:
                    stage.driver().touchCancel(a.point);
                    break;
            }
        }
        std::vector<std::string> expected;
        // Turns each event bit into the line the recorder writes for its onValue handler, so order
        // and content are compared together.
        for (unsigned int e : c.events) expected.push_back(widgettest::event("value", e));
        EXPECT_EQ(expected, screen.heard);
        EXPECT_EQ(control, screen.lastSender);
        EXPECT_FALSE(control->isHighlighted());
    }
}

TEST(CCControlTest, BothHandlerShapesHearTheEventOn64Bit) {
    Stage stage;
    CCControl* control = stage.add(makeControl());
    HandlerScreen screen;
    // One registration with two bits in the mask listens to both events. The tap then gives three
    // lines: the pointer handler on the press, and on the lift both handlers in the order they
    // were added.
    control->addTargetWithActionForControlEvents(&screen, cccontrol_selector(HandlerScreen::onPointer),
                                                 CCControlEventTouchDown | CCControlEventTouchUpInside);
    control->addTargetWithActionForControlEvents(&screen, cccontrol_selector(HandlerScreen::onValue),
                                                 CCControlEventTouchUpInside);
    ASSERT_TRUE(headless::tapControl(stage.driver(), control));
    std::vector<std::string> expected = {
        widgettest::event("pointer", CCControlEventTouchDown),
        widgettest::event("pointer", CCControlEventTouchUpInside),
        widgettest::event("value", CCControlEventTouchUpInside),
    };
    EXPECT_EQ(expected, screen.heard);
    EXPECT_EQ(control, screen.lastSender);
    EXPECT_EQ(42, screen.marker);
}

// Null for the target or the action matches anything. Of the four handlers on TouchUpInside,
// screen a has onValue twice and onPointer once and b has onValue once, so removal by target takes
// three and leaves one, and removal by target and action takes two and leaves two.
TEST(CCControlTest, AddingTwiceCallsTwiceAndRemovalMatchesTargetAndAction) {
    struct Case {
        const char* name;
        bool byTarget;
        bool byAction;
        // Handlers left on TouchUpInside out of the four registered below.
        unsigned int left;
    } cases[] = {
        {"target and action", true, true, 2},  // both copies of screen A's onValue go
        {"target only", true, false, 1},       // every handler of screen A goes
        {"action only", false, true, 1},       // onValue goes for both screens
        {"neither", false, false, 0},          // everything goes
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CCControl* control = CCControl::create();
        HandlerScreen a;
        HandlerScreen b;
        control->addTargetWithActionForControlEvents(&a, cccontrol_selector(HandlerScreen::onValue),
                                                     CCControlEventTouchUpInside);
        control->addTargetWithActionForControlEvents(&a, cccontrol_selector(HandlerScreen::onValue),
                                                     CCControlEventTouchUpInside);
        control->addTargetWithActionForControlEvents(&a, cccontrol_selector(HandlerScreen::onPointer),
                                                     CCControlEventTouchUpInside);
        // Registered for two events, so the removal below, which names TouchUpInside alone, has to
        // leave the ValueChanged half standing.
        control->addTargetWithActionForControlEvents(
            &b, cccontrol_selector(HandlerScreen::onValue),
            CCControlEventTouchUpInside | CCControlEventValueChanged);
        // Sent before the removal to show that adding the same pair twice is not merged into one
        // handler.
        control->sendActionsForControlEvents(CCControlEventTouchUpInside);
        EXPECT_EQ(3u, a.heard.size());  // onValue twice, onPointer once
        control->removeTargetWithActionForControlEvents(
            c.byTarget ? &a : nullptr, c.byAction ? cccontrol_selector(HandlerScreen::onValue) : nullptr,
            CCControlEventTouchUpInside);
        EXPECT_EQ(c.left, control->handlerCount(CCControlEventTouchUpInside));
        // Other events keep their handlers.
        EXPECT_EQ(1u, control->handlerCount(CCControlEventValueChanged));
    }
}

TEST(CCControlTest, BadHandlersAreRefusedWithALogLine) {
    enginetest::LogCapture log;
    Stage stage;
    CCControl* control = makeControl();
    // The control has no parent yet, so the tap helper refuses, returns false and logs the reason.
    EXPECT_FALSE(headless::tapControl(stage.driver(), control));  // not on stage
    EXPECT_TRUE(log.contains("not in the running scene"));
    HandlerScreen screen;
    control->addTargetWithActionForControlEvents(nullptr, cccontrol_selector(HandlerScreen::onValue),
                                                 CCControlEventTouchUpInside);
    control->addTargetWithActionForControlEvents(&screen, nullptr, CCControlEventTouchUpInside);
    EXPECT_EQ(0u, control->handlerCount(CCControlEventTouchUpInside));
    EXPECT_TRUE(log.contains("null target or empty handler"));
    // With both registrations refused there is no handler left, and sending the event has to pass
    // without a call.
    control->sendActionsForControlEvents(CCControlEventTouchUpInside);
}

// The lower number is served first, and whoever claims the touch keeps it from the other. At 2
// against 1 the wall takes it; at 1 against 5 the control does.
TEST(CCControlTest, OwnTouchPriorityDecidesWhoIsServedFirstAndTheControlSwallows) {
    struct Case {
        const char* name;
        int controlPriority;
        int wallPriority;
        bool controlHears;
        bool wallHears;
    } cases[] = {
        {"control first swallows the touch", -5, -1, true, false},
        {"a wall served first hides the control", 2, 1, false, true},
        {"default priority 1 beats a wall at 5", kCCControlDefaultTouchPriority, 5, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Stage stage;
        Wall* wall = stage.add(Wall::create(c.wallPriority));
        CCControl* control = stage.add(makeControl());
        // Read before the case's own value is set, so this is the default of a new control.
        EXPECT_EQ(kCCControlDefaultTouchPriority, control->getTouchPriority());
        control->setTouchPriority(c.controlPriority);
        // The priority changes while the control is already on stage, so the dispatcher must learn
        // the new value and not keep the one it was registered with.
        EXPECT_EQ(c.controlPriority, CCDirector::sharedDirector()->getTouchDispatcher()->priorityOf(control));
        HandlerScreen screen;
        control->addTargetWithActionForControlEvents(&screen, cccontrol_selector(HandlerScreen::onValue),
                                                     CCControlEventTouchUpInside);
        // The result is not checked, because in one case the wall takes the tap; what counts is
        // who heard it.
        headless::tapControl(stage.driver(), control);
        EXPECT_EQ(c.controlHears ? 1u : 0u, screen.heard.size());
        EXPECT_EQ(c.wallHears ? 1 : 0, wall->claims);
    }
}

// A screen whose button closes it: the handler removes the control's parent.
class ClosingScreen : public CCObject {
public:
    void close(CCObject*, CCControlEvent) {
        ++calls;
        // Takes the panel and the control inside it out of the scene while the control is still
        // sending its event.
        panel->removeFromParentAndCleanup(true);
    }
    void after(CCObject*, CCControlEvent) { ++calls; }
    CCNode* panel = nullptr;
    int calls = 0;
};

// The lift calls close and then after, so the count of 2 shows that the rest of the handlers still
// run once the first has removed the control. The control has to stay alive until that loop ends,
// although its parent is gone.
TEST(CCControlTest, AHandlerMayRemoveItsControlDuringTheDispatch) {
    Stage stage;
    CCNode* panel = stage.add(CCNode::create());
    CCControl* control = makeControl();
    panel->addChild(control);
    ClosingScreen screen;
    screen.panel = panel;
    control->addTargetWithActionForControlEvents(&screen, cccontrol_selector(ClosingScreen::close),
                                                 CCControlEventTouchUpInside);
    control->addTargetWithActionForControlEvents(&screen, cccontrol_selector(ClosingScreen::after),
                                                 CCControlEventTouchUpInside);
    ASSERT_TRUE(headless::tapControl(stage.driver(), control));
    // Running frames drains the autorelease pool, so objects let go late are also gone before the
    // checks.
    stage.driver().advanceFrames(2);
    EXPECT_EQ(2, screen.calls);
    EXPECT_EQ(0u, stage.scene()->getChildrenCount());
}

TEST(CCControlTest, EnablingSetsTheStateAndTheDumpShowsIt) {
    CCControl* control = CCControl::create();
    EXPECT_EQ(CCControlStateNormal, control->getState());
    control->setEnabled(false);
    EXPECT_EQ(CCControlStateDisabled, control->getState());
    // In the dump, 4 is the number of the disabled state and enabled=0 is the flag, so both must
    // change together.
    EXPECT_NE(std::string::npos, control->describe().find("state=4 enabled=0"));
    control->setEnabled(true);
    EXPECT_EQ(CCControlStateNormal, control->getState());
}

}  // namespace
