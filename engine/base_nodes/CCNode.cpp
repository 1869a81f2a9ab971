/*
 * Implements a tree of nodes, each with a place in its parent's space, a child list and links to
 * an action manager and a scheduler. Enter, exit, cleanup and drawing travel down to the children,
 * while coordinates are converted by combining matrices from the node up to the root. Setters mark
 * the cached matrix stale and nodeToParentTransform rebuilds it on demand; child order is likewise
 * sorted late, in visit. Call-backs may change the tree, so the enter and exit walks use retained
 * copies of the child list and check the parent again.
 */
#include "base_nodes/CCNode.h"

#include <cxxabi.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <typeinfo>
#include <vector>

#include "CCDirector.h"
#include "CCScheduler.h"
#include "actions/CCAction.h"
#include "actions/CCActionManager.h"
#include "base_nodes/CCSceneLookupAudit.h"
#include "include/ccMacros.h"
#include "platform/CCCommon.h"
#include "touch_dispatcher/CCTouch.h"

namespace cocos2d {

namespace {

// Shared by all nodes and raised on each add or reorder, so among siblings of equal z the one
// added or moved last sorts last.
unsigned int s_globalOrderOfArrival = 1;

// The anchor point as a position in the node's own space.
CCPoint anchorInPoints(const CCSize& contentSize, const CCPoint& anchorPoint) {
    // A 200 by 100 node with anchor (0.5, 0.5) gives (100, 50).
    return CCPoint(contentSize.width * anchorPoint.x, contentSize.height * anchorPoint.y);
}

// Children as they are now, each retained for the duration of a walk that may change them.
class ChildSnapshot {
public:
    explicit ChildSnapshot(CCArray* children) {
        if (!children) return;
        m_nodes.reserve(children->count());
        for (CCObject* o : children->data()) {
            o->retain();
            m_nodes.push_back(static_cast<CCNode*>(o));
        }
    }
    // May destroy children: for one detached during the walk this can be the last reference.
    ~ChildSnapshot() {
        for (CCNode* n : m_nodes) n->release();
    }
    const std::vector<CCNode*>& nodes() const { return m_nodes; }

private:
    std::vector<CCNode*> m_nodes;
};

}  // namespace

CCNode::CCNode() : m_sTransform(CCAffineTransformIdentity), m_sInverse(CCAffineTransformIdentity) {
    CCDirector* director = CCDirector::sharedDirector();
    m_pActionManager = director->getActionManager();
    CC_SAFE_RETAIN(m_pActionManager);
    m_pScheduler = director->getScheduler();
    CC_SAFE_RETAIN(m_pScheduler);
}

CCNode::~CCNode() {
    if (scenelookup::watching()) scenelookup::nodeGone(this);
    CC_SAFE_RELEASE(m_pActionManager);
    CC_SAFE_RELEASE(m_pScheduler);
    CC_SAFE_RELEASE(m_pUserObject);
    if (m_pChildren) {
        // A child may outlive this node through another reference, so its parent pointer is
        // cleared before the list lets go of it.
        for (CCObject* o : m_pChildren->data()) static_cast<CCNode*>(o)->m_pParent = nullptr;
        m_pChildren->release();
    }
}

bool CCNode::init() {
    return true;
}

CCNode* CCNode::create() {
    CCNode* node = new CCNode();
    return ccAutoreleaseIfInit(node, node->init());
}

// Uses the run-time type, so a subclass reports its own name. When demangling fails the raw name
// is used.
std::string CCNode::typeName() const {
    const char* mangled = typeid(*this).name();
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                     std::free);
    std::string name = status == 0 && demangled ? demangled.get() : mangled;
    // Stripped in this order, so cocos2d::(anonymous namespace)::Foo becomes Foo.
    for (const std::string prefix : {"cocos2d::", "(anonymous namespace)::"}) {
        if (name.compare(0, prefix.size(), prefix) == 0) name.erase(0, prefix.size());
    }
    return name;
}

