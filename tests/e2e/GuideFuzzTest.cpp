// Every guide of the guide table played by a new player who does not always do as the guide
// says, on the demo client in this process (GuideRoad) at 960 and 1136 wide, under many seeds.
// The seed drives the one random source and the player's own generator: the pace after each
// tap (0.05 to 4 s of the clock), and where the player's hand goes astray. At each new step the
// player first does one thing of the schedule (the seed's place in its list and the step's
// number choose it, so that over five seeds each step meets each): a touch at a random point of the ring's
// box off the hole, a drag from the box, a double tap, a switch to the background and back, or nothing; then
// taps where the ring points. Some runs also meet a guided control that refuses (too little money or energy,
// nothing to act on, a refused reply, a reply without its message) or a level-up on the props lesson's win.
// Every run must end within a bound of play with no guide overlay, the stored progress the guides give, a
// lineup sent to the fight as the player has it, and a screen the player can use: its exits lead back to the
// hub, whose bag opens. At every look: one guide layer at most, the fight standing still under a sun or prop
// step, no overlay that gives up waiting, no ring tapped four times for nothing.
#include "GuideFuzzCases.h"

#include "AppController.h"
#include "AppDelegate.h"
#include "LevelUpPanel.h"
#include "NewFounctionLayer.h"
#include "PersonDetailLayer.h"
#include "Scenario.h"
#include "ShoppingLayer.h"
#include "platform/CCTime.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace guidefuzz;

// ---------------------------------------------------------------------------
// The run

class GuideFuzzTest : public GuideRoad, public ::testing::WithParamInterface<FuzzCase> {
protected:
    GuideFuzzTest() : GuideRoad(GetParam().width), rng(GetParam().seed) {}

    void SetUp() override {
        GuideRoad::SetUp();
        if (HasFatalFailure()) return;
        const FuzzCase& c = GetParam();
        for (const GuideRun& r : runs())
            if (c.road == r.name) run = r;
        ASSERT_EQ(c.road, run.name) << "a road of the guide table";
        for (const Variant& v : variantsOf(c.road))
            if (c.variant == v.name) variant = v;
        ASSERT_EQ(c.variant, variant.name) << "a variant of the road";
        if (run.progress >= 2 && run.progress <= 4) {
            ASSERT_TRUE(wz::gameserver::Scenario::install(kNewPlayerScenario, server, server.port()));
        }
        for (const Override& o : variant.replies) ASSERT_NO_FATAL_FAILURE(serve(o));
        if (variant.hostility != Hostility::kNone) {
            const std::string target = variant.hostileAction;
            server.setHostility(variant.hostility, [target](const wz::gameserver::RecordedRequest& r) {
                return r.module + "/" + r.action == target;
            });
        }
    }

    // The case's reply for an action, or for one place of a sequence ("module/action.N", the
    // other places as the scenario has them).
    void serve(const Override& o) {
        std::string action = o.action;
        const size_t dot = action.find('.');
        const int place = dot == std::string::npos ? 0 : std::atoi(action.c_str() + dot + 1);
        if (place > 0) action.resize(dot);
        const std::string module = action.substr(0, action.find('/'));
        const std::string name = action.substr(action.find('/') + 1);
        auto parsed = [this](const std::string& text) {
            wz::gameserver::Reply reply = wz::gameserver::Reply::emptyBody();
            std::string error;
            EXPECT_TRUE(wz::gameserver::Scenario::parseReply(text, server.port(), &reply, &error)) << error;
            return reply;
        };
        std::string text, error;
        ASSERT_TRUE(overrideText(o, &text, &error)) << error;
        if (place == 0) {
            server.on(module, name, parsed(text));
            return;
        }
        std::vector<wz::gameserver::Reply> replies;
        for (int n = 1; std::ifstream(kScenario + "/" + action + "." + std::to_string(n) + ".txt").good();
             ++n)
            replies.push_back(n == place ? parsed(text)
                                         : parsed(replyText(action + "." + std::to_string(n))));
        ASSERT_GE(static_cast<int>(replies.size()), place) << action << " has a reply of place " << place;
        server.onSequence(module, name, replies);
    }

