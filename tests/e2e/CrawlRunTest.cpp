// A crawl of the whole client as a player meets it: wzclient driven through its pipe
// (`--script -`) on the demo's data against the local game server with the demo's replies.
// From the hub it taps every shown, enabled control of every screen it reaches, the rows of
// their lists, a point beside them and a drag of each list, the dialogs they open, plays the
// fights to their results (suns collected, props pressed, pause tapped), and leaves each
// screen by its exit. At every look it checks: no failure tip after a reply the server gave
// as it means to (normal mode), every request answered, no control off the window or under
// another control that is asked for the touch first, and every screen can be left; and the
// hub's node count does not grow from one round to the next. Against a hostile server (refusals
// inside the message, empty messages) it checks that nothing crashes and no screen is left
// without a way out.
//
// The walk is deterministic: the order of each screen's controls comes from the seed, which
// also seeds the client's random source (debug.random_seed); a failure names the seed, the
// width, the mode and the taps from the hub that lead to it. WZ_CRAWL_SEED replays another.
#include "CrawlDump.h"
#include "GameServer.h"
#include "Hostile.h"
#include "PipedClient.h"
#include "Scenario.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

using e2ecrawl::Box;
using e2ecrawl::Layer;
using e2ecrawl::SceneDump;
using e2ecrawl::Target;
using wz::gameserver::Hostility;

const std::string kDemoFolder = std::string(WZ_BINARY_DIR) + "/demo";
const std::string kScenario = std::string(WZ_SOURCE_DIR) + "/tools/demo/scenario";
constexpr float kHeight = 640;

// What the walk may spend: it stops a road that runs away, and says so.
constexpr int kMaxDepth = 9;
constexpr int kMaxTaps = 2500;
// A fight plays on for at most this long before the crawl calls it stuck.
constexpr int kMaxFightSeconds = 300;

// ---------------------------------------------------------------------------------------------
// Roads: the hub's controls a crawl starts from, by their titles. "hub" takes the rest.

struct Road {
    const char* name;
    std::vector<std::string> titles;
};

const std::vector<Road>& roads() {
    static const std::vector<Road> all = {
        {"campaign", {"征战"}},
        {"missions", {"任务"}},
        {"friends", {"好友"}},
        {"heroes", {"英雄", "技能", "召唤", "背包", "图鉴"}},
        {"hub", {}},
    };
    return all;
}

// The screens each road is the home of: another road that reaches one checks it and leaves it
// by its exit, and leaves its controls to the home road. Fights and dialogs belong to all.
const char* homeRoad(const std::string& screen) {
    static const std::map<std::string, const char*> homes = {
        {"map:WzCampaignMapLayer", "campaign"},
        {"WzPassLayer", "campaign"},
        {"WzInviteFriendLayer", "campaign"},
        {"SosLayer", "campaign"},
        {"CCRobLayer", "campaign"},
        {"WzMissionLayer", "missions"},
        {"FrendLayer", "friends"},
        {"FriendHomeLayer", "friends"},
        {"PersonLayer", "heroes"},
        {"LeaderLayer", "heroes"},
        {"UpgradeLayer", "heroes"},
        {"HeroEvolutionLayer", "heroes"},
        {"HeroEquipmentLayer", "heroes"},
        {"WzSkillLayer", "heroes"},
        {"SummonLayer", "heroes"},
        {"WzBagLayer", "heroes"},
        {"CollectionLayer", "heroes"},
    };
    const auto it = homes.find(screen);
    return it == homes.end() ? nullptr : it->second;
}

bool onRoad(const Road& road, const std::string& title) {
    if (!road.titles.empty())
        return std::find(road.titles.begin(), road.titles.end(), title) != road.titles.end();
    for (const Road& other : roads())
        if (std::find(other.titles.begin(), other.titles.end(), title) != other.titles.end()) return false;
    return true;
}

// ---------------------------------------------------------------------------------------------
// Exits: how each screen is left. A rule names the control by the end of its id, or its title;
// screens without a rule are left by a control that reads as a close or a back.

// What a step of the walk does: taps a control, touches the window's centre or its corner,
// lets a fight play on, taps a point beside every control, or drags a list.
enum class StepKind { kTap, kAnywhere, kOutside, kPlayOn, kPoint, kDrag };

struct ExitRule {
    const char* screen;  // the top screen's name
    StepKind kind;
    const char* control;  // the end of the exit's id, or its title (kTap)
};

const std::vector<ExitRule>& exitRules() {
    static const std::vector<ExitRule> rules = {
        // The fight plays itself to its results; its talks wait for a touch anywhere.
        {"BattleSkillLayer", StepKind::kPlayOn, ""},
        {"BattleGuideLayer", StepKind::kAnywhere, ""},
        {"map:WzCampaignMapLayer", StepKind::kTap, "CCLayer#-1/CCControlButton#1"},
        {"tip:WzSweepLayer", StepKind::kTap, "CCControlButton#11"},
        // The share popup and the hero card close on a touch outside their panels.
        {"ShareLayer", StepKind::kOutside, ""},
        {"tip:PersonDetailLayer", StepKind::kOutside, ""},
    };
    return rules;
}