std::string CCNode::describe() {
    char buf[320];
    // snprintf returns the length the full text needs, which can exceed the buffer. So n is
    // checked before each append; otherwise the remaining size would wrap to a huge value.
    int n = std::snprintf(buf, sizeof buf, " tag=%d z=%d visible=%d pos=(%g,%g) size=(%g,%g)", m_nTag,
                          m_nZOrder, m_bVisible ? 1 : 0, m_obPosition.x, m_obPosition.y,
                          m_obContentSize.width, m_obContentSize.height);
    // Transforms only when they differ from the identity, to keep dumps short.
    if (m_fRotation != 0 && n > 0 && n < static_cast<int>(sizeof buf)) {
        n += std::snprintf(buf + n, sizeof buf - static_cast<size_t>(n), " rot=%g", m_fRotation);
    }
    if ((m_fScaleX != 1 || m_fScaleY != 1) && n > 0 && n < static_cast<int>(sizeof buf)) {
        std::snprintf(buf + n, sizeof buf - static_cast<size_t>(n), " scale=(%g,%g)", m_fScaleX, m_fScaleY);
    }
    return typeName() + buf;
}

// Counts as a reorder even when z is unchanged: under a parent the node gets a new arrival number
// and moves after its siblings of equal z.
void CCNode::setZOrder(int z) {
    _setZOrder(z);
    if (m_pParent) m_pParent->reorderChild(this, z);
}

void CCNode::setScaleX(float s) {
    m_fScaleX = s;
    // Needed after each change, as nodeToParentTransform returns its cached matrix until the node
    // is marked.
    markTransformDirty();
}

void CCNode::setScaleY(float s) {
    m_fScaleY = s;
    markTransformDirty();
}

void CCNode::setScale(float scale) {
    m_fScaleX = m_fScaleY = scale;
    markTransformDirty();
}

void CCNode::setScale(float sx, float sy) {
    m_fScaleX = sx;
    m_fScaleY = sy;
    markTransformDirty();
}

// Reports the x factor only: after setScale(2, 3) it returns 2.
float CCNode::getScale() const {
    return m_fScaleX;
}

void CCNode::setPosition(const CCPoint& position) {
    m_obPosition = position;
    markTransformDirty();
}

void CCNode::setPosition(float x, float y) {
    setPosition(CCPoint(x, y));
}

void CCNode::getPosition(float* x, float* y) const {
    if (x) *x = m_obPosition.x;
    if (y) *y = m_obPosition.y;
}

void CCNode::setPositionX(float x) {
    setPosition(CCPoint(x, m_obPosition.y));
}

void CCNode::setPositionY(float y) {
    setPosition(CCPoint(m_obPosition.x, y));
}

void CCNode::setSkewX(float s) {
    m_fSkewX = s;
    markTransformDirty();
}

void CCNode::setSkewY(float s) {
    m_fSkewY = s;
    markTransformDirty();
}

void CCNode::setAnchorPoint(const CCPoint& point) {
    if (point.equals(m_obAnchorPoint)) return;
    m_obAnchorPoint = point;
    // The transform works with the anchor in points. The value depends on size and anchor, so
    // setContentSize refreshes it too.
    m_obAnchorPointInPoints = anchorInPoints(m_obContentSize, m_obAnchorPoint);
    markTransformDirty();
}

void CCNode::setContentSize(const CCSize& size) {
    if (size.equals(m_obContentSize)) return;
    m_obContentSize = size;
    m_obAnchorPointInPoints = anchorInPoints(m_obContentSize, m_obAnchorPoint);
    markTransformDirty();
}

void CCNode::setRotation(float r) {
    m_fRotation = r;
    markTransformDirty();
}

