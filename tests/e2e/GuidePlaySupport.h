#pragma once
// Playing the hub's newbie guides in this process as a player plays them, on copies of the
// demo's scenario: the server's replies (the demo's, with folders laid over them and the
// case's own changes), the hub started on the stored login, taps only where the ring points
// (the talks anywhere), and the clock run on half a second or two seconds after each tap, at
// 960 and 1136 wide. What a case checks: the steps reached, the requests sent, the guide's own
// log lines, the tips shown just after a tap.
#include "BattleFinish.h"
#include "BattleGuideLayer.h"
#include "CCNewHeroAniLayer.h"
#include "DemoPackageSupport.h"
#include "FormationLayer.h"
#include "LevelUpPanel.h"
#include "MainLayer.h"
#include "NodeSearch.h"
#include "NewbieguideLayer.h"
#include "RootLayer.h"
#include "WzModelCenter.h"
#include "extensions/GUI/CCControlExtension/CCControlButton.h"
#include "label_nodes/CCLabelTTF.h"
#include "network/CCHttpClient.h"
#include "sprite_nodes/CCSpriteFrameCache.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace guideplay {

using namespace cocos2d;
using namespace cocos2d::extension;
namespace fs = std::filesystem;

inline const std::string kDemoScenario = std::string(WZ_SOURCE_DIR) + "/tools/demo/scenario";

inline std::string readText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

inline void writeText(const fs::path& file, const std::string& text) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << text;
}

// `text` with its first `from` replaced by `to`; fails the test when there is none.
inline std::string replaced(std::string text, const std::string& from, const std::string& to) {
    const size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << "the demo's reply holds \"" << from << "\"";
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

// What a case's server sends in place of the demo's: scenario folders laid over the demo's
// (under WZ_SOURCE_DIR, in order), then the login's lines (the progress value first of all)
// and whole replies. A folder's replies of an action take the place of all the demo's for it,
// as a scenario installed over another does. An action of `failOnce` answers its first request
// with an error page, as a network failure does (failFirst below).
struct Changes {
    std::vector<std::pair<std::string, std::string>> login;    // (demo's text, case's text)
    std::vector<std::pair<std::string, std::string>> replies;  // (module/action, reply text)
    std::vector<std::string> folders;                          // laid over the demo's first
    std::vector<std::string> failOnce;                         // module/action
};

using clienttest::panelButton;
using clienttest::shown;
using clienttest::window;

inline CCRect worldBox(CCNode* node) {
    if (!shown(node)) return CCRect();
    const CCRect r = node->boundingBox();
    CCNode* parent = node->getParent();
    const CCPoint a = parent->convertToWorldSpace(r.origin);
    const CCPoint b = parent->convertToWorldSpace(CCPoint(r.getMaxX(), r.getMaxY()));
    return CCRect(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y));
}

template <typename T>
inline T* find(CCNode* node) {
    return clienttest::findNode<T>(node);
}

inline CCNode* child(CCNode* parent, int tag) {
    return parent ? parent->getChildByTag(tag) : nullptr;
}

// A player's window and pace: the seconds the clock runs on after each tap.
struct Pace {
    int width;
    float seconds;
};

inline void PrintTo(const Pace& p, std::ostream* os) {
    *os << p.width << " wide, " << p.seconds << " s a tap";
}

inline std::vector<Pace> paces() {
    std::vector<Pace> all;
    for (int width : {960, 1136})
        for (float seconds : {0.5f, 2.0f}) all.push_back({width, seconds});
    return all;
}

inline std::string paceName(const Pace& p) {
    return "At" + std::to_string(p.width) + (p.seconds < 1 ? "Quick" : "Slow");
}

// The files under `module` (a scenario's folder) that answer `action`: the plain one, the
// numbered ones and the case files.
inline std::vector<fs::path> actionFiles(const fs::path& module, const std::string& action) {
    std::vector<fs::path> files;
    if (!fs::is_directory(module)) return files;
    for (const auto& entry : fs::directory_iterator(module)) {
        const std::string stem = entry.path().stem().string();
        if (entry.path().extension() == ".txt" && stem.substr(0, stem.find('.')) == action)
            files.push_back(entry.path());
    }
    return files;
}