bool endsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// A control that reads as a way out of its screen: a close (3) before a back, a cancel or a
// continue (2), before an OK (1).
int readsAsExit(const Target& t) {
    struct Reading {
        const char* text;
        bool title;  // the whole title, or a part of the frame's name
        int rank;
    };
    static const Reading kReadings[] = {
        {"X", true, 3},         {"关闭", true, 3},  {"close", false, 3},  {"shut", false, 3},
        {"返回", true, 2},      {"取消", true, 2},  {"继续", true, 2},    {"return", false, 2},
        {"back_btn", false, 2}, {"exit", false, 2}, {"cancel", false, 2}, {"确定", true, 1},
        {"_ok_", false, 1},     {"yes_", false, 1},
    };
    int best = 0;
    for (const Reading& r : kReadings)
        if (r.title ? t.label == r.text : t.label.find(r.text) != std::string::npos)
            best = std::max(best, r.rank);
    return best;
}

// ---------------------------------------------------------------------------------------------

enum class Mode { kNormal, kRefuse, kEmpty };
const char* modeName(Mode m) {
    return m == Mode::kNormal ? "normal" : m == Mode::kRefuse ? "refuse" : "empty";
}

struct Param {
    int width;
    Mode mode;
    int road;
    unsigned seed;  // each entry walks in an order of its own
};

void PrintTo(const Param& p, std::ostream* os) {
    *os << roads()[static_cast<size_t>(p.road)].name << " at " << p.width << ", " << modeName(p.mode);
}

// A short name for a long text (FNV-1a), the same on every run.
std::string digest(const std::string& text) {
    uint32_t h = 2166136261u;
    for (unsigned char c : text) h = (h ^ c) * 16777619u;
    char buf[16];
    std::snprintf(buf, sizeof buf, "%08x", h);
    return buf;
}

// One tap of the walk: where, on which screen, and what it reads as.
struct Step {
    StepKind kind = StepKind::kTap;
    std::string id;  // the target's id on its screen (kTap)
    std::string label;
    float x = 0, y = 0;
    float toX = 0, toY = 0;  // where a drag ends
};

std::string describe(const Step& s) {
    std::ostringstream o;
    if (s.kind == StepKind::kPlayOn) return "(the fight plays on)";
    if (s.kind == StepKind::kAnywhere) return "(a touch anywhere)";
    if (s.kind == StepKind::kOutside) return "(a touch in the corner)";
    if (s.kind == StepKind::kPoint) {
        o << "(a touch beside every control at (" << s.x << "," << s.y << "))";
        return o.str();
    }
    if (s.kind == StepKind::kDrag) {
        o << "(a drag of " << s.label << " from (" << s.x << "," << s.y << ") to (" << s.toX << "," << s.toY
          << "))";
        return o.str();
    }
    o << "\"" << s.label << "\" " << s.id.substr(s.id.rfind('/') + 1) << " at (" << s.x << "," << s.y << ")";
    return o.str();
}

std::string describe(const std::vector<Step>& path) {
    std::string out = "hub";
    for (const Step& s : path) out += " -> " + describe(s);
    return out;
}

// A state of the client as the crawl sees it: the dump and the screens it stacks.
struct Look {
    SceneDump dump;
    std::vector<Layer> layers;
    Layer top;
    std::string stack;      // the screens by name, from the bottom up
    std::string signature;  // the stack and what its top screen offers
    std::string key;        // one state of the walk: the top screen over the one below, and its offer
    std::string earlyDump;  // the dump half a second after the tap, while tips still show
    bool alive = true;
};

class Crawler {
public:
    Crawler(const Param& param, unsigned seed, wz::gameserver::GameServer& server, const std::string& folder)
        : param_(param),
          road_(roads()[static_cast<size_t>(param.road)]),
          seed_(seed),
          random_(seed),
          server_(server),
          folder_(folder) {}

    // The whole road: a round for each of the hub's controls on it.
    void run() {
        if (!startClient()) return;
        const Look hub = current_;
        if (hub.stack != hubStack_) {
            fault("start", "", "the client did not reach the hub after the login: " + hub.stack);
            return;
        }
        std::vector<Target> starts;
        for (const Target& t : targetsOn(hub))
            if (onRoad(road_, t.label)) starts.push_back(t);
        std::shuffle(starts.begin(), starts.end(), random_);
        prelude();
        for (const Target& start : starts) round(start);
        summary_ << "road " << road_.name << ": " << visited_.size() << " screen states, " << taps_
                 << " taps, " << starts.size() << " rounds from the hub, " << fights_
                 << " fights played out, " << sunsTapped_ << " suns and " << propsPressed_
                 << " props tapped, " << restarts_ << " restarts\n";
        stopClient();
        for (const std::string& s : visitedOrder_) summary_ << "  " << s << "\n";
        for (const auto& [why, times] : relaunchReasons_)
            summary_ << "restarted " << times << "x: " << why << "\n";
    }

    const std::vector<std::string>& faults() const { return faults_; }
    std::string summary() const { return summary_.str(); }
    int taps() const { return taps_; }

private:
    // -- the client process ------------------------------------------------------------------