void CCNode::ignoreAnchorPointForPosition(bool ignore) {
    if (ignore == m_bIgnoreAnchorPointForPosition) return;
    m_bIgnoreAnchorPointForPosition = ignore;
    markTransformDirty();
}

void CCNode::centerInParent() {
    if (!m_pParent) {
        CCLog("CCNode::centerInParent: the node has no parent");
        return;
    }
    const CCSize& parentSize = m_pParent->getContentSize();
    // Gives the place of the node's corner: a 100 by 50 node in a 480 by 320 parent goes to (190,
    // 135). Anchor and scale do not enter into it.
    setPosition((parentSize.width - m_obContentSize.width) * 0.5f,
                (parentSize.height - m_obContentSize.height) * 0.5f);
}

void CCNode::setCenter(CCPoint center, CCSize size) {
    setPosition(center.x - size.width * 0.5f, center.y - size.height * 0.5f);
}

void CCNode::childrenAlloc() {
    if (!m_pChildren) {
        m_pChildren = new CCArray();
        m_pChildren->initWithCapacity(4);
    }
}

CCArray* CCNode::getChildren() {
    childrenAlloc();
    return m_pChildren;
}

unsigned int CCNode::getChildrenCount() const {
    return m_pChildren ? m_pChildren->count() : 0;
}

// Searches direct children only and returns the first match in list order, which can change when
// the children are sorted.
CCNode* CCNode::getChildByTag(int tag) {
    if (!m_pChildren) {
        if (scenelookup::watching()) scenelookup::lookupMissed(this, tag);
        return nullptr;
    }
    for (CCObject* o : m_pChildren->data()) {
        CCNode* child = static_cast<CCNode*>(o);
        if (child->m_nTag == tag) return child;
    }
    if (scenelookup::watching()) scenelookup::lookupMissed(this, tag);
    return nullptr;
}

void CCNode::addChild(CCNode* child) {
    if (!child) {
        CCLog("CCNode::addChild: null child ignored");
        return;
    }
    addChild(child, child->m_nZOrder, child->m_nTag);
}

void CCNode::addChild(CCNode* child, int zOrder) {
    if (!child) {
        CCLog("CCNode::addChild: null child ignored");
        return;
    }
    addChild(child, zOrder, child->m_nTag);
}

// Takes a child only if it has no parent yet. The child is listed, tagged and linked to its parent
// before onEnter, so its enter code can already use them. Under a parent that is not running, the
// enter calls wait until the parent itself enters.
void CCNode::addChild(CCNode* child, int zOrder, int tag) {
    if (!child) {
        CCLog("CCNode::addChild: null child ignored");
        return;
    }
    if (child->m_pParent) {
        CCLog("CCNode::addChild: child (tag %d) already has a parent; not added", child->m_nTag);
        return;
    }
    if (child == this) {
        CCLog("CCNode::addChild: a node cannot be its own child");
        return;
    }
    childrenAlloc();
    insertChild(child, zOrder);
    child->m_nTag = tag;
    child->setParent(this);
    child->setOrderOfArrival(s_globalOrderOfArrival++);
    if (scenelookup::watching()) scenelookup::childAdded(this, tag);
    if (m_bRunning) {
        child->onEnter();
        child->onEnterTransitionDidFinish();
    }
}

void CCNode::insertChild(CCNode* child, int z) {
    m_bReorderChildDirty = true;
    m_pChildren->addObject(child);
    child->_setZOrder(z);
}

void CCNode::removeFromParent() {
    removeFromParentAndCleanup(true);
}

void CCNode::removeFromParentAndCleanup(bool cleanup) {
    if (m_pParent) m_pParent->removeChild(this, cleanup);
}

void CCNode::removeChild(CCNode* child) {
    removeChild(child, true);
}

// With cleanup false the child's actions and timers stay registered, paused by onExit if this node
// was running, and go on when the child enters again. The action manager keeps the child alive
// while it has actions.
void CCNode::removeChild(CCNode* child, bool cleanup) {
    if (!child || !m_pChildren) return;
    if (m_pChildren->containsObject(child)) detachChild(child, cleanup);
}

