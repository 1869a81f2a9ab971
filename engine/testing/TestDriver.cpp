/*
 * Steps the engine by hand and reports what it shows. Construction resets the shared engine state
 * and then sets up the window; from there each frame is one director main loop, and the other
 * clock calls all come down to advanceFrame. Touch calls funnel into injectTouch, which turns a
 * design point into a frame point and hands it to the view. The dump walks the node tree from a
 * given node and writes one line for each. Since the state is process-wide, a second driver made
 * while one is alive resets the engine under the first.
 */
#include "testing/TestDriver.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "CCDirector.h"
#include "SimpleAudioEngine.h"
#include "base_nodes/CCNode.h"
#include "cocoa/CCAutoreleasePool.h"
#include "dragonbones/Cocos2dxFactory.h"
#include "layers_scenes_transitions_nodes/CCScene.h"
#include "platform/CCCommon.h"
#include "platform/CCTime.h"
#include "touch_dispatcher/CCTouchDelegateProtocol.h"
#include "touch_dispatcher/CCTouchDispatcher.h"
#include "support/CCNotificationCenter.h"
#include "support/user_default/CCUserDefault.h"
#include "shaders/CCShaderCache.h"
#include "sprite_nodes/CCAnimationCache.h"
#include "sprite_nodes/CCSpriteFrameCache.h"
#include "textures/CCTextureCache.h"

namespace cocos2d {
namespace headless {

namespace {

// Hundredths are enough to aim a touch, and keep float noise out of the dump.
float rounded(float v) {
    // Halves round away from zero, so 1.125 gives 1.13. A value such as -0.001 rounds to negative
    // zero, which the next line turns into plain 0.
    const float r = std::round(v * 100.0f) / 100.0f;
    return r == 0 ? 0.0f : r;  // no "-0"
}

// Where the node lies on the screen: its anchor and its box in world (design) points.
std::string placement(CCNode* node) {
    const CCSize& size = node->getContentSize();
    // The box is upright in world space, so a rotated node prints the rectangle that encloses it,
    // not its own corners.
    const CCRect box =
        CCRectApplyAffineTransform(CCRect(0, 0, size.width, size.height), node->nodeToWorldTransform());
    char buf[160];
    std::snprintf(buf, sizeof buf, " anchor=(%g,%g) world=(%g,%g,%g,%g)", rounded(node->getAnchorPoint().x),
                  rounded(node->getAnchorPoint().y), rounded(box.getMinX()), rounded(box.getMinY()),
                  rounded(box.getMaxX()), rounded(box.getMaxY()));
    return buf;
}

// Who is asked first for a touch: a script reads which of two overlapping controls gets it.
struct TouchOrder {
    explicit TouchOrder(bool shown)
        : dispatcher(shown ? CCDirector::sharedDirector()->getTouchDispatcher() : nullptr),
          targeted(dispatcher ? dispatcher->targetedDelegatesInOrder() : std::vector<CCTouchDelegate*>()) {}

    // Must stay declared before targeted: members are initialised in declaration order, and the
    // list is read through this pointer. The list is fetched once per dump, so all nodes are
    // placed against the same order.
    CCTouchDispatcher* dispatcher;  // null: touches left out of the dump
    std::vector<CCTouchDelegate*> targeted;

