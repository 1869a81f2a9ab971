#pragma once
// The game's application delegate: the engine calls it once the shell has started the
// application, and at every change between background and foreground. Its start-up sets up
// the director and the view, the search paths and the resource packages, runs the game
// scene, and starts the store service (once the intro has been seen) and the analytics
// reporter. One instance, a static object of the shell.
#include "platform/CCApplication.h"

class AppDelegate : public cocos2d::CCApplication {
public:
    // The engine's frame interval: 20 frames a second.
    static constexpr double kFrameInterval = 0.05;
    // The design area every screen is laid out for.
    static constexpr float kDesignWidth = 960;
    static constexpr float kDesignHeight = 640;
    // The resource scale asked for before the package index gives its own.
    static constexpr float kResourceScale = 0.5f;
    // The one search folder of the engine's file utilities.
    static constexpr const char* kSearchPath = "Wz";
    // The first-run flag in the platform's user defaults, set once the intro has been seen.
    static constexpr const char* kMovieFlag = "isMovie";
    // The distribution channel told to the analytics reporter.
    static constexpr const char* kAnalyticsChannel = "pp";

    AppDelegate();
    ~AppDelegate() override;

    // Always true.
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;

    // The director's content scale for a frame height: 1.0 above 320 points, else 1.5.
    static float contentScaleFor(float frameHeight);
    // The resolution policy for a frame height: show all above 640, else fixed height.
    static int resolutionPolicyFor(float frameHeight);
};
