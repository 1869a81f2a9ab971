/*
 * Checks the stock scroll view by sending it touches and frames through a stage's driver and
 * comparing offsets, flags and delegate reports with values worked out by hand. The tests go from
 * offset bounds through drags, flings and bounces to touch tracking, zoom, children and
 * subclassing. In most of them a first move only starts the drag, a later one scrolls, and the
 * finger is lifted before frames run the fling or bounce. The offset is the position of the inner
 * container, so it is mostly negative and reaches 0 at the left or bottom edge of large content.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "EngineTestSupport.h"
#include "WidgetTestSupport.h"
#include "cocos2d.h"
#include "extensions/GUI/CCScrollView/CCScrollView.h"
#include "testing/WidgetDriver.h"

using namespace cocos2d;
using namespace cocos2d::extension;
using widgettest::Stage;

namespace {

// Records every report of the view.
class Recorder : public CCScrollViewDelegate {
public:
    void scrollViewDidScroll(CCScrollView* view) override {
        // Saves a copy of the offset at the time of the report, so the last entry can be compared
        // with where the view finally rests.
        offsets.push_back(view->getContentOffset());
        journal.push_back("scroll");
    }
    void scrollViewDidZoom(CCScrollView*) override { journal.push_back("zoom"); }
    std::vector<CCPoint> offsets;
    // Holds scrolls and zooms in one sequence, which offsets cannot show because a zoom adds
    // nothing to it.
    std::vector<std::string> journal;
};

// A 100 x 100 view at (100, 100) over content of the given size.
CCScrollView* makeView(CCScrollViewDirection direction, CCSize content) {
    CCScrollView* view = CCScrollView::create(CCSizeMake(100, 100));
    // Away from the origin, so stage points and points inside the view differ and a mix-up between
    // them shows.
    view->setPosition(ccp(100, 100));
    view->setDirection(direction);
    view->setContentSize(content);
    return view;
}

// The view covers 100 to 200 on both axes, so its centre is 100 + 50. Tests that move or resize
// the view cannot use this point.
const CCPoint kCentre = ccp(150, 150);

bool near(const CCPoint& a, const CCPoint& b) {
    return a.fuzzyEquals(b, 1e-3f);
}

// The lower bound is the view size less the content size: 100 - 1000 = -900 along y and 100 - 100
// = 0 along x. The upper bound is 0. That is why (30, -100) becomes (0, -100): x has no room at
// all, and y is already inside.
TEST(CCScrollViewTest, OffsetsAndTheirBounds) {
    struct Case {
        const char* name;
        bool bounceable;
        CCPoint requested;
        CCPoint expected;
    } cases[] = {
        {"bouncing: past the top edge is kept", true, ccp(0, 50), ccp(0, 50)},
        {"bouncing: past the bottom edge is kept", true, ccp(0, -950), ccp(0, -950)},
        {"not bouncing: clamped to max", false, ccp(0, 50), ccp(0, 0)},
        {"not bouncing: clamped to min", false, ccp(0, -950), ccp(0, -900)},
        {"not bouncing: both axes clamped", false, ccp(30, -100), ccp(0, -100)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Stage stage;
        CCScrollView* view = stage.add(makeView(kCCScrollViewDirectionVertical, CCSizeMake(100, 1000)));
        EXPECT_TRUE(near(ccp(0, -900), view->minContainerOffset()));
        EXPECT_TRUE(near(ccp(0, 0), view->maxContainerOffset()));
        // Has to come before the offset is set, since the clamp is applied at the moment of the
        // change.
        view->setBounceable(c.bounceable);
        view->setContentOffset(c.requested);
        EXPECT_TRUE(near(c.expected, view->getContentOffset()));
        // The offset is not kept apart from the container: moving the content and changing the
        // offset are the same thing.
        EXPECT_TRUE(near(c.expected, view->getContainer()->getPosition()));
    }
}

TEST(CCScrollViewTest, AnAnimatedOffsetIsAMoveOverTheBounceDurationAndIsNotClamped) {
    Stage stage;
    CCScrollView* view = stage.add(makeView(kCCScrollViewDirectionVertical, CCSizeMake(100, 1000)));
    view->setBounceable(false);
    Recorder recorder;
    view->setDelegate(&recorder);
    view->setContentOffset(ccp(0, 40), true);
    // The call only schedules the move; the content stays put until a frame runs.
    EXPECT_TRUE(near(ccp(0, 0), view->getContentOffset()));
    // 0.15 s: the first frame starts the move, three frames of 0.05 s run it.
    stage.driver().advanceFrames(3);
    // After three frames 0.10 s of the 0.15 s have run, so the content is on its way but not
    // there. The fourth frame completes the move.
    EXPECT_FALSE(near(ccp(0, 40), view->getContentOffset()));
    stage.driver().advanceFrames(1);
    EXPECT_TRUE(near(ccp(0, 40), view->getContentOffset()));
    ASSERT_FALSE(recorder.offsets.empty());
    EXPECT_TRUE(near(ccp(0, 40), recorder.offsets.back()));
    EXPECT_GE(recorder.offsets.size(), 2u);  // frames of the move and its end

    // A new animated change replaces one in progress instead of adding to it.
    view->setContentOffsetInDuration(ccp(0, -500), 1.0f);
    // Five frames cover about 0.2 s of the 1 s move, so it is well under way when the next one is
    // asked for.
    stage.driver().advanceFrames(5);
    view->setContentOffsetInDuration(ccp(0, -300), kCCScrollViewBounceDuration);
    // 30 frames are 1.5 s, longer than the first move would have lasted. Had it survived, it would
    // have pulled the content away from -300.
    stage.driver().advanceFrames(30);
    EXPECT_TRUE(near(ccp(0, -300), view->getContentOffset()));
}

// Only movement along the view's direction counts towards the threshold, so 40 points sideways do
// not start a vertical drag. A two-way view uses the straight distance: (5, 5) is about 7.07 long
// and starts a drag although neither axis reaches 7 alone. The second move (-3, 4) then scrolls
// from (0, -450) to (-3, -446).
TEST(CCScrollViewTest, ADragStartsAtTheThresholdAndItsFirstMoveScrollsNothing) {
    struct Case {
        const char* name;
        CCScrollViewDirection direction;
        CCPoint firstMove;   // from the centre
        CCPoint secondMove;  // from the first
        bool moved;
        CCPoint offset;  // after both moves, from (0, -450)
    } cases[] = {
        {"just below the threshold", kCCScrollViewDirectionVertical,
         ccp(0, kCCScrollViewDragThreshold - 0.5f), ccp(0, 0), false, ccp(0, -450)},
        {"at the threshold, then 10 more", kCCScrollViewDirectionVertical, ccp(0, kCCScrollViewDragThreshold),
         ccp(0, 10), true, ccp(0, -440)},
        {"across a vertical view counts for nothing", kCCScrollViewDirectionVertical, ccp(40, 0), ccp(10, 0),
         false, ccp(0, -450)},
        {"a horizontal view scrolls x only", kCCScrollViewDirectionHorizontal, ccp(-10, 0), ccp(-20, 15),
         true, ccp(-20, -450)},
        {"a two-way view measures the distance", kCCScrollViewDirectionBoth, ccp(5, 5), ccp(-3, 4), true,
         ccp(-3, -446)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Stage stage;
        // Content of 1000 on both axes leaves room to scroll either way, so an axis that does not
        // move is held by the direction and not by a bound.
        CCScrollView* view = stage.add(makeView(c.direction, CCSizeMake(1000, 1000)));
        view->setContentOffset(ccp(0, -450));
        stage.driver().touchDown(kCentre);
        // Dragging is true from the moment the finger lands, while isTouchMoved turns true only
        // once the threshold is reached.
        EXPECT_TRUE(view->isDragging());
        stage.driver().touchMove(kCentre + c.firstMove);
        EXPECT_EQ(c.moved, view->isTouchMoved());
        stage.driver().touchMove(kCentre + c.firstMove + c.secondMove);
        EXPECT_TRUE(near(c.offset, view->getContentOffset()))
            << view->getContentOffset().x << "," << view->getContentOffset().y;
        stage.driver().touchUp(kCentre + c.firstMove + c.secondMove);
        // Both flags are cleared by the lift, also in the cases where the drag never started.
        EXPECT_FALSE(view->isDragging());
        EXPECT_FALSE(view->isTouchMoved());
    }
}

// The drag of 20 points sets the speed, and each frame moves the content by the previous step
// times the deceleration rate. The content is 3000 high, so the fling runs out far from either
// edge.
TEST(CCScrollViewTest, AFlingDeceleratesByTheRateUntilItsStepIsAtMostTheStopDistance) {
    Stage stage;
    CCScrollView* view = stage.add(makeView(kCCScrollViewDirectionVertical, CCSizeMake(100, 3000)));
    view->setContentOffset(ccp(0, -2000));
    Recorder recorder;
    view->setDelegate(&recorder);
    stage.driver().touchDown(kCentre);
    stage.driver().touchMove(kCentre + ccp(0, 10));  // starts the drag
    stage.driver().touchMove(kCentre + ccp(0, 30));  // last step: 20
    stage.driver().touchUp(kCentre + ccp(0, 30));
    // Only the second move counts: -2000 + 20. The first 10 points went into starting the drag.
    EXPECT_TRUE(near(ccp(0, -1980), view->getContentOffset()));

    std::vector<float> steps;
    float last = view->getContentOffset().y;
    for (int frame = 0; frame < 200; ++frame) {
        stage.driver().advanceFrames(1);
        float now = view->getContentOffset().y;
        // Skips frames in which nothing moved, so the list ends with the last real step of the
        // fling.
        if (now != last) steps.push_back(now - last);
        last = now;
    }
    // Makes sure there are enough steps for the ratio check below; with one step that loop would
    // check nothing.
    ASSERT_GT(steps.size(), 10u);
    EXPECT_NEAR(20.0f, steps.front(), 1e-3f);
    // Starts at 1 because each step is compared with the one before it. The first was checked
    // against the drag on its own.
    for (size_t i = 1; i < steps.size(); ++i) {
        EXPECT_NEAR(steps[i - 1] * kCCScrollViewDecelerationRate, steps[i], 1e-3f) << "step " << i;
    }
    // The fling ends with the first step whose successor would be at most the stop distance.
    EXPECT_LE(steps.back() * kCCScrollViewDecelerationRate, kCCScrollViewDecelerationStopDistance);
    // The upper and lower checks leave no slack: one frame more or less would break one of them.
    EXPECT_GT(steps.back(), kCCScrollViewDecelerationStopDistance);
    // Every offset change was reported, the last one included.
    EXPECT_TRUE(near(view->getContentOffset(), recorder.offsets.back()));
}

TEST(CCScrollViewTest, ItTellsWhetherAFlingStillGlides) {
    Stage stage;
    CCScrollView* view = stage.add(makeView(kCCScrollViewDirectionVertical, CCSizeMake(100, 3000)));
    view->setContentOffset(ccp(0, -2000));
    EXPECT_FALSE(view->isDecelerating());
    stage.driver().touchDown(kCentre);
    stage.driver().touchMove(kCentre + ccp(0, 10));
    stage.driver().touchMove(kCentre + ccp(0, 30));
    EXPECT_FALSE(view->isDecelerating()) << "a finger on it drags, it does not glide";
    stage.driver().touchUp(kCentre + ccp(0, 30));
    // True straight after the lift, before a frame has moved anything.
    EXPECT_TRUE(view->isDecelerating());
    const float released = view->getContentOffset().y;
    int frames = 0;
    // The limit of 500 frames turns a glide that never ends into a failed check instead of a test
    // that hangs.
    while (view->isDecelerating() && frames < 500) {
        stage.driver().advanceFrames(1);
        ++frames;
    }
    EXPECT_FALSE(view->isDecelerating());
    // Guards against a fling that stops at once, which would pass the check for rest just as well.
    EXPECT_GT(frames, 10);
    const float last = view->getContentOffset().y;
    EXPECT_GT(last, released + 100) << "it glided on after the release";
    stage.driver().advanceFrames(20);
    // Compared exactly, without a tolerance: once the flag is false, not even a tiny step may
    // follow.
    EXPECT_EQ(view->getContentOffset().y, last) << "at rest once it no longer glides";

    // A finger that lands stops the glide; a tap starts none.
    headless::dragScrollView(stage.driver(), view, ccp(0, 100), 5);
    // The finger that lands next has to find a running glide, or the check after it would hold for
    // nothing.
    ASSERT_TRUE(view->isDecelerating());
    stage.driver().touchDown(kCentre);
    EXPECT_FALSE(view->isDecelerating());
    // The finger lifts without having moved, so there is no last step to start a new glide from.
    stage.driver().touchUp(kCentre);
    EXPECT_FALSE(view->isDecelerating());
}

// The first case scrolls 30 and then 10, so it is lifted at 40 with a speed of 10. The second
// repeats its last position, which makes the last step 0: it is lifted at -900 - 30 = -930 and
// only bounces. In the third the offset is clamped during the drag itself, so nothing has to come
// back.
TEST(CCScrollViewTest, FlingsAndDragsPastAnEdgeComeBackIntoBounds) {
    struct Case {
        const char* name;
        bool bounceable;
        CCScrollViewDirection direction;
        CCPoint start;
        std::vector<CCPoint> moves;  // finger positions after the one that starts the drag
        CCPoint whenLifted;
        CCPoint atRest;
    } cases[] = {
        // 30 past the top, then a fling of 10: it hits the widened bound and bounces back.
        {"bouncing past the top",
         true,
         kCCScrollViewDirectionVertical,
         ccp(0, 0),
         {kCentre + ccp(0, 40), kCentre + ccp(0, 50)},
         ccp(0, 40),
         ccp(0, 0)},
        // Dragged 30 past the bottom and held still before lifting: no fling, just the bounce.
        {"bouncing past the bottom, lifted still",
         true,
         kCCScrollViewDirectionVertical,
         ccp(0, -900),
         {kCentre + ccp(0, -40), kCentre + ccp(0, -40)},
         ccp(0, -930),
         ccp(0, -900)},
        {"not bouncing: the drag stops at the edge",
         false,
         kCCScrollViewDirectionVertical,
         ccp(0, 0),
         {kCentre + ccp(0, 40)},
         ccp(0, 0),
         ccp(0, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Stage stage;
        CCScrollView* view = stage.add(makeView(c.direction, CCSizeMake(100, 1000)));
        view->setBounceable(c.bounceable);
        view->setContentOffset(c.start);
        stage.driver().touchDown(kCentre);
        // Starts the drag with 10 points towards the first listed position. This move scrolls
        // nothing, so a first position of 40 scrolls 30.
        stage.driver().touchMove(kCentre + ccp(0, c.moves.front().y > kCentre.y ? 10 : -10));
        for (const CCPoint& p : c.moves) stage.driver().touchMove(p);
        EXPECT_TRUE(near(c.whenLifted, view->getContentOffset()))
            << view->getContentOffset().x << "," << view->getContentOffset().y;
        // Lifts at the last listed position, so the lift adds no step of its own.
        stage.driver().touchUp(c.moves.back());
        // 40 frames are 2 s, enough for a fling past the edge and the bounce of 0.15 s after it.
        stage.driver().advanceFrames(40);
        EXPECT_TRUE(near(c.atRest, view->getContentOffset()))
            << view->getContentOffset().x << "," << view->getContentOffset().y;
    }
}

TEST(CCScrollViewTest, ANonBouncingFlingRunsOnUntilItReachesAnEdgeOfItsOwnAxis) {
    Stage stage;
    // Along y the content is exactly as high as the view, so both bounds are 0. Along x the range
    // is -2900 to 0.
    CCScrollView* view = stage.add(makeView(kCCScrollViewDirectionHorizontal, CCSizeMake(3000, 100)));
    view->setBounceable(false);
    view->setContentOffset(ccp(-1500, 0));
    stage.driver().touchDown(kCentre);
    stage.driver().touchMove(kCentre + ccp(-10, 0));
    stage.driver().touchMove(kCentre + ccp(-30, 0));
    stage.driver().touchUp(kCentre + ccp(-30, 0));
    stage.driver().advanceFrames(200);
    // y sits at its bound (0) all along; that must not end an x fling at once.
    EXPECT_LT(view->getContentOffset().x, -1520 - 100);
    // Without bouncing the fling may reach the minimum of -2900 but not go beyond it.
    EXPECT_GE(view->getContentOffset().x, view->minContainerOffset().x);
}

TEST(CCScrollViewTest, ATapStopsAFlingAndPutsAnOutOfBoundsViewBack) {
    Stage stage;
    CCScrollView* view = stage.add(makeView(kCCScrollViewDirectionVertical, CCSizeMake(100, 1000)));
    view->setContentOffset(ccp(0, -450));
    headless::dragScrollView(stage.driver(), view, ccp(0, 100), 5);
    // Lets the glide run a few frames, so the tap meets content that is really moving.
    stage.driver().advanceFrames(3);
    // Read before the tap: the content has to stay exactly where the finger caught it, since that
    // place is within bounds.
    CCPoint stopped = view->getContentOffset();
    stage.driver().tap(kCentre);
    stage.driver().advanceFrames(20);
    EXPECT_TRUE(near(stopped, view->getContentOffset()));

    view->setContentOffset(ccp(0, 60));  // out of bounds, as a pinch or a stopped bounce leaves it
    // The tap scrolls nothing itself; lifting the finger checks the bounds and starts the move
    // from 60 back to 0.
    stage.driver().tap(kCentre);
    stage.driver().advanceFrames(10);
    EXPECT_TRUE(near(ccp(0, 0), view->getContentOffset()));

    // A cancelled drag does not leave the content past its edge either.
    stage.driver().touchDown(kCentre);
    stage.driver().touchMove(kCentre + ccp(0, 10));
    stage.driver().touchMove(kCentre + ccp(0, 40));
    // At this point the content is 30 past its top edge. A cancelled touch has to relocate just
    // like a lifted one, or the content would stay there.
    stage.driver().touchCancel(kCentre + ccp(0, 40));
    EXPECT_FALSE(view->isDragging());
    stage.driver().advanceFrames(10);
    EXPECT_TRUE(near(ccp(0, 0), view->getContentOffset()));
}

TEST(CCScrollViewTest, ContentSmallerThanTheViewRestsAtTheLeftAndTop) {
    Stage stage;
    CCScrollView* view = stage.add(makeView(kCCScrollViewDirectionBoth, CCSizeMake(40, 60)));
    // View less content: 100 - 40 = 60 and 100 - 60 = 40. With small content this value is
    // positive, so it cannot serve as a plain lower bound on both axes.
    EXPECT_TRUE(near(ccp(60, 40), view->minContainerOffset()));
    // Wrong on both axes, so the tap has to correct x and y together.
    view->setContentOffset(ccp(30, -20));
    // x goes to 0, the left edge. y goes to 40, because y runs upwards: the content is 60 high and
    // 40 + 60 = 100 puts its top at the top of the view.
    stage.driver().tap(kCentre);
    stage.driver().advanceFrames(10);
    EXPECT_TRUE(near(ccp(0, 40), view->getContentOffset()))
        << view->getContentOffset().x << "," << view->getContentOffset().y;
}

// The view reaches from 100 to 200, so (200, 200) is its far corner and shows that the border
// counts as inside. Being visible and being touch enabled are both required; each is switched off
// alone in one case.
TEST(CCScrollViewTest, TouchesAreTakenOnlyInsideAVisibleTouchEnabledView) {
    struct Case {
        const char* name;
        CCPoint point;
        bool visible;
        bool touchEnabled;
        bool tracked;
    } cases[] = {
        {"inside", kCentre, true, true, true},         {"on the edge", ccp(200, 200), true, true, true},
        {"outside", ccp(250, 150), true, true, false}, {"hidden", kCentre, false, true, false},
        {"touches off", kCentre, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Stage stage;
        CCScrollView* view = stage.add(makeView(kCCScrollViewDirectionVertical, CCSizeMake(100, 1000)));
        view->setVisible(c.visible);
        view->setTouchEnabled(c.touchEnabled);
        stage.driver().touchDown(c.point);
        // Whether the view has taken the touch shows in isDragging, which is true as soon as a
        // finger is tracked.
        EXPECT_EQ(c.tracked, view->isDragging());
        stage.driver().touchUp(c.point);
        EXPECT_FALSE(view->isDragging());
    }
}

TEST(CCScrollViewTest, TheViewDoesNotSwallowAndForgetsItsTouchesWhenItLeaves) {
    Stage stage;
    struct Below : CCLayer {
        bool ccTouchBegan(CCTouch*, CCEvent*) override {
            // Claims each touch it is offered and counts it, so the count shows whether the view
            // let the touch through.
            ++claims;
            return true;
        }
        int claims = 0;
    };
    Below* below = new Below();
    below->init();
    below->autorelease();
    // ccTouchBegan is part of the one-by-one protocol; in the all-at-once mode the layer would not
    // get this call.
    below->setTouchMode(kCCTouchesOneByOne);
    below->setTouchPriority(10);
    below->setTouchEnabled(true);
    stage.add(below);
    CCScrollView* view = stage.add(makeView(kCCScrollViewDirectionVertical, CCSizeMake(100, 1000)));
    // Lower numbers are served first, so the view gets the touch before the layer below. Only in
    // this order could swallowing be noticed at all.
    view->setTouchPriority(-10);
    stage.driver().touchDown(kCentre);
    EXPECT_TRUE(view->isDragging());
    EXPECT_EQ(1, below->claims);
    // Removal drops the parent's reference, and without this one the view could be destroyed
    // before the test adds it again.
    view->retain();
    view->removeFromParentAndCleanup(false);
    // The finger is still down here, so leaving the stage is what made the view forget the touch.
    EXPECT_FALSE(view->isDragging());
    // The view is off the stage and does not hear this lift. A touch it still remembered would
    // stay with it for good.
    stage.driver().touchUp(kCentre);
    stage.add(view);
    // Balances the retain above, now that the stage holds the view again.
    view->release();
    stage.driver().touchDown(kCentre);
    // A leftover touch would make this the second finger, which pinches and does not drag.
    EXPECT_TRUE(view->isDragging());
    stage.driver().touchUp(kCentre);
}

TEST(CCScrollViewTest, TheDelegateHearsEveryOffsetChangeAndZoomsFirst) {
    Stage stage;
    CCScrollView* view = stage.add(makeView(kCCScrollViewDirectionBoth, CCSizeMake(400, 400)));
    Recorder recorder;
    view->setDelegate(&recorder);
    view->setContentOffset(ccp(-10, -20));
    ASSERT_EQ(1u, recorder.offsets.size());
    // The report comes after the change: the delegate already reads the new offset.
    EXPECT_TRUE(near(ccp(-10, -20), recorder.offsets[0]));

    stage.driver().touchDown(kCentre);
    stage.driver().touchMove(kCentre + ccp(0, 10));
    stage.driver().touchMove(kCentre + ccp(5, 20));
    stage.driver().touchMove(kCentre + ccp(10, 30));
    // The move that starts the drag reports the unchanged offset; the next two scroll.
    ASSERT_EQ(4u, recorder.offsets.size());
    EXPECT_TRUE(near(ccp(-10, -20), recorder.offsets[1]));
    // The two scrolling moves add (5, 10) each: from (-10, -20) to (-5, -10) and then to (0, 0).
    EXPECT_TRUE(near(ccp(0, 0), recorder.offsets.back()));
    stage.driver().touchUp(kCentre + ccp(10, 30));
    stage.driver().advanceFrames(40);
    // Whatever the fling did in these frames, its last position was reported as well.
    EXPECT_TRUE(near(view->getContentOffset(), recorder.offsets.back()));

    recorder.journal.clear();
    // The maximum is 1 by default and would cut the zoom of 2 back to 1. Raising it reports
    // nothing, as the journal below shows.
    view->setMaxScale(2);
    view->setZoomScale(2);
    // The zoom is reported before the offset change that keeps the view's centre in place, so a
    // delegate that hears the zoom has a scroll still to come.
    EXPECT_EQ((std::vector<std::string>{"zoom", "scroll"}), recorder.journal);
}

TEST(CCScrollViewTest, ZoomKeepsTheViewCentreAndStaysWithinItsScales) {
    Stage stage;
    CCScrollView* view = stage.add(makeView(kCCScrollViewDirectionBoth, CCSizeMake(400, 400)));
    view->setContentOffset(ccp(-100, -100));
    // (150, 150) of the content is under the view's centre.
    view->setZoomScale(3);
    EXPECT_FLOAT_EQ(1.0f, view->getZoomScale());  // max scale 1 by default
    // Both limits must be widened before zooming, because a requested scale is clamped by the
    // limits that hold at that time.
    view->setMinScale(0.5f);
    view->setMaxScale(2.0f);
    view->setZoomScale(3);
    EXPECT_FLOAT_EQ(2.0f, view->getZoomScale());
    // Content point 150 lies at 300 when doubled and has to stay under the view's centre at 50, so
    // the offset is 50 - 300 = -250 on both axes.
    EXPECT_TRUE(near(ccp(-250, -250), view->getContentOffset()));
    // The bounds follow the scaled content: 100 - 2 * 400 = -700.
    EXPECT_TRUE(near(ccp(100 - 800, 100 - 800), view->minContainerOffset()));

    // Goes exactly to the minimum scale, which must be reachable by an animated zoom as well.
    view->setZoomScale(0.5f, true);
    stage.driver().advanceFrames(10);
    EXPECT_FLOAT_EQ(0.5f, view->getZoomScale());
}

TEST(CCScrollViewTest, TwoFingersPinchInsteadOfDragging) {
    Stage stage;
    CCScrollView* view = stage.add(makeView(kCCScrollViewDirectionBoth, CCSizeMake(400, 400)));
    // Above the 2 that the pinch should reach, so the limit cannot hide a wrong result.
    view->setMaxScale(3);
    stage.driver().touchDown(ccp(140, 150), 1);
    stage.driver().touchDown(ccp(160, 150), 2);
    // The second finger ends the drag that the first one had begun, so the moves below zoom and do
    // not scroll.
    EXPECT_FALSE(view->isDragging());
    stage.driver().touchMove(ccp(130, 150), 1);
    stage.driver().touchMove(ccp(170, 150), 2);
    // The scale follows the distance between the fingers. It starts at 20, grows to 30 with the
    // first move and to 40 with the second, and 40/20 is 2.
    EXPECT_NEAR(2.0f, view->getZoomScale(), 1e-3f);
    // A third finger is not tracked.
    stage.driver().touchDown(ccp(150, 120), 3);
    stage.driver().touchUp(ccp(150, 120), 3);
    // The two pinching fingers lift one after the other; no drag may be left over from the one
    // that stays down longer.
    stage.driver().touchUp(ccp(130, 150), 1);
    stage.driver().touchUp(ccp(170, 150), 2);
    EXPECT_FALSE(view->isDragging());
}

TEST(CCScrollViewTest, ChildrenGoIntoTheContainerAndVisibilityIsMeasuredAgainstTheView) {
    Stage stage;
    CCScrollView* view = stage.add(makeView(kCCScrollViewDirectionVertical, CCSizeMake(100, 1000)));
    CCNode* near_ = CCNode::create();
    near_->setContentSize(CCSizeMake(10, 10));
    // Set to the centre on purpose: adding the node to the view is expected to reset the anchor,
    // which is checked below.
    near_->setAnchorPoint(ccp(0.5f, 0.5f));
    near_->setPosition(ccp(20, 50));
    CCNode* far_ = CCNode::create();
    far_->setContentSize(CCSizeMake(10, 10));
    far_->setPosition(ccp(20, 500));
    // The arguments 3 and 7 are z order and tag. The tag has to reach the container, where the
    // node is looked up again.
    view->addChild(near_, 3, 7);
    view->addChild(far_);
    EXPECT_EQ(view->getContainer(), near_->getParent());
    EXPECT_EQ(near_, view->getContainer()->getChildByTag(7));
    EXPECT_TRUE(near_->getAnchorPoint().equals(CCPointZero));
    // At offset 0 the view shows content from 0 to 100 along y, so the node at 50 is visible and
    // the one at 500 is not.
    EXPECT_TRUE(view->isNodeVisible(near_));
    EXPECT_FALSE(view->isNodeVisible(far_));
    view->setContentOffset(ccp(0, -450));
    // Shifted by -450, the first node stands at -400 and the second at 50, so the two have changed
    // places.
    EXPECT_FALSE(view->isNodeVisible(near_));
    EXPECT_TRUE(view->isNodeVisible(far_));

    EXPECT_TRUE(view->isClippingToBounds());
    view->setClippingToBounds(false);
    EXPECT_FALSE(view->isClippingToBounds());
    EXPECT_TRUE(view->getViewSize().equals(CCSizeMake(100, 100)));
    // The size of the view and the size of the content are separate values: getContentSize gives
    // the scrolled area, not the visible window.
    EXPECT_TRUE(view->getContentSize().equals(CCSizeMake(100, 1000)));
    EXPECT_NE(std::string::npos, stage.driver().dumpScene().find("offset=(0,-450) content=(100,1000)"));

    // A new container replaces the old one and its children.
    CCLayer* container = CCLayer::create();
    // The new container brings its own content size, and the bounds below are worked out from it:
    // 100 - 300 = -200.
    container->setContentSize(CCSizeMake(300, 300));
    view->setContainer(container);
    EXPECT_EQ(container, view->getContainer());
    // The view has the container as its one direct child, so a count of 2 would mean the old
    // container was still attached.
    EXPECT_EQ(1u, view->getChildrenCount());
    EXPECT_TRUE(near(ccp(-200, -200), view->minContainerOffset()));
}

TEST(CCScrollViewTest, TheViewRectFollowsPositionAndScalesOfTheAncestors) {
    Stage stage;
    CCNode* parent = stage.add(CCNode::create());
    parent->setScale(2.0f);
    parent->setPosition(ccp(10, 20));
    CCScrollView* view = makeView(kCCScrollViewDirectionVertical, CCSizeMake(100, 1000));
    parent->addChild(view);
    // Each value goes through the parent's scale and position: x is 10 + 2 * 100 = 210, y is 20 +
    // 2 * 100 = 220, and the size is 2 * 100 = 200.
    CCRect rect = view->getViewRect();
    EXPECT_FLOAT_EQ(210, rect.origin.x);
    EXPECT_FLOAT_EQ(220, rect.origin.y);
    EXPECT_FLOAT_EQ(200, rect.size.width);
    EXPECT_FLOAT_EQ(200, rect.size.height);
    // Mirroring must not give a negative width, which would leave the rectangle unable to contain
    // a touch point.
    view->setScaleX(-1.0f);
    rect = view->getViewRect();
    EXPECT_FLOAT_EQ(210, rect.origin.x);
    EXPECT_FLOAT_EQ(200, rect.size.width);
}

TEST(CCScrollViewTest, BadContainersAreRefusedWithALogLine) {
    // Has to exist before the refused create() call, so that its log line is captured.
    enginetest::LogCapture log;
    Stage stage;
    CCNode* owned = stage.add(CCNode::create());
    // A node has at most one parent, so a container that already hangs elsewhere cannot be
    // adopted, and create() gives back null instead of a view.
    EXPECT_EQ(nullptr, CCScrollView::create(CCSizeMake(10, 10), owned));
    EXPECT_TRUE(log.contains("already has a parent"));
    CCScrollView* view = CCScrollView::create();
    // An ASSERT, because the lines below use the pointer and would crash on null.
    ASSERT_NE(nullptr, view);
    EXPECT_TRUE(
        view->getViewSize().equals(CCSizeMake(kCCScrollViewDefaultViewSide, kCCScrollViewDefaultViewSide)));
    CCNode* container = view->getContainer();
    view->setContainer(nullptr);
    // Null and a node with a parent are both refused, and the old container stays, so the view
    // never goes without one.
    view->setContainer(owned);
    EXPECT_EQ(container, view->getContainer());
}

// A view that pages by 100 points, built only from the extension points: the relocation
// target snaps, and a finished drag relocates instead of flinging.
class PagingView : public CCScrollView {
public:
    static PagingView* create() {
        PagingView* view = new PagingView();
        view->initWithViewSize(CCSizeMake(100, 100));
        view->autorelease();
        return view;
    }
    // Counts the relocations that found the content already at its target and had nothing to move.
    int restsInPlace = 0;

protected:
    CCPoint relocatedOffset(const CCPoint& offset) override {
        // Rounds to the nearest multiple of 100: -155 gives -2 and so -200. std::round takes
        // halves away from zero, so -150 goes to -200 too. y is passed on unchanged.
        CCPoint snapped(std::round(offset.x / 100) * 100, offset.y);
        // The base class comes last, so a page beyond the content is brought back into bounds.
        // Snapping after it could leave the bounds again.
        return CCScrollView::relocatedOffset(snapped);
    }
    // The base version is not called, so a lifted finger starts no fling that would work against
    // the move to the page.
    void trackedTouchEnded(CCTouch*) override { relocateContainer(true); }
    void relocationLeftContentInPlace(bool) override { ++restsInPlace; }
};

TEST(CCScrollViewTest, ASubclassCanPageThroughTheExtensionPoints) {
    Stage stage;
    PagingView* view = stage.add(PagingView::create());
    view->setPosition(ccp(100, 100));
    view->setDirection(kCCScrollViewDirectionHorizontal);
    view->setContentSize(CCSizeMake(500, 100));
    // Between two pages on purpose: without the drag, -120 would snap to page 1 at -100.
    view->setContentOffset(ccp(-120, 0));
    stage.driver().touchDown(kCentre);
    stage.driver().touchMove(kCentre + ccp(-10, 0));
    stage.driver().touchMove(kCentre + ccp(-45, 0));  // to -155: nearer page 2 than page 1
    stage.driver().touchUp(kCentre + ccp(-45, 0));
    // Ten frames of 0.05 s outlast the bounce duration of 0.15 s that the move to the page takes.
    stage.driver().advanceFrames(10);
    EXPECT_TRUE(near(ccp(-200, 0), view->getContentOffset()))
        << view->getContentOffset().x << "," << view->getContentOffset().y;
    stage.driver().tap(kCentre);
    // Only the tap counts. The drag ended at -155 and had to move, while the tap found the content
    // already on its page at -200.
    EXPECT_EQ(1, view->restsInPlace);
}

}  // namespace