void CCNode::removeChildByTag(int tag) {
    removeChildByTag(tag, true);
}

void CCNode::removeChildByTag(int tag, bool cleanup) {
    CCNode* child = nullptr;
    {
        scenelookup::Quiet quiet;
        child = getChildByTag(tag);
    }
    if (!child) {
        CCLog("cocos2d: removeChildByTag(tag = %d): child not found!", tag);
        return;
    }
    removeChild(child, cleanup);
}

void CCNode::removeAllChildren() {
    removeAllChildrenWithCleanup(true);
}

void CCNode::removeAllChildrenWithCleanup(bool cleanup) {
    if (!m_pChildren || m_pChildren->count() == 0) return;
    // Children added by call-backs during the walk are not in the snapshot and stay.
    ChildSnapshot snapshot(m_pChildren);
    for (CCNode* child : snapshot.nodes()) {
        if (child->m_pParent != this) continue;
        if (m_bRunning) {
            child->onExitTransitionDidStart();
            child->onExit();
        }
        if (cleanup) child->cleanup();
        // Checked again, as the exit and cleanup calls above can detach the child.
        if (child->m_pParent == this) {
            child->setParent(nullptr);
            m_pChildren->removeObject(child);
        }
    }
}

void CCNode::detachChild(CCNode* child, bool doCleanup) {
    // Removing the child from the list may drop the last other reference; this one keeps it alive
    // to the end.
    child->retain();
    if (m_bRunning) {
        child->onExitTransitionDidStart();
        child->onExit();
    }
    if (doCleanup) child->cleanup();
    // The exit calls may already have taken the child out.
    if (child->m_pParent == this) {
        child->setParent(nullptr);
        m_pChildren->removeObject(child);
    }
    child->release();
}

void CCNode::reorderChild(CCNode* child, int zOrder) {
    if (!child || !m_pChildren || !m_pChildren->containsObject(child)) {
        CCLog("CCNode::reorderChild: not a child of this node");
        return;
    }
    m_bReorderChildDirty = true;
    child->setOrderOfArrival(s_globalOrderOfArrival++);
    // Not setZOrder, which would call back into reorderChild without end.
    child->_setZOrder(zOrder);
}

// Orders by z, then by arrival: z/arrival pairs 0/5, -1/9, 0/3 become -1/9, 0/3, 0/5. Does nothing
// while the dirty flag is clear, so adding many children between two visits costs one sort.
void CCNode::sortAllChildren() {
    if (!m_bReorderChildDirty || !m_pChildren) return;
    std::vector<CCObject*>& items = m_pChildren->mutableData();
    std::stable_sort(items.begin(), items.end(), [](CCObject* a, CCObject* b) {
        CCNode* na = static_cast<CCNode*>(a);
        CCNode* nb = static_cast<CCNode*>(b);
        if (na->m_nZOrder != nb->m_nZOrder) return na->m_nZOrder < nb->m_nZOrder;
        return na->m_uOrderOfArrival < nb->m_uOrderOfArrival;
    });
    m_bReorderChildDirty = false;
}

void CCNode::setUserObject(CCObject* pUserObject) {
    // Retained before the old one is released, so passing the object already held does not destroy
    // it.
    CC_SAFE_RETAIN(pUserObject);
    CC_SAFE_RELEASE(m_pUserObject);
    m_pUserObject = pUserObject;
}

// Children enter before this node's own timers and actions resume. An override has to call this
// version, or the children are not entered and m_bRunning stays false.
void CCNode::onEnter() {
    ChildSnapshot snapshot(m_pChildren);
    for (CCNode* child : snapshot.nodes()) {
        if (child->m_pParent == this && !child->m_bRunning) child->onEnter();
    }
    resumeSchedulerAndActions();
    m_bRunning = true;
}