    // The player's hand: a pace, a point in a box, a chance.
    float pace() { return std::uniform_real_distribution<float>(0.05f, 4.0f)(rng); }
    float between(float a, float b) { return std::uniform_real_distribution<float>(a, b)(rng); }
    // A box's part inside the window: a finger touches nothing beyond the screen's edge.
    CCRect onScreen(const CCRect& r) const {
        const float x0 = std::max(r.getMinX(), 1.0f), y0 = std::max(r.getMinY(), 1.0f);
        const float x1 = std::min(r.getMaxX(), width() - 1), y1 = std::min(r.getMaxY(), 639.0f);
        return CCRect(x0, y0, std::max(x1 - x0, 0.0f), std::max(y1 - y0, 0.0f));
    }
    CCPoint inside(const CCRect& r) {
        const CCRect s = onScreen(r);
        return CCPoint(between(s.getMinX(), s.getMaxX()), between(s.getMinY(), s.getMaxY()));
    }
    CCPoint offHole(const CCRect& ring, const CCPoint& centre) {
        for (int i = 0; i < 100; ++i) {
            const CCPoint p = inside(ring);
            if (std::hypot(p.x - centre.x, p.y - centre.y) > NewbieguideLayer::kHoleRadius + 1) return p;
        }
        return inside(ring);
    }
    CCPoint anywhere() { return inside(CCRect(0, 0, width(), 640)); }

    void note(const std::string& what) { trace += what + " "; }

    // A tap, then the clock runs on at the player's pace.
    void tapThenWait(const CCPoint& at) {
        driver.tap(at);
        settle();
        driver.advanceSeconds(pace());
        ++taps;
    }
    // The app goes to the background for a while and comes back, as the device's shell tells it.
    void background() {
        const float seconds = between(1, 40);
        note("background(" + std::to_string(static_cast<int>(seconds)) + "s)");
        const double wall = std::floor(
            std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count());
        CCTime::pinWallClock(wall);
        shell.applicationWillResignActive();
        shell.applicationDidEnterBackground();
        driver.advanceSeconds(seconds);
        CCTime::pinWallClock(wall + std::floor(seconds));
        shell.applicationWillEnterForeground();
        shell.applicationDidBecomeActive();
        CCTime::unpinWallClock();
        settle();
        driver.advanceSeconds(pace());
    }

    // The one thing the player does astray at a step: around `centre` (the ring, the hint or
    // the talk), in `ring` (its box).
    void upset(Upset u, const CCRect& ring, const CCPoint& centre) {
        switch (u) {
            case Upset::None:
                return;
            case Upset::OffHole: {
                const CCPoint p = offHole(ring, centre);
                note("off-hole(" + std::to_string(static_cast<int>(p.x)) + "," +
                     std::to_string(static_cast<int>(p.y)) + ")");
                tapThenWait(p);
                return;
            }
            case Upset::Drag: {
                const CCPoint from = inside(ring);
                const CCPoint to = anywhere();
                note("drag(" + std::to_string(static_cast<int>(from.x)) + "," +
                     std::to_string(static_cast<int>(from.y)) + "->" +
                     std::to_string(static_cast<int>(to.x)) + "," + std::to_string(static_cast<int>(to.y)) +
                     ")");
                driver.drag(from, to, static_cast<int>(between(2, 9)));
                settle();
                driver.advanceSeconds(pace());
                return;
            }
            case Upset::DoubleTap:
                note("double-tap");
                driver.tap(centre);
                settle();
                driver.advanceSeconds(between(0.05f, 0.3f));
                tapThenWait(centre);
                return;
            case Upset::Background:
                background();
                return;
        }
    }

    Upset scheduled() { return kUpsets[(GetParam().slot + stepsMet) % kUpsetKinds]; }

    // The run is over: no guide anywhere, no fight, nothing waiting for the touch a guide wants.
    bool over() { return !overlay() && !dragHint() && !fighting() && !onStage<CCNewHeroAniLayer>(); }
    // A fight runs or shows its results (the formation before a fight is a screen like others).
    static bool fighting() {
        return BattleSceneLayer::existing() &&
               (onStage<BattleSkillLayer>() || named(running(), "BattleFinish"));
    }

