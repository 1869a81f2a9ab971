#pragma once
// Drives the engine by hand for tests and scripted runs: a manual clock (every frame is
// one CCDirector::mainLoop with a fixed delta, 0.05 s unless told otherwise), touches
// injected at points of the design space, and a text dump of the running scene.
//
// Touch points are GL design coordinates, the space node positions use: origin at the
// lower-left of the design area, y up, in points. They go through the window's frame
// mapping and the touch dispatcher exactly like platform touches.
//
// Constructing a driver resets the engine's process-wide state (director, scheduler,
// actions, touch handlers, notification centre, audio recorder, user-default store, a pinned wall clock, and
// the skeletal-animation factory and the texture, sprite-frame, animation and shader caches, dropping any
// client cache installed in their place) and sets up the window; destroying it resets the engine again.
#include <string>

#include "cocoa/CCGeometry.h"
#include "platform/CCEGLView.h"

namespace cocos2d {

class CCNode;
class CCScene;

namespace headless {

class TestDriver {
public:
    struct Options {
        CCSize frameSize{960, 640};
        CCSize designSize{960, 640};
        ResolutionPolicy policy = kResolutionShowAll;
        float frameInterval = 0.05f;
    };

    TestDriver();
    explicit TestDriver(const Options& options);
    ~TestDriver();
    TestDriver(const TestDriver&) = delete;
    TestDriver& operator=(const TestDriver&) = delete;

    // Runs the scene (the first one, or in place of the running one) and advances one frame
    // so that it is the running scene.
    void runScene(CCScene* scene);

    // Clock
    void advanceFrames(int frames);
    // One frame with the given delta.
    void advanceFrame(float dt);
    // As many whole frames as fit in the seconds (at least one for a positive value).
    void advanceSeconds(double seconds);
    // Seconds of frames run since the driver started.
    double elapsedSeconds() const { return m_elapsed; }
    float frameInterval() const { return m_options.frameInterval; }

    // Touches at GL design points. ids tell simultaneous fingers apart.
    void touchDown(const CCPoint& glPoint, int id = 0);
    void touchMove(const CCPoint& glPoint, int id = 0);
    void touchUp(const CCPoint& glPoint, int id = 0);
    void touchCancel(const CCPoint& glPoint, int id = 0);
    // Down and up at the same point, no frame in between.
    void tap(const CCPoint& glPoint, int id = 0);
    // Down at from, moves in steps to to, up at to; one frame after every move.
    void drag(const CCPoint& from, const CCPoint& to, int steps = 5, int id = 0);

    // The running scene as text, one node per line, indented by depth, children in drawing
    // order, each as CCNode::describe() gives it followed by its anchor point and its box in
    // world points ("anchor=(0.5,0.5) world=(x0,y0,x1,y1)"). Empty when no scene runs. With
    // touches, a node that takes touches also ends with its priority and its place in the order
    // targeted handlers are asked ("touch=-128@0", 0 asked first; "@std" for a standard
    // handler): what a program driving the client reads to tell which control a touch reaches.
    std::string dumpScene() const;
    static std::string dumpNode(CCNode* node, bool withTouches = false);

    // Resets the engine's process-wide state as the constructor does.
    static void resetEngine();

    enum TouchPhase { kTouchDown, kTouchMove, kTouchUp, kTouchCancel };
    // Hands one touch at a GL design point to the window, as a platform touch would come.
    // False, and nothing sent, when there is no window yet; the caller says so in its log.
    static bool injectTouch(TouchPhase phase, const CCPoint& glPoint, int id);

private:
    void setUpWindow();
    void sendTouch(TouchPhase phase, const CCPoint& glPoint, int id);

    Options m_options;
    double m_elapsed = 0;
};

}  // namespace headless
}  // namespace cocos2d
