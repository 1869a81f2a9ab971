#pragma once
// The headless client's main loop: runs the engine's frames, on the real-time clock at the
// director's frame interval or on a manual clock (every frame exactly one interval, no
// waiting, the wall clock pinned and moved with the frames), drains the platform's reply
// queue before each frame, and carries out an input script between frames (InputScript.h).
// After each frame it reports every screen that appears in or leaves the root layer's
// containers, and every scene change. Output (reports, dumps, echoes) goes to one stream,
// flushed after every command, so a program reading it can answer each command in turn.
//
// The runner knows the shell only through its hooks, so it runs against any shell or test.
#include "InputScript.h"

#include <chrono>
#include <functional>
#include <istream>
#include <ostream>
#include <string>
#include <vector>

namespace cocos2d {
class CCNode;
}

class ClientRunner {
public:
    // What the runner asks of the shell and the network. Every hook may be left empty.
    struct Hooks {
        // The shell takes a touch that ends at this point (the intro movie lies over the
        // engine's view); false lets the engine have it.
        std::function<bool()> shellTakesTouch;
        std::function<void()> enterBackground;
        std::function<void()> enterForeground;
        // Requests sent but not answered yet, and a real-time wait for one to be ready.
        std::function<unsigned()> pendingRequests;
        std::function<bool(std::chrono::milliseconds cap)> waitForReply;
        // The requests sent so far, one line each, for the "requests" command.
        std::function<std::vector<std::string>()> requestLog;
        // The store platform's user centre opens (the "usercentre" command).
        std::function<void()> openUserCentre;
    };

    struct Options {
        bool manualClock = false;
    };

    ClientRunner(Options options, Hooks hooks, std::ostream& out);

    // Runs the commands in order; returns when they are done, at "quit", or when the
    // director has ended. Returns the process exit status: 0, or 1 when settle ran out of time
    // or a type found no text box to type into.
    int run(const std::vector<InputCommand>& script);
    // Reads and runs one line at a time until "quit", the end of input or the director's end.
    // A bad line is refused with its reason on `errors` and the run goes on; the status is then
    // 2 unless a command failed (1).
    int runStream(std::istream& in, std::ostream& errors);
    // Runs one command. False when the run ends here (quit, or the director has ended); a
    // failed command sets `status` to 1.
    bool execute(const InputCommand& command, int& status);

    // One frame: platform replies, then the engine's frame, then the screen report.
    void frame();
    // Frames for that much game time (at least one for a positive value).
    void advance(double seconds);
    // Frames until nothing is in flight, within a real-time cap. False when time ran out.
    bool settle(double capSeconds);
    // Touches in design points. A point outside the window cannot be touched: the touch is
    // refused with a log line and nothing reaches the engine.
    void tap(float x, float y);
    void drag(float x1, float y1, float x2, float y2, int steps);
    // Whether a design point lies on the window (the view's frame); false without a window.
    static bool onWindow(float x, float y);
    // Types into the text box whose keyboard is open and presses its return key. False,
    // typing nothing, when no box is being edited or the box refuses the text.
    bool type(const std::string& text);

    // The running scene as text; empty when no scene runs.
    static std::string dumpScene();
    // Names of the root layer's containers by their z-order.
    static std::string containerName(int zOrder);

    unsigned long framesRun() const { return m_frames; }

private:
    struct Seen {
        const cocos2d::CCNode* node;
        std::string type;
        std::string where;
        bool operator==(const Seen& o) const { return node == o.node && type == o.type && where == o.where; }
    };

    void touch(int phase, float x, float y);
    void reportScreens();
    std::vector<Seen> screensNow() const;
    double frameInterval() const;

    Options m_options;
    Hooks m_hooks;
    std::ostream& m_out;
    unsigned long m_frames = 0;
    double m_wallClock = 0;  // the pinned wall clock of the manual clock, in seconds
    std::chrono::steady_clock::time_point m_lastFrame;
    bool m_started = false;
    const cocos2d::CCNode* m_scene = nullptr;
    std::vector<Seen> m_screens;
};
