// The guide overlay: its layout, the touch rule in both modes, the counted clicks, the
// conversation, the callback, the hand position posted by a screen, and the mends (line
// bounds, the bounded show wait, the held callback target).
#include "NewbieguideLayer.h"

#include "GuideScripts.h"
#include "GuideTestSupport.h"
#include "extensions/GUI/CCControlExtension/CCControlButton.h"
#include "layers_scenes_transitions_nodes/CCLayerColor.h"
#include "misc_nodes/CCClippingNode.h"
#include "misc_nodes/CCDrawNode.h"
#include "sGuideHandPos.h"
#include "sprite_nodes/CCScale9Sprite.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

namespace {

using namespace cocos2d;
using namespace cocos2d::extension;
using guidetest::Target;

// A screen below the overlay with one button; the button posts "ClickGuideBack" while a
// guide runs, as the guided screens do. The screen claims what reaches it.
class GuidedScreen : public WzLayer {
public:
    // The new screen starts with one reference, which autorelease hands to the pool, so the caller
    // must put it in the tree before the pool drains. The screen is also the button's target, and
    // the button is its child, so both go together.
    static GuidedScreen* create(const CCPoint& at, const CCSize& size) {
        GuidedScreen* screen = new GuidedScreen();
        screen->init();
        screen->autorelease();
        CCControlButton* button = CCControlButton::create(CCScale9Sprite::create());
        button->setPreferredSize(size);
        button->setPosition(at);
        button->addTargetWithActionForControlEvents(screen, cccontrol_selector(GuidedScreen::onButton),
                                                    CCControlEventTouchUpInside);
        screen->addChild(button);
        return screen;
    }
    // Every press is counted first. A set onPress then replaces the notification altogether, which
    // lets a test press the control without the guide hearing a click.
    void onButton(CCObject*, unsigned int) {
        ++presses;
        if (onPress) {
            onPress(this);
            return;
        }
        if (WzModelCenter::getSingleton()->guideEnabled)
            CCNotificationCenter::sharedNotificationCenter()->postNotification(
                NewbieguideLayer::kClickGuideBack);
    }
    // Relies on the button being the screen's first child. A node added ahead of it in create
    // would be cast to a button unchecked.
    CCControlButton* button() { return static_cast<CCControlButton*>(getChildren()->objectAtIndex(0)); }
    // In place of the count: what the press does instead.
    std::function<void(GuidedScreen*)> onPress;
    // Counts the touches that arrive at the screen itself, apart from the button's presses.
    // Returning true claims the touch, so it goes no further down.
    bool ccTouchBegan(CCTouch*, CCEvent*) override {
        ++touches;
        if (onTouch) onTouch(this);
        return true;
    }
    // What a touch that reaches the screen itself does.
    std::function<void(GuidedScreen*)> onTouch;
    int presses = 0;
    int touches = 0;
};

class NewbieguideLayerTest : public guidetest::GuideTest {};

TEST_F(NewbieguideLayerTest, TheOverlayIsLaidOutHiddenInTheGuideSlotAndServedFirst) {
    NewbieguideLayer* layer = start(2);
    ASSERT_EQ(slot(), layer);
    EXPECT_EQ(layer->getZOrder(), 100);
    EXPECT_TRUE(active());
    // The dispatcher serves lower numbers first, so this priority lets the overlay decide on a
    // touch before the screens below it see it.
    EXPECT_EQ(CCDirector::sharedDirector()->getTouchDispatcher()->priorityOf(layer), -99998);

    CCClippingNode* spot = layer->getSpotlight();
    // Inverted, the clipping node draws its children everywhere except inside the stencil. That
    // turns the stencil's circle into a clear hole in the dim layer.
    EXPECT_TRUE(spot->isInverted());
    EXPECT_FALSE(spot->isVisible());
    EXPECT_EQ(spot->getZOrder(), 0);
    ASSERT_EQ(spot->getStencil(), layer->getStencil());
    const std::vector<CCDrawShape>& shapes = layer->getStencil()->getShapes();
    ASSERT_EQ(shapes.size(), 1u);
    EXPECT_EQ(shapes[0].kind, CCDrawShape::Polygon);
    // The circle is a polygon of 200 points at radius 42. Point 50 is 50/200 of a turn, or 90
    // degrees, so its y must equal the whole radius; this pins the start angle and the direction
    // as well as the size.
    ASSERT_EQ(shapes[0].points.size(), 200u);
    for (const CCPoint& p : shapes[0].points) EXPECT_NEAR(std::hypot(p.x, p.y), 42, 1e-3);
    EXPECT_NEAR(shapes[0].points[50].y, 42, 1e-3) << "a quarter turn at point 50";
    EXPECT_EQ(shapes[0].fill.r, 1);
    EXPECT_EQ(shapes[0].fill.a, 1);
    EXPECT_EQ(shapes[0].fill.g, 0);
    EXPECT_EQ(shapes[0].borderWidth, 0);
    EXPECT_TRUE(layer->getStencil()->getPosition().equals(CCPoint(480, 320)));
    // The dim layer is the clipping node's first child. Opacity 110 of 255 leaves the screen below
    // visible at a little over half strength.
    auto* dim = dynamic_cast<CCLayerColor*>(spot->getChildren()->data()[0]);
    ASSERT_NE(dim, nullptr);
    EXPECT_EQ(dim->getOpacity(), 110);
    EXPECT_EQ(dim->getColor().r, 0);
    EXPECT_EQ(dim->getContentSize().width, 960);

    EXPECT_EQ(layer->getTalkBox()->getZOrder(), 5);
    EXPECT_TRUE(layer->getTalkBox()->getPosition().equals(CCPoint(480, 90)));
    CCLabelTTF* text = layer->getTextLabel();
    EXPECT_EQ(text->getZOrder(), 6);
    EXPECT_EQ(text->getFontSize(), 30);
    EXPECT_EQ(text->getFontName(), std::string("FZLTHJW--GB1-0"));
    EXPECT_EQ(text->getDimensions().width, 500);
    EXPECT_EQ(text->getDimensions().height, 80);
    EXPECT_TRUE(text->getPosition().equals(CCPoint(240, 60)));
    EXPECT_EQ(text->getColor().r, 35);
    EXPECT_EQ(layer->getRing()->getZOrder(), 13);
    EXPECT_EQ(layer->getHand()->getZOrder(), 14);
    // With the anchor at the top left corner, the hand's picture hangs down and to the right of
    // the point it is placed at.
    EXPECT_TRUE(layer->getHand()->getAnchorPoint().equals(CCPoint(0, 1)));
    EXPECT_FALSE(layer->getHand()->isVisible());
    EXPECT_FALSE(ringShown(layer));

    CCNotificationCenter* centre = CCNotificationCenter::sharedNotificationCenter();
    // Checked while the overlay is still in its slot, so that the 0 after removeGuide shows a
    // registration being taken back. The fixture still holds a reference to the layer then, so it
    // is the removal and not the destructor that must unregister.
    EXPECT_EQ(centre->observerCount("ClickGuideBack"), 1);
    RootLayer::getInstance()->removeGuide();
    EXPECT_EQ(centre->observerCount("ClickGuideBack"), 0) << "a removed overlay hears nothing more";
    EXPECT_EQ(centre->observerCount("PosGuideHand"), 0);
    EXPECT_EQ(centre->observerCount("updateClickGuide"), 0);
}

TEST_F(NewbieguideLayerTest, LinesOfOneGroupShowOnePerTouchAndANewGroupEndsTheTalkUnshown) {
    NewbieguideLayer* layer = start(2);
    // start runs a single frame, too short for the poll, so the text is still hidden here. Each
    // check of a shown line therefore needs settlePolls before it.
    EXPECT_EQ(shownText(layer), "<hidden>") << "the poll shows the line";
    settlePolls();
    EXPECT_EQ(shownText(layer), "g2l0");
    EXPECT_TRUE(layer->getPortrait()->isVisible());
    EXPECT_TRUE(layer->getTalkImage()->isVisible());
    for (const char* line : {"g2l1", "g2l2"}) {
        tapAside();
        settlePolls();
        EXPECT_EQ(shownText(layer), line);
        EXPECT_EQ(layer->getStep(), 0);
    }
    tapAside();  // line 3 is of group 2: the talk ends without it
    EXPECT_FALSE(layer->isConversationMode());
    EXPECT_EQ(layer->getStep(), 1);
    EXPECT_EQ(layer->getCurrentGroup(), 2);
    EXPECT_EQ(layer->getLineIndex(), 3) << "the next talk starts with it";
    EXPECT_EQ(layer->getPortrait(), nullptr);
    settlePolls();
    EXPECT_EQ(shownText(layer), "<hidden>");
    EXPECT_TRUE(ringShown(layer));
    EXPECT_TRUE(hand(layer).equals(guidescript::kHubSummon.at(layer->frame())));
}

TEST_F(NewbieguideLayerTest, OnlyATouchInTheHoleReachesTheControlTheRestOfTheRingsBoxIsSwallowed) {
    // Guide 3 from the hub points at once at (0.793 W, 0.089 H).
    const CCPoint at(0.793f * 960, 0.089f * 640);
    // The button is 140 points wide, larger than both the 120-point ring and the hole of radius
    // 42. Taps that miss the hole can thus still lie on the control, and only the overlay can be
    // what stops them.
    GuidedScreen* screen = GuidedScreen::create(at, CCSize(140, 140));
    RootLayer::getInstance()->pushLayer(screen, 0);
    NewbieguideLayer* layer = start(3);
    settlePolls();
    ASSERT_TRUE(ringShown(layer));
    ASSERT_TRUE(layer->getSpotlight()->isVisible());
    EXPECT_TRUE(layer->getStencil()->getPosition().equals(at));

    driver.tap(CCPoint(200, 400));
    driver.tap(CCPoint(at.x + 70, at.y));  // just off the 120-point ring
    EXPECT_EQ(screen->touches, 0);
    EXPECT_EQ(screen->presses, 0);
    EXPECT_EQ(layer->getStep(), 1);

    // The box's corner and the middle of its side, outside the 42-point hole, though on the
    // (larger) control: the guide points at its middle.
    driver.tap(CCPoint(at.x + 55, at.y + 55));
    // 50 points below the middle is inside the ring's box (half side 60) and on the button (half
    // side 70), but outside the hole (radius 42). The corner tap before it is about 78 points
    // away, since 55 times the root of 2 is 77.8.
    driver.tap(CCPoint(at.x, at.y - 50));
    EXPECT_EQ(screen->touches, 0);
    EXPECT_EQ(screen->presses, 0);
    EXPECT_EQ(layer->getStep(), 1);

    // 29 points along both axes is a distance of about 41.0, just under the radius of 42. Moving
    // the offset to 30 would give 42.4 and miss the hole.
    driver.tap(CCPoint(at.x + 29, at.y - 29));  // in the hole, near its edge
    EXPECT_EQ(screen->presses, 1);
    EXPECT_EQ(layer->getStep(), 2) << "the control's click counted";
    EXPECT_TRUE(layer->isConversationMode()) << "step 2 talks";
    EXPECT_FALSE(WzModelCenter::getSingleton()->guideShow) << "a counted click clears the show flag";
}

// A touch in the hole that the control below does not count: what it did to the screen.
struct UncountedPress {
    const char* name;
    std::function<void(GuidedScreen*)> does;
    bool guideStays;  // the control is still the one under the ring
};

TEST_F(NewbieguideLayerTest, AnUncountedTouchInTheHoleEndsTheGuideOnlyWhenItsControlIsGoneOrCovered) {
    // Each row says what the press does in place of posting the click, and whether the guide
    // survives it. A tip leaves the control usable and the guide stays; a covering dialog, a
    // removed screen, or a disabled or hidden button ends it.
    const std::vector<UncountedPress> cases = {
        {"NothingHappens", [](GuidedScreen*) {}, true},
        {"ATipOnly", [](GuidedScreen* s) { RootLayer::getInstance()->BounchTip(s, "tip", 480, 320, false); },
         true},
        {"AScreenOpensOverIt",
         [](GuidedScreen*) {
             RootLayer::getInstance()->addDialog(GuidedScreen::create(CCPoint(10, 10), CCSize(10, 10)), true,
                                                 true, 0, true);
         },
         false},
        {"ItsScreenCloses", [](GuidedScreen* s) { s->removeFromParentAndCleanup(true); }, false},
        {"ItTurnsOff", [](GuidedScreen* s) { s->button()->setEnabled(false); }, false},
        {"ItHides", [](GuidedScreen* s) { s->button()->setVisible(false); }, false},
        // Off when the touch came (it reached the screen), on once the screen has moved on.
        {"ItComesOnAfterTheTouch", nullptr, true},
    };
    const CCPoint at(0.793f * 960, 0.089f * 640);
    for (const UncountedPress& c : cases) {
        SCOPED_TRACE(c.name);
        // The log is searched for the same line in every case, so what an earlier case wrote must
        // go first, or it would satisfy or spoil the checks below.
        logs.clear();
        RootLayer::getInstance()->dismissAllDialog();
        GuidedScreen* screen = GuidedScreen::create(at, CCSize(140, 140));
        screen->onPress = c.does;
        // A null action marks the case where the button is off when the finger lands. The touch
        // then falls through to the screen, whose onTouch switches the button on, so by the time
        // the overlay judges the touch the control is usable again and the guide stays.
        if (!c.does) {
            screen->button()->setEnabled(false);
            screen->onTouch = [](GuidedScreen* s) { s->button()->setEnabled(true); };
        }
        // From here on the screen is left to the tree: one of the cases removes it from its parent
        // during the press, so the pointer must not be used after the touch.
        RootLayer::getInstance()->pushLayer(screen, 0);
        NewbieguideLayer* layer = start(3);  // points at `at` at once
        settlePolls();
        ASSERT_TRUE(ringShown(layer));
        // The finger stays down a while: nothing is judged before the touch ends.
        driver.touchDown(at);
        // A whole second with the finger down, far longer than a poll, shows that the judgement
        // waits for the release and not for a time since the touch began.
        driver.advanceSeconds(1);
        EXPECT_EQ(slot(), layer);
        driver.touchUp(at);
        driver.advanceSeconds(0.5);
        // The layer can still be read after the guide has ended because start keeps a reference to
        // it until TearDown.
        EXPECT_EQ(layer->getStep(), 1) << "the control counted nothing";
        if (c.guideStays) {
            EXPECT_EQ(slot(), layer);
            EXPECT_TRUE(active());
            EXPECT_TRUE(ringShown(layer)) << "the ring points at the control again";
            EXPECT_FALSE(logged("newbie guide: guide 3 step 1 ends")) << allLogs();
        } else {
            EXPECT_EQ(slot(), nullptr) << "the overlay is gone";
            EXPECT_FALSE(active());
            EXPECT_EQ(progress(), 0);
            EXPECT_TRUE(logged("newbie guide: guide 3 step 1 ends: the touch at the ring was not counted"))
                << allLogs();
        }
        // The guide slot, the layers and the dialogs all belong to the shared root layer, so each
        // case has to empty them, and the frame lets the removal settle before the next screen is
        // pushed.
        RootLayer::getInstance()->removeGuide();
        RootLayer::getInstance()->removeLayChild();
        RootLayer::getInstance()->dismissAllDialog();
        driver.advanceFrames(1);
    }
}

TEST_F(NewbieguideLayerTest, WhileTheRingIsHiddenTouchesAndClicksFollowTheTableOfGuideAndStep) {
    struct Case {
        int guide, recipe, step;
        bool touchPasses, clickCounts;
    };
    // The touch rule and the click rule are separate. In guide 13 at step 2 a touch is swallowed
    // while a posted click still counts; in guide 2 at step 6 both go through, and at step 2
    // neither does. For guide 13 the recipe goes in as the sub-step, and 106 is the recipe with
    // six materials.
    const Case cases[] = {
        {2, 0, 2, false, false},   {2, 0, 6, true, true},     {2, 0, 10, true, true},
        {13, 106, 2, false, true}, {13, 106, 16, true, true}, {4, 0, 3, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "guide " << c.guide << " step " << c.step);
        NewbieguideLayer* layer = start(c.guide, c.recipe);
        clickTo(layer, c.step);
        // A failed ASSERT inside clickTo returns only from that helper. Without this check the
        // case would go on at the wrong step and report misleading results.
        if (HasFatalFailure()) return;
        // Hidden: a click's step or a hide step, and no screen let the guide show since.
        WzModelCenter::getSingleton()->guideShow = false;
        // The ring is hidden after the show flag was cleared, so the polls have no permission to
        // bring it back during the taps below.
        layer->HideHandGuide();
        ASSERT_FALSE(ringShown(layer));
        // The tiny button sits far from the tap at the window's centre, so a touch that passes the
        // overlay lands on the screen and shows up in touches.
        GuidedScreen* screen = GuidedScreen::create(CCPoint(100, 100), CCSize(10, 10));
        RootLayer::getInstance()->pushLayer(screen, 0);
        driver.tap(CCPoint(480, 320));
        EXPECT_EQ(screen->touches, c.touchPasses ? 1 : 0);
        // Puts a floating tip in place for the click to clear; without it, the empty container
        // checked below would prove nothing.
        RootLayer::getInstance()->addTipDialog(CCNode::create(), false, 0);
        post(NewbieguideLayer::kClickGuideBack);
        // With guide 2 at step 6 the click must lead to 7, while at step 2 it must leave the step
        // at 2.
        EXPECT_EQ(layer->getStep(), c.step + (c.clickCounts ? 1 : 0));
        if (c.guide == 2 && c.clickCounts) {
            EXPECT_EQ(RootLayer::getInstance()->getTipContainer()->getChildrenCount(), 0u)
                << "the pass-through step's click removes the floating tips";
        }
        RootLayer::getInstance()->removeGuide();
        RootLayer::getInstance()->clearLayerContainer();
        driver.advanceFrames(1);
    }
}

TEST_F(NewbieguideLayerTest, OfTwoClicksInARowTheSecondFindsTheRingHiddenAndIsIgnored) {
    NewbieguideLayer* layer = start(2);
    finishTalk(layer);
    ASSERT_TRUE(ringShown(layer));
    post(NewbieguideLayer::kClickGuideBack);
    // No frame runs between the two posts. The first moves the step from 1 to 2 and hides the
    // ring, and the second meets the hidden ring at a step that ignores clicks then, so a double
    // press cannot skip step 2.
    post(NewbieguideLayer::kClickGuideBack);
    EXPECT_EQ(layer->getStep(), 2);
    EXPECT_TRUE(hand(layer).equals(CCPoint(150, 0.091f * 640)));
}

TEST_F(NewbieguideLayerTest, ACallbackTakesOverTheTalksEndAndANullTargetOnlyChangesTheSelector) {
    int ends = 0;
    Target* target = new Target(&ends);
    // Created directly and not through start, which would keep a reference: the overlay has to die
    // inside this test for its target to be released.
    NewbieguideLayer* layer = NewbieguideLayer::create(1, false, 1);
    RootLayer::getInstance()->getLayerContainer()->addChild(layer);
    layer->setCallBack(target, callfuncO_selector(Target::onGuide));
    // A null target keeps the one already held and swaps the selector alone. The next call swaps
    // it back, so the talk's end must reach onGuide, and onOther must stay at 0 calls.
    layer->setCallBack(nullptr, callfuncO_selector(Target::onOther));
    layer->setCallBack(nullptr, callfuncO_selector(Target::onGuide));
    EXPECT_EQ(layer->getCallbackTarget(), target);
    target->release();  // the creator's reference goes; the overlay holds its own
    EXPECT_EQ(ends, 0);

    tapAside();  // line 1, same group
    // Guide 1 has the groups 1, 1, 2, so the second tap meets the change of group. With a callback
    // set the overlay reports it and stops there: mode, step and group keep their values, and
    // moving on is left to the target.
    tapAside();  // line 2 is of group 2: the callback
    EXPECT_EQ(target->calls, 1);
    EXPECT_EQ(target->seen, layer);
    EXPECT_TRUE(layer->isConversationMode()) << "the overlay changes nothing itself";
    EXPECT_EQ(layer->getStep(), 0);
    EXPECT_EQ(layer->getCurrentGroup(), 1);
    EXPECT_EQ(target->others, 0);

    layer->removeFromParentAndCleanup(true);
    driver.advanceFrames(1);
    EXPECT_EQ(ends, 1) << "the target goes with the overlay";
}

TEST_F(NewbieguideLayerTest, AParentThatIsAlsoTheTargetGoesWithItsOverlay) {
    int ends = 0;
    struct Parent : public CCLayer {
        explicit Parent(int* ends) : ends(ends) {}
        ~Parent() override { ++*ends; }
        void onGuide(CCObject*) {}
        int* ends;
    };
    // Only the tree holds the parent once its creator's reference is released below. The parent
    // owns the overlay as a child and is also its callback target, so a reference that the overlay
    // kept past its removal would hold both in memory for good.
    Parent* parent = new Parent(&ends);
    parent->init();
    RootLayer::getInstance()->pushLayer(parent, 0);
    parent->release();
    NewbieguideLayer* layer = NewbieguideLayer::create(14, false, 0);
    parent->addChild(layer);
    layer->setCallBack(parent, callfuncO_selector(Parent::onGuide));
    // A frame on stage first, so that what is tested is the removal of a running overlay.
    driver.advanceFrames(1);
    RootLayer::getInstance()->removeLayChild();
    driver.advanceFrames(1);
    EXPECT_EQ(ends, 1) << "no reference cycle keeps the screen alive";
}

TEST_F(NewbieguideLayerTest, ALinePastTheEndEndsTheTalkAndALineWithoutAPortraitStillMovesOn) {
    // Guide 1 has three lines; sub-step 5 asks for the fifth.
    NewbieguideLayer* layer = start(1, 5);
    EXPECT_TRUE(logged("guide 1 has 3 lines, line 4 was asked for"));
    settlePolls();
    EXPECT_EQ(shownText(layer), "...");
    tapAside();
    EXPECT_FALSE(layer->isConversationMode());
    EXPECT_EQ(layer->getStep(), 1);
    RootLayer::getInstance()->removeGuide();

    layer = start(10);  // two lines without portraits
    settlePolls();
    EXPECT_EQ(shownText(layer), "bare0");
    // The index already names the next line while bare0 is on show. The missing portrait must not
    // hold it back, or the tap below would show bare0 again.
    EXPECT_EQ(layer->getLineIndex(), 1);
    tapAside();
    settlePolls();
    EXPECT_EQ(shownText(layer), "bare1");
    tapAside();
    EXPECT_FALSE(layer->isConversationMode()) << "the talk ends instead of repeating a line";
}

TEST_F(NewbieguideLayerTest, ThePlayersSexPicksTheOwnFigureAndTheListenerWithoutPng) {
    // SetUp logs in with sex 2, and the guide's row names "boot_persong" and "hero". The figure's
    // number and the file ending are added to both, which gives the two files SetUp wrote.
    NewbieguideLayer* layer = start(8);
    settlePolls();
    ASSERT_NE(layer->getPortrait(), nullptr) << "boot/boot_persong2.png";
    ASSERT_NE(layer->getSecondPortrait(), nullptr) << "boot/hero2.png";
    EXPECT_TRUE(logged("boot/hero2.png"));
    // Side 2: the speaker on the right, the listener on the left, tinted and smaller.
    EXPECT_TRUE(layer->getPortrait()->getAnchorPoint().equals(CCPoint(1, 0)));
    EXPECT_TRUE(layer->getPortrait()->getPosition().equals(CCPoint(960, 0)));
    EXPECT_FLOAT_EQ(layer->getPortrait()->getScale(), 0.8f);
    EXPECT_TRUE(layer->getSecondPortrait()->getAnchorPoint().equals(CCPoint(0, 0)));
    EXPECT_EQ(layer->getSecondPortrait()->getColor().r, 80);
    EXPECT_TRUE(layer->getSecondPortrait()->isVisible());
}

TEST_F(NewbieguideLayerTest, BeforeARoleExistsTheOwnFigureIsTheFirstFigureNotAMissingOne) {
    // The new account's login as the login screen keeps it for the tutorial: an account, no
    // character yet, so no sex either.
    png("boot/boot_persong1.png", 200, 300);
    png("boot/hero1.png", 200, 300);
    // Replaces the login from SetUp with one that carries no character. Its sex then reads as the
    // protobuf default 0, for which no picture exists, so figure 1 has to be taken; the log must
    // not name a figure 0.
    LoginResp account;
    account.set_result(1005);
    account.set_accountid(20002);
    logIn(account);
    NewbieguideLayer* layer = start(8);
    settlePolls();
    EXPECT_NE(layer->getPortrait(), nullptr) << "boot/boot_persong1.png";
    EXPECT_NE(layer->getSecondPortrait(), nullptr) << "boot/hero1.png";
    EXPECT_FALSE(logged("boot_persong0.png")) << allLogs();
    EXPECT_FALSE(logged("hero0.png")) << allLogs();
}

TEST_F(NewbieguideLayerTest, WhenNoScreenLetsTheGuideShowTouchesPassAfterTenSecondsWithOneLogLine) {
    NewbieguideLayer* layer = start(2);
    finishTalk(layer);
    GuidedScreen* screen = GuidedScreen::create(CCPoint(100, 100), CCSize(10, 10));
    RootLayer::getInstance()->pushLayer(screen, 0);
    post(NewbieguideLayer::kClickGuideBack);  // step 2 points at the next screen, which never comes
    ASSERT_EQ(layer->getStep(), 2);

    // The two waits add up to 10.1 seconds, so the taps fall on either side of the 10-second
    // limit. Shortening the second wait below half a second would leave the overlay still
    // swallowing.
    driver.advanceSeconds(9.5);
    driver.tap(CCPoint(480, 320));
    EXPECT_EQ(screen->touches, 0) << "still waiting";
    driver.advanceSeconds(0.6);
    EXPECT_TRUE(layer->hasGivenUpWaiting());
    driver.tap(CCPoint(480, 320));
    EXPECT_EQ(screen->touches, 1) << "the game is no longer blocked";
    // Twenty more seconds of polling must add no further line, so the notice is bound to the
    // moment of giving up and not to each poll.
    driver.advanceSeconds(20);
    EXPECT_EQ(loggedCount("has shown nothing for 10 s"), 1);

    WzModelCenter::getSingleton()->SetGuideShow();  // a screen comes after all
    settlePolls();
    EXPECT_TRUE(ringShown(layer));
    EXPECT_FALSE(layer->hasGivenUpWaiting());
    // The tap is at the window's centre, away from the ring, so an unchanged count shows that the
    // late show flag has restored the normal touch rule.
    driver.tap(CCPoint(480, 320));
    EXPECT_EQ(screen->touches, 1) << "swallowing again";
}

TEST_F(NewbieguideLayerTest, AConversationWaitingForTheShowFlagSaysSoOnce) {
    NewbieguideLayer* layer = start(6);
    // The flag is cleared after the single frame of start and before the line has been shown. Two
    // seconds then cover many polls, yet the log must hold one line only.
    WzModelCenter::getSingleton()->guideShow = false;
    driver.advanceSeconds(2);
    EXPECT_EQ(shownText(layer), "<hidden>");
    EXPECT_EQ(loggedCount("upConversationEffect"), 1);
    WzModelCenter::getSingleton()->SetGuideShow();
    settlePolls();
    EXPECT_EQ(shownText(layer), "g6l0");
}

TEST_F(NewbieguideLayerTest, AHandPointPostedByTheBagMovesTheHandOnceBothCoordinatesArePositive) {
    NewbieguideLayer* layer = start(12);
    clickTo(layer, 2);
    const CCPoint fallback = hand(layer);
    EXPECT_TRUE(fallback.equals(CCPoint(636, 280)));
    post(NewbieguideLayer::kPosGuideHand, sGuideHandPos::create(0, 476));
    driver.advanceSeconds(0.5);
    EXPECT_TRUE(hand(layer).equals(fallback)) << "x is not above 0";
    // The sum is 484.8 + 50 + 200 = 734.8, well away from the fallback x of 636, so the hand
    // cannot pass the check by staying where it was.
    const float x = 960 * 0.505f + 50 + 2 * 100;  // the bag's third item of a row
    post(NewbieguideLayer::kPosGuideHand, sGuideHandPos::create(x, 476));
    driver.advanceSeconds(0.25);
    EXPECT_TRUE(hand(layer).equals(CCPoint(x, 476)));
    // The stored point goes back to zero once it is used. Since a point counts only with both
    // coordinates above 0, the same post cannot move the hand a second time.
    EXPECT_TRUE(layer->getStoredHandPoint().equals(CCPoint(0, 0)));
    settlePolls();
    EXPECT_TRUE(ringShown(layer));
    // A post without an object must be logged and otherwise survived, since any sender can post
    // this name with null.
    post(NewbieguideLayer::kPosGuideHand, nullptr);
    EXPECT_TRUE(logged("came without a hand position"));
}

TEST_F(NewbieguideLayerTest, InGuideOneAPostedHandPointTurnsThePointingIntoTalk) {
    NewbieguideLayer* layer = NewbieguideLayer::create(1, false, 3);
    RootLayer::getInstance()->getLayerContainer()->addChild(layer);
    driver.advanceFrames(1);
    EXPECT_FALSE(layer->isConversationMode());
    // Two used controls bring the guide to step 2. useControl sets the show flag and waits for the
    // polls before it posts, so each click comes with the guide allowed to show.
    useControl();
    useControl();
    ASSERT_EQ(layer->getStep(), 2);
    // The same notification that moves the hand in guide 12 switches guide 1 to conversation and
    // hides the ring. The line itself still waits for the show flag, which is why SetGuideShow
    // follows before the text is read.
    post(NewbieguideLayer::kPosGuideHand, sGuideHandPos::create(300, 200));
    EXPECT_TRUE(layer->isConversationMode());
    EXPECT_FALSE(ringShown(layer));
    WzModelCenter::getSingleton()->SetGuideShow();
    settlePolls();
    EXPECT_EQ(shownText(layer), "g1l0");
}

}  // namespace

namespace {

using namespace cocos2d;

class NewbieguideStartTest : public guidetest::GuideTest {};

TEST_F(NewbieguideStartTest, WithNoLinePreparedATouchOnlyHidesTheTalkBoxAndAnUnknownGuideSaysSo) {
    NewbieguideLayer* layer = NewbieguideLayer::create(1, false, 9);  // an entry guide 1 does not have
    RootLayer::getInstance()->getLayerContainer()->addChild(layer);
    driver.advanceFrames(1);
    // Two taps, so that a change on the second would show as well. With no line prepared there is
    // nothing to advance to: mode, line index and step stay as they were, and only the talk box
    // goes.
    tapAside();
    tapAside();
    EXPECT_TRUE(layer->isConversationMode());
    EXPECT_EQ(layer->getLineIndex(), 0);
    EXPECT_EQ(layer->getStep(), 0);
    EXPECT_FALSE(layer->getTalkBox()->isVisible());

    // Guide 99 has no rows in the game data and no start of its own, so the overlay must report it
    // in the log instead of failing.
    start(99);
    EXPECT_TRUE(logged("guide 99 has no start"));
}

}  // namespace
