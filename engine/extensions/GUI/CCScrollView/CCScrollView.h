#pragma once
// A window of a fixed view size onto a larger container node, dragged by one finger and
// zoomed by two. The content offset is the container's position in the view (0, 0 shows
// the container's lower-left corner at the view's lower-left corner; offsets go negative as
// the content moves left or down). Children added to the view go into the container.
//
// Stock behaviour (the constants below, pinned by the widget tests):
// - a touch begins tracking only inside the view rectangle, and only while the view is
//   visible and no tracked touch has moved yet; at most two fingers are tracked;
// - a drag starts once the finger has moved kCCScrollViewDragThreshold points or more
//   from where it went down (along the view's direction; any direction for a two-way
//   view); the move that starts it scrolls nothing, later moves scroll by the finger's
//   step, on the view's axes only, while the finger is inside the view;
// - a bouncing view can be dragged past its bounds; a view that does not bounce is
//   clamped into them on every offset change;
// - when a dragging finger lifts, the last step decelerates: every frame the content moves
//   by the remaining step, which is then multiplied by kCCScrollViewDecelerationRate; the
//   fling stops when both components are at most the stop distance, or when the content
//   reaches a bound of an axis it scrolls along (the bounds are widened by
//   kCCScrollViewInsetRatio of the view size while bouncing), and then the view moves back
//   into bounds over kCCScrollViewBounceDuration;
// - a finger that lands stops a fling where it is;
// - a finger that lifts (or is cancelled) without having dragged moves the view back into
//   bounds only when it is out of them (a fling stopped by a touch may have left it so);
// - an animated offset change is a move of the container over the duration, reported to
//   the delegate every frame (until a drag starts) and once more at the end; a new animated
//   change replaces one in progress;
// - the delegate hears every offset change; zoom changes go to scrollViewDidZoom first.
//
// Clipping to the view rectangle is a property (headless, nothing is drawn);
// isNodeVisible tells whether a container child lies in the visible part.
//
// The protected virtuals (clamp, relocation target, touch-end decision, deceleration stop
// distance, the scroll notifications) are the points where a subclass changes the policy
// without rewriting the touch tracking.
//
// Game additions, all off (stock) until switched on:
// - paging: the end of a drag snaps the content to whole view-size pages (no fling); on the
//   axis the view scrolls along, a last drag step of more than kCCScrollViewPagingFlingStep
//   points goes on to the page the finger drags into view, a slower release (and every other
//   axis) snaps to the nearest page; the move is animated and its end reports m_scrollEnded;
// - the bound-stop distance replaces the fixed fling stop distance (1.0 by default);
// - extend distance off: every non-animated offset change is clamped into the bounds, also
//   while bouncing, so such a view never shows space beyond its content;
// - m_scrollDidScroll hears every offset change after the delegate; m_scrollEnded hears
//   the end of an animated scroll and a relocation that found the content already in place.
#include "cocoa/CCArray.h"
#include "extensions/GUI/CCScrollView/CCScrollViewDelegate.h"
#include "layers_scenes_transitions_nodes/CCLayer.h"
#include "support/CDelegate.h"

namespace cocos2d {
namespace extension {

enum CCScrollViewDirection {
    kCCScrollViewDirectionNone = -1,
    kCCScrollViewDirectionHorizontal = 0,
    kCCScrollViewDirectionVertical,
    kCCScrollViewDirectionBoth,
};

// Per-frame factor of a fling's remaining step.
constexpr float kCCScrollViewDecelerationRate = 0.95f;
// A fling whose per-frame step is at most this (both components, in points) stops.
constexpr float kCCScrollViewDecelerationStopDistance = 1.0f;
// Seconds of the move back into bounds, and of animated offset and zoom changes.
constexpr float kCCScrollViewBounceDuration = 0.15f;
// Share of the view size by which a bouncing fling may run past the bounds.
constexpr float kCCScrollViewInsetRatio = 0.2f;
// Points a finger must move before a touch counts as a drag (and no longer as a tap).
constexpr float kCCScrollViewDragThreshold = 7.0f;
// Paging: a last drag step longer than this (points, along the view's axis) turns the page.
constexpr float kCCScrollViewPagingFlingStep = 5.0f;
// View size of a scroll view made without one (as the scene-file reader does).
constexpr float kCCScrollViewDefaultViewSide = 200.0f;
// Action tags on the container and the view.
enum {
    kCCScrollViewAnimatedScrollTag = 0x5c0110,
    kCCScrollViewAnimatedZoomTag = 0x5c0111,
};

class CCScrollView : public CCLayer {
public:
    // Called after every change of the content offset (after the delegate), and when a scroll
    // comes to rest. Bound with newDelegate; may be re-bound at any time.
    CDelegate1<CCScrollView*> m_scrollDidScroll;
    CDelegate1<CCScrollView*> m_scrollEnded;

protected:
    bool m_bPagingEnabled = false;
    float m_fBoundStopDistance = kCCScrollViewDecelerationStopDistance;
    bool m_bExtendDistance = true;

public:
    CCScrollView();
    ~CCScrollView() override;

