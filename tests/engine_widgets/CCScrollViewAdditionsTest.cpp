/*
 * Drives a scroll view with scripted touches and single frames on a stage, then checks where its
 * offset comes to rest and which callbacks were heard on the way. The switches covered are paging,
 * the stop distance of a fling and the space allowed beyond the content, along with the two
 * callbacks bound through newDelegate. A test usually sets the switches and a start offset, drags
 * through dragWithLastStep, lifts the finger and advances frames. The size of the last drag step
 * matters most, because both page choice and fling speed come from it. Listener shares one journal
 * between the delegate and the callbacks, so their relative order can be checked.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "EngineTestSupport.h"
#include "WidgetTestSupport.h"
#include "cocos2d.h"
#include "extensions/GUI/CCScrollView/CCScrollView.h"

using namespace cocos2d;
using namespace cocos2d::extension;
using widgettest::Stage;

namespace {

// The tolerance of 0.001 point absorbs the float rounding that builds up when drag steps and frame
// moves are added together.
bool near(const CCPoint& a, const CCPoint& b) {
    return a.fuzzyEquals(b, 1e-3f);
}

// Gives failed checks a readable offset, since the near() checks themselves report only true or
// false.
std::string str(const CCPoint& p) {
    return "(" + std::to_string(p.x) + "," + std::to_string(p.y) + ")";
}

// Journals the stock delegate and both callbacks in the order they are heard.
class Listener : public CCObject, public CCScrollViewDelegate {
public:
    void scrollViewDidScroll(CCScrollView*) override { journal.push_back("delegate"); }
    void scrollViewDidZoom(CCScrollView*) override {}
    void didScroll(CCScrollView* view) {
        journal.push_back("didScroll");
        // The offset is read while the callback runs, so the list shows where the content stood at
        // each report and not where it ended up later.
        offsets.push_back(view->getContentOffset());
        lastView = view;
    }
    void ended(CCScrollView* view) {
        journal.push_back("ended");
        // Kept apart from offsets so a test can prove that the content was already at its resting
        // place when the end was reported.
        endOffsets.push_back(view->getContentOffset());
        lastView = view;
    }
    void other(CCScrollView*) { journal.push_back("other"); }
    int count(const std::string& what) const {
        int n = 0;
        // The conditional must sit to the right of +=: each matching entry adds 1 and each other
        // entry adds 0.
        for (const std::string& s : journal) n += s == what ? 1 : 0;
        return n;
    }
    std::vector<std::string> journal;
    std::vector<CCPoint> offsets;
    std::vector<CCPoint> endOffsets;
    // Not owned; it is only compared with the view under test to show that the callback passed the
    // right sender.
    CCScrollView* lastView = nullptr;
};

// A view at (0, 0) of the given size; touches land at its centre.
CCScrollView* makeView(CCScrollViewDirection direction, CCSize viewSize, CCSize content) {
    // Follows the cocos2d convention for create(): the view comes back autoreleased, so the caller
    // has to add it to a stage, which keeps it alive.
    CCScrollView* view = CCScrollView::create(viewSize);
    view->setDirection(direction);
    view->setContentSize(content);
    return view;
}

// Half the view size is also a stage point only because makeView leaves the view at the origin. A
// view moved elsewhere would need its position added.
CCPoint centreOf(CCScrollView* view) {
    return ccp(view->getViewSize().width / 2, view->getViewSize().height / 2);
}

// Down at the centre, a move that starts the drag (8 points in the direction of the last
// step, so it scrolls nothing), then the last step; the finger is left down.
CCPoint dragWithLastStep(Stage& stage, CCScrollView* view, CCPoint lastStep) {
    CCPoint at = centreOf(view);
    stage.driver().touchDown(at);
    float length = lastStep.getLength();
    // Scales the last step to one point more than the threshold. For (-12, 0) the length is 12 and
    // the factor 8/12, giving a first move of (-8, 0). A zero step has no direction, and the test
    // on length avoids dividing by zero.
    CCPoint start = length > 0 ? lastStep * ((kCCScrollViewDragThreshold + 1) / length) : ccp(0, 0);
    at = at + start;
    stage.driver().touchMove(at);
    at = at + lastStep;
    stage.driver().touchMove(at);
    // The caller lifts the finger at this same point, so the lift adds no movement and lastStep
    // stays the last step the view has seen.
    return at;
}

// Exposes the relocation, which a zero-size view cannot reach by touch.
class RelocatableView : public CCScrollView {
public:
    static RelocatableView* create(CCSize size) {
        RelocatableView* view = new RelocatableView();
        // The object starts with the one reference from new. autorelease() hands that reference to
        // the pool, so the stage must retain the view before the pool is drained.
        view->initWithViewSize(size);
        view->autorelease();
        return view;
    }
    using CCScrollView::relocateContainer;
};

TEST(CCScrollViewAdditionsTest, EverySwitchStartsAtTheStockBehaviour) {
    // No setter is called before the checks, so they see the values the view is created with.
    CCScrollView* view = CCScrollView::create(CCSizeMake(100, 100));
    EXPECT_FALSE(view->isPagingEnabled());
    EXPECT_FLOAT_EQ(kCCScrollViewDecelerationStopDistance, view->getBoundStopDistance());
    EXPECT_TRUE(view->isExtendDistance());
    EXPECT_TRUE(view->m_scrollDidScroll.empty());
    EXPECT_TRUE(view->m_scrollEnded.empty());
}

// Pages lie at negative multiples of the view size. At -1000 in a 960-wide view, a step of -12 is
// fast and goes on to page 2 at -1920, while +12 goes back to page 1 at -960. A step of 5 or less
// rounds instead: 1000/960 is about 1.04, so page 1, and 1500/960 is about 1.56, so page 2. The
// result is then held within bounds: three pages give a minimum of 960 - 2880 = -1920.
TEST(CCScrollViewAdditionsTest, PagingSnapsToThePageTheLastStepChooses) {
    struct Case {
        const char* name;
        CCScrollViewDirection direction;
        CCSize view;
        CCSize content;
        CCPoint lifted;    // the offset when the finger lifts
        CCPoint lastStep;  // the last drag step
        CCPoint page;      // the offset at rest
    } cases[] = {
        // A 960-wide view, four pages.
        {"a fast step left goes on to the next page", kCCScrollViewDirectionHorizontal, CCSizeMake(960, 200),
         CCSizeMake(3840, 200), ccp(-1000, 0), ccp(-12, 0), ccp(-1920, 0)},
        {"a fast step right goes back to the page in view", kCCScrollViewDirectionHorizontal,
         CCSizeMake(960, 200), CCSizeMake(3840, 200), ccp(-1000, 0), ccp(12, 0), ccp(-960, 0)},
        {"a slow step snaps to the nearest page", kCCScrollViewDirectionHorizontal, CCSizeMake(960, 200),
         CCSizeMake(3840, 200), ccp(-1000, 0), ccp(-3, 0), ccp(-960, 0)},
        {"a slow step past the middle snaps to the next page", kCCScrollViewDirectionHorizontal,
         CCSizeMake(960, 200), CCSizeMake(3840, 200), ccp(-1500, 0), ccp(3, 0), ccp(-1920, 0)},
        {"a step of exactly 5 is slow", kCCScrollViewDirectionHorizontal, CCSizeMake(960, 200),
         CCSizeMake(3840, 200), ccp(-1000, 0), ccp(-5, 0), ccp(-960, 0)},
        {"a step of 6 is fast", kCCScrollViewDirectionHorizontal, CCSizeMake(960, 200), CCSizeMake(3840, 200),
         ccp(-1000, 0), ccp(-6, 0), ccp(-1920, 0)},
        {"a page past the last is clamped back to the last", kCCScrollViewDirectionHorizontal,
         CCSizeMake(960, 200), CCSizeMake(2880, 200), ccp(-1950, 0), ccp(-12, 0), ccp(-1920, 0)},
        {"dragged past the first page comes back to it", kCCScrollViewDirectionHorizontal,
         CCSizeMake(960, 200), CCSizeMake(2880, 200), ccp(40, 0), ccp(12, 0), ccp(0, 0)},
        // A 640-high view: its pages run along y.
        {"vertical: a fast step down goes on a page", kCCScrollViewDirectionVertical, CCSizeMake(200, 640),
         CCSizeMake(200, 2560), ccp(0, -1000), ccp(0, -12), ccp(0, -1280)},
        {"vertical: a slow step snaps to the nearest", kCCScrollViewDirectionVertical, CCSizeMake(200, 640),
         CCSizeMake(200, 2560), ccp(0, -1000), ccp(0, 3), ccp(0, -1280)},
        {"vertical: a fast step up goes back", kCCScrollViewDirectionVertical, CCSizeMake(200, 640),
         CCSizeMake(200, 2560), ccp(0, -1000), ccp(0, 12), ccp(0, -640)},
        // A two-way view turns no page by speed: both axes snap to the nearest.
        {"two-way: nearest page on both axes", kCCScrollViewDirectionBoth, CCSizeMake(480, 320),
         CCSizeMake(1920, 1280), ccp(-500, -700), ccp(-12, -12), ccp(-480, -640)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A stage of its own for each case keeps running moves and tracked touches of one case
        // from reaching the next.
        Stage stage;
        CCScrollView* view = stage.add(makeView(c.direction, c.view, c.content));
        view->setPagingEnabled(true);
        Listener listener;
        view->m_scrollEnded = newDelegate(&listener, &Listener::ended);
        // Starts one last step short of the wanted offset, because the move that starts the drag
        // scrolls nothing. For the first case that is -1000 + 12 = -988, and the step of -12 then
        // lands on -1000.
        view->setContentOffset(c.lifted - c.lastStep);
        CCPoint at = dragWithLastStep(stage, view, c.lastStep);
        // Stops the case here if the drag did not arrive at the offset in the table, since the
        // page reached from another offset would prove nothing.
        ASSERT_TRUE(near(c.lifted, view->getContentOffset())) << str(view->getContentOffset());
        stage.driver().touchUp(at);
        // The snap is a 0.15 s move: nothing flings, and the end is reported once.
        stage.driver().advanceFrames(1);
        // Every case lifts the finger away from its page, so being there after one frame would
        // mean a jump instead of an animated move.
        EXPECT_FALSE(near(c.page, view->getContentOffset()));
        stage.driver().advanceFrames(10);
        EXPECT_TRUE(near(c.page, view->getContentOffset())) << str(view->getContentOffset());
        // Must be an ASSERT: the next line calls back(), which is undefined on an empty vector.
        ASSERT_EQ(1, listener.count("ended"));
        EXPECT_TRUE(near(c.page, listener.endOffsets.back()));
        // Gives a fling left running by mistake time to carry the content off the page again.
        stage.driver().advanceFrames(20);
        EXPECT_TRUE(near(c.page, view->getContentOffset()));
    }
}

TEST(CCScrollViewAdditionsTest, ATapOnAPagingViewAtRestReportsTheEndAndMovesNothing) {
    Stage stage;
    CCScrollView* view =
        stage.add(makeView(kCCScrollViewDirectionHorizontal, CCSizeMake(960, 200), CCSizeMake(3840, 200)));
    view->setPagingEnabled(true);
    // Page 1 exactly, so the nearest page is where the content already stands.
    view->setContentOffset(ccp(-960, 0));
    Listener listener;
    view->m_scrollEnded = newDelegate(&listener, &Listener::ended);
    view->m_scrollDidScroll = newDelegate(&listener, &Listener::didScroll);
    stage.driver().tap(centreOf(view));
    // Checked before any frame is advanced: the end is reported during the tap itself, and no
    // didScroll entry appears because the offset did not change.
    EXPECT_EQ(std::vector<std::string>{"ended"}, listener.journal);
    EXPECT_EQ(view, listener.lastView);
    stage.driver().advanceFrames(10);
    EXPECT_TRUE(near(ccp(-960, 0), view->getContentOffset()));
    // Still one after ten frames, so no delayed move reports a second end.
    EXPECT_EQ(1, listener.count("ended"));

    // A stock view hears no end for a tap in bounds.
    view->setPagingEnabled(false);
    stage.driver().tap(centreOf(view));
    stage.driver().advanceFrames(10);
    // The count is the 1 left from the paging tap; the tap with paging off has added nothing.
    EXPECT_EQ(1, listener.count("ended"));
}

TEST(CCScrollViewAdditionsTest, PagingAZeroSizeViewLeavesTheOffsetFinite) {
    Stage stage;
    // Choosing a page divides the offset by the view size, and a size of 0 would turn the offset
    // into infinity or NaN.
    RelocatableView* view = stage.add(RelocatableView::create(CCSizeMake(0, 0)));
    view->setDirection(kCCScrollViewDirectionHorizontal);
    view->setContentSize(CCSizeMake(300, 0));
    view->setPagingEnabled(true);
    view->setContentOffset(ccp(-120, 0));
    // Not animated, so the result can be read on the next line without advancing a frame. The
    // offset of -120 lies between the minimum 0 - 300 and the maximum 0, so the bounds do not
    // change it either.
    view->relocateContainer(false);
    CCPoint offset = view->getContentOffset();
    EXPECT_TRUE(std::isfinite(offset.x) && std::isfinite(offset.y)) << str(offset);
    EXPECT_TRUE(near(ccp(-120, 0), offset)) << str(offset);

    // Only the axis without size is left alone; the other still pages.
    RelocatableView* flat = stage.add(RelocatableView::create(CCSizeMake(100, 0)));
    // This view is 100 wide and 0 high. Along x, -120/100 rounds to -1 and gives -100, while y has
    // no size to page by and stays at 0.
    flat->setDirection(kCCScrollViewDirectionHorizontal);
    flat->setContentSize(CCSizeMake(300, 0));
    flat->setPagingEnabled(true);
    flat->setContentOffset(ccp(-120, 0));
    flat->relocateContainer(false);
    EXPECT_TRUE(near(ccp(-100, 0), flat->getContentOffset())) << str(flat->getContentOffset());
}

TEST(CCScrollViewAdditionsTest, WithoutExtendDistanceABouncingViewStaysInsideItsContent) {
    Stage stage;
    CCScrollView* view =
        stage.add(makeView(kCCScrollViewDirectionVertical, CCSizeMake(200, 200), CCSizeMake(200, 1000)));
    // Without bouncing the offset is clamped in any case, and the checks below would pass whatever
    // the extend switch did.
    ASSERT_TRUE(view->isBounceable());
    view->setExtendDistance(false);
    // The bounds are 200 - 1000 = -800 and 0, so 50 is cut to 0 here and -950 to -800 below,
    // although bouncing alone would keep both.
    view->setContentOffset(ccp(0, 50));
    EXPECT_TRUE(near(ccp(0, 0), view->getContentOffset()));
    view->setContentOffset(ccp(0, -950));
    EXPECT_TRUE(near(ccp(0, -800), view->getContentOffset()));

    // Dragged past the top edge: the content stays at the edge all along.
    view->setContentOffset(ccp(0, -10));
    // Unclamped, the drag would end at -10 + 40 = 30; with the switch off it stops at 0.
    CCPoint at = dragWithLastStep(stage, view, ccp(0, 40));
    EXPECT_TRUE(near(ccp(0, 0), view->getContentOffset())) << str(view->getContentOffset());
    stage.driver().touchMove(at + ccp(0, 30));
    EXPECT_TRUE(near(ccp(0, 0), view->getContentOffset()));
    stage.driver().touchUp(at + ccp(0, 30));
    // Looks at each frame on its own, because a short overshoot that came back would go unseen in
    // a single check at the end.
    for (int frame = 0; frame < 60; ++frame) {
        stage.driver().advanceFrames(1);
        ASSERT_LE(view->getContentOffset().y, 0.0f) << "frame " << frame;
    }
    EXPECT_TRUE(near(ccp(0, 0), view->getContentOffset()));

    // The stock view on the same drag shows space beyond its content.
    view->setExtendDistance(true);
    view->setContentOffset(ccp(0, -10));
    // The finger stays down and no frame is advanced, so the offset is read before a bounce can
    // pull it back.
    dragWithLastStep(stage, view, ccp(0, 40));
    EXPECT_TRUE(near(ccp(0, 30), view->getContentOffset())) << str(view->getContentOffset());
}

TEST(CCScrollViewAdditionsTest, AnAnimatedOffsetIsClampedByNeitherSwitch) {
    Stage stage;
    CCScrollView* view =
        stage.add(makeView(kCCScrollViewDirectionVertical, CCSizeMake(200, 200), CCSizeMake(200, 1000)));
    // With these three settings a direct change to 40 would be cut to 0. The animated change below
    // still has to arrive at 40.
    view->setExtendDistance(false);
    view->setBounceable(false);
    view->setPagingEnabled(true);
    Listener listener;
    view->m_scrollEnded = newDelegate(&listener, &Listener::ended);
    view->setContentOffset(ccp(0, 40), true);
    // One frame starts the move of 0.15 s and three frames of 0.05 s run it, so five are enough.
    stage.driver().advanceFrames(5);
    EXPECT_TRUE(near(ccp(0, 40), view->getContentOffset())) << str(view->getContentOffset());
    ASSERT_EQ(1, listener.count("ended"));
    EXPECT_TRUE(near(ccp(0, 40), listener.endOffsets.back()));
}

// A fling starts with the last drag step and shrinks by the deceleration rate each frame. It ends
// once the next step would be no longer than the stop distance, so a larger distance cuts off more
// of the slow tail.
TEST(CCScrollViewAdditionsTest, TheBoundStopDistanceEndsAFlingEarlier) {
    struct Case {
        float stopDistance;
    } cases[] = {{1.0f}, {5.0f}, {12.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stopDistance);
        Stage stage;
        CCScrollView* view =
            stage.add(makeView(kCCScrollViewDirectionVertical, CCSizeMake(200, 200), CCSizeMake(200, 3000)));
        view->setBoundStopDistance(c.stopDistance);
        // The drag brings this to -2000, far from both bounds (-2800 and 0), so the stop distance
        // ends the fling and not an edge.
        view->setContentOffset(ccp(0, -2020));
        Listener listener;
        view->m_scrollEnded = newDelegate(&listener, &Listener::ended);
        CCPoint at = dragWithLastStep(stage, view, ccp(0, 20));
        stage.driver().touchUp(at);
        std::vector<float> steps;
        float last = view->getContentOffset().y;
        for (int frame = 0; frame < 200; ++frame) {
            stage.driver().advanceFrames(1);
            float now = view->getContentOffset().y;
            // Frames without movement are left out, so the idle ones after the fling do not put
            // zeros at the end of the list.
            if (now != last) steps.push_back(now - last);
            last = now;
        }
        ASSERT_FALSE(steps.empty());
        // The first fling step is the full last drag step; the slowing starts with the second.
        EXPECT_NEAR(20.0f, steps.front(), 1e-3f);
        // The last step is the one whose successor would be at most the stop distance.
        EXPECT_LE(steps.back() * kCCScrollViewDecelerationRate, c.stopDistance);
        // Together with the check above this pins the last step from both sides. For a distance of
        // 5 it is longer than 5, yet times the rate it is 5 or less.
        EXPECT_GT(steps.back(), c.stopDistance);
        // At rest in bounds: the relocation finds it in place and reports the end.
        EXPECT_EQ(1, listener.count("ended"));
    }
}

TEST(CCScrollViewAdditionsTest, TheCallbacksHearEveryScrollAfterTheDelegateAndCanBeRebound) {
    Stage stage;
    CCScrollView* view =
        stage.add(makeView(kCCScrollViewDirectionVertical, CCSizeMake(200, 200), CCSizeMake(200, 1000)));
    Listener listener;
    view->setDelegate(&listener);
    view->m_scrollDidScroll = newDelegate(&listener, &Listener::didScroll);
    view->m_scrollEnded = newDelegate(&listener, &Listener::ended);
    // A direct change reports within the call, once to the delegate and once to the callback, with
    // no frame needed.
    view->setContentOffset(ccp(0, -100));
    EXPECT_EQ((std::vector<std::string>{"delegate", "didScroll"}), listener.journal);
    EXPECT_EQ(view, listener.lastView);

    // An animated change reports every frame, then once more at its end, then the end.
    listener.journal.clear();
    view->setContentOffset(ccp(0, -300), true);
    stage.driver().advanceFrames(10);
    // Five entries are two pairs of delegate and didScroll plus the closing end, the least that
    // shows more than one report.
    ASSERT_GE(listener.journal.size(), 5u);
    EXPECT_EQ("ended", listener.journal.back());
    EXPECT_EQ(1, listener.count("ended"));
    EXPECT_EQ(listener.count("delegate"), listener.count("didScroll"));
    // Walks the journal in pairs and leaves out the last entry, which is the end. An extra or
    // missing report would shift the pairs and fail here.
    for (size_t i = 0; i + 1 < listener.journal.size(); i += 2) {
        EXPECT_EQ("delegate", listener.journal[i]) << i;
        EXPECT_EQ("didScroll", listener.journal[i + 1]) << i;
    }
    // The last scroll report already carries the final offset, before the end is heard.
    EXPECT_TRUE(near(ccp(0, -300), listener.offsets.back()));

    // A bounce back into bounds comes to rest with one end.
    listener.journal.clear();
    view->setContentOffset(ccp(0, 60));
    // A tap is enough to start the bounce: lifting the finger finds the content 60 past its edge
    // and moves it back to 0.
    stage.driver().tap(centreOf(view));
    stage.driver().advanceFrames(10);
    EXPECT_EQ(1, listener.count("ended"));
    EXPECT_TRUE(near(ccp(0, 0), view->getContentOffset()));

    // Re-binding replaces; emptying silences.
    listener.journal.clear();
    view->m_scrollDidScroll = newDelegate(&listener, &Listener::other);
    view->setContentOffset(ccp(0, -10));
    // There is no didScroll entry, so the new binding has taken the place of the old one and was
    // not added to it.
    EXPECT_EQ((std::vector<std::string>{"delegate", "other"}), listener.journal);
    listener.journal.clear();
    view->m_scrollDidScroll = nullptr;
    // The delegate writes to the same journal, so it has to go too before an empty journal can
    // prove silence.
    view->setDelegate(nullptr);
    view->setContentOffset(ccp(0, -20));
    EXPECT_TRUE(listener.journal.empty());
}

}  // namespace