    // What the player taps when no guide is up but the game waits for a touch: a stage's talk,
    // the results, the level-up panel, the new hero's show. False when nothing waits.
    bool tapWhatWaits() {
        if (onStage<BattleGuideLayer>()) {
            note("stage-talk");
            tapThenWait(CCPoint(width() / 2, 320));
            return true;
        }
        if (CCNode* finish = named(running(), "BattleFinish")) {
            if (CCNode* levelUp = panelButton(finish, LevelUpPanel::kPanelTag, LevelUpPanel::kContinueTag)) {
                levelUpSeen = true;
                note("level-up");
                tapThenWait(centreOf(box(levelUp)));
                return true;
            }
            const CCRect go = box(panelButton(finish, 1, 1));
            if (go.size.width > 0) {
                note("results");
                tapThenWait(centreOf(go));
                return true;
            }
        }
        if (onStage<CCNewHeroAniLayer>()) {
            note("new-hero");
            tapThenWait(CCPoint(width() / 2, 320));
            return true;
        }
        return false;
    }
    static CCPoint centreOf(const CCRect& r) { return CCPoint(r.getMidX(), r.getMidY()); }

    void play() {
        constexpr double kLook = 0.1;
        constexpr double kBound = 1800;  // seconds of play, far above any guide with its upsets
        constexpr int kQuietLooks = 30;  // the run is over when it stays so for 3 s
        constexpr int kTapsOnOneRing = 4;
        const double began = driver.elapsedSeconds();
        LastStop last;
        bool hintMet = false, passTapped = false;
        int tapsHere = 0, quiet = 0, underStep = 0;
        std::vector<float> stood;
        while (driver.elapsedSeconds() - began < kBound && taps < 600) {
            ASSERT_NO_FATAL_FAILURE(settle());
            driver.advanceSeconds(kLook);
            SCOPED_TRACE(trace);
            ASSERT_NO_FATAL_FAILURE(checkOneOverlay(run.name));
            ASSERT_NO_FATAL_FAILURE(checkStandingStill(underStep, stood));
            if (!formationSeen && onStage<FormationLayer>() && !fighting()) {
                // The lineup the player brings to the formation, before its guide moves anyone.
                formationSeen = true;
                for (int id : login()->formationarr())
                    if (id > 0) broughtLineup.insert(id);
            }
            NewbieguideLayer* g = overlay();
            if (g) {
                ASSERT_FALSE(g->hasGivenUpWaiting())
                    << "guide " << g->getGuideId() << " step " << g->getStep() << " showed nothing for "
                    << NewbieguideLayer::kShowWaitLimitSeconds << " s and gave up waiting; "
                    << describeState();
            }
            if (CCSprite* hint = dragHint()) {
                quiet = 0;
                const CCPoint at = hint->getParent()->convertToWorldSpace(hint->getPosition());
                if (!hintMet) {
                    hintMet = true;
                    ++stepsMet;
                    const Upset u = scheduled();
                    note("(drag-hint," + std::string(upsetName(u)) + ")");
                    upset(u, CCRect(at.x - 60, at.y - 60, 120, 120), at);
                    continue;
                }
                CCNode* holeOne = onStage<FormationLayer>()->getPlayerCell(0);
                note("drag");
                driver.drag(at, holeOne->getParent()->convertToWorldSpace(holeOne->getPosition()));
                settle();
                driver.advanceSeconds(pace());
                ++taps;
                continue;
            }
            hintMet = false;
            const bool pointing = g && !g->isConversationMode();
            // A stage's own talk (not the guide's) takes a touch anywhere.
            if ((!g || !pointing) && onStage<BattleGuideLayer>() && !(g && g->getTalkBox()->isVisible())) {
                quiet = 0;
                note("stage-talk");
                tapThenWait(CCPoint(width() / 2, 320));
                continue;
            }
            if (!g) {
                if (tapWhatWaits()) {
                    quiet = 0;
                    continue;
                }
                if (over()) {
                    if (++quiet >= kQuietLooks) break;
                } else {
                    quiet = 0;
                }
                continue;
            }
            quiet = 0;
            const int mode = modeOf(g);
            if (!readyFor(g, mode)) continue;
            if (last.moveTo(g, mode)) {
                passTapped = false;
                tapsHere = 0;
                ++stepsMet;
                const Upset u = scheduled();
                note("(" + std::to_string(last.guide) + "," + std::to_string(last.step) +
                     (mode == kTalkMode   ? ",talk"
                      : mode == kPassMode ? ",pass"
                                          : "") +
                     "," + upsetName(u) + ")");
                if (mode == kRingMode) {
                    const CCPoint at = g->convertToWorldSpace(g->getRing()->getPosition());
                    upset(u, box(g->getRing()), at);
                } else if (u != Upset::None) {
                    // A talk, or a step that lets every touch through: any touch there is one
                    // the player may make; the drag and the double tap go over the whole screen.
                    const CCPoint at = anywhere();
                    upset(u, CCRect(0, 0, width(), 640), at);
                }
                continue;
            }
            if (mode == kTalkMode) {
                note("talk");
                tapThenWait(CCPoint(width() / 2, 600));
            } else if (mode == kRingMode) {
                const CCPoint at = g->convertToWorldSpace(g->getRing()->getPosition());
                ASSERT_LT(tapsHere++, kTapsOnOneRing)
                    << "guide " << g->getGuideId() << " step " << g->getStep()
                    << ": the control under the ring at (" << at.x << "," << at.y
                    << ") takes no tap; under it:" << controlsAt(at) << "; " << describeState();
                note("ring(" + std::to_string(static_cast<int>(at.x)) + "," +
                     std::to_string(static_cast<int>(at.y)) + ")");
                tapThenWait(at);
            } else if (!passTapped && onStage<CCNewHeroAniLayer>()) {
                passTapped = true;
                note("new-hero");
                tapThenWait(CCPoint(width() / 2, 320));
            }
        }
        ASSERT_TRUE(over()) << "the run did not end within " << kBound << " s of play and " << taps
                            << " taps: " << describeState();
    }