    bool startClient() {
        stopClient();
        ++restarts_;
        const std::string writable = folder_ + "/writable" + std::to_string(restarts_);
        logFile_ = folder_ + "/client" + std::to_string(restarts_) + ".log";
        logRead_ = 0;
        const std::string size = std::to_string(param_.width) + "x640";
        client_ = std::make_unique<e2echeck::PipedClient>(
            std::vector<std::string>{WZ_CLIENT_EXE, "--manual-clock", "--screen", size, "--resources",
                                     kDemoFolder + "/Resources", "--settings", kDemoFolder + "/demo.ini",
                                     "--writable", writable, "--script", "-"},
            std::vector<std::string>{"WZ_SERVER_GATE_HOST=" + std::string(wz::gameserver::kLoopbackHost),
                                     "WZ_SERVER_GATE_PORT=" + std::to_string(server_.port()),
                                     "WZ_DEBUG_RANDOM_SEED=" + std::to_string(seed_)},
            logFile_);
        if (!client_->started()) {
            fault("start", "", "wzclient did not start");
            return false;
        }
        current_ = send("settle\nwait 1\n", false);
        if (!login()) return false;
        hubStack_ = current_.stack;
        return true;
    }

    // The client quits as a player's session ends, so that the leak checker of a sanitized
    // build reports at its exit; a client that stopped answering is killed.
    void stopClient() {
        if (!client_) return;
        if (alive_) {
            client_->send("quit\n");
            client_->closeInput();
            client_->wait();
            sanitizerReports(logSinceLastLook(), "the client's exit");
        }
        client_.reset();
    }

    // Sends the commands and then a dump; the look, or a dead one when the client is gone.
    Look send(const std::string& commands, bool earlyDump) {
        Look look;
        if (!client_ || !alive_) {
            look.alive = false;
            return look;
        }
        const std::string marker = "@@crawl " + std::to_string(++markers_) + "\n";
        client_->send(commands + "dump\necho " + marker.substr(0, marker.size() - 1) + "\n");
        const std::string out = client_->readUntil(marker);
        if (out.empty()) {
            alive_ = false;
            look.alive = false;
            return look;
        }
        if (out.find("settle: still waiting") != std::string::npos) hung_ = true;
        const size_t last = out.rfind("--- scene\n");
        if (earlyDump) {
            const size_t first = out.find("--- scene\n");
            if (first != last) look.earlyDump = out.substr(first, last - first);
        }
        look.dump = SceneDump::parse(out.substr(last == std::string::npos ? 0 : last));
        look.layers = e2ecrawl::screensOf(look.dump, static_cast<float>(param_.width), kHeight);
        look.top = e2ecrawl::topOf(look.dump, look.layers, static_cast<float>(param_.width), kHeight);
        look.stack = stackOf(look);
        const std::string offer = " {" + digest(offered(look)) + "}";
        look.signature = look.stack + offer;
        look.key = lastTwo(look.stack) + offer;
        return look;
    }

    // What the top screen offers: its controls, and the lists that show rows (a tab shows
    // another list), not the rows themselves (a carousel shows others as it turns).
    static std::string offered(const Look& look) {
        std::set<std::string> inLists;
        std::string text;
        for (const Target& t : e2ecrawl::targetsOf(look.dump, look.top.node)) {
            if (t.id.find('[') == std::string::npos && !t.row) {
                text += t.id + ";";
                continue;
            }
            // In a list: what its rows offer, whichever rows show.
            std::string kind;
            for (size_t i = 0; i < t.id.size(); ++i) {
                kind += t.id[i];
                if (t.id[i] == '[') i = t.id.find(']', i) - 1;
            }
            inLists.insert(t.row ? kind.substr(0, kind.rfind('/')) : kind);
        }
        for (const std::string& kind : inLists) text += kind + ";";
        return text;
    }

    bool visited(const Look& look) const { return visited_.count(look.key) > 0; }

    // A screen is met once over each screen it opens from: its last two names, and for a
    // pushed scene the screen it was pushed over and all of its own.
    static std::string lastTwo(const std::string& stack) {
        const size_t scene = stack.find("scene:");
        size_t from =
            scene != std::string::npos && scene >= 4 ? stack.rfind(" > ", scene - 4) : stack.rfind(" > ");
        if (scene == std::string::npos && from != std::string::npos && from > 0)
            from = stack.rfind(" > ", from - 1);
        return from == std::string::npos ? stack : stack.substr(from + 3);
    }

    // The stack of screens by name. A pushed scene keeps the stack it was pushed over.
    std::string stackOf(const Look& look) {
        std::string own;
        bool pushed = false;
        for (const Layer& l : look.layers) {
            if (l.name.rfind("loading:", 0) == 0) continue;
            std::string name = l.name;
            if (name.rfind("tip:", 0) == 0) {
                if (!e2ecrawl::isScreen(look.dump, l, static_cast<float>(param_.width), kHeight)) continue;
                // Tip dialogs of one type differ by what they offer (an OK alone, or OK and cancel).
                const std::vector<Target> offered = e2ecrawl::targetsOf(look.dump, l.node);
                std::string ids;
                for (const Target& t : offered)
                    ids += (ids.empty() ? "" : ",") + t.id.substr(t.id.rfind('/') + 1);
                name += "(" + ids + ")";
            }
            if (name.rfind("scene:", 0) == 0) pushed = true;
            own += (own.empty() ? "" : " > ") + name;
        }
        if (!pushed) {
            rootStack_ = own;
            return own;
        }
        return rootStack_.empty() ? own : rootStack_ + " > " + own;
    }

