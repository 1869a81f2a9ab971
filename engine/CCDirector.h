#pragma once
// The director runs the main loop: one mainLoop(dt) is one frame. A frame, unless the
// animation is stopped: the scheduler's update with the frame's delta (skipped while the
// director is paused), then a pending scene change (the outgoing scene exits, and is
// cleaned up when it was replaced or popped; the incoming scene enters), then a visit of
// the running scene (headless: children are sorted), then the autorelease pool is drained.
// So runWithScene's scene becomes the running scene in the first frame after the call.
//
// Coordinates: the window size is the design size in points; convertToGL and convertToUI
// flip y between the UI space of touches (origin top-left) and the GL space of nodes.
#include "cocoa/CCArray.h"
#include "cocoa/CCGeometry.h"
#include "cocoa/CCObject.h"

namespace cocos2d {

class CCScene;
class CCScheduler;
class CCActionManager;
class CCTouchDispatcher;
class CCEGLView;

class CCDirector : public CCObject {
public:
    static CCDirector* sharedDirector();
    ~CCDirector() override;

    CCScene* getRunningScene() const { return m_pRunningScene; }
    // Seconds per frame (1/60 until set). Paused, the interval is a quarter second.
    double getAnimationInterval() const { return m_dAnimationInterval; }
    void setAnimationInterval(double dValue);
    bool isPaused() const { return m_bPaused; }
    unsigned int getTotalFrames() const { return m_uTotalFrames; }
    // Whether the outgoing scene is cleaned up at the next scene change.
    bool isSendCleanupToScene() const { return m_bSendCleanupToScene; }
    float getDeltaTime() const { return m_fDeltaTime; }

    // The window; setting it takes its design size as the window size and routes its
    // touches to the dispatcher.
    CCEGLView* getOpenGLView() const { return m_pobOpenGLView; }
    void setOpenGLView(CCEGLView* pobOpenGLView);

    // Sizes
    CCSize getWinSize() const { return m_obWinSizeInPoints; }
    CCSize getWinSizeInPixels() const;
    CCSize getVisibleSize() const;
    CCPoint getVisibleOrigin() const;
    CCPoint convertToGL(const CCPoint& obPoint) const;
    CCPoint convertToUI(const CCPoint& obPoint) const;
    float getZEye() const { return 0; }

    // Scene management; the change happens in the next frame.
    void runWithScene(CCScene* pScene);
    void pushScene(CCScene* pScene);
    // Popping the last scene ends the director.
    void popScene();
    void popToRootScene();
    void replaceScene(CCScene* pScene);
    unsigned int getSceneCount() const { return m_pobScenesStack->count(); }

    // Ends the director at the next frame: scenes exit and are cleaned up.
    void end();
    bool isEnded() const { return m_bEnded; }
    // Stops the scheduler (actions and timers freeze); touches still arrive.
    void pause();
    void resume();
    // Stopped, frames do nothing at all (the application is in the background).
    void stopAnimation();
    void startAnimation();
    bool isAnimating() const { return !m_bInvalid; }

    // One frame with the given delta in seconds.
    void mainLoop(float dt);
    // One frame with the animation interval as delta.
    void mainLoop();

    void purgeCachedData() {}
    void setContentScaleFactor(float scaleFactor);
    float getContentScaleFactor() const { return m_fContentScaleFactor; }
    void setDisplayStats(bool bDisplayStats) { m_bDisplayStats = bDisplayStats; }
    bool isDisplayStats() const { return m_bDisplayStats; }
    void setProjection(int) {}
    void setDepthTest(bool) {}

    CCScheduler* getScheduler() const { return m_pScheduler; }
    void setScheduler(CCScheduler* pScheduler);
    CCActionManager* getActionManager() const { return m_pActionManager; }
    void setActionManager(CCActionManager* pActionManager);
    CCTouchDispatcher* getTouchDispatcher() const { return m_pTouchDispatcher; }
    void setTouchDispatcher(CCTouchDispatcher* pTouchDispatcher);

    // Back to a fresh director: scenes exit and are cleaned up, every timer, update, action
    // and touch handler goes, the pool is drained; the window stays. For tests.
    void resetForTesting();

    // Called by the window when its design resolution changes.
    void onDesignResolutionChanged(CCEGLView* view);

private:
    CCDirector();
    bool init();
    void setNextScene();
    void drawScene(float dt);
    void purgeDirector();

    CCScheduler* m_pScheduler = nullptr;              // retained
    CCActionManager* m_pActionManager = nullptr;      // retained
    CCTouchDispatcher* m_pTouchDispatcher = nullptr;  // retained
    CCEGLView* m_pobOpenGLView = nullptr;             // borrowed: the process-wide view
    double m_dAnimationInterval = 1.0 / 60;
    double m_dOldAnimationInterval = 1.0 / 60;
    bool m_bPaused = false;
    bool m_bInvalid = false;
    bool m_bEnded = false;
    bool m_bPurgeInNextLoop = false;
    bool m_bDisplayStats = false;
    unsigned int m_uTotalFrames = 0;
    float m_fDeltaTime = 0;
    CCScene* m_pRunningScene = nullptr;  // retained
    CCScene* m_pNextScene = nullptr;     // held by the stack
    bool m_bSendCleanupToScene = false;
    CCArray* m_pobScenesStack = nullptr;
    CCSize m_obWinSizeInPoints;
    float m_fContentScaleFactor = 1.0f;
};

}  // namespace cocos2d