    // The shown controls whose box holds the point, in drawing order, for a failure's message.
    static std::string controlsAt(const CCPoint& at) {
        std::string found;
        std::function<void(CCNode*)> walk = [&](CCNode* n) {
            if (!n->isVisible()) return;
            if (dynamic_cast<CCControl*>(n) && box(n).containsPoint(at))
                found += " " + n->typeName() + " tag " + std::to_string(n->getTag()) + " of " +
                         (n->getParent() ? n->getParent()->typeName() : std::string("-"));
            if (n->getChildrenCount() == 0) return;
            for (CCObject* c : n->getChildren()->data()) walk(static_cast<CCNode*>(c));
        };
        if (running()) walk(running());
        return found.empty() ? " nothing" : found;
    }

    // The client's last log lines, for a failure's message.
    static std::string logTail(size_t lines = 25) {
        std::string out;
        for (size_t i = logs.size() > lines ? logs.size() - lines : 0; i < logs.size(); ++i)
            out += logs[i] + "\n";
        return out;
    }

    std::string describeState() {
        std::ostringstream s;
        NewbieguideLayer* g = overlay();
        if (g)
            s << "guide " << g->getGuideId() << " step " << g->getStep()
              << (g->isConversationMode()     ? " talking"
                  : g->getRing()->isVisible() ? " pointing"
                                              : " hidden");
        else
            s << "no overlay";
        s << ", guide flag " << WzModelCenter::getSingleton()->guideEnabled << ", fight "
          << (BattleSceneLayer::existing() != nullptr) << ", progress " << login()->characters().guidestatus()
          << ", screens:";
        for (CCNode* d : RootLayer::getInstance()->getDialogStack()) {
            s << " " << d->typeName() << "(";
            std::function<void(CCNode*, int)> inner = [&](CCNode* n, int depth) {
                if (!n || depth > 4) return;
                if (n != d && dynamic_cast<CCLayer*>(n)) s << " " << n->typeName();
                if (n->getChildrenCount() == 0) return;
                for (CCObject* c : n->getChildren()->data()) inner(static_cast<CCNode*>(c), depth + 1);
            };
            inner(d, 0);
            s << " )";
        }
        std::function<void(CCNode*, int)> walk = [&](CCNode* n, int depth) {
            if (!n || !n->isVisible() || depth > 3) return;
            if (dynamic_cast<CCLayer*>(n)) s << " " << n->typeName();
            if (n->getChildrenCount() == 0) return;
            for (CCObject* c : n->getChildren()->data()) walk(static_cast<CCNode*>(c), depth + 1);
        };
        s << "; tips:";
        if (CCNode* tips = RootLayer::getInstance()->getTipContainer(); tips && tips->getChildrenCount() > 0)
            for (CCObject* c : tips->getChildren()->data()) {
                CCNode* tip = static_cast<CCNode*>(c);
                s << " " << tip->typeName() << "(buttons";
                std::function<void(CCNode*)> buttons = [&](CCNode* n) {
                    if (dynamic_cast<CCControlButton*>(n) && shown(n))
                        s << " " << n->getTag() << "@" << static_cast<int>(box(n).getMidX()) << ","
                          << static_cast<int>(box(n).getMidY());
                    if (n->getChildrenCount() == 0) return;
                    for (CCObject* k : n->getChildren()->data()) buttons(static_cast<CCNode*>(k));
                };
                buttons(tip);
                s << ")";
            }
        s << "; layers:";
        walk(running(), 0);
        return s.str();
    }