void CCNode::onEnterTransitionDidFinish() {
    ChildSnapshot snapshot(m_pChildren);
    for (CCNode* child : snapshot.nodes()) {
        if (child->m_pParent == this) child->onEnterTransitionDidFinish();
    }
}

void CCNode::onExitTransitionDidStart() {
    ChildSnapshot snapshot(m_pChildren);
    for (CCNode* child : snapshot.nodes()) {
        if (child->m_pParent == this) child->onExitTransitionDidStart();
    }
}

// Runs in the opposite order to onEnter: this node pauses and stops counting as running first, so
// a child added during the walk is not entered.
void CCNode::onExit() {
    pauseSchedulerAndActions();
    m_bRunning = false;
    ChildSnapshot snapshot(m_pChildren);
    for (CCNode* child : snapshot.nodes()) {
        if (child->m_pParent == this && child->m_bRunning) child->onExit();
    }
}

// Goes through the whole subtree, running or not. Actions are dropped without their stop call.
void CCNode::cleanup() {
    stopAllActions();
    unscheduleAllSelectors();
    ChildSnapshot snapshot(m_pChildren);
    for (CCNode* child : snapshot.nodes()) child->cleanup();
}

void CCNode::visit() {
    if (!m_bVisible) return;
    sortAllChildren();
    if (!m_pChildren || m_pChildren->count() == 0) {
        draw();
        return;
    }
    // Children below zero first, then this node, then the rest, as drawing would go.
    const std::vector<CCObject*>& items = m_pChildren->data();
    size_t i = 0;
    // Relies on the sort: the first child with z 0 or more ends this part. Children at -1, 0 and 2
    // draw as -1, this node, 0, 2.
    for (; i < items.size(); ++i) {
        CCNode* child = static_cast<CCNode*>(items[i]);
        if (child->m_nZOrder >= 0) break;
        child->visit();
    }
    draw();
    for (; i < m_pChildren->count(); ++i) static_cast<CCNode*>(m_pChildren->data()[i])->visit();
}

CCRect CCNode::boundingBox() {
    CCRect rect(0, 0, m_obContentSize.width, m_obContentSize.height);
    return CCRectApplyAffineTransform(rect, nodeToParentTransform());
}

void CCNode::setActionManager(CCActionManager* actionManager) {
    if (actionManager == m_pActionManager) return;
    // The old manager holds these actions and the new one does not know them, so they are dropped
    // rather than moved.
    stopAllActions();
    CC_SAFE_RETAIN(actionManager);
    CC_SAFE_RELEASE(m_pActionManager);
    m_pActionManager = actionManager;
}

CCAction* CCNode::runAction(CCAction* action) {
    if (!action) {
        CCLog("CCNode::runAction: null action ignored");
        return nullptr;
    }
    // While the node is not running the action is added paused, and onEnter resumes it. If the
    // node already has actions, their paused state holds for the new one as well.
    if (m_pActionManager) m_pActionManager->addAction(action, this, !m_bRunning);
    return action;
}

void CCNode::stopAllActions() {
    if (m_pActionManager) m_pActionManager->removeAllActionsFromTarget(this);
}

// The manager goes by the target the action reports, so an action running on another node is
// stopped too.
void CCNode::stopAction(CCAction* action) {
    if (m_pActionManager) m_pActionManager->removeAction(action);
}

void CCNode::stopActionByTag(int tag) {
    if (tag == kCCActionTagInvalid) {
        CCLog("CCNode::stopActionByTag: invalid tag");
        return;
    }
    if (m_pActionManager) m_pActionManager->removeActionByTag(static_cast<unsigned int>(tag), this);
}

CCAction* CCNode::getActionByTag(int tag) {
    if (tag == kCCActionTagInvalid) {
        CCLog("CCNode::getActionByTag: invalid tag");
        return nullptr;
    }
    return m_pActionManager ? m_pActionManager->getActionByTag(static_cast<unsigned int>(tag), this)
                            : nullptr;
}