    std::string logSinceLastLook() {
        std::ifstream in(logFile_);
        in.seekg(static_cast<std::streamoff>(logRead_));
        std::stringstream text;
        text << in.rdbuf();
        const std::string s = text.str();
        logRead_ += s.size();
        return s;
    }

    bool login() {
        for (int attempt = 0; attempt < 3; ++attempt) {
            if (!current_.alive) return crashed("the login");
            if (current_.top.name != "LoginLayer") return true;
            const Target* button = nullptr;
            std::vector<Target> targets = targetsOn(current_);
            for (const Target& t : targets)
                if (endsWith(t.id, "CCControlButton#1")) button = &t;
            if (!button) {
                fault("login", "", "the login screen shows no login button");
                return false;
            }
            current_ = send(tapCommand(button->x(), button->y()) + "settle\nwait 0.5\n", false);
        }
        return current_.alive && current_.top.name != "LoginLayer";
    }

    bool crashed(const std::string& where) {
        std::string log = logSinceLastLook();
        if (log.size() > 3000) log = log.substr(log.size() - 3000);
        fault("crash", where, "the client stopped answering; the end of its log:\n" + log);
        return false;
    }

    static std::string tapCommand(float x, float y) {
        std::ostringstream s;
        s << "tap " << x << " " << y << "\n";
        return s.str();
    }

    // -- the checks ------------------------------------------------------------------------------

    // A fault is told once (by its first line, or the key given), with the first path that shows it.
    void fault(const std::string& kind, const std::string& where, const std::string& what,
               const std::string& key = "") {
        if (!seenFaults_.insert(kind + "|" + (key.empty() ? what.substr(0, what.find('\n')) : key)).second)
            return;
        std::ostringstream s;
        s << "[" << kind << "] " << what << "\n  at " << param_.width << " wide, " << modeName(param_.mode)
          << " server, seed " << seed_ << " (WZ_CRAWL_SEED=" << seed_ << " replays it)\n  path: " << where;
        faults_.push_back(s.str());
    }

    // What a sanitized build of the client wrote to its log.
    void sanitizerReports(const std::string& log, const std::string& where) {
        std::istringstream in(log);
        std::string line;
        while (std::getline(in, line))
            if (line.find("runtime error:") != std::string::npos ||
                line.find("ERROR: AddressSanitizer") != std::string::npos ||
                line.find("ERROR: LeakSanitizer") != std::string::npos)
                fault("sanitizer", where, line + "\n" + log.substr(0, 3000));
    }

    // What every look after a tap checks.
    void check(const Look& look, size_t requestsBefore, const std::vector<Step>& path) {
        const std::string where = describe(path);
        const std::string log = logSinceLastLook();
        sanitizerReports(log, where);
        std::vector<wz::gameserver::RecordedRequest> requests = server_.requests();
        std::string sent;
        for (size_t i = requestsBefore; i < requests.size(); ++i)
            sent += (sent.empty() ? "" : ", ") + requests[i].module + "/" + requests[i].action;
        if (hung_) {
            fault("unanswered", where, "a request found no reply in time (" + sent + ")");
            hung_ = false;
        }
        const std::vector<wz::gameserver::RecordedRequest> unknown = server_.unanswered();
        for (size_t i = unanswered_; i < unknown.size(); ++i)
            fault("unanswered", where,
                  "the server has no reply for " + unknown[i].module + "/" + unknown[i].action);
        unanswered_ = unknown.size();
        if (param_.mode == Mode::kNormal) {
            for (const std::string& line : failureLines(log))
                fault("failure", where,
                      "on " + look.top.name + ", a failure after the demo server's own replies (" + sent +
                          "): " + line);
            for (const char* tip : {"数据异常，请稍后再试", "操作失败，请稍后再试", "网络连接失败"})
                if (look.earlyDump.find(tip) != std::string::npos)
                    fault("failure", where,
                          "on " + look.top.name + ", the failure tip \"" + tip + "\" after the replies of " +
                              sent);
            checkLayout(look, where);
        }
        for (const Layer& l : look.layers)
            if (l.name.rfind("loading:", 0) == 0 && look.dump.at(l.node).shown)
                fault("overlay", where, "the waiting overlay is still up with no request in flight");
    }

    static std::vector<std::string> failureLines(const std::string& log) {
        static const char* const kMarks[] = {
            " refused with result ", " carries no ",           " reply names ",
            " does not parse",       " lacks required fields", " cannot hold its header",
            " runs past the ",       "response failed",        "error  data is null",
            "error  http status",
        };
        std::vector<std::string> lines;
        std::istringstream in(log);
        std::string line;
        while (std::getline(in, line)) {
            bool bad = false;
            for (const char* mark : kMarks) bad = bad || line.find(mark) != std::string::npos;
            if (line.rfind("reply head: result ", 0) == 0 && line.rfind("reply head: result 200", 0) != 0)
                bad = true;
            if (bad) lines.push_back(line);
        }
        return lines;
    }