    // The exit a player taps on the top screen, or null when the top is the hub (or there is
    // nothing known to tap). `what` names it.
    CCNode* exitOfTop(std::string& what) {
        RootLayer* root = RootLayer::getInstance();
        if (auto* card = clienttest::findNode<PersonDetailLayer>(root->getTipContainer())) {
            // A touch that ends outside the card's body closes it: the window's corner.
            what = "the hero card's outside";
            return card;
        }
        if (auto* dialog = topmost<WzConfirmDialog>(root->getTipContainer())) {
            // Its cancel, or else its leftmost button (the only one of a dialog that informs).
            what = "the confirmation's cancel";
            CCNode* best = nullptr;
            std::function<void(CCNode*)> walk = [&](CCNode* n) {
                if (dynamic_cast<CCControlButton*>(n) && shown(n)) {
                    const bool cancel = n->getTag() == WzConfirmDialog::kCancelTag;
                    if (!best || (cancel && best->getTag() != WzConfirmDialog::kCancelTag) ||
                        (cancel == (best->getTag() == WzConfirmDialog::kCancelTag) &&
                         box(n).getMinX() < box(best).getMinX()))
                        best = n;
                }
                if (n->getChildrenCount() == 0) return;
                for (CCObject* c : n->getChildren()->data()) walk(static_cast<CCNode*>(c));
            };
            walk(dialog);
            return best;
        }
        if (FormationLayer* f = onStage<FormationLayer>()) {
            what = "the formation's back";
            return child(f->getSceneRoot(), FormationLayer::kBackTag);
        }
        const auto& stack = root->getDialogStack();
        CCNode* front = stack.empty() ? nullptr : stack.front();
        if (front) {
            what = front->typeName();
            if (auto* s = clienttest::findNode<NewFounctionLayer>(front)) return s->getGoButton();
            if (auto* s = clienttest::findNode<WzBagDialog>(front))
                return findTagged(s->getRootNode(), WzBagDialog::kBackTag);
            if (auto* s = clienttest::findNode<HeroEquipmentLayer>(front)) return s->exitButton;
            if (auto* s = clienttest::findNode<UpgradeLayer>(front)) return s->exitButton;
            if (auto* s = clienttest::findNode<HeroEvolutionLayer>(front)) return s->exitButton;
            if (auto* s = clienttest::findNode<WzBagLayer>(front)) return child(s->sceneRoot(), 999);
            if (auto* s = clienttest::findNode<WzSkillLayer>(front))
                return child(s->sceneRoot, WzSkillLayer::kBackTag);
            if (auto* s = clienttest::findNode<CCRobLayer>(front))
                return child(s->getSceneRoot(), CCRobLayer::kCloseButton);
            if (auto* s = clienttest::findNode<SosLayer>(front))
                return child(s->getSceneRoot(), SosLayer::kCloseButton);
            // Elsewhere the close is the button drawn with the close picture, or the scene
            // file's close (tag 999).
            if (CCNode* shut = closePicture(front)) return shut;
            return findTagged(front, 999);
        }
        if (auto* map =
                clienttest::findNode<WzCampaignMapLayer>(root->getChildByTag(RootLayer::kCampainMapTag))) {
            what = "the map's back";
            return child(map->getUiNode(), WzCampaignMapLayer::kBackTag);
        }
        what = "";
        return nullptr;
    }
    // The last node of that class below `node` in drawing order: the one on top.
    template <typename T>
    static T* topmost(CCNode* node) {
        T* found = nullptr;
        std::function<void(CCNode*)> walk = [&](CCNode* n) {
            if (auto* t = dynamic_cast<T*>(n)) found = t;
            if (n->getChildrenCount() == 0) return;
            for (CCObject* c : n->getChildren()->data()) walk(static_cast<CCNode*>(c));
        };
        if (node) walk(node);
        return found;
    }
    // A shown control button drawn with the close picture below `node`.
    static CCNode* closePicture(CCNode* node) {
        if (!node || !shown(node)) return nullptr;
        if (dynamic_cast<CCControlButton*>(node) &&
            headless::TestDriver::dumpNode(node).find("frame=shut_btn.png") != std::string::npos)
            return node;
        if (node->getChildrenCount() == 0) return nullptr;
        for (CCObject* c : node->getChildren()->data())
            if (CCNode* found = closePicture(static_cast<CCNode*>(c))) return found;
        return nullptr;
    }
    // A shown control button with this tag below `node`.
    static CCNode* findTagged(CCNode* node, int tag) {
        if (!node) return nullptr;
        if (dynamic_cast<CCControlButton*>(node) && node->getTag() == tag && shown(node)) return node;
        if (node->getChildrenCount() == 0) return nullptr;
        for (CCObject* c : node->getChildren()->data())
            if (CCNode* found = findTagged(static_cast<CCNode*>(c), tag)) return found;
        return nullptr;
    }
    // What lies on top, to tell whether an exit's tap changed it.
    std::string topNow() {
        RootLayer* root = RootLayer::getInstance();
        std::ostringstream s;
        s << topmost<WzConfirmDialog>(root->getTipContainer()) << "/"
          << clienttest::findNode<PersonDetailLayer>(root->getTipContainer()) << "/"
          << onStage<FormationLayer>() << "/" << root->getDialogStack().size() << ":"
          << (root->getDialogStack().empty() ? nullptr : root->getDialogStack().front()) << "/"
          << root->getChildByTag(RootLayer::kCampainMapTag);
        return s.str();
    }