unsigned int CCNode::numberOfRunningActions() {
    return m_pActionManager ? m_pActionManager->numberOfRunningActionsInTarget(this) : 0;
}

void CCNode::setScheduler(CCScheduler* scheduler) {
    if (scheduler == m_pScheduler) return;
    unscheduleAllSelectors();
    CC_SAFE_RETAIN(scheduler);
    CC_SAFE_RELEASE(m_pScheduler);
    m_pScheduler = scheduler;
}

bool CCNode::isScheduled(SEL_SCHEDULE selector) {
    return m_pScheduler && m_pScheduler->isScheduled(selector, this);
}

void CCNode::scheduleUpdate() {
    scheduleUpdateWithPriority(0);
}

void CCNode::scheduleUpdateWithPriority(int priority) {
    if (m_pScheduler) m_pScheduler->scheduleUpdateForTarget(this, priority, !m_bRunning);
}

void CCNode::unscheduleUpdate() {
    if (m_pScheduler) m_pScheduler->unscheduleUpdateForTarget(this);
}

void CCNode::schedule(SEL_SCHEDULE selector) {
    schedule(selector, 0.0f, kCCRepeatForever, 0.0f);
}

void CCNode::schedule(SEL_SCHEDULE selector, float interval) {
    schedule(selector, interval, kCCRepeatForever, 0.0f);
}

// The other schedule overloads and scheduleOnce end here. repeat counts the runs after the first,
// so 0 means a single call. While the node is not running the timer is registered paused.
void CCNode::schedule(SEL_SCHEDULE selector, float interval, unsigned int repeat, float delay) {
    if (!selector) {
        CCLog("CCNode::schedule: null selector ignored");
        return;
    }
    if (interval < 0) {
        CCLog("CCNode::schedule: negative interval %g taken as 0", interval);
        interval = 0;
    }
    if (m_pScheduler) m_pScheduler->scheduleSelector(selector, this, interval, repeat, delay, !m_bRunning);
}

void CCNode::scheduleOnce(SEL_SCHEDULE selector, float delay) {
    schedule(selector, 0.0f, 0, delay);
}

void CCNode::unschedule(SEL_SCHEDULE selector) {
    if (selector && m_pScheduler) m_pScheduler->unscheduleSelector(selector, this);
}

void CCNode::unscheduleAllSelectors() {
    if (m_pScheduler) m_pScheduler->unscheduleAllForTarget(this);
}

void CCNode::resumeSchedulerAndActions() {
    if (m_pScheduler) m_pScheduler->resumeTarget(this);
    if (m_pActionManager) m_pActionManager->resumeTarget(this);
}

void CCNode::pauseSchedulerAndActions() {
    if (m_pScheduler) m_pScheduler->pauseTarget(this);
    if (m_pActionManager) m_pActionManager->pauseTarget(this);
}