    // Snap to whole view-size pages when a drag ends.
    void setPagingEnabled(bool enabled) { m_bPagingEnabled = enabled; }
    bool isPagingEnabled() const { return m_bPagingEnabled; }
    // A decelerating fling stops once both components of its per-frame step are at most this.
    void setBoundStopDistance(float distance) { m_fBoundStopDistance = distance; }
    float getBoundStopDistance() const { return m_fBoundStopDistance; }
    // False: the content offset is always clamped into the bounds, even while bouncing.
    void setExtendDistance(bool extend) { m_bExtendDistance = extend; }
    bool isExtendDistance() const { return m_bExtendDistance; }

    // A view of the default size with its own container.
    bool init() override;
    static CCScrollView* create();
    // A null container gives the view a fresh layer as container. A container that already
    // has a parent is refused with a log line (create returns null).
    static CCScrollView* create(CCSize size, CCNode* container = nullptr);
    virtual bool initWithViewSize(CCSize size, CCNode* container = nullptr);

    void registerWithTouchDispatcher() override;
    void onExit() override;

    // Content offset
    virtual void setContentOffset(CCPoint offset, bool animated = false);
    virtual CCPoint getContentOffset();
    // Moves the container to the offset over dt seconds (no clamping), as an action.
    virtual void setContentOffsetInDuration(CCPoint offset, float dt);
    // Bounds of the offset: max is (0, 0); min puts the content's far edges at the view's.
    CCPoint maxContainerOffset();
    CCPoint minContainerOffset();
    // Whether the node (a container child) overlaps the visible part of the content.
    bool isNodeVisible(CCNode* node);

    // Zoom: the container's scale, kept within [min scale, max scale] (both 1 by default),
    // changed around the view's centre (or the pinch centre while pinching).
    void setZoomScale(float s);
    void setZoomScale(float s, bool animated);
    float getZoomScale();
    void setZoomScaleInDuration(float s, float dt);
    void setMinScale(float s) { m_fMinScale = s; }
    float getMinScale() const { return m_fMinScale; }
    void setMaxScale(float s) { m_fMaxScale = s; }
    float getMaxScale() const { return m_fMaxScale; }

    // Stops or resumes the actions and timers of the container and its children.
    void pause(CCObject* sender);
    void resume(CCObject* sender);

    // Touch state
    bool isDragging() const { return m_bDragging; }
    bool isTouchMoved() const { return m_bTouchMoved; }
    // Whether a fling still glides: from the release of a drag until its deceleration stops
    // (a finger that lands stops it). The move back into bounds after it is an animated scroll.
    bool isDecelerating();
    bool isBounceable() const { return m_bBounceable; }
    void setBounceable(bool bBounceable) { m_bBounceable = bBounceable; }
    // Switching touches off also forgets the touches being tracked.
    void setTouchEnabled(bool e) override;

    // Sizes. The view size is the view's own content size; the content size is the
    // container's.
    CCSize getViewSize() const { return m_tViewSize; }
    virtual void setViewSize(CCSize size);
    void setContentSize(const CCSize& size) override;
    const CCSize& getContentSize() const override;
    // Recomputes the fling bounds from the view and content sizes.
    void updateInset();
    // The view rectangle in world space.
    CCRect getViewRect();

