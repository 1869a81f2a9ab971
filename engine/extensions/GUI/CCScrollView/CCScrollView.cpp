/*
 * Keeps a container node positioned and scaled behind a fixed-size view, driven by touches,
 * per-frame timers and actions. A drag step goes from the touch handlers through setContentOffset,
 * which clamps it, moves the container and notifies listeners. Lifting the finger hands the last
 * step to a decelerating timer, or to a page snap when paging is on, and both settle through
 * relocateContainer. Animated moves run as a tagged action on the container, with a timer on the
 * view reporting each frame. The offset is not stored separately: it is the container's position,
 * so the bounds must be recomputed whenever view size, content size or zoom changes.
 */
#include "extensions/GUI/CCScrollView/CCScrollView.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "CCDirector.h"
#include "CCScheduler.h"
#include "actions/CCActionInstant.h"
#include "actions/CCActionInterval.h"
#include "platform/CCCommon.h"
#include "touch_dispatcher/CCTouch.h"
#include "touch_dispatcher/CCTouchDispatcher.h"

namespace cocos2d {
namespace extension {

namespace {

// Changes a scroll view's zoom scale over a duration (the view is the action's target).
class ZoomScaleTo : public CCActionInterval {
public:
    // The new action belongs to the autorelease pool, so it must be run or retained before the
    // pool is drained.
    static ZoomScaleTo* create(float duration, float scale) {
        ZoomScaleTo* action = new ZoomScaleTo();
        action->initWithDuration(duration);
        action->m_to = scale;
        action->autorelease();
        return action;
    }
    // The starting scale is read when the action starts, not when it is created, so a zoom made
    // early still begins from the scale the view has by then. On a target that is not a scroll
    // view, update does nothing.
    void startWithTarget(CCNode* target) override {
        CCActionInterval::startWithTarget(target);
        if (CCScrollView* view = dynamic_cast<CCScrollView*>(target)) m_from = view->getZoomScale();
    }
    // Linear blend: from 1 to 2, t = 0.25 gives 1.25. Every step goes through setZoomScale, so it
    // is clamped to the scale limits and keeps the centre fixed; a target above the maximum simply
    // stays at the maximum.
    void update(float t) override {
        if (CCScrollView* view = dynamic_cast<CCScrollView*>(m_pTarget))
            view->setZoomScale(m_from + (m_to - m_from) * t);
    }
    // m_from is not copied because startWithTarget sets it again. The copy is not autoreleased, so
    // the caller owns it.
    CCObject* copyWithZone(CCZone*) override {
        ZoomScaleTo* copy = new ZoomScaleTo();
        copy->initWithDuration(m_fDuration);
        copy->m_to = m_to;
        copyBaseInto(copy);
        return copy;
    }

private:
    float m_from = 1;
    float m_to = 1;
};

bool scrollsHorizontally(CCScrollViewDirection direction) {
    return direction == kCCScrollViewDirectionHorizontal || direction == kCCScrollViewDirectionBoth;
}

bool scrollsVertically(CCScrollViewDirection direction) {
    return direction == kCCScrollViewDirectionVertical || direction == kCCScrollViewDirectionBoth;
}

}  // namespace

// The array comes from new, so the view already owns one reference, which the destructor releases.
// It exists before any init runs because forgetTouches and the touch handlers use it without a
// null check.
CCScrollView::CCScrollView() : m_pTouches(new CCArray()) {}

CCScrollView::~CCScrollView() {
    CC_SAFE_RELEASE(m_pTouches);
    CC_SAFE_RELEASE(m_pContainer);
}

bool CCScrollView::init() {
    return initWithViewSize(CCSize(kCCScrollViewDefaultViewSide, kCCScrollViewDefaultViewSide), nullptr);
}

CCScrollView* CCScrollView::create() {
    CCScrollView* view = new CCScrollView();
    if (view->init()) {
        view->autorelease();
        return view;
    }
    delete view;
    return nullptr;
}

// A view whose init fails has not been autoreleased yet, so it is deleted directly; the destructor
// copes with a container that was never set.
CCScrollView* CCScrollView::create(CCSize size, CCNode* container) {
    CCScrollView* view = new CCScrollView();
    if (view->initWithViewSize(size, container)) {
        view->autorelease();
        return view;
    }
    delete view;
    return nullptr;
}

// The parent check comes before any container is taken over, so a refused container is left
// untouched.
bool CCScrollView::initWithViewSize(CCSize size, CCNode* container) {
    if (!CCLayer::init()) return false;
    if (container && container->getParent()) {
        CCLog("CCScrollView: the container already has a parent; no view made");
        return false;
    }
    CC_SAFE_RELEASE_NULL(m_pContainer);
    m_pContainer = container ? container : CCLayer::create();
    // This is the view's own reference, in addition to the one held by the child list. It keeps
    // m_pContainer valid while the children are being removed in setContainer.
    m_pContainer->retain();
    setViewSize(size);
    setTouchEnabled(true);
    forgetTouches();
    m_pDelegate = nullptr;
    m_bBounceable = true;
    m_bClippingToBounds = true;
    m_fMinScale = m_fMaxScale = 1.0f;
    m_pContainer->setPosition(CCPointZero);
    // m_pContainer has to be set by now: addChild compares against it to attach the container to
    // the view itself instead of forwarding it into the container.
    addChild(m_pContainer);
    updateInset();
    return true;
}

void CCScrollView::registerWithTouchDispatcher() {
    // Not swallowing: buttons in the cells and the screen below still hear the touch.
    CCDirector::sharedDirector()->getTouchDispatcher()->addTargetedDelegate(this, getTouchPriority(), false);
}

void CCScrollView::onExit() {
    // The dispatcher forgets this view now; so must the view forget its touches.
    forgetTouches();
    CCLayer::onExit();
}

// Only the immediate path clamps and notifies here. The animated path may aim outside the bounds,
// and its reports come from performedAnimatedScroll and stoppedAnimatedScroll.
void CCScrollView::setContentOffset(CCPoint offset, bool animated) {
    if (animated) {
        setContentOffsetInDuration(offset, kCCScrollViewBounceDuration);
        return;
    }
    if (!m_pContainer) return;
    m_pContainer->setPosition(clampedOffset(offset));
    notifyDidScroll();
}

CCPoint CCScrollView::getContentOffset() {
    return m_pContainer ? m_pContainer->getPosition() : CCPointZero;
}

// The move is followed by a callback in one sequence, and the tag goes on the sequence so that
// both are stopped together. A scroll that gets replaced therefore never reaches its callback and
// does not report m_scrollEnded; only the replacement does.
void CCScrollView::setContentOffsetInDuration(CCPoint offset, float dt) {
    if (!m_pContainer) return;
    // Moves stack in this engine: two overlapping scrolls would add up.
    m_pContainer->stopActionByTag(kCCScrollViewAnimatedScrollTag);
    CCFiniteTimeAction* scroll = CCMoveTo::create(dt, offset);
    CCFiniteTimeAction* expire =
        CCCallFuncN::create(this, callfuncN_selector(CCScrollView::stoppedAnimatedScroll));
    CCAction* sequence = CCSequence::create(scroll, expire, nullptr);
    sequence->setTag(kCCScrollViewAnimatedScrollTag);
    m_pContainer->runAction(sequence);
    // The action moves the container without telling anyone, so this timer supplies the per-frame
    // scroll notifications until the callback removes it.
    schedule(schedule_selector(CCScrollView::performedAnimatedScroll));
}

CCPoint CCScrollView::maxContainerOffset() {
    return CCPointZero;
}

// View size minus scaled content size. A 200-point view over 500 points of content at scale 1
// gives -300; at scale 2 it gives -800. Content smaller than the view gives a positive value, so
// min can be greater than max, and callers must choose their clamping order with that in mind.
CCPoint CCScrollView::minContainerOffset() {
    if (!m_pContainer) return CCPointZero;
    const CCSize& content = m_pContainer->getContentSize();
    return CCPoint(m_tViewSize.width - content.width * m_pContainer->getScaleX(),
                   m_tViewSize.height - content.height * m_pContainer->getScaleY());
}

// Maps the view window back into container space. With offset (-100, 0), scale 2 and a 200 by 100
// view, the visible part is x 50 to 150 and y 0 to 50. The node's bounding box is in its parent's
// space, so the answer is meaningful only for direct children of the container. A zero scale
// returns false before the divisions.
bool CCScrollView::isNodeVisible(CCNode* node) {
    if (!node) return false;
    CCPoint offset = getContentOffset();
    float scale = getZoomScale();
    if (scale == 0) return false;
    CCRect visible(-offset.x / scale, -offset.y / scale, m_tViewSize.width / scale,
                   m_tViewSize.height / scale);
    return visible.intersectsRect(node->boundingBox());
}

// Scaling happens around the container's origin, so the offset is then shifted to hold the centre
// still. With a 200-point view at offset -100, going from scale 1 to 2: the centre 100 is content
// point 200, which lands at 300 after scaling, so the correction is -200 and the offset becomes
// -300.
void CCScrollView::setZoomScale(float s) {
    if (!m_pContainer) return;
    float scale = std::max(m_fMinScale, std::min(m_fMaxScale, s));
    // An unchanged scale returns before the delegate is told, so repeated requests at a limit
    // produce neither zoom nor scroll notifications.
    if (m_pContainer->getScale() == scale) return;
    // A zero touch length means no pinch is active, so the middle of the view is used. During a
    // pinch m_tTouchPoint already holds a world-space point and needs no conversion.
    CCPoint centre = m_fTouchLength == 0
                         ? convertToWorldSpace(CCPoint(m_tViewSize.width * 0.5f, m_tViewSize.height * 0.5f))
                         : m_tTouchPoint;
    CCPoint centreInContent = m_pContainer->convertToNodeSpace(centre);
    m_pContainer->setScale(scale);
    CCPoint movedCentre = m_pContainer->convertToWorldSpace(centreInContent);
    // Keeps the point under the centre where it was.
    CCPoint correction = convertToNodeSpace(centre) - convertToNodeSpace(movedCentre);
    // The offset bounds depend on the container's scale, so the fling bounds are refreshed before
    // the delegate or the offset change can make use of them.
    updateInset();
    if (m_pDelegate) m_pDelegate->scrollViewDidZoom(this);
    setContentOffset(m_pContainer->getPosition() + correction);
}

void CCScrollView::setZoomScale(float s, bool animated) {
    if (animated) {
        setZoomScaleInDuration(s, kCCScrollViewBounceDuration);
    } else {
        setZoomScale(s);
    }
}

float CCScrollView::getZoomScale() {
    return m_pContainer ? m_pContainer->getScale() : 1.0f;
}

// A running zoom is stopped first, even for an immediate change; otherwise its next frame would
// overwrite the new scale.
void CCScrollView::setZoomScaleInDuration(float s, float dt) {
    stopActionByTag(kCCScrollViewAnimatedZoomTag);
    if (dt <= 0) {
        setZoomScale(s);
        return;
    }
    if (getZoomScale() == s) return;
    CCAction* zoom = ZoomScaleTo::create(dt, s);
    zoom->setTag(kCCScrollViewAnimatedZoomTag);
    runAction(zoom);
}

// Pauses the container and its direct children. Timers and actions that run on the view itself,
// such as a fling or an animated zoom, are not touched.
void CCScrollView::pause(CCObject*) {
    if (!m_pContainer) return;
    m_pContainer->pauseSchedulerAndActions();
    for (CCObject* child : m_pContainer->getChildren()->data())
        static_cast<CCNode*>(child)->pauseSchedulerAndActions();
}

void CCScrollView::resume(CCObject*) {
    if (!m_pContainer) return;
    for (CCObject* child : m_pContainer->getChildren()->data())
        static_cast<CCNode*>(child)->resumeSchedulerAndActions();
    m_pContainer->resumeSchedulerAndActions();
}

// m_bTouchMoved left set would make ccTouchBegan refuse new touches once the view is enabled
// again, so the tracking state is cleared along with the touches.
void CCScrollView::setTouchEnabled(bool e) {
    CCLayer::setTouchEnabled(e);
    if (!e) forgetTouches();
}

// The base-class setter is named explicitly because this class's setContentSize resizes the
// container, not the view.
void CCScrollView::setViewSize(CCSize size) {
    m_tViewSize = size;
    CCLayer::setContentSize(size);
    updateInset();
}

void CCScrollView::setContentSize(const CCSize& size) {
    // CCLayer::init sizes the layer before the container exists; the view size comes later.
    if (!m_pContainer) return;
    m_pContainer->setContentSize(size);
    updateInset();
}

const CCSize& CCScrollView::getContentSize() const {
    return m_pContainer ? m_pContainer->getContentSize() : CCLayer::getContentSize();
}

// Widens the offset bounds by a share of the view size. For a 200-point view over 500 points of
// content the margin is 40, so a bouncing fling may run from -340 to 40 instead of -300 to 0.
// Changing the container's size or scale directly bypasses this and needs a call here afterwards.
void CCScrollView::updateInset() {
    if (!m_pContainer) return;
    CCPoint margin(m_tViewSize.width * kCCScrollViewInsetRatio, m_tViewSize.height * kCCScrollViewInsetRatio);
    m_fMaxInset = maxContainerOffset() + margin;
    m_fMinInset = minContainerOffset() - margin;
}

// Multiplies the scales of the view and all its ancestors to get the size in world space; rotation
// is not taken into account. For a mirrored view 200 wide with scale -1 and its origin at x 300,
// the rectangle starts at 100 and is 200 wide.
CCRect CCScrollView::getViewRect() {
    CCPoint origin = convertToWorldSpace(CCPointZero);
    float scaleX = getScaleX();
    float scaleY = getScaleY();
    for (CCNode* node = getParent(); node; node = node->getParent()) {
        scaleX *= node->getScaleX();
        scaleY *= node->getScaleY();
    }
    // A mirrored view still covers a rectangle with positive sides.
    if (scaleX < 0) {
        origin.x += m_tViewSize.width * scaleX;
        scaleX = -scaleX;
    }
    if (scaleY < 0) {
        origin.y += m_tViewSize.height * scaleY;
        scaleY = -scaleY;
    }
    return CCRect(origin.x, origin.y, m_tViewSize.width * scaleX, m_tViewSize.height * scaleY);
}

void CCScrollView::setContainer(CCNode* pContainer) {
    if (!pContainer) {
        CCLog("CCScrollView::setContainer: null container ignored");
        return;
    }
    if (pContainer == m_pContainer) return;
    if (pContainer->getParent()) {
        CCLog("CCScrollView::setContainer: the container already has a parent; ignored");
        return;
    }
    // Runs while m_pContainer still points to the old container, which the view's own reference
    // keeps alive. The pointer is switched before addChild, or the new container would be put
    // inside the old one.
    removeAllChildrenWithCleanup(true);
    pContainer->retain();
    CC_SAFE_RELEASE(m_pContainer);
    m_pContainer = pContainer;
    addChild(m_pContainer);
    // Setting the same view size again recomputes the fling bounds for the new container's content
    // size.
    setViewSize(m_tViewSize);
}

// A null child is passed on to the base class, since reading its z-order and tag here would
// dereference it.
void CCScrollView::addChild(CCNode* child) {
    if (!child) {
        CCLayer::addChild(child);
        return;
    }
    addChild(child, child->getZOrder(), child->getTag());
}

void CCScrollView::addChild(CCNode* child, int zOrder) {
    if (!child) {
        CCLayer::addChild(child);
        return;
    }
    addChild(child, zOrder, child->getTag());
}

void CCScrollView::addChild(CCNode* child, int zOrder, int tag) {
    if (!child) {
        CCLayer::addChild(child, zOrder, tag);
        return;
    }
    // Offsets, bounds and zoom all take a node's position to be its lower-left corner, so the
    // anchor is forced for the container as well as for the children forwarded into it.
    child->ignoreAnchorPointForPosition(false);
    child->setAnchorPoint(CCPointZero);
    if (child == m_pContainer || !m_pContainer) {
        CCLayer::addChild(child, zOrder, tag);
    } else {
        m_pContainer->addChild(child, zOrder, tag);
    }
}

// Once a drag has moved, a second finger is refused, so a drag cannot turn into a pinch. Before
// that, a second finger starts one.
bool CCScrollView::ccTouchBegan(CCTouch* pTouch, CCEvent*) {
    if (!isVisible() || !pTouch || !m_pContainer) return false;
    if (m_pTouches->count() >= 2 || m_bTouchMoved || !getViewRect().containsPoint(pTouch->getLocation())) {
        return false;
    }
    if (!m_pTouches->containsObject(pTouch)) m_pTouches->addObject(pTouch);
    if (m_pTouches->count() == 1) {
        // A finger that lands stops a fling at once.
        unschedule(schedule_selector(CCScrollView::deaccelerateScrolling));
        m_tTouchPoint = convertTouchToNodeSpace(pTouch);
        m_bTouchMoved = false;
        m_bDragging = true;
        m_tScrollDistance = CCPointZero;
        // Zero marks that no pinch is active; setZoomScale and ccTouchMoved both test for it.
        m_fTouchLength = 0;
    } else {
        CCTouch* first = static_cast<CCTouch*>(m_pTouches->objectAtIndex(0));
        CCTouch* second = static_cast<CCTouch*>(m_pTouches->objectAtIndex(1));
        // World space here, unlike the view-space point stored for one finger. Clearing
        // m_bDragging below keeps the finger that remains after a pinch from starting a drag.
        m_tTouchPoint = (first->getLocation() + second->getLocation()) * 0.5f;
        m_fTouchLength = m_pContainer->convertTouchToNodeSpace(first).getDistance(
            m_pContainer->convertTouchToNodeSpace(second));
        m_bDragging = false;
    }
    return true;
}

void CCScrollView::ccTouchMoved(CCTouch* pTouch, CCEvent*) {
    if (!isVisible() || !m_pTouches->containsObject(pTouch)) return;
    if (m_pTouches->count() == 1 && m_bDragging) {
        CCPoint newPoint = convertTouchToNodeSpace(pTouch);
        CCPoint step = newPoint - m_tTouchPoint;
        float distance = m_eDirection == kCCScrollViewDirectionVertical     ? step.y
                         : m_eDirection == kCCScrollViewDirectionHorizontal ? step.x
                                                                            : step.getLength();
        // m_tTouchPoint stays where the finger went down until the threshold is met, so small
        // moves add up: steps of 3, 3 and 2 points give 3, 6 and then 8, and the third starts the
        // drag.
        if (!m_bTouchMoved && std::fabs(distance) < kCCScrollViewDragThreshold) return;
        // The move that starts a drag scrolls nothing, so the content does not jump.
        if (!m_bTouchMoved) step = CCPointZero;
        // Updated even when the finger is outside the view, so coming back in scrolls by one step
        // rather than by the whole distance travelled outside.
        m_tTouchPoint = newPoint;
        m_bTouchMoved = true;
        if (!getViewRect().containsPoint(pTouch->getLocation())) return;
        if (m_eDirection == kCCScrollViewDirectionVertical) step.x = 0;
        if (m_eDirection == kCCScrollViewDirectionHorizontal) step.y = 0;
        m_tScrollDistance = step;
        setContentOffset(m_pContainer->getPosition() + step);
    } else if (m_pTouches->count() == 2 && !m_bDragging && m_fTouchLength > 0) {
        CCTouch* first = static_cast<CCTouch*>(m_pTouches->objectAtIndex(0));
        CCTouch* second = static_cast<CCTouch*>(m_pTouches->objectAtIndex(1));
        float length = m_pContainer->convertTouchToNodeSpace(first).getDistance(
            m_pContainer->convertTouchToNodeSpace(second));
        // The length is measured in container space, which shrinks as the scale grows, so
        // multiplying by the current scale keeps the result steady. Starting at scale 1 with
        // fingers 100 apart, spreading to 150 gives 1 * 150 / 100 = 1.5; the next event measures
        // 100 at scale 1.5 and again gives 1.5, provided the scale limits allow it.
        setZoomScale(getZoomScale() * length / m_fTouchLength);
    }
}

void CCScrollView::ccTouchEnded(CCTouch* pTouch, CCEvent*) {
    // The bookkeeping runs even for a hidden view, or a lifted finger would stay tracked.
    if (m_pTouches->containsObject(pTouch)) {
        if (m_bPagingEnabled) {
            // A paging view never flings: it settles on a page at once.
            relocateContainer(true);
        } else if (m_pTouches->count() == 1) {
            // Runs before the touch is removed and the flags are cleared, because
            // trackedTouchEnded reads m_bTouchMoved to tell a drag from a tap. The fling it
            // schedules needs m_bDragging to be false by its first frame, which the code below
            // ensures.
            trackedTouchEnded(pTouch);
        }
        m_pTouches->removeObject(pTouch);
    }
    if (m_pTouches->count() < 2) m_fTouchLength = 0;
    if (m_pTouches->count() == 0) {
        m_bDragging = false;
        m_bTouchMoved = false;
    }
}

void CCScrollView::ccTouchCancelled(CCTouch* pTouch, CCEvent*) {
    if (!m_pTouches->containsObject(pTouch)) return;
    m_pTouches->removeObject(pTouch);
    if (m_pTouches->count() < 2) m_fTouchLength = 0;
    if (m_pTouches->count() == 0) {
        m_bDragging = false;
        m_bTouchMoved = false;
        // A cancelled drag must not leave the content beyond its edge.
        relocateIfOutOfBounds();
    }
}

std::string CCScrollView::describe() {
    CCPoint offset = getContentOffset();
    const CCSize& content = getContentSize();
    char buf[160];
    std::snprintf(buf, sizeof buf, " offset=(%g,%g) content=(%g,%g) direction=%d clipping=%d", offset.x,
                  offset.y, content.width, content.height, static_cast<int>(m_eDirection),
                  m_bClippingToBounds ? 1 : 0);
    return CCLayer::describe() + buf;
}

// With both bouncing and extend distance on, the offset passes through unchanged, and it is left
// to relocateContainer to bring the content back later.
CCPoint CCScrollView::clampedOffset(const CCPoint& offset) {
    if (m_bBounceable && m_bExtendDistance) return offset;
    CCPoint min = minContainerOffset();
    CCPoint max = maxContainerOffset();
    return CCPoint(std::max(min.x, std::min(max.x, offset.x)), std::max(min.y, std::min(max.y, offset.y)));
}

// Pages are chosen first and then clamped, so a page beyond the content falls back to the nearest
// bound. For content 100 wide and high in a 200-point view, min is 100 and max is 0: x ends at 0
// (left) and y at 100 (top).
CCPoint CCScrollView::relocatedOffset(const CCPoint& offset) {
    CCPoint min = minContainerOffset();
    CCPoint max = maxContainerOffset();
    CCPoint result = offset;
    if (m_bPagingEnabled) {
        result.x = pagedOffset(result.x, m_tViewSize.width, m_tScrollDistance.x,
                               m_eDirection == kCCScrollViewDirectionHorizontal);
        result.y = pagedOffset(result.y, m_tViewSize.height, m_tScrollDistance.y,
                               m_eDirection == kCCScrollViewDirectionVertical);
    }
    // The order of min and max matters when the content is smaller than the view: it then
    // sits at the left and at the top.
    if (scrollsHorizontally(m_eDirection)) result.x = std::min(std::max(result.x, min.x), max.x);
    if (scrollsVertically(m_eDirection)) result.y = std::max(std::min(result.y, max.y), min.y);
    return result;
}

// An animated call leads to m_scrollEnded in both cases: at the end of the move, or at once
// through relocationLeftContentInPlace when there is nothing to move.
void CCScrollView::relocateContainer(bool animated) {
    if (!m_pContainer) return;
    CCPoint current = m_pContainer->getPosition();
    CCPoint target = relocatedOffset(current);
    if (target.equals(current)) {
        relocationLeftContentInPlace(animated);
        return;
    }
    setContentOffset(target, animated);
}

void CCScrollView::relocationLeftContentInPlace(bool animated) {
    if (animated) m_scrollEnded(this);
}

void CCScrollView::trackedTouchEnded(CCTouch*) {
    if (m_bTouchMoved) {
        if (isVisible()) schedule(schedule_selector(CCScrollView::deaccelerateScrolling));
    } else {
        relocateIfOutOfBounds();
    }
}

// Each frame moves by the remaining step, shrinks it, then tests whether to stop. A release step
// of 10 points with the stock stop distance of 1 takes 45 frames and covers about 180 points if no
// bound is reached first.
void CCScrollView::deaccelerateScrolling(float) {
    if (m_bDragging || !m_pContainer) {
        unschedule(schedule_selector(CCScrollView::deaccelerateScrolling));
        return;
    }
    CCPoint maxInset = m_bBounceable ? m_fMaxInset : maxContainerOffset();
    CCPoint minInset = m_bBounceable ? m_fMinInset : minContainerOffset();
    setContentOffset(m_pContainer->getPosition() + m_tScrollDistance);
    m_tScrollDistance = m_tScrollDistance * kCCScrollViewDecelerationRate;
    CCPoint position = m_pContainer->getPosition();
    float stop = decelerationStopDistance();
    bool slow = std::fabs(m_tScrollDistance.x) <= stop && std::fabs(m_tScrollDistance.y) <= stop;
    bool atBound =
        (scrollsHorizontally(m_eDirection) && (position.x >= maxInset.x || position.x <= minInset.x)) ||
        (scrollsVertically(m_eDirection) && (position.y >= maxInset.y || position.y <= minInset.y));
    if (slow || atBound) {
        unschedule(schedule_selector(CCScrollView::deaccelerateScrolling));
        // The timer is removed before settling, so the fling does not keep pushing the content
        // during the move back.
        relocateContainer(true);
    }
}

bool CCScrollView::isDecelerating() {
    CCScheduler* scheduler = getScheduler();
    return scheduler && scheduler->isScheduled(schedule_selector(CCScrollView::deaccelerateScrolling), this);
}

void CCScrollView::notifyDidScroll() {
    if (m_pDelegate) m_pDelegate->scrollViewDidScroll(this);
    m_scrollDidScroll(this);
}

// A drag ends only the per-frame reports; the container's action is not stopped here, and its
// callback still makes the final report.
void CCScrollView::performedAnimatedScroll(float) {
    if (m_bDragging) {
        unschedule(schedule_selector(CCScrollView::performedAnimatedScroll));
        return;
    }
    notifyDidScroll();
}

// The timer is removed before the listeners run. A listener may start another animated scroll, and
// unscheduling afterwards would silence that scroll's per-frame reports.
void CCScrollView::stoppedAnimatedScroll(CCNode*) {
    unschedule(schedule_selector(CCScrollView::performedAnimatedScroll));
    notifyDidScroll();
    m_scrollEnded(this);
    animatedScrollDidStop();
}

// Page n sits at offset -n * side. With side 200 and position -250, a fling step of -8 gives 1 + 1
// = 2, so -400; a step of +8 gives page 1, so -200. A slow release rounds to the nearest page:
// (250 + 100) / 200 truncates to 1, again -200.
float CCScrollView::pagedOffset(float position, float side, float step, bool alongTheAxis) {
    // A view without size has no pages (and nothing to divide by): the content stays put.
    if (!(side > 0)) return position;
    int page;
    if (alongTheAxis && std::fabs(step) > kCCScrollViewPagingFlingStep) {
        // Dragging towards negative offsets brings the next page into view.
        page = static_cast<int>(-position / side) + (step < 0 ? 1 : 0);
    } else {
        page = static_cast<int>((-position + side / 2) / side);
    }
    return -page * side;
}

// Unlike relocateContainer(true), this stays silent when the content is already in place, so a
// plain tap does not report m_scrollEnded. With paging on, resting between two pages also counts
// as out of place.
void CCScrollView::relocateIfOutOfBounds() {
    if (!m_pContainer) return;
    CCPoint current = m_pContainer->getPosition();
    if (!relocatedOffset(current).equals(current)) relocateContainer(true);
}

void CCScrollView::forgetTouches() {
    m_pTouches->removeAllObjects();
    m_bDragging = false;
    m_bTouchMoved = false;
    m_fTouchLength = 0;
}

}  // namespace extension
}  // namespace cocos2d