// Scales and rotates about the anchor, which lands on the position. With position (100, 50),
// anchor in points (20, 10), scale 2 and no rotation, the offset is 100 - 40 = 60 and 50 - 20 =
// 30; the anchor then maps to 60 + 40 = 100 and 30 + 20 = 50.
CCAffineTransform CCNode::nodeToParentTransform() {
    if (!m_bTransformDirty) return m_sTransform;
    float x = m_obPosition.x;
    float y = m_obPosition.y;
    if (m_bIgnoreAnchorPointForPosition) {
        // Without scale or rotation this cancels the anchor shift below, so the node's corner sits
        // on the position. Turning and scaling still go about the anchor.
        x += m_obAnchorPointInPoints.x;
        y += m_obAnchorPointInPoints.y;
    }
    // Clockwise degrees: the matrix turns by the negative angle.
    float c = 1, s = 0;
    if (m_fRotation != 0) {
        // For 90 degrees c is 0 and s is -1, so the x axis (1, 0) turns to (0, -1).
        float radians = -CC_DEGREES_TO_RADIANS(m_fRotation);
        c = std::cos(radians);
        s = std::sin(radians);
    }
    bool needsSkew = m_fSkewX != 0 || m_fSkewY != 0;
    const CCPoint& ap = m_obAnchorPointInPoints;
    // Without skew the anchor shift is folded into x and y here. With skew the shift has to be
    // skewed as well, so it is applied after the matrices are combined.
    if (!needsSkew && (ap.x != 0 || ap.y != 0)) {
        x += c * -ap.x * m_fScaleX + -s * -ap.y * m_fScaleY;
        y += s * -ap.x * m_fScaleX + c * -ap.y * m_fScaleY;
    }
    m_sTransform = CCAffineTransformMake(c * m_fScaleX, s * m_fScaleX, -s * m_fScaleY, c * m_fScaleY, x, y);
    if (needsSkew) {
        CCAffineTransform skew = CCAffineTransformMake(1.0f, std::tan(CC_DEGREES_TO_RADIANS(m_fSkewY)),
                                                       std::tan(CC_DEGREES_TO_RADIANS(m_fSkewX)), 1.0f, 0, 0);
        m_sTransform = CCAffineTransformConcat(skew, m_sTransform);
        if (ap.x != 0 || ap.y != 0) m_sTransform = CCAffineTransformTranslate(m_sTransform, -ap.x, -ap.y);
    }
    m_bTransformDirty = false;
    return m_sTransform;
}

CCAffineTransform CCNode::parentToNodeTransform() {
    // nodeToParentTransform clears only its own flag, so m_bInverseDirty still tells that the
    // inverse is older than the matrix.
    if (m_bInverseDirty || m_bTransformDirty) {
        m_sInverse = CCAffineTransformInvert(nodeToParentTransform());
        m_bInverseDirty = false;
    }
    return m_sInverse;
}

CCAffineTransform CCNode::nodeToWorldTransform() {
    CCAffineTransform t = nodeToParentTransform();
    // Nearest parent first, as each matrix maps into the space of the next. For plain shifts, (10,
    // 5) inside (100, 50) gives (110, 55). The product is rebuilt on each call.
    for (CCNode* p = m_pParent; p; p = p->getParent())
        t = CCAffineTransformConcat(t, p->nodeToParentTransform());
    return t;
}

CCAffineTransform CCNode::worldToNodeTransform() {
    return CCAffineTransformInvert(nodeToWorldTransform());
}

CCPoint CCNode::convertToNodeSpace(const CCPoint& worldPoint) {
    return CCPointApplyAffineTransform(worldPoint, worldToNodeTransform());
}

CCPoint CCNode::convertToWorldSpace(const CCPoint& nodePoint) {
    return CCPointApplyAffineTransform(nodePoint, nodeToWorldTransform());
}

// Measured from the anchor: with the anchor at (20, 10) in points, node point (25, 10) becomes (5,
// 0).
CCPoint CCNode::convertToNodeSpaceAR(const CCPoint& worldPoint) {
    return convertToNodeSpace(worldPoint) - m_obAnchorPointInPoints;
}

CCPoint CCNode::convertToWorldSpaceAR(const CCPoint& nodePoint) {
    // The shift comes first, because the matrix expects points measured from the node's corner.
    return convertToWorldSpace(nodePoint + m_obAnchorPointInPoints);
}

CCPoint CCNode::convertTouchToNodeSpace(CCTouch* touch) {
    if (!touch) return CCPointZero;
    return convertToNodeSpace(touch->getLocation());
}

CCPoint CCNode::convertTouchToNodeSpaceAR(CCTouch* touch) {
    if (!touch) return CCPointZero;
    return convertToNodeSpaceAR(touch->getLocation());
}

}  // namespace cocos2d