    CCNode* getContainer() { return m_pContainer; }
    // Replaces the container (and every other child of the view); null is ignored.
    void setContainer(CCNode* pContainer);

    CCScrollViewDirection getDirection() const { return m_eDirection; }
    virtual void setDirection(CCScrollViewDirection eDirection) { m_eDirection = eDirection; }

    // Borrowed.
    CCScrollViewDelegate* getDelegate() { return m_pDelegate; }
    void setDelegate(CCScrollViewDelegate* pDelegate) { m_pDelegate = pDelegate; }

    bool isClippingToBounds() const { return m_bClippingToBounds; }
    void setClippingToBounds(bool bClippingToBounds) { m_bClippingToBounds = bClippingToBounds; }

    // Children go into the container, anchored at (0, 0) for positioning.
    void addChild(CCNode* child) override;
    void addChild(CCNode* child, int zOrder) override;
    void addChild(CCNode* child, int zOrder, int tag) override;

    bool ccTouchBegan(CCTouch* pTouch, CCEvent* pEvent) override;
    void ccTouchMoved(CCTouch* pTouch, CCEvent* pEvent) override;
    void ccTouchEnded(CCTouch* pTouch, CCEvent* pEvent) override;
    void ccTouchCancelled(CCTouch* pTouch, CCEvent* pEvent) override;

    std::string describe() override;

protected:
    // The offset a non-animated change actually sets. Stock: clamped into the bounds when
    // the view does not bounce; also when extend distance is off.
    virtual CCPoint clampedOffset(const CCPoint& offset);
    // Where relocateContainer moves the content from the given offset: onto a page when
    // paging, then (stock) into the bounds on the axes the view scrolls along.
    virtual CCPoint relocatedOffset(const CCPoint& offset);
    // Moves the content to relocatedOffset when that differs from where it is.
    virtual void relocateContainer(bool animated);
    // Called by relocateContainer when the content is already where it should be: an
    // animated relocation then reports m_scrollEnded at once.
    virtual void relocationLeftContentInPlace(bool animated);
    // The end of the one tracked touch. Stock: a drag decelerates; a tap moves the content
    // back into bounds only when it is out of them.
    virtual void trackedTouchEnded(CCTouch* touch);
    // One frame of a fling (scheduled every frame while it runs).
    virtual void deaccelerateScrolling(float dt);
    // Per-frame step at or below which a fling stops: the bound-stop distance.
    virtual float decelerationStopDistance() const { return m_fBoundStopDistance; }
    // After every offset change, animation frames included: the delegate, then m_scrollDidScroll.
    virtual void notifyDidScroll();
    // After the last report of an animated offset change (m_scrollEnded has been called).
    virtual void animatedScrollDidStop() {}
    // The page offset for one axis: position, view side and last drag step along it, and
    // whether the view scrolls along that axis alone.
    static float pagedOffset(float position, float side, float step, bool alongTheAxis);

    // Animated scroll bookkeeping.
    void performedAnimatedScroll(float dt);
    void stoppedAnimatedScroll(CCNode* node);
    // Moves back into bounds when out of them (after a touch that did not drag).
    void relocateIfOutOfBounds();
    void forgetTouches();

    CCScrollViewDelegate* m_pDelegate = nullptr;  // borrowed
    CCScrollViewDirection m_eDirection = kCCScrollViewDirectionBoth;
    bool m_bDragging = false;
    bool m_bTouchMoved = false;
    bool m_bBounceable = true;
    bool m_bClippingToBounds = true;
    CCNode* m_pContainer = nullptr;  // retained, and a child of the view
    // Where the tracked finger last scrolled from, in the view's space (the pinch centre
    // in world space while pinching).
    CCPoint m_tTouchPoint;
    // Distance between two pinching fingers in container space; 0 when not pinching.
    float m_fTouchLength = 0;
    CCArray* m_pTouches = nullptr;  // the tracked touches, retained
    // The last drag step, then the remaining per-frame step of a fling.
    CCPoint m_tScrollDistance;
    CCSize m_tViewSize;
    float m_fMinScale = 1;
    float m_fMaxScale = 1;
    // Fling bounds while bouncing.
    CCPoint m_fMaxInset;
    CCPoint m_fMinInset;
};

}  // namespace extension
}  // namespace cocos2d