    void checkLayout(const Look& look, const std::string& where) {
        if (look.top.node < 0) return;
        for (const e2ecrawl::LayoutFault& f :
             e2ecrawl::layoutFaults(look.dump, look.top.node, static_cast<float>(param_.width), kHeight)) {
            // What reaches through a screen is told once per screen, with the first list seen.
            const bool holder = f.what.rfind("holds the window", 0) == 0;
            fault("layout", where,
                  "on " + look.top.name + ": " + (holder ? "" : "\"" + f.label + "\" ") + f.control + " " +
                      f.box.text() + " " + f.what,
                  look.top.name + "|" + f.control + "|" + (holder ? "holds" : f.what));
        }
    }

    // -- acting ------------------------------------------------------------------------------------

    std::vector<Target> targetsOn(const Look& look) const {
        return e2ecrawl::targetsOf(look.dump, look.top.node);
    }
    bool onWindow(const Target& t) const {
        return t.x() >= 0 && t.y() >= 0 && t.x() < static_cast<float>(param_.width) && t.y() < kHeight;
    }

    // A tap, then the clock as a player's hand lets it run: half a second, then two more.
    // A sun is caught on the run: half a second only, so that the next one is still falling.
    Look tap(float x, float y, const std::vector<Step>& path, bool onTheRun = false) {
        return touch(tapCommand(x, y), x, y, path, onTheRun);
    }
    Look drag(const Step& step, const std::vector<Step>& path) {
        std::ostringstream command;
        command << "drag " << step.x << " " << step.y << " " << step.toX << " " << step.toY << " 8\n";
        return touch(command.str(), step.x, step.y, path, false);
    }
    Look touch(const std::string& command, float x, float y, const std::vector<Step>& path, bool onTheRun) {
        ++taps_;
        const size_t before = server_.requestCount();
        Look look =
            send(command + (onTheRun ? "wait 0.5\nsettle\n" : "wait 0.5\nsettle\ndump\nwait 2\nsettle\n"),
                 !onTheRun);
        if (!look.alive) {
            crashed(describe(path));
            return look;
        }
        check(look, before, path);
        if (std::getenv("WZ_CRAWL_TRACE"))
            std::cout << "tap (" << x << "," << y << ") -> " << look.signature << "\n";
        return look;
    }

    // A falling sun on the fight's bar layer, whose touch collects it; false when none shows.
    bool sunOn(const Look& look, float* x, float* y) const {
        if (look.top.node < 0) return false;
        for (int c : look.dump.at(look.top.node).children) {
            const e2ecrawl::Node& n = look.dump.at(c);
            if (!n.shown || n.frame.rfind("sun_", 0) != 0) continue;
            *x = n.world.midX();
            *y = n.world.midY();
            if (*x >= 0 && *y >= 0 && *x < static_cast<float>(param_.width) && *y < kHeight) return true;
        }
        return false;
    }

    // A prop of the fight's bar that has lit up and is not pressed yet in this fight (a slot's
    // button: tag slot + 4 in the slot's node).
    bool litProp(const Look& look, const std::set<std::string>& pressed, Target* prop) const {
        for (const Target& t : targetsOn(look))
            for (int slot = 1; slot <= 4; ++slot)
                if (endsWith(t.id, "CCNode#" + std::to_string(slot) + "/CCControlButton#" +
                                       std::to_string(slot + 4)) &&
                    !pressed.count(t.id)) {
                    *prop = t;
                    return true;
                }
        return false;
    }

    // The fight runs on, half a second at a time, as a player lets it: a touch on each talk, the
    // suns collected as they fall, each prop pressed once as it lights up, until it is decided.
    Look playOn(const std::vector<Step>& path) {
        const std::string start = current_.stack;
        const size_t before = server_.requestCount();
        Look look = current_;
        std::set<std::string> pressed;
        for (double played = 0; played < kMaxFightSeconds; played += 0.5) {
            float x = 0, y = 0;
            Target prop;
            if (look.top.name == "BattleGuideLayer") {
                look = tap(static_cast<float>(param_.width) / 2, kHeight / 2, path);
            } else if (sunOn(look, &x, &y)) {
                ++sunsTapped_;
                look = tap(x, y, path, true);
            } else if (litProp(look, pressed, &prop)) {
                pressed.insert(prop.id);
                ++propsPressed_;
                look = tap(prop.x(), prop.y(), path);
            } else {
                look = send("wait 0.5\nsettle\n", false);
            }
            if (!look.alive) return look;
            if (look.stack != start && look.top.name != "BattleGuideLayer") break;
        }
        check(look, before, path);
        if (look.stack == start)
            fault("stuck", describe(path),
                  "the fight did not end in " + std::to_string(kMaxFightSeconds) + " s");
        ++fights_;
        return look;
    }

