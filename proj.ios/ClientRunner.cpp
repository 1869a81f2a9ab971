/*
 * Drives the engine frame by frame and turns script commands into touches, typing, waits and
 * lifecycle calls. Both script entry points pass their commands to one dispatcher, and whatever
 * needs game time ends up in the same frame step, which delivers queued replies, runs the director
 * and then compares the screens with those of the previous frame. The clock state, the last scene
 * and the last screen list carry over from frame to frame. Waiting for the network is measured in
 * real time even when the game's clock is manual.
 */
#include "ClientRunner.h"

#include "MainLoop.h"
#include "RootLayer.h"
#include "cocos2d.h"
#include "extensions/GUI/CCEditBox/CCEditBox.h"
#include "testing/TestDriver.h"

#include <algorithm>
#include <cmath>
#include <thread>

using namespace cocos2d;

namespace {

// The runner's own phases, passed as plain ints; touch() maps them to the driver's and treats
// anything but down and move as up.
enum TouchPhase { kDown, kMove, kUp };

// A stall (a debugger, a slow disk) must not hand the game one huge frame.
constexpr double kMaxFrameDelta = 0.25;
// The id of the one scripted finger.
constexpr int kTouchId = 1;

// The root layer's containers by their z-orders.
struct Container {
    int zOrder;
    const char* name;
};
constexpr Container kContainers[] = {{RootLayer::kLayerContainerZ, "screens"},
                                     {RootLayer::kTopContainerZ, "dialogs"},
                                     {RootLayer::kTipContainerZ, "tips"},
                                     {RootLayer::kLoadingContainerZ, "loading"}};

}  // namespace

// Under the manual clock the time is pinned here, before any frame, so code that reads it ahead of
// the first frame already sees the pinned value.
ClientRunner::ClientRunner(Options options, Hooks hooks, std::ostream& out)
    : m_options(options), m_hooks(std::move(hooks)), m_out(out) {
    if (m_options.manualClock) {
        // Pinned at whole seconds, so the background time the game measures is exactly the
        // game time that passed.
        m_wallClock = std::floor(
            std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count());
        CCTime::pinWallClock(m_wallClock);
    }
}

double ClientRunner::frameInterval() const {
    double interval = CCDirector::sharedDirector()->getAnimationInterval();
    // Keeps the interval positive, since advance() divides by it.
    return interval > 0 ? interval : 0.05;
}

// The order matters: replies drained first are seen by this same engine frame, the manual clock
// moves before the game reads it, and the report comes last so that it includes screens this frame
// opened or closed.
void ClientRunner::frame() {
    wzplatform::MainLoop::drain();
    CCDirector* director = CCDirector::sharedDirector();
    double dt = frameInterval();
    if (m_options.manualClock) {
        m_wallClock += dt;
        CCTime::pinWallClock(m_wallClock);
    } else {
        auto now = std::chrono::steady_clock::now();
        // The first frame has no predecessor to measure from, so it runs at once with the nominal
        // interval.
        if (m_started) {
            // Keep the frame rate: wait out what is left of this frame's interval first.
            auto due = m_lastFrame + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                         std::chrono::duration<double>(dt));
            if (now < due) {
                std::this_thread::sleep_until(due);
                // Counts from the due time, not the actual wake-up, so a late wake-up does not add
                // to the schedule. Waking 2 ms late at a 0.05 s interval still gives a step of
                // 0.05, and the next frame is due 0.05 s after this due time.
                now = due;
            }
            // Time beyond the cap is dropped, not caught up: after a 2 s stall the game moves on
            // 0.25 s and the next frame measures from now.
            dt = std::min(std::chrono::duration<double>(now - m_lastFrame).count(), kMaxFrameDelta);
        }
        m_lastFrame = now;
        m_started = true;
    }
    director->mainLoop(static_cast<float>(dt));
    ++m_frames;
    reportScreens();
}