    // " touch=P@K": the priority and the place in the serving order of targeted handlers (0 is
    // asked first), "@std" for a standard handler; empty when the node takes no touches.
    std::string of(CCNode* node) const {
        // Not every node is a touch delegate, so the cast may give null, and such a node gets no
        // touch text.
        auto* delegate = dynamic_cast<CCTouchDelegate*>(node);
        if (!dispatcher || !delegate || !dispatcher->isRegistered(delegate)) return "";
        const auto at = std::find(targeted.begin(), targeted.end(), delegate);
        const std::string place =
            at == targeted.end() ? std::string("std") : std::to_string(at - targeted.begin());
        return " touch=" + std::to_string(dispatcher->priorityOf(delegate)) + "@" + place;
    }
};

void dumpInto(CCNode* node, int depth, const TouchOrder& touches, std::string& out) {
    out.append(static_cast<size_t>(depth) * 2, ' ');
    out += node->describe();
    out += placement(node);
    out += touches.of(node);
    out += '\n';
    if (node->getChildrenCount() == 0) return;
    CCArray* children = node->getChildren();
    // A copy is sorted, so that dumping does not reorder the node's own children.
    std::vector<CCNode*> ordered;
    for (CCObject* o : children->data()) ordered.push_back(static_cast<CCNode*>(o));
    // Lower z comes first, and equal z falls back to arrival. Children with (z, arrival) of (1,5),
    // (0,7), (1,2) come out as (0,7), (1,2), (1,5).
    std::stable_sort(ordered.begin(), ordered.end(), [](CCNode* a, CCNode* b) {
        if (a->getZOrder() != b->getZOrder()) return a->getZOrder() < b->getZOrder();
        return a->getOrderOfArrival() < b->getOrderOfArrival();
    });
    // The parent's line is already written, so it precedes even children with a negative z and the
    // indentation reads as a tree.
    for (CCNode* child : ordered) dumpInto(child, depth + 1, touches, out);
}

}  // namespace

TestDriver::TestDriver() : TestDriver(Options()) {}

TestDriver::TestDriver(const Options& options) : m_options(options) {
    // A zero or negative interval would stop the clock and break the division in advanceSeconds.
    if (m_options.frameInterval <= 0) m_options.frameInterval = 0.05f;
    // The reset goes first so that the window settings land on a fresh director.
    resetEngine();
    setUpWindow();
}

TestDriver::~TestDriver() {
    resetEngine();
}

void TestDriver::resetEngine() {
    CCDirector::sharedDirector()->resetForTesting();
    CCNotificationCenter::purgeNotificationCenter();
    CocosDenshion::SimpleAudioEngine::end();
    CCUserDefault::purgeSharedUserDefault();
    CCTime::unpinWallClock();
    // Caches go after the scenes, whose nodes hold their textures, frames and programs.
    dragonBones::Cocos2dxFactory::destroyFactory();
    CCAnimationCache::purgeSharedAnimationCache();
    CCSpriteFrameCache::purgeSharedSpriteFrameCache();
    CCTextureCache::purgeSharedTextureCache();
    CCShaderCache::purgeSharedShaderCache();
    // Emptied last, so that objects put in the pool during the steps above are released too.
    CCAutoreleasePool::sharedPool()->clear();
}

void TestDriver::setUpWindow() {
    CCEGLView* view = CCEGLView::sharedOpenGLView();
    // The design resolution is fitted into the frame, so the frame size has to be known first.
    view->setFrameSize(m_options.frameSize.width, m_options.frameSize.height);
    view->setDesignResolutionSize(m_options.designSize.width, m_options.designSize.height, m_options.policy);
    CCDirector* director = CCDirector::sharedDirector();
    director->setOpenGLView(view);
    director->onDesignResolutionChanged(view);
    director->setAnimationInterval(m_options.frameInterval);
}

void TestDriver::runScene(CCScene* scene) {
    if (!scene) {
        CCLog("TestDriver::runScene: null scene");
        return;
    }
    CCDirector* director = CCDirector::sharedDirector();
    // A scene may be on the director's stack before it is the running one, so both are checked;
    // runWithScene is for an empty director only.
    if (director->getRunningScene() || director->getSceneCount() > 0) {
        director->replaceScene(scene);
    } else {
        director->runWithScene(scene);
    }
    // The director switches scenes inside its main loop. This frame counts towards elapsedSeconds.
    advanceFrames(1);
}

void TestDriver::advanceFrames(int frames) {
    for (int i = 0; i < frames; ++i) advanceFrame(m_options.frameInterval);
}

void TestDriver::advanceFrame(float dt) {
    CCDirector::sharedDirector()->mainLoop(dt);
    m_elapsed += dt;
}

void TestDriver::advanceSeconds(double seconds) {
    if (seconds <= 0) return;
    // The tolerance keeps 1.0 / 0.05f at 20 frames despite float rounding.
    int frames = static_cast<int>(std::floor(seconds / m_options.frameInterval + 1e-4));
    // At 0.05 s a frame, 0.12 s runs 2 frames and 0.01 s is raised to 1. The remainder is dropped,
    // not carried into the next call.
    advanceFrames(std::max(1, frames));
}

bool TestDriver::injectTouch(TouchPhase phase, const CCPoint& glPoint, int id) {
    CCDirector* director = CCDirector::sharedDirector();
    CCEGLView* view = director->getOpenGLView();
    if (!view) return false;
    // Node space has y up and touches have y down, so the point is flipped before it is mapped to
    // the window. With the default sizes (100,600) becomes (100,40).
    CCPoint frame = view->designToFrame(director->convertToUI(glPoint));
    int ids[1] = {id};
    float xs[1] = {frame.x};
    float ys[1] = {frame.y};
    switch (phase) {
        case kTouchDown:
            view->handleTouchesBegin(1, ids, xs, ys);
            break;
        case kTouchMove:
            view->handleTouchesMove(1, ids, xs, ys);
            break;
        case kTouchUp:
            view->handleTouchesEnd(1, ids, xs, ys);
            break;
        case kTouchCancel:
            view->handleTouchesCancel(1, ids, xs, ys);
            break;
    }
    return true;
}

void TestDriver::sendTouch(TouchPhase phase, const CCPoint& glPoint, int id) {
    if (!injectTouch(phase, glPoint, id)) CCLog("TestDriver: no window for touches");
}

void TestDriver::touchDown(const CCPoint& glPoint, int id) {
    sendTouch(kTouchDown, glPoint, id);
}

void TestDriver::touchMove(const CCPoint& glPoint, int id) {
    sendTouch(kTouchMove, glPoint, id);
}

void TestDriver::touchUp(const CCPoint& glPoint, int id) {
    sendTouch(kTouchUp, glPoint, id);
}

void TestDriver::touchCancel(const CCPoint& glPoint, int id) {
    sendTouch(kTouchCancel, glPoint, id);
}

void TestDriver::tap(const CCPoint& glPoint, int id) {
    touchDown(glPoint, id);
    touchUp(glPoint, id);
}

void TestDriver::drag(const CCPoint& from, const CCPoint& to, int steps, int id) {
    // Keeps the division below valid and guarantees at least one move.
    steps = std::max(1, steps);
    touchDown(from, id);
    for (int i = 1; i <= steps; ++i) {
        // Each point is computed from the start, so rounding does not build up. From (0,0) to
        // (100,0) in 5 steps the moves land on x = 20, 40, 60, 80 and 100, and the release adds no
        // further movement.
        touchMove(from + (to - from) * (static_cast<float>(i) / steps), id);
        // Gives the drag a duration that scrolling code can measure: 5 steps at 0.05 s take 0.25
        // s.
        advanceFrames(1);
    }
    touchUp(to, id);
}

std::string TestDriver::dumpScene() const {
    CCScene* scene = CCDirector::sharedDirector()->getRunningScene();
    // Uses the default of dumpNode, so touch details are left out; call dumpNode with true to get
    // them.
    return scene ? dumpNode(scene) : std::string();
}

std::string TestDriver::dumpNode(CCNode* node, bool withTouches) {
    std::string out;
    // The temporary TouchOrder lives until the whole recursive call has returned, so passing it by
    // reference is valid. A null node gives an empty string.
    if (node) dumpInto(node, 0, TouchOrder(withTouches), out);
    return out;
}

}  // namespace headless
}  // namespace cocos2d