    // The exit of the top screen, if it has one.
    bool exitOf(const Look& look, Step* exit) const {
        for (const ExitRule& rule : exitRules()) {
            if (look.top.name != rule.screen) continue;
            exit->kind = rule.kind;
            if (rule.kind != StepKind::kTap) return true;
            for (const Target& t : targetsOn(look))
                if (endsWith(t.id, rule.control) || t.label == rule.control) {
                    *exit = {StepKind::kTap, t.id, t.label, t.x(), t.y()};
                    return true;
                }
            return false;
        }
        const std::vector<Target> offered = targetsOn(look);
        if (offered.empty() && look.top.node >= 0) {
            exit->kind = StepKind::kOutside;  // a card that a touch beside it closes
            return true;
        }
        int best = 0;
        for (const Target& t : offered) {
            const int reads = readsAsExit(t);
            if (reads <= best) continue;
            best = reads;
            *exit = {StepKind::kTap, t.id, t.label, t.x(), t.y()};
        }
        // A dialog with one button is left by it.
        if (best == 0 && offered.size() == 1 && look.top.name.rfind("tip:", 0) == 0) {
            const Target& t = offered.front();
            *exit = {StepKind::kTap, t.id, t.label, t.x(), t.y()};
            return true;
        }
        return best > 0;
    }

    // Runs one step on the screen as it is now; false when its control is not there.
    bool perform(const Step& step, const std::vector<Step>& path) {
        if (step.kind == StepKind::kPlayOn) {
            current_ = playOn(path);
            return current_.alive;
        }
        if (step.kind == StepKind::kPoint) {
            current_ = tap(step.x, step.y, path);
            return current_.alive;
        }
        if (step.kind == StepKind::kDrag) {
            current_ = drag(step, path);
            return current_.alive;
        }
        if (step.kind == StepKind::kAnywhere || step.kind == StepKind::kOutside) {
            const bool corner = step.kind == StepKind::kOutside;
            current_ = tap(corner ? 4 : static_cast<float>(param_.width) / 2, corner ? 4 : kHeight / 2, path);
            return current_.alive;
        }
        for (const Target& t : targetsOn(current_))
            if (t.id == step.id) {
                current_ = tap(t.x(), t.y(), path);
                return current_.alive;
            }
        return false;
    }

    // The client started again when the crawl cannot reach the hub by the screens' exits.
    bool relaunch(const std::string& why) {
        ++relaunchReasons_[why];
        stopClient();
        alive_ = true;
        return startClient();
    }

    // Back to the hub: each screen left by its exit, or the client started again.
    bool toHub() {
        for (int i = 0; i < 16; ++i) {
            if (!current_.alive) return relaunch("the client stopped");
            if (current_.stack == hubStack_) return true;
            if (current_.top.name == "LoginLayer") {
                if (!login()) return relaunch("the login failed");
                continue;
            }
            Step exit;
            const std::string before = current_.stack;
            const std::string state = current_.signature;
            if (!exitOf(current_, &exit)) return relaunch("no exit on " + before);
            if (!perform(exit, {})) return relaunch("the exit of " + before + " did not run");
            if (current_.signature == state)
                return relaunch("the exit " + describe(exit) + " left " + before + " up");
        }
        return relaunch("sixteen exits did not reach the hub from " + current_.stack);
    }

    // The client at the end of `path`: screens above it left, or the hub and the path again.
    // The same screen is enough after the path (what it offers may have changed on the way),
    // but short of the path only the same state of it (a tab shows others).
    bool reach(const std::vector<Step>& path, const std::string& stack, const std::string& signature) {
        for (int i = 0; i < 8 && current_.alive && current_.stack.rfind(stack + " > ", 0) == 0; ++i) {
            Step exit;
            const std::string before = current_.signature;
            if (!exitOf(current_, &exit) || !perform(exit, path) || current_.signature == before) break;
        }
        if (current_.alive && current_.signature == signature) return true;
        if (!toHub()) return false;
        std::vector<Step> walked;
        for (const Step& step : path) {
            walked.push_back(step);
            if (!perform(step, walked)) return false;
        }
        return current_.stack == stack;
    }

    // -- the walk ----------------------------------------------------------------------------------

    // A point of the window beside every control that takes touches (the background, or beside
    // a dialog's panel), one of a grid picked by the walk's seed; false when there is none.
    bool besideEverything(const Look& look, Step* step) {
        const std::vector<e2ecrawl::Taker> takers = e2ecrawl::takersOf(look.dump);
        const std::vector<Target> offered = targetsOn(look);
        std::vector<std::pair<float, float>> free;
        for (int i = 0; i < 12; ++i)
            for (int j = 0; j < 8; ++j) {
                const float x = static_cast<float>(param_.width) * (static_cast<float>(i) + 0.5f) / 12;
                const float y = kHeight * (static_cast<float>(j) + 0.5f) / 8;
                bool taken = false;
                for (const e2ecrawl::Taker& o : takers) taken = taken || o.box.contains(x, y);
                for (const Target& t : offered) taken = taken || t.box.contains(x, y);
                if (!taken) free.push_back({x, y});
            }
        if (free.empty()) return false;
        const auto& [x, y] = free[std::uniform_int_distribution<size_t>(0, free.size() - 1)(random_)];
        *step = {StepKind::kPoint, "", "", x, y};
        return true;
    }