void ClientRunner::advance(double seconds) {
    if (seconds <= 0) return;
    // Read once, so the frame count stays fixed even if the game changes the director's interval
    // on the way. At 0.05 s, a wait of 0.12 s runs two frames and a wait of 0.01 s runs one.
    double interval = frameInterval();
    // Whole frames, with a little slack for float rounding (0.3 s is six frames of 0.05 s).
    long frames = std::max(1L, static_cast<long>(std::floor(seconds / interval + 1e-6)));
    for (long i = 0; i < frames && !CCDirector::sharedDirector()->isEnded(); ++i) frame();
}

// Succeeds only when the reply queue is empty and no request is in flight. Queued work is run
// first without looking at the deadline, and the in-flight count is checked before it too, so a
// cap of 0 still succeeds when nothing is outstanding. Without a pendingRequests hook, the queue
// alone decides.
bool ClientRunner::settle(double capSeconds) {
    auto deadline =
        std::chrono::steady_clock::now() + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                               std::chrono::duration<double>(capSeconds));
    while (!CCDirector::sharedDirector()->isEnded()) {
        if (wzplatform::MainLoop::pending() > 0) {
            frame();
            continue;
        }
        unsigned inFlight = m_hooks.pendingRequests ? m_hooks.pendingRequests() : 0;
        if (inFlight == 0) return true;
        auto now = std::chrono::steady_clock::now();
        if (now >= deadline) break;
        // One frame per reply that is ready: the frame that delivers it, and no other, so
        // the number of frames a run takes does not depend on the network's speed.
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now);
        // A false return means no reply came within the remaining time, so no frame is spent on
        // it. Without this hook, frames simply run until the count drops or the deadline passes.
        if (m_hooks.waitForReply && !m_hooks.waitForReply(left)) break;
        frame();
    }
    // A director that ended has nothing left to wait for, which counts as settled.
    if (CCDirector::sharedDirector()->isEnded()) return true;
    m_out << "settle: still waiting after " << capSeconds << " s" << std::endl;
    return false;
}

void ClientRunner::touch(int phase, float x, float y) {
    using cocos2d::headless::TestDriver;
    TestDriver::TouchPhase driverPhase = phase == kDown   ? TestDriver::kTouchDown
                                         : phase == kMove ? TestDriver::kTouchMove
                                                          : TestDriver::kTouchUp;
    if (!TestDriver::injectTouch(driverPhase, CCPoint(x, y), kTouchId)) CCLog("touch ignored: no window yet");
}

bool ClientRunner::onWindow(float x, float y) {
    CCDirector* director = CCDirector::sharedDirector();
    CCEGLView* view = director->getOpenGLView();
    if (!view) return false;
    // The visible rectangle in design points, bottom and left edges included.
    const CCPoint origin = view->getVisibleOrigin();
    const CCSize size = view->getVisibleSize();
    // The right and top edges are excluded: with origin 0 and width 1136, x = 1135.5 is on the
    // window and x = 1136 is not.
    return x >= origin.x && y >= origin.y && x < origin.x + size.width && y < origin.y + size.height;
}

// The window check comes before the shell is asked, so a refused tap cannot reach the intro
// either. Down and up are sent with no frame between them; the game's next update comes with a
// later command.
void ClientRunner::tap(float x, float y) {
    if (!onWindow(x, y)) {
        CCLog("tap: (%g,%g) lies off the window; refused", x, y);
        return;
    }
    if (m_hooks.shellTakesTouch && m_hooks.shellTakesTouch()) return;
    touch(kDown, x, y);
    touch(kUp, x, y);
}