    // The screen is the player's: the exits of the screens on top lead back to the hub, one
    // tap each, and the hub's bag button opens the bag.
    void leaveToTheHub() {
        for (int exits = 0; exits < 12; ++exits) {
            std::string what;
            CCNode* exit = exitOfTop(what);
            if (what.empty()) break;
            const CCRect at = dynamic_cast<PersonDetailLayer*>(exit) ? CCRect(2, 2, 2, 2) : box(exit);
            ASSERT_GT(at.size.width, 0) << "no exit to tap on " << what << "; " << describeState();
            const std::string before = topNow();
            note("exit(" + what + ")");
            tapThenWait(centreOf(at));
            for (int i = 0; i < 40 && tapWhatWaits(); ++i) {
            }
            settle();
            driver.advanceSeconds(0.5);
            ASSERT_NE(topNow(), before)
                << "the tap on " << what << " at (" << at.getMidX() << "," << at.getMidY()
                << ") left it on top; under it:" << controlsAt(centreOf(at)) << "; " << describeState()
                << "\n"
                << logTail(12);
        }
        std::string what;
        exitOfTop(what);
        ASSERT_EQ(what, "") << "still not back at the hub after 12 exits; " << describeState();
        ASSERT_NE(onStage<MainUILayer>(), nullptr) << "the hub";
        const CCRect bagButton = hub(MainUILayer::kBagButton)();
        ASSERT_GT(bagButton.size.width, 0) << "the hub's bag button";
        note("hub-bag");
        tapThenWait(centreOf(bagButton));
        settle();
        driver.advanceSeconds(0.5);
        EXPECT_NE(onStage<WzBagLayer>(), nullptr)
            << "the hub's bag button opened no bag; " << describeState() << "\n"
            << logTail();
    }