    // A drag across each list of the top screen, along its direction, from its view's centre.
    std::vector<Step> listDrags(const Look& look) {
        std::vector<Step> drags;
        std::set<int> lists;
        for (const Target& t : targetsOn(look)) {
            if (!t.row) continue;
            for (int n = look.dump.at(t.node).parent; n >= 0; n = look.dump.at(n).parent)
                if (look.dump.at(n).scroll) {
                    lists.insert(n);
                    break;
                }
        }
        for (int list : lists) {
            const Box view =
                look.dump.view(list).clippedTo({0, 0, static_cast<float>(param_.width), kHeight});
            if (view.empty()) continue;
            const bool across = look.dump.at(list).direction == 0;
            const float sign = std::bernoulli_distribution(0.5)(random_) ? 1.0f : -1.0f;
            Step d{StepKind::kDrag, "", look.dump.at(list).type, view.midX(), view.midY()};
            d.toX = view.midX() + (across ? sign * (view.x1 - view.x0) * 0.4f : 0);
            d.toY = view.midY() + (across ? 0 : sign * (view.y1 - view.y0) * 0.4f);
            drags.push_back(d);
        }
        return drags;
    }

    // Every control of the screen at the end of `path`, then its exit.
    void explore(const std::vector<Step>& path) {
        const std::string signature = current_.signature;
        const std::string stack = current_.stack;
        if (stack == hubStack_ || visited(current_) || static_cast<int>(path.size()) > kMaxDepth ||
            taps_ > kMaxTaps)
            return;
        visited_.insert(current_.key);
        visitedOrder_.push_back(signature + "  <-  " + describe(path));
        if (std::getenv("WZ_CRAWL_SHOW"))
            for (const Target& t : targetsOn(current_))
                visitedOrder_.push_back("      " + t.id + " \"" + t.label + "\" " + t.box.text());
        Step exit;
        const bool hasExit = exitOf(current_, &exit);
        std::vector<Target> targets;
        const char* home = homeRoad(current_.top.name);
        const bool ours = !home || road_.name == std::string(home);
        for (const Target& t : ours ? targetsOn(current_) : std::vector<Target>()) {
            if (hasExit && exit.kind == StepKind::kTap && t.id == exit.id) continue;
            if (!onWindow(t)) continue;  // scrolled out of sight: no tap reaches it
            targets.push_back(t);
        }
        std::vector<Step> steps;
        for (const Target& t : targets) steps.push_back({StepKind::kTap, t.id, t.label, t.x(), t.y()});
        if (ours) {
            Step beside;
            if (besideEverything(current_, &beside)) steps.push_back(beside);
            for (const Step& d : listDrags(current_)) steps.push_back(d);
        }
        std::shuffle(steps.begin(), steps.end(), random_);
        for (const Step& step : steps) {
            if (taps_ > kMaxTaps) return;
            if (!reach(path, stack, signature)) {
                summary_ << "could not come back to " << stack << " by " << describe(path) << "\n";
                return;
            }
            std::vector<Step> next = path;
            next.push_back(step);
            if (!perform(step, next)) continue;  // gone from the screen since
            if (current_.top.name == "LoginLayer") {
                summary_ << "logged out by " << describe(next) << "\n";
                login();
                continue;
            }
            if (!visited(current_)) explore(next);
        }
        if (!reach(path, stack, signature)) return;
        // The exit as the screen shows it now: a dialog of the same kind may be built anew.
        const bool exitNow = exitOf(current_, &exit);
        if (!hasExit || !exitNow) {
            fault("no way out", describe(path), "on " + stack + ": no control reads as its exit");
            return;
        }
        std::vector<Step> next = path;
        next.push_back(exit);
        if (!perform(exit, next)) {
            std::string shows;
            for (const Target& t : targetsOn(current_)) shows += "\n    " + t.id;
            fault("no way out", describe(path),
                  "on " + stack + ": its exit " + exit.id + " did not run; now " + current_.stack + shows);
            return;
        }
        if (current_.signature == signature) {
            fault("no way out", describe(path),
                  "on " + stack + ": its exit " + describe(exit) + " leaves the screen up");
            return;
        }
        if (current_.top.name != "LoginLayer" && !visited(current_)) explore(next);
    }

    // Before the walk, as a player would: the first prop card sent to a battle slot on the
    // skills screen and the screen left by its back, which keeps the arrangement, so that the
    // fights have a prop to press.
    void prelude() {
        const char* const kSteps[] = {"技能", "CCControlButton#102", "CCControlButton#11"};
        std::vector<Step> path;
        for (const char* want : kSteps) {
            const Target* found = nullptr;
            const std::vector<Target> offered = targetsOn(current_);
            for (const Target& t : offered)
                if (t.label == want || endsWith(t.id, want)) found = &t;
            if (!found) {
                summary_ << "prelude: no \"" << want << "\" on " << current_.stack
                         << "; the fights have no prop\n";
                break;
            }
            path.push_back({StepKind::kTap, found->id, found->label, found->x(), found->y()});
            current_ = tap(found->x(), found->y(), path);
            if (!current_.alive) break;
        }
        toHub();
    }