void ClientRunner::drag(float x1, float y1, float x2, float y2, int steps) {
    // A straight line between two points on the window stays on it.
    if (!onWindow(x1, y1) || !onWindow(x2, y2)) {
        CCLog("drag: (%g,%g) to (%g,%g) leaves the window; refused", x1, y1, x2, y2);
        return;
    }
    // The shell takes the gesture whole: no down, move or up reaches the engine.
    if (m_hooks.shellTakesTouch && m_hooks.shellTakesTouch()) return;
    touch(kDown, x1, y1);
    // One frame follows each move, so the game sees the finger travel. Four steps from x = 0 to x
    // = 100 give moves at 25, 50, 75 and 100; the up then follows without a frame of its own.
    for (int i = 1; i <= steps; ++i) {
        float t = static_cast<float>(i) / static_cast<float>(steps);
        touch(kMove, x1 + (x2 - x1) * t, y1 + (y2 - y1) * t);
        frame();
    }
    touch(kUp, x2, y2);
}

std::string ClientRunner::dumpScene() {
    CCScene* scene = CCDirector::sharedDirector()->getRunningScene();
    return scene ? headless::TestDriver::dumpNode(scene, true) : std::string();
}

// A z-order outside the table still gets a readable label, for example "z=7".
std::string ClientRunner::containerName(int zOrder) {
    for (const Container& c : kContainers) {
        if (c.zOrder == zOrder) return c.name;
    }
    return "z=" + std::to_string(zOrder);
}

// Takes a fresh snapshot, looking two levels below the root layer: its children are the
// containers, and their children are the screens. Nodes nested deeper are not listed.
std::vector<ClientRunner::Seen> ClientRunner::screensNow() const {
    std::vector<Seen> seen;
    CCScene* scene = CCDirector::sharedDirector()->getRunningScene();
    if (!scene || scene->getChildrenCount() == 0) return seen;
    // The game scene's root layer is its first child; its containers hold the screens.
    CCNode* root = static_cast<CCNode*>(scene->getChildren()->objectAtIndex(0));
    if (!root || root->getChildrenCount() == 0) return seen;
    for (CCObject* c : root->getChildren()->data()) {
        CCNode* container = static_cast<CCNode*>(c);
        if (container->getChildrenCount() == 0) continue;
        std::string where = containerName(container->getZOrder());
        for (CCObject* s : container->getChildren()->data()) {
            CCNode* screen = static_cast<CCNode*>(s);
            seen.push_back(Seen{screen, screen->typeName(), where});
        }
    }
    return seen;
}

// Nodes kept from the previous frame may be gone by now, so their pointers are only compared,
// never followed; type and container were copied as text for the "-" lines. As both are part of
// the comparison, a screen that moves to another container is reported as leaving and then
// appearing.
void ClientRunner::reportScreens() {
    CCScene* scene = CCDirector::sharedDirector()->getRunningScene();
    if (scene != m_scene) {
        m_out << "scene: " << (scene ? scene->typeName() : std::string("none")) << " running, "
              << CCDirector::sharedDirector()->getSceneCount() << " on the stack" << std::endl;
        m_scene = scene;
    }
    std::vector<Seen> now = screensNow();
    for (const Seen& old : m_screens) {
        if (std::find(now.begin(), now.end(), old) == now.end())
            m_out << "screen: - " << old.type << " (" << old.where << ")" << std::endl;
    }
    for (const Seen& fresh : now) {
        if (std::find(m_screens.begin(), m_screens.end(), fresh) == m_screens.end())
            m_out << "screen: + " << fresh.type << " (" << fresh.where << ")" << std::endl;
    }
    m_screens.swap(now);
}

namespace {

// The text box below `node` whose keyboard is open, if any.
extension::CCEditBox* editingBox(CCNode* node) {
    if (!node) return nullptr;
    // A box is tested before its children, and children in order, so the first open one found
    // depth-first wins.
    if (auto* box = dynamic_cast<extension::CCEditBox*>(node)) {
        if (box->isEditing()) return box;
    }
    if (node->getChildrenCount() == 0) return nullptr;
    for (CCObject* child : node->getChildren()->data()) {
        if (extension::CCEditBox* found = editingBox(static_cast<CCNode*>(child))) return found;
    }
    return nullptr;
}

}  // namespace