    // The ids of the player's heroes in the fight's start request (the hired friend's, no hero
    // of the player's, left out).
    std::set<int> sentLineup() {
        std::set<int> own;
        for (const RobotF& hero : login()->robotfs()) own.insert(hero.robot().id());
        std::set<int> ids;
        for (const wz::gameserver::RecordedRequest& r : server.requests()) {
            if (r.module != "scene" || r.action != "startFight" || r.params.size() < 5) continue;
            ids.clear();
            std::istringstream in(r.params[4]);
            std::string id;
            while (std::getline(in, id, ','))
                if (own.count(std::atoi(id.c_str()))) ids.insert(std::atoi(id.c_str()));
        }
        return ids;
    }

    GuideRun run;
    Variant variant;
    std::mt19937 rng;
    AppDelegate application;  // the engine's application, which the shell tells of the background
    AppController shell;
    int stepsMet = 0;
    int taps = 0;
    bool levelUpSeen = false;
    bool formationSeen = false;
    std::set<int> broughtLineup;  // the stored lineup's heroes when the formation first showed
};

TEST_P(GuideFuzzTest, EveryRunEndsWithNoGuideAndAScreenThePlayerCanUse) {
    GameRandom::seed(GetParam().seed);
    prepare(run.progress, *login());
    if (variant.player) variant.player(*login());
    login()->mutable_characters()->set_guidestatus(run.progress);
    ASSERT_NO_FATAL_FAILURE(start(run.start));
    ASSERT_NO_FATAL_FAILURE(play());
    SCOPED_TRACE(trace);
    // The progress: the road's (or the case's) when every guide ran to its end, 0 when one
    // ended early with its log line.
    int ends = 0;
    for (const std::string& line : logs)
        if (line.find("newbie guide: guide ") != std::string::npos && line.find(" ends") != std::string::npos)
            ++ends;
    EXPECT_LE(ends, 1) << "a guide ended more than once";
    const int progress = ends ? 0 : variant.progress >= 0 ? variant.progress : run.endProgress;
    EXPECT_EQ(login()->characters().guidestatus(), progress)
        << (ends ? "the guide ended early" : "the guide ran to its end");
    // A fight the props lesson runs in shows all of it, whoever fights.
    bool lesson = false;
    for (const Stop& stop : run.stops) lesson = lesson || stop.guide == 5;
    if (lesson && requestsFor("scene", "endFight") > 0) {
        for (const char* step : {"battle scene: guide step 9", "battle scene: guide step 11"})
            EXPECT_TRUE(logged(step)) << "the props lesson's fight never showed \"" << step << "\"";
        // The win's results point at their continue; a refused end shows no win.
        bool endRefused = variant.hostileAction == "scene/endFight";
        for (const Override& o : variant.replies)
            endRefused = endRefused ||
                         (o.kind == Override::kRefusedHeader && std::string(o.action) == "scene/endFight");
        if (!endRefused) {
            EXPECT_TRUE(logged("battle scene: guide step 10")) << "the lesson's results step";
        }
    }
    // The lesson's win that raises the player: the level-up panel, then the new function's
    // popup or the stage list.
    if (variant.levelUp) {
        EXPECT_TRUE(levelUpSeen) << "the level-up panel";
        EXPECT_EQ(login()->characters().level(), variant.levelUp);
        const bool opens = variant.levelUp == 7 || variant.levelUp == 14 || variant.levelUp == 24;
        EXPECT_TRUE(opens ? onStage<NewFounctionLayer>() != nullptr : screenUp(running(), "WzPassLayer"))
            << (opens ? "the new function's popup" : "the stage list") << "; " << describeState();
    }
    // The fight's start sent the lineup the player brought to the formation: the formation's
    // guide moves a hero, it drops none.
    const std::set<int> sent = sentLineup();
    if (!sent.empty() && formationSeen) {
        std::string s, l;
        for (int id : sent) s += std::to_string(id) + " ";
        for (int id : broughtLineup) l += std::to_string(id) + " ";
        EXPECT_EQ(s, l) << "the heroes the start sent, and those the player brought to the formation";
    }
    ASSERT_NO_FATAL_FAILURE(leaveToTheHub());
    // A replay can ask for the whole road: WZ_GUIDE_FUZZ_TRACE=1.
    if (std::getenv("WZ_GUIDE_FUZZ_TRACE")) std::cout << trace << "\n" << logTail(100000);
}

INSTANTIATE_TEST_SUITE_P(Roads, GuideFuzzTest, ::testing::ValuesIn(cases()), caseName);

}  // namespace
