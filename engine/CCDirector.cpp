/*
 * Drives frames and switches scenes in two steps. The public scene calls mostly edit the stack and
 * note the next scene; drawScene later makes the switch through setNextScene, after the scheduler
 * has run. The running scene has a reference of its own besides the stack's, so a scene taken off
 * the stack lives until it has exited. Ending is deferred in the same way, by a flag that mainLoop
 * reads at its start.
 */
#include "CCDirector.h"

#include "CCScheduler.h"
#include "actions/CCActionManager.h"
#include "cocoa/CCAutoreleasePool.h"
#include "include/ccMacros.h"
#include "layers_scenes_transitions_nodes/CCScene.h"
#include "platform/CCCommon.h"
#include "platform/CCEGLView.h"
#include "touch_dispatcher/CCTouchDispatcher.h"

namespace cocos2d {

namespace {
CCDirector* s_sharedDirector = nullptr;
}

// The pointer is set before init runs, so a call back in here during init finds this object
// instead of creating a second one.
CCDirector* CCDirector::sharedDirector() {
    if (!s_sharedDirector) {
        s_sharedDirector = new CCDirector();
        s_sharedDirector->init();
    }
    return s_sharedDirector;
}

CCDirector::CCDirector() = default;

bool CCDirector::init() {
    m_pobScenesStack = new CCArray();
    m_pScheduler = new CCScheduler();
    m_pActionManager = new CCActionManager();
    // Actions advance only because the action manager is an update target like others. System
    // priority puts it ahead of ordinary updates and lets it survive the unscheduling in
    // resetForTesting.
    m_pScheduler->scheduleUpdateForTarget(m_pActionManager, kCCPrioritySystem, false);
    m_pTouchDispatcher = new CCTouchDispatcher();
    m_pTouchDispatcher->init();
    return true;
}

CCDirector::~CCDirector() {
    CC_SAFE_RELEASE(m_pRunningScene);
    CC_SAFE_RELEASE(m_pobScenesStack);
    CC_SAFE_RELEASE(m_pScheduler);
    CC_SAFE_RELEASE(m_pActionManager);
    CC_SAFE_RELEASE(m_pTouchDispatcher);
}

void CCDirector::setAnimationInterval(double dValue) {
    if (dValue <= 0) {
        CCLog("CCDirector: animation interval %g refused", dValue);
        return;
    }
    m_dAnimationInterval = dValue;
}

// The design size is copied here, so later changes to it reach the director only through
// onDesignResolutionChanged.
void CCDirector::setOpenGLView(CCEGLView* pobOpenGLView) {
    if (!pobOpenGLView || pobOpenGLView == m_pobOpenGLView) return;
    m_pobOpenGLView = pobOpenGLView;
    m_obWinSizeInPoints = m_pobOpenGLView->getDesignResolutionSize();
    m_pobOpenGLView->setTouchDelegate(m_pTouchDispatcher);
}

void CCDirector::onDesignResolutionChanged(CCEGLView* view) {
    if (!view) return;
    m_obWinSizeInPoints = view->getDesignResolutionSize();
}

CCSize CCDirector::getWinSizeInPixels() const {
    return m_obWinSizeInPoints * m_fContentScaleFactor;
}

CCSize CCDirector::getVisibleSize() const {
    return m_pobOpenGLView ? m_pobOpenGLView->getVisibleSize() : m_obWinSizeInPoints;
}

CCPoint CCDirector::getVisibleOrigin() const {
    return m_pobOpenGLView ? m_pobOpenGLView->getVisibleOrigin() : CCPointZero;
}

// With a window height of 320, a touch at y = 20 becomes y = 300. convertToUI uses the same
// formula, since the flip is its own inverse.
CCPoint CCDirector::convertToGL(const CCPoint& uiPoint) const {
    return CCPoint(uiPoint.x, m_obWinSizeInPoints.height - uiPoint.y);
}

CCPoint CCDirector::convertToUI(const CCPoint& glPoint) const {
    return CCPoint(glPoint.x, m_obWinSizeInPoints.height - glPoint.y);
}

void CCDirector::runWithScene(CCScene* pScene) {
    if (!pScene) {
        CCLog("CCDirector::runWithScene: null scene ignored");
        return;
    }
    if (m_pRunningScene) {
        CCLog("CCDirector::runWithScene: a scene already runs; use replaceScene");
        return;
    }
    pushScene(pScene);
    // Needed after an earlier end, because purgeDirector leaves the animation stopped.
    startAnimation();
}

void CCDirector::pushScene(CCScene* pScene) {
    if (!pScene) {
        CCLog("CCDirector::pushScene: null scene ignored");
        return;
    }
    // The covered scene will come back, so it exits without cleanup and keeps its state for the
    // return.
    m_bSendCleanupToScene = false;
    m_pobScenesStack->addObject(pScene);
    m_pNextScene = pScene;
}

void CCDirector::popScene() {
    if (!m_pRunningScene) {
        CCLog("CCDirector::popScene: no running scene");
        return;
    }
    // The stack drops its reference here, but the running scene stays alive through
    // m_pRunningScene until setNextScene releases it.
    m_pobScenesStack->removeLastObject();
    unsigned int c = m_pobScenesStack->count();
    if (c == 0) {
        end();
    } else {
        m_bSendCleanupToScene = true;
        // With A and B on the stack, B has just been removed, c is 1, and A at index 0 becomes the
        // next scene.
        m_pNextScene = static_cast<CCScene*>(m_pobScenesStack->objectAtIndex(c - 1));
    }
}

void CCDirector::popToRootScene() {
    if (!m_pRunningScene) return;
    unsigned int c = m_pobScenesStack->count();
    if (c == 1) {
        m_pobScenesStack->removeLastObject();
        end();
        return;
    }
    while (c > 1) {
        CCScene* current = static_cast<CCScene*>(m_pobScenesStack->lastObject());
        // A scene pushed in this frame has not entered yet, so it gets the cleanup but no exit
        // calls.
        if (current->isRunning()) {
            current->onExitTransitionDidStart();
            current->onExit();
        }
        current->cleanup();
        m_pobScenesStack->removeLastObject();
        --c;
    }
    // A scene pushed in this frame never ran: the first scene runs on, without a change.
    m_pNextScene = static_cast<CCScene*>(m_pobScenesStack->lastObject());
    if (m_pNextScene == m_pRunningScene) m_pNextScene = nullptr;
    // The loop has already cleaned up each scene it removed, so setNextScene must not do it again.
    m_bSendCleanupToScene = false;
}

void CCDirector::replaceScene(CCScene* pScene) {
    if (!pScene) {
        CCLog("CCDirector::replaceScene: null scene ignored");
        return;
    }
    // With nothing running and nothing waiting there is no top entry to replace, so the call
    // starts the first scene.
    if (!m_pRunningScene && m_pobScenesStack->count() == 0) {
        runWithScene(pScene);
        return;
    }
    unsigned int index = m_pobScenesStack->count();
    m_bSendCleanupToScene = true;
    // Only the top entry changes; scenes below it stay for a later pop.
    m_pobScenesStack->replaceObjectAtIndex(index - 1, pScene);
    m_pNextScene = pScene;
}

// Only sets a flag, so a callback can call this in the middle of a frame without its scene being
// torn down under it.
void CCDirector::end() {
    m_bPurgeInNextLoop = true;
}

void CCDirector::pause() {
    // A second pause would otherwise save the quarter second as the old interval, and resume could
    // not restore the real one.
    if (m_bPaused) return;
    m_dOldAnimationInterval = m_dAnimationInterval;
    m_dAnimationInterval = 1 / 4.0;
    m_bPaused = true;
}

void CCDirector::resume() {
    if (!m_bPaused) return;
    m_dAnimationInterval = m_dOldAnimationInterval;
    m_bPaused = false;
    m_fDeltaTime = 0;
}

void CCDirector::stopAnimation() {
    m_bInvalid = true;
}

void CCDirector::startAnimation() {
    m_bInvalid = false;
}

void CCDirector::setContentScaleFactor(float scaleFactor) {
    if (scaleFactor <= 0) {
        CCLog("CCDirector: content scale factor %g refused", scaleFactor);
        return;
    }
    m_fContentScaleFactor = scaleFactor;
}

// Only the scheduler object is swapped: timers and updates, including the action manager's update
// from init, stay with the old one.
void CCDirector::setScheduler(CCScheduler* pScheduler) {
    if (!pScheduler || pScheduler == m_pScheduler) return;
    pScheduler->retain();
    CC_SAFE_RELEASE(m_pScheduler);
    m_pScheduler = pScheduler;
}

void CCDirector::setActionManager(CCActionManager* pActionManager) {
    if (!pActionManager || pActionManager == m_pActionManager) return;
    pActionManager->retain();
    CC_SAFE_RELEASE(m_pActionManager);
    m_pActionManager = pActionManager;
}

void CCDirector::setTouchDispatcher(CCTouchDispatcher* pTouchDispatcher) {
    if (!pTouchDispatcher || pTouchDispatcher == m_pTouchDispatcher) return;
    pTouchDispatcher->retain();
    CC_SAFE_RELEASE(m_pTouchDispatcher);
    m_pTouchDispatcher = pTouchDispatcher;
    // The view holds its own pointer to the dispatcher and would go on delivering touches to the
    // old one.
    if (m_pobOpenGLView) m_pobOpenGLView->setTouchDelegate(m_pTouchDispatcher);
}

// The old scene exits completely and is released before the new one enters, so the two are never
// both entered through this path.
void CCDirector::setNextScene() {
    if (m_pRunningScene) {
        m_pRunningScene->onExitTransitionDidStart();
        m_pRunningScene->onExit();
        if (m_bSendCleanupToScene) m_pRunningScene->cleanup();
        m_pRunningScene->release();
    }
    m_pRunningScene = m_pNextScene;
    // Cleared before onEnter, so a scene change requested from within onEnter is kept for the next
    // frame instead of being wiped.
    m_pNextScene = nullptr;
    if (m_pRunningScene) {
        m_pRunningScene->retain();
        m_pRunningScene->onEnter();
        m_pRunningScene->onEnterTransitionDidFinish();
    }
}

void CCDirector::drawScene(float dt) {
    // A clock that steps back gives a zero delta, so timers and actions never run backwards from
    // here.
    m_fDeltaTime = dt < 0 ? 0 : dt;
    if (!m_bPaused) m_pScheduler->update(m_fDeltaTime);
    // Coming after the scheduler, this lets a replaceScene called from a timer take effect in the
    // same frame. It also runs while paused.
    if (m_pNextScene) setNextScene();
    if (m_pRunningScene) m_pRunningScene->visit();
    ++m_uTotalFrames;
}

void CCDirector::mainLoop(float dt) {
    // Checked ahead of m_bInvalid, so end also works while the animation is stopped. The purging
    // frame draws nothing.
    if (m_bPurgeInNextLoop) {
        m_bPurgeInNextLoop = false;
        purgeDirector();
    } else if (!m_bInvalid) {
        drawScene(dt);
    }
    // Drained on every path, even when stopped, so autoreleased objects do not pile up.
    CCAutoreleasePool::sharedPool()->clear();
}

void CCDirector::mainLoop() {
    mainLoop(static_cast<float>(m_dAnimationInterval));
}

void CCDirector::purgeDirector() {
    if (m_pRunningScene) {
        m_pRunningScene->onExitTransitionDidStart();
        m_pRunningScene->onExit();
        m_pRunningScene->cleanup();
        m_pRunningScene->release();
        m_pRunningScene = nullptr;
    }
    // Cleared before the stack is emptied, since the stack holds the reference that keeps the next
    // scene alive.
    m_pNextScene = nullptr;
    m_pobScenesStack->removeAllObjects();
    stopAnimation();
    m_bEnded = true;
}

void CCDirector::resetForTesting() {
    // Comes first, while the scene and its touch delegates still exist to receive the
    // cancellation.
    if (m_pobOpenGLView) m_pobOpenGLView->cancelAllTouches();
    purgeDirector();
    m_pScheduler->unscheduleAllWithMinPriority(kCCPriorityNonSystemMin);
    m_pScheduler->setTimeScale(1.0f);
    m_pActionManager->removeAllActions();
    m_pTouchDispatcher->removeAllDelegates();
    m_pTouchDispatcher->setDispatchEvents(true);
    CCAutoreleasePool::sharedPool()->clear();
    // The flags are reset after purgeDirector because it sets m_bEnded and stops the animation.
    m_bEnded = false;
    m_bPurgeInNextLoop = false;
    m_bPaused = false;
    m_bInvalid = false;
    m_bSendCleanupToScene = false;
    m_dAnimationInterval = m_dOldAnimationInterval = 1.0 / 60;
    m_uTotalFrames = 0;
    m_fDeltaTime = 0;
    m_fContentScaleFactor = 1.0f;
}

}  // namespace cocos2d