bool ClientRunner::type(const std::string& text) {
    extension::CCEditBox* box = editingBox(CCDirector::sharedDirector()->getRunningScene());
    if (!box) {
        CCLog("type: no text box has its keyboard open");
        return false;
    }
    bool typed = true;
    // insertText stands left of the && so that it runs for every character; one refusal makes the
    // result false but does not skip the rest.
    for (const std::string& character : extension::CCEditBox::characters(text))
        typed = box->insertText(character) && typed;
    // Return is pressed even after a refusal, and the frame lets the game react before the next
    // command.
    box->pressReturn();
    frame();
    if (!typed) CCLog("type: the text box refused part of the text");
    return typed;
}

// A failed command sets the status but does not stop the script.
int ClientRunner::run(const std::vector<InputCommand>& script) {
    int status = 0;
    for (const InputCommand& command : script) {
        if (!execute(command, status)) break;
    }
    return status;
}

int ClientRunner::runStream(std::istream& in, std::ostream& errors) {
    int status = 0;
    bool refused = false;
    std::string line;
    int lineNumber = 0;
    // The director is checked before reading, so no further line is waited for once it has ended.
    while (!CCDirector::sharedDirector()->isEnded() && std::getline(in, line)) {
        InputCommand command;
        bool hasCommand = false;
        std::string error;
        // The number goes up for each line read, including those that hold no command, so it
        // matches the input's own numbering.
        if (!InputScript::parseLine(line, ++lineNumber, command, hasCommand, error)) {
            errors << "wzclient: -: " << error << std::endl;
            refused = true;
            continue;
        }
        if (hasCommand && !execute(command, status)) break;
    }
    // A failed command outranks a refused line: a refusal alone gives 2, a refusal plus a failed
    // settle gives 1.
    return status == 0 && refused ? 2 : status;
}

// Reads the numbers by index without checking how many there are, so the command must carry two
// for a tap, five for a drag and one for wait, frames and settle. Status is only ever raised to 1,
// never reset.
bool ClientRunner::execute(const InputCommand& command, int& status) {
    if (CCDirector::sharedDirector()->isEnded()) return false;
    const std::vector<double>& n = command.numbers;
    switch (command.kind) {
        case InputCommand::kTap:
            tap(static_cast<float>(n[0]), static_cast<float>(n[1]));
            break;
        case InputCommand::kDrag:
            drag(static_cast<float>(n[0]), static_cast<float>(n[1]), static_cast<float>(n[2]),
                 static_cast<float>(n[3]), static_cast<int>(n[4]));
            break;
        case InputCommand::kWait:
            advance(n[0]);
            break;
        case InputCommand::kFrames:
            for (long i = 0; i < static_cast<long>(n[0]); ++i) frame();
            break;
        case InputCommand::kSettle:
            if (!settle(n[0])) status = 1;
            break;
        // Runs no frame itself; under the manual clock, the time spent in the background is what
        // the frames before the foreground command add.
        case InputCommand::kBackground:
            if (m_hooks.enterBackground) m_hooks.enterBackground();
            break;
        case InputCommand::kForeground:
            if (m_hooks.enterForeground) m_hooks.enterForeground();
            break;
        case InputCommand::kDump:
            m_out << "--- scene\n" << dumpScene() << "---\n";
            break;
        // The braces give the list its own scope; without them the later case labels would jump
        // past its initialisation, which C++ rejects.
        case InputCommand::kRequests: {
            std::vector<std::string> lines;
            if (m_hooks.requestLog) lines = m_hooks.requestLog();
            m_out << "--- requests (" << lines.size() << ")\n";
            for (const std::string& line : lines) m_out << line << '\n';
            m_out << "---\n";
            break;
        }
        case InputCommand::kEcho:
            m_out << command.text << '\n';
            break;
        case InputCommand::kType:
            if (!type(command.text)) status = 1;
            break;
        case InputCommand::kUserCentre:
            if (m_hooks.openUserCentre) m_hooks.openUserCentre();
            break;
        case InputCommand::kQuit:
            // Returns before the shared flush below, so it flushes here.
            m_out.flush();
            return false;
    }
    m_out.flush();
    return true;
}