inline bool numbered(const std::string& suffix) {
    return !suffix.empty() && std::all_of(suffix.begin(), suffix.end(),
                                          [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
}

// Writes one reply file, "module/action" or "module/action.<n>", into `folder` so that the
// server serves it: the action's case files, which answer before it, go; a plain reply also
// takes the place of the action's sequence, which the server would serve before it.
inline void writeReply(const fs::path& folder, const std::string& name, const std::string& text) {
    const fs::path file = folder / (name + ".txt");
    const std::string stem = file.stem().string();
    const size_t dot = stem.find('.');
    const std::string action = stem.substr(0, dot);
    const bool plain = dot == std::string::npos;
    for (const fs::path& other : actionFiles(file.parent_path(), action)) {
        const std::string otherStem = other.stem().string();
        const size_t otherDot = otherStem.find('.');
        if (otherDot == std::string::npos) continue;
        if (plain || !numbered(otherStem.substr(otherDot + 1))) fs::remove(other);
    }
    writeText(file, text);
}

// Lays the scenario folder `over` onto `folder`: each action it answers is answered by its files
// alone.
inline void layOver(const fs::path& folder, const fs::path& over) {
    for (const auto& module : fs::directory_iterator(over)) {
        if (!module.is_directory()) continue;
        const fs::path target = folder / module.path().filename();
        fs::create_directories(target);
        for (const auto& entry : fs::directory_iterator(module.path())) {
            if (entry.path().extension() != ".txt") continue;
            const std::string stem = entry.path().stem().string();
            for (const fs::path& old : actionFiles(target, stem.substr(0, stem.find('.')))) fs::remove(old);
        }
        fs::copy(module.path(), target, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    }
}

// Makes `action` ("module/action") in `folder` answer the first request each of its replies
// meets with an error page, as a network failure does, and the next ones as before: the plain
// reply or sequence, and every case file, get an error page in front.
inline void failFirst(const fs::path& folder, const std::string& action) {
    const fs::path module = (folder / action).parent_path();
    const std::string name = fs::path(action).filename().string();
    const std::string fault = "# fault: http-error 500\n";
    std::vector<fs::path> sequence;
    bool any = false;
    for (const fs::path& file : actionFiles(module, name)) {
        any = true;
        const std::string stem = file.stem().string();
        const size_t dot = stem.find('.');
        if (dot == std::string::npos || numbered(stem.substr(dot + 1))) {
            sequence.push_back(file);
            continue;
        }
        const std::string which = stem.substr(dot + 1);
        ASSERT_EQ(which.find('.'), std::string::npos)
            << file << ": a case's own sequence is not shifted here";
        // The case's condition stays on its first file.
        const std::string reply = readText(file);
        const size_t when = reply.find("# when:");
        ASSERT_NE(when, std::string::npos) << file;
        const std::string condition = reply.substr(when, reply.find('\n', when) + 1 - when);
        fs::remove(file);
        writeText(module / (stem + ".1.txt"), condition + fault);
        writeText(module / (stem + ".2.txt"), reply);
    }
    ASSERT_TRUE(any) << action << " has a reply to come after the failure";
    if (sequence.empty()) return;
    // The plain reply alone, or the numbered ones, each moved one place on.
    std::vector<std::pair<int, std::string>> replies;
    for (const fs::path& file : sequence) {
        const std::string stem = file.stem().string();
        const size_t dot = stem.find('.');
        replies.emplace_back(dot == std::string::npos ? 0 : std::stoi(stem.substr(dot + 1)), readText(file));
        fs::remove(file);
    }
    std::sort(replies.begin(), replies.end());
    if (replies.size() > 1 && replies.front().first == 0) replies.erase(replies.begin());  // ignored
    writeText(module / (name + ".1.txt"), fault);
    for (size_t i = 0; i < replies.size(); ++i)
        writeText(module / (name + "." + std::to_string(i + 2) + ".txt"), replies[i].second);
}

// The run at one pace; the cases' fixtures below take theirs from their parameter.
class GuideControlsRun : public clienttest::DemoPackageTest {
protected:
    explicit GuideControlsRun(const Pace& pace) : DemoPackageTest(window(pace.width)), pace(pace) {}
    const Pace pace;

    void SetUp() override {
        DemoPackageTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(useDemoClient());
        RootLayer::getInstance()->setChooseRole(0);
        CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile("public/public.plist");
    }
    void TearDown() override {
        leaveTheRun();
        DemoPackageTest::TearDown();
    }

    float width() const { return static_cast<float>(pace.width); }
    LoginResp* login() { return WzModelCenter::getSingleton()->getLoginInfo(); }

    // The demo's scenario copied, with the login's progress value and the case's changes.
    void serveDemo(int progress, const Changes& changes = {}) {
        const fs::path folder = fs::path(dir.str()) / "scenario";
        fs::copy(kDemoScenario, folder, fs::copy_options::recursive);
        for (const std::string& over : changes.folders)
            layOver(folder, std::string(WZ_SOURCE_DIR) + "/" + over);
        const fs::path loginFile = folder / "user" / "loginByPPToken.txt";
        std::string text =
            replaced(readText(loginFile), "guideStatus: 0", "guideStatus: " + std::to_string(progress));
        for (const auto& [from, to] : changes.login) text = replaced(text, from, to);
        writeText(loginFile, text);
        for (const auto& [action, reply] : changes.replies) writeReply(folder, action, reply);
        for (const std::string& action : changes.failOnce) ASSERT_NO_FATAL_FAILURE(failFirst(folder, action));
        ASSERT_NO_FATAL_FAILURE(serveScenario(folder.string()));
    }

    void settle() {
        extension::CCHttpClient* http = extension::CCHttpClient::getInstance();
        for (int i = 0; i < 20 && http->pendingCount() > 0; ++i) {
            ASSERT_TRUE(http->waitForReady(http->pendingCount(), clienttest::kCap));
            driver.advanceFrames(1);
        }
    }
    // A tap, then the clock runs on as a player's hand would, replies answered. What the
    // screen says just after the tap is kept: a tip fades within the pace.
    void tapAndWait(const CCPoint& at) {
        driver.tap(at);
        ASSERT_NO_FATAL_FAILURE(settle());
        driver.advanceSeconds(kGlance);
        collectTexts(RootLayer::getInstance());
        driver.advanceSeconds(pace.seconds - kGlance);
        ASSERT_NO_FATAL_FAILURE(settle());
    }
    static constexpr float kGlance = 0.1f;
    void collectTexts(CCNode* node) {
        if (!shown(node)) return;
        if (auto* label = dynamic_cast<CCLabelTTF*>(node)) seenTexts.push_back(label->getString());
        if (node->getChildrenCount() == 0) return;
        for (CCObject* c : node->getChildren()->data()) collectTexts(static_cast<CCNode*>(c));
    }
    std::vector<std::string> seenTexts;  // the labels shown a glance after each tap

    NewbieguideLayer* guide() {
        return dynamic_cast<NewbieguideLayer*>(RootLayer::getInstance()->getChildByTag(RootLayer::kGuideTag));
    }
    CCPoint ring(NewbieguideLayer* g) { return g->convertToWorldSpace(g->getRing()->getPosition()); }

    void startHub() {
        MainLayer* main = MainLayer::create();
        ASSERT_NE(main, nullptr);
        RootLayer::getInstance()->pushLayer(main, 5);
        driver.advanceFrames(1);
    }

    // Plays the hub's guide: the talk is tapped anywhere, the ring where it shows; `atRing` sees
    // each pointing step before its tap (guide, step, where the ring is). Returns the pointing
    // steps reached, in order; ends when the guide has gone or nothing changes any more.
    std::vector<int> play(const std::function<void(int, int, CCPoint)>& atRing = nullptr) {
        std::vector<int> steps;
        int idle = 0;
        for (int look = 0; look < 400 && idle < 100; ++look) {
            settle();
            driver.advanceSeconds(0.1);
            NewbieguideLayer* g = guide();
            if (!g) break;
            if (g->isConversationMode()) {
                if (!g->getTalkBox()->isVisible()) {
                    ++idle;
                    continue;
                }
                idle = 0;
                tapAndWait(CCPoint(width() / 2, 600));
                continue;
            }
            if (!g->getRing()->isVisible()) {
                ++idle;
                continue;
            }
            idle = 0;
            const CCPoint at = ring(g);
            steps.push_back(g->getStep());
            if (atRing) atRing(g->getGuideId(), g->getStep(), at);
            if (steps.size() > 30) break;  // the same ring tapped again and again: stuck
            tapAndWait(at);
        }
        return steps;
    }

    // The requests of a "module/action" the server has had.
    size_t sent(const std::string& action) {
        size_t n = 0;
        for (const auto& r : server.requests())
            if (r.module + "/" + r.action == action) ++n;
        return n;
    }
    std::vector<std::string> paramsOf(const std::string& action) {
        for (const auto& r : server.requests())
            if (r.module + "/" + r.action == action) return r.params;
        return {};
    }
    // The guide's own complaints (a missing control, a refused tap).
    std::vector<std::string> guideComplaints() const {
        std::vector<std::string> found;
        for (const std::string& line : logs)
            if (line.find("newbie guide: ") != std::string::npos) found.push_back(line);
        return found;
    }
    void expectTheGuideGoneWithProgress(int progress) {
        EXPECT_EQ(guide(), nullptr) << "the overlay is still up";
        EXPECT_FALSE(WzModelCenter::getSingleton()->guideEnabled);
        EXPECT_EQ(login()->characters().guidestatus(), progress);
    }
    std::string complaints() const {
        std::string all;
        for (const std::string& line : guideComplaints()) all += line + "\n";
        return all;
    }
    // A tip starting with `text` was shown just after a tap.
    bool tipShown(const std::string& text) const {
        for (const std::string& seen : seenTexts)
            if (seen.rfind(text, 0) == 0) return true;
        return false;
    }
    void tapCentre(CCNode* control) {
        const CCRect box = worldBox(control);
        ASSERT_GT(box.size.width, 0) << "the control is on the screen";
        ASSERT_NO_FATAL_FAILURE(tapAndWait(CCPoint(box.getMidX(), box.getMidY())));
    }

    // ---- The whole road: the hub's guides, the formation's and the fight's ----

    // A guide's overlay anywhere in the running scene (the topmost), or null.
    static NewbieguideLayer* topOverlay() {
        return clienttest::lastNode<NewbieguideLayer>(CCDirector::sharedDirector()->getRunningScene());
    }
    // A shown node of that class in the running scene, or null.
    template <typename T>
    static T* onStage() {
        return find<T>(CCDirector::sharedDirector()->getRunningScene());
    }

    // A look at a guide step that points, before the player taps its ring.
    struct Look {
        NewbieguideLayer* guide;
        int guideId;
        int step;
        int subStep;
        CCPoint ring;  // world space
    };
    // What the road has come through: each pointing step once, as (guide, step).
    using Stops = std::vector<std::pair<int, int>>;

    // Plays whatever the road shows until `done` holds or nothing moves any more: the talk of any
    // guide tapped anywhere, a ring where it points (after `atRing`, which may tap elsewhere
    // first and returns whether the ring is still to be tapped), a step that lets the whole
    // screen be used by a touch on it, the formation's drag hint dragged to hole 1, a stage's
    // own talk, and the results' and level-up panel's continue when no guide points at them.
    Stops playRoad(const std::function<bool()>& done,
                   const std::function<bool(const Look&)>& atRing = nullptr, double capSeconds = 900) {
        Stops stops;
        NewbieguideLayer* lastGuide = nullptr;
        int lastStep = -1;
        int lastId = -1;
        int tapsHere = 0;
        bool passed = false;
        const double began = driver.elapsedSeconds();
        while (driver.elapsedSeconds() - began < capSeconds && !done()) {
            settle();
            driver.advanceSeconds(0.1);
            if (FormationLayer* f = onStage<FormationLayer>()) {
                CCSprite* hint = f->getHintRing();
                if (hint && shown(hint)) {
                    CCNode* holeOne = f->getPlayerCell(0);
                    driver.drag(hint->getParent()->convertToWorldSpace(hint->getPosition()),
                                holeOne->getParent()->convertToWorldSpace(holeOne->getPosition()));
                    driver.advanceSeconds(pace.seconds);
                    continue;
                }
            }
            NewbieguideLayer* g = topOverlay();
            if (g && g->isConversationMode()) {
                if (g->getTalkBox()->isVisible()) tapAndWait(CCPoint(width() / 2, 600));
                continue;
            }
            if (g && (g->getRing()->isVisible() || g->letsEveryTouchThrough())) {
                if (g != lastGuide || g->getStep() != lastStep || g->getGuideId() != lastId) {
                    // Held, so that the next overlay cannot take its place in memory unnoticed.
                    g->retain();
                    if (lastGuide) lastGuide->release();
                    lastGuide = g;
                    lastStep = g->getStep();
                    lastId = g->getGuideId();
                    tapsHere = 0;
                    passed = false;
                    if (g->getRing()->isVisible()) stops.emplace_back(lastId, lastStep);
                }
                if (g->letsEveryTouchThrough()) {
                    // The screen that waits for the touch is the new hero's show.
                    if (!passed && onStage<CCNewHeroAniLayer>()) {
                        tapAndWait(CCPoint(width() / 2, 320));
                        passed = true;
                    }
                    continue;
                }
                if (++tapsHere > kTapsOnOneRing) break;  // the control under the ring takes no tap
                const Look look{g, lastId, lastStep, g->getSubStep(), ring(g)};
                if (atRing && !atRing(look)) continue;
                tapAndWait(look.ring);
                continue;
            }
            if (g) continue;  // a ring waiting to show
            if (onStage<BattleGuideLayer>()) {
                tapAndWait(CCPoint(width() / 2, 320));
                continue;
            }
            CCNode* finish = find<BattleFinish>(CCDirector::sharedDirector()->getRunningScene());
            if (CCNode* levelUp = panelButton(finish, LevelUpPanel::kPanelTag, LevelUpPanel::kContinueTag)) {
                tapCentre(levelUp);
                continue;
            }
            if (CCNode* won = panelButton(finish, BattleFinish::kPanelTag, 1)) tapCentre(won);
        }
        if (lastGuide) lastGuide->release();
        return stops;
    }
    static std::string trace(const Stops& stops) {
        std::string text;
        for (const auto& [id, step] : stops)
            text += " (" + std::to_string(id) + "," + std::to_string(step) + ")";
        return text;
    }
    // The hub's guides have ended with `progress` stored; `next` is the guide whose overlay has
    // come up on the fight's scene (guides 2 to 4 hand over to the formation's), or 0 for none.
    void expectTheHubGuidesEnded(int progress, int next) {
        if (next == 0) {
            expectTheGuideGoneWithProgress(progress);
            EXPECT_EQ(topOverlay(), nullptr) << "an overlay is left";
            return;
        }
        EXPECT_EQ(guide(), nullptr) << "the hub's overlay is still up";
        EXPECT_EQ(login()->characters().guidestatus(), progress);
        NewbieguideLayer* top = topOverlay();
        ASSERT_NE(top, nullptr) << "guide " << next << " never came";
        EXPECT_EQ(top->getGuideId(), next);
    }
    static constexpr int kTapsOnOneRing = 4;
};

}  // namespace guideplay