    // One of the hub's controls explored, then opened and left three times more: the hub's
    // node count must not grow with each of them.
    void round(const Target& start) {
        if (!toHub()) return;
        Step step{StepKind::kTap, start.id, start.label, start.x(), start.y()};
        if (!perform(step, {step})) return;
        if (!visited(current_)) explore({step});
        std::vector<SceneDump> hubs;
        for (int again = 0; again < 4; ++again) {
            if (!toHub()) return;
            hubs.push_back(current_.dump);
            if (again == 3) break;
            if (!perform(step, {step})) return;
        }
        // The walk may change the hub for good (a claim, a timer run out: once); a screen that
        // leaves nodes behind adds them each time it is opened and left.
        if (hubs[1].count() < hubs[2].count() && hubs[2].count() < hubs[3].count()) {
            std::string counts, changes;
            for (size_t i = 0; i < hubs.size(); ++i) {
                counts += (i ? ", " : "") + std::to_string(hubs[i].count());
                if (i) changes += "; " + nodeChange(hubs[i - 1], hubs[i]);
            }
            fault("hub nodes", describe({step}),
                  "the hub's node count grows with every round: " + counts + changes);
        }
    }

    // The nodes by type and tag that one dump has more or fewer of than another (frames change
    // as the hub's animations play; the frame named is the last one seen).
    static std::string nodeChange(const SceneDump& before, const SceneDump& after) {
        std::map<std::string, int> change;
        std::map<std::string, std::string> frames;
        for (const e2ecrawl::Node& n : before.nodes()) --change[n.type + "#" + std::to_string(n.tag)];
        for (const e2ecrawl::Node& n : after.nodes()) {
            const std::string key = n.type + "#" + std::to_string(n.tag);
            ++change[key];
            frames[key] = n.frame;
        }
        std::string text;
        for (const auto& [what, by] : change)
            if (by != 0)
                text += (text.empty() ? "" : ", ") + std::string(by > 0 ? "+" : "") + std::to_string(by) +
                        " " + what + (frames[what].empty() ? "" : " (" + frames[what] + ")");
        return text.empty() ? "no change" : text;
    }

    Param param_;
    const Road& road_;
    unsigned seed_;
    std::mt19937 random_;
    wz::gameserver::GameServer& server_;
    std::string folder_;
    std::unique_ptr<e2echeck::PipedClient> client_;
    std::string logFile_;
    size_t logRead_ = 0;
    bool alive_ = true;
    bool hung_ = false;
    int markers_ = 0;
    int restarts_ = 0;
    int taps_ = 0;
    int fights_ = 0;
    int propsPressed_ = 0;
    int sunsTapped_ = 0;
    size_t unanswered_ = 0;
    Look current_;
    std::string hubStack_;
    std::string rootStack_;
    std::set<std::string> visited_;
    std::map<std::string, int> relaunchReasons_;
    std::vector<std::string> visitedOrder_;
    std::set<std::string> seenFaults_;
    std::vector<std::string> faults_;
    std::ostringstream summary_;
};

class CrawlRunTest : public ::testing::TestWithParam<Param> {
protected:
    void SetUp() override {
        // A client that died is noticed by its silence, not by a signal on the next write.
        std::signal(SIGPIPE, SIG_IGN);
        ASSERT_TRUE(server.start());
        ASSERT_TRUE(wz::gameserver::Scenario::install(kScenario, server, server.port()));
        const Mode mode = GetParam().mode;
        if (mode != Mode::kNormal)
            server.setHostility(
                mode == Mode::kRefuse ? Hostility::kRefuseInMessage : Hostility::kEmptyMessage,
                [](const wz::gameserver::RecordedRequest& r) {
                    return wz::gameserver::afterLogIn(r.module, r.action);
                });
    }
    void TearDown() override { server.stop(); }

    static unsigned seed() {
        const char* given = std::getenv("WZ_CRAWL_SEED");
        return given && *given ? static_cast<unsigned>(std::strtoul(given, nullptr, 10)) : GetParam().seed;
    }

    wztest::TempDir dir;
    wz::gameserver::GameServer server;
};

TEST_P(CrawlRunTest, EveryControlAnswersAndEveryScreenCanBeLeft) {
    Crawler crawler(GetParam(), seed(), server, dir.str());
    crawler.run();
    std::cout << crawler.summary();
    EXPECT_GT(crawler.taps(), 0) << "the crawl tapped nothing";
    for (const std::string& f : crawler.faults()) ADD_FAILURE() << f;
}

std::vector<Param> params() {
    std::vector<Param> all;
    for (int width : {960, 1136})
        for (Mode mode : {Mode::kNormal, Mode::kRefuse, Mode::kEmpty})
            for (int road = 0; road < static_cast<int>(roads().size()); ++road)
                all.push_back({width, mode, road, static_cast<unsigned>(all.size()) + 1});
    return all;
}

std::string nameOf(const ::testing::TestParamInfo<Param>& info) {
    return std::string(roads()[static_cast<size_t>(info.param.road)].name) + "At" +
           std::to_string(info.param.width) + "_" + modeName(info.param.mode);
}

INSTANTIATE_TEST_SUITE_P(Roads, CrawlRunTest, ::testing::ValuesIn(params()), nameOf);

}  // namespace
