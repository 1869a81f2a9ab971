// The hero carousels (the roster and the leader choice) after flings of every length and
// speed, at both window widths and on both clock paces: each comes to rest centred on a hero,
// who is lit, and every button acts on the lit hero, or does nothing while none is lit.
#include "CarouselSnap.h"
#include "HeroEquipmentLayer.h"
#include "HeroEvolutionLayer.h"
#include "HeroModel.h"
#include "LeaderLayer.h"
#include "PersonLayer.h"
#include "PersonTestSupport.h"
#include "UpgradeLayer.h"
#include "WzConfirmDialog.h"
#include "extensions/GUI/CCControlExtension/CCControlButton.h"
#include "testing/WidgetDriver.h"

#include <cmath>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace cocos2d;
using namespace cocos2d::extension;
using wz::gameserver::Reply;

// One value of the suite's parameter. The whole suite runs once for each Window, and its name
// becomes the last part of the test names and of the printed parameter.
struct Window {
    float width;
    float frame;  // seconds per engine frame
    const char* name;
};

// GoogleTest finds this printer by argument-dependent lookup, so it has to stay in the same
// namespace as Window. Without it a failure would show the parameter as raw bytes.
void PrintTo(const Window& w, std::ostream* os) {
    *os << w.name;
}

// One drag of the carousel: dx is the whole way and its sign the direction, steps the number of
// moves it is split into. Fewer steps over the same way make a faster fling: 1000 in 2 steps moves
// 500 at a time, 30 in 10 steps only 3.
struct Fling {
    int startHero;
    float dx;
    int steps;
};

// Heroes 11 (leader) and 12 in the lineup of three; 13 at its last form; 14 to 17 free.
const int kHeroes[] = {11, 12, 13, 14, 15, 16, 17};

class CarouselFlingTest : public persontest::PersonTest, public testing::WithParamInterface<Window> {
protected:
    // The driver's options are needed before the base class exists. That works because both
    // GetParam() and window() are static and touch no member.
    CarouselFlingTest() : PersonTest(window(GetParam())) {}
    // A frame wider than 960 takes the fixed height policy, under which cocos2d-x keeps the design
    // height and lets the visible width follow the frame. The 960 frame shows the whole design
    // area instead.
    static headless::TestDriver::Options window(const Window& w) {
        headless::TestDriver::Options options;
        options.frameSize = CCSize(w.width, 640);
        options.policy = w.width > 960 ? kResolutionFixedHeight : kResolutionShowAll;
        options.frameInterval = w.frame;
        return options;
    }
    // Nine places hold the seven heroes. A lineup of three leaves one place free beside heroes 11
    // and 12, so a press of the join button on a free hero has a place to ask for.
    std::string extraRows() const override {
        return R"sql(
update userLevels_userLevels set robots_max = 9, fightq_max = 3;
insert into heroDecomposes_heroDecomposes (id, hero_star, need_gold, decompose_num) values (5, 5, 500, 8), (4, 4, 300, 6), (3, 3, 100, 2);
)sql";
    }
    // Changes the stored login in place, so it runs after the base class has logged in and before
    // a test creates its first screen.
    void SetUp() override {
        persontest::PersonTest::SetUp();
        LoginResp* l = login();
        l->mutable_robotfs(0)->mutable_robot()->set_fightable(1);
        l->mutable_robotfs(0)->mutable_robot()->set_isleader(1);
        l->mutable_robotfs(1)->mutable_robot()->set_fightable(1);
        l->add_fightqarr(11);
        l->add_fightqarr(12);
        // The hero kinds of ids 13 to 17, in that order. For k = 2 the loop adds hero 15 of kind 1
        // at level 3.
        const int rows[] = {3, 4, 1, 4, 2};
        for (int k = 0; k < 5; ++k) {
            RobotF* r = l->add_robotfs();
            r->mutable_robot()->set_id(13 + k);
            r->mutable_robot()->set_robotid(rows[k]);
            r->mutable_robot()->set_level(1 + k);
            r->set_fightpower(50);
        }
        // Every action is refused, so each press starts from the same heroes.
        for (const char* action : {"joinArmy", "quitArmy", "decompose", "leader"})
            server.on("hero", action, Reply::failure(500, "not now"));
    }

    float width() const { return GetParam().width; }
    // Ten chosen flings followed by eight drawn ones, 18 in all. Each test goes through the whole
    // list once for each pace.
    static std::vector<Fling> flings() {
        std::vector<Fling> all = {
            {15, 460, 8},  {12, 460, 10},  {11, -460, 9}, {14, 30, 10}, {16, -30, 2},
            {11, 1000, 2}, {17, -1000, 3}, {13, 200, 3},  {15, 115, 5}, {12, -230, 12},
        };
        // Fixed seeds make a failing fling come back on the next run. The draws share one
        // generator, so adding a draw or changing their order changes the flings that follow from
        // each seed. The standard fixes the numbers of mt19937 but not how a distribution maps
        // them, so another standard library may give other flings.
        for (unsigned seed : {1u, 2u, 3u, 77u, 4096u, 9u, 31u, 500u}) {
            std::mt19937 rng(seed);
            Fling f;
            // The range 0 to 6 covers the seven entries of kHeroes and has to follow that array
            // when it changes.
            f.startHero = kHeroes[std::uniform_int_distribution<int>(0, 6)(rng)];
            // The length is drawn from 10 up and only then given its sign, so no drawn fling has a
            // length of zero.
            f.dx = static_cast<float>(std::uniform_int_distribution<int>(10, 1000)(rng));
            if (std::uniform_int_distribution<int>(0, 1)(rng)) f.dx = -f.dx;
            f.steps = std::uniform_int_distribution<int>(2, 12)(rng);
            all.push_back(f);
        }
        return all;
    }

    // The carousel cells that carry the light, as hero indexes (-1 for an empty end cell).
    std::vector<int> litCells(CCTableView* table, int lightTag, int heroes, float* x = nullptr) {
        std::vector<int> lit;
        CCNode* container = table->getContainer();
        // A cocos2d-x node that has had no children may have no child array at all, so the count
        // is tested before the loop reads the array.
        if (!container || container->getChildrenCount() == 0) return lit;
        // Cell tags count the empty cells at the start too, so the hero index is the tag less that
        // number. If there were 2 end cells, tag 2 would be hero 0, and with 7 heroes tag 9 would
        // give index 7, past the last hero, and be reported as -1.
        const int e = CarouselSnap::endCells(width());
        for (CCObject* child : container->getChildren()->data()) {
            auto* cell = static_cast<CCNode*>(child);
            if (!cell->getChildByTag(lightTag) || !cell->isVisible()) continue;
            const int index = cell->getTag() - e;
            lit.push_back(index >= 0 && index < heroes ? index : -1);
            // The cell's place inside the container plus the container's scroll offset is the
            // cell's left edge as seen in the table. With several lit cells the last one wins, and
            // with none x keeps the caller's value, so callers check the size of the list first.
            if (x) *x = cell->getPositionX() + container->getPositionX();
        }
        return lit;
    }
    // Counts the labels on the whole screen that show this text. A tip from an earlier press may
    // still be up, so callers compare the count before and after a press.
    int tipsOf(const char* text) { return countLabels(RootLayer::getInstance(), text); }
    template <typename T>
    T* topScreen() {
        // Searches the dialogs in stack order and returns the first T found, or null when no
        // dialog holds one.
        const auto& stack = RootLayer::getInstance()->getDialogStack();
        for (CCNode* node : stack)
            if (T* screen = clienttest::findNode<T>(node)) return screen;
        return nullptr;
    }
    // Gives 0 for a missing hero or one without its record, which matches none of the ids 11 to 17
    // used here.
    static int idOf(HeroModel* hero) {
        return hero && hero->getRobotNet() ? hero->getRobotNet()->robot().id() : 0;
    }
    const RobotF* stored(int id) {
        for (const RobotF& r : login()->robotfs())
            if (r.robot().id() == id) return &r;
        return nullptr;
    }

    // What each of the five roster buttons does to hero `id`.
    std::vector<std::string> rosterExpected(int id) {
        // The id has to be that of a stored hero, since the record is read without a null check.
        // The entries follow the button order in pressRoster.
        const RobotF* r = stored(id);
        const bool in = r->robot().fightable() != 0;
        // A next id of 0 marks the last form, for which the evolution button only shows a tip.
        const bool top = heros_heros::findDataById(r->robot().robotid())._next_id == 0;
        const std::string h = std::to_string(id);
        // The leader is tested before the lineup, because hero 11 is both and its tip is the
        // leader's. Hero 12 gives "quit 12" and "decompose lineup", the free hero 14 "join 14" and
        // "decompose 14".
        return {"upgrade " + h, top ? "evolution top" : "evolution " + h, "equipment " + h,
                (in ? "quit " : "join ") + h,
                r->robot().isleader() ? "decompose leader" : (in ? "decompose lineup" : "decompose " + h)};
    }

    // Presses roster button k as a player does and runs the clock on by `pace`; what it did
    // ("" for nothing), with whatever it opened closed again.
    std::string pressRoster(PersonLayer* roster, int k, float pace) {
        // The order has to match rosterExpected, as both are indexed by the same k.
        CCControlButton* buttons[] = {roster->upgradeButton, roster->evolutionButton, roster->equipmentButton,
                                      roster->joinButton, roster->decomposeButton};
        // These counts are taken before the tap. What the press did is judged only by what grew
        // since, so leftovers of earlier presses don't count.
        const std::size_t screens = RootLayer::getInstance()->getDialogStack().size();
        const std::size_t sent = server.requestCount();
        const int topTips = tipsOf(PersonLayer::kTopEvolutionTip);
        const int leaderTips = tipsOf(PersonLayer::kLeaderTip);
        const int lineupTips = tipsOf(PersonLayer::kInLineupTip);
        const std::size_t dialogsBefore = dialogs().size();
        EXPECT_TRUE(tap(buttons[k]));
        // A request sent shows the waiting overlay until its reply lands.
        const bool sentOne = WzLoading::getCount() > 0;
        // The reply is delivered before the result is judged, so that the waiting overlay is gone
        // by the next press.
        if (sentOne) deliver();
        std::string did;
        if (RootLayer::getInstance()->getDialogStack().size() > screens) {
            PersonBase* screen = nullptr;
            if (auto* s = topScreen<UpgradeLayer>()) {
                did = "upgrade " + std::to_string(idOf(s->getHero()));
                screen = s;
            } else if (auto* s = topScreen<HeroEvolutionLayer>()) {
                did = "evolution " + std::to_string(idOf(s->getHero()));
                screen = s;
            } else if (auto* s = topScreen<HeroEquipmentLayer>()) {
                did = "equipment " + std::to_string(idOf(s->getHero()));
                screen = s;
            } else {
                did = "another screen";
            }
            driver.advanceSeconds(pace);
            // The opened screen is left through its own back button, so the following press meets
            // the roster again. An unknown screen has no button to use here, and its text matches
            // no expected result.
            if (screen) EXPECT_TRUE(tap(screen->backButton));
        } else if (tipsOf(PersonLayer::kTopEvolutionTip) > topTips) {
            did = "evolution top";
        } else if (tipsOf(PersonLayer::kLeaderTip) > leaderTips) {
            did = "decompose leader";
        } else if (tipsOf(PersonLayer::kInLineupTip) > lineupTips) {
            did = "decompose lineup";
        } else if (dialogs().size() > dialogsBefore) {
            // The decomposition confirm: its OK sends the hero it showed.
            driver.advanceSeconds(pace);
            EXPECT_TRUE(tap(okOf(tips())));
            const bool confirmed = WzLoading::getCount() > 0;
            if (confirmed) deliver();
            driver.advanceSeconds(pace);
            // The second parameter of the request is the hero's id. Comparing it with the lit hero
            // shows that the dialog kept the hero it was opened for.
            did = confirmed && server.requestCount() > sent
                      ? "decompose " + server.requests().back().params[1]
                      : "a dialog that sent nothing";
        } else if (sentOne) {
            EXPECT_EQ(server.requestCount(), sent + 1);
            const auto r = server.requests().back();
            // Only the two army actions are shortened. An action that nobody expected keeps its
            // own name and so shows up in the failure message.
            did = (r.action == "joinArmy"   ? "join "
                   : r.action == "quitArmy" ? "quit "
                                            : r.action + " ") +
                  r.params[1];
        }
        driver.advanceSeconds(pace);
        return did;
    }

    // Every roster button pressed in turn: each acts on the hero lit at its press, or, when
    // `mayWait` and none is lit or the carousel still moves, does nothing.
    void pressEveryRosterButton(PersonLayer* roster, float pace, bool mayWait) {
        for (int k = 0; k < 5; ++k) {
            SCOPED_TRACE(testing::Message() << "button " << k);
            // The lit hero is read anew before each press, because the carousel may have moved on
            // since the last one.
            const std::vector<int> lit = litCells(roster->heroTable, PersonLayer::kLightTag,
                                                  static_cast<int>(roster->heroList.size()));
            ASSERT_LE(lit.size(), 1u) << "one hero lit at most";
            const std::string did = pressRoster(roster, k, pace);
            // The empty list is tested first, so lit[0] is read only when it exists. An empty end
            // cell counts as no hero.
            if (lit.empty() || lit[0] < 0) {
                EXPECT_EQ(did, "") << "no hero is lit";
                continue;
            }
            // This is worked out after the press, which is correct only because the server refuses
            // every action and the stored heroes stay as they were.
            const std::string expected = rosterExpected(idOf(roster->heroList[lit[0]].get()))[k];
            // Waiting excuses only a press that did nothing. A press that acted on another hero
            // still fails below.
            if (mayWait && did.empty()) continue;
            EXPECT_EQ(did, expected) << "the lit hero";
        }
    }

    // After a long wait: one hero lit, exactly centred.
    void expectRestingOnALitHero(CCTableView* table, int lightTag, int heroes) {
        float x = 0;
        const std::vector<int> lit = litCells(table, lightTag, heroes, &x);
        ASSERT_EQ(lit.size(), 1u) << "container x " << table->getContainer()->getPositionX();
        EXPECT_GE(lit[0], 0) << "a hero, not an empty end cell";
        // A centred cell has equal room on both sides. A cell 200 wide in a window of 960, for
        // instance, would start at 380.
        EXPECT_FLOAT_EQ(x, (width() - CarouselSnap::kCellWidth) / 2) << "centred";
    }
};

TEST_P(CarouselFlingTest, TheRosterRestsOnALitHeroAndItsButtonsActOnIt) {
    for (float pace : {0.5f, 2.0f}) {
        for (const Fling& f : flings()) {
            SCOPED_TRACE(testing::Message() << "pace " << pace << ", from " << f.startHero << ", fling "
                                            << f.dx << " in " << f.steps);
            RootLayer::getInstance()->dismissAllDialog();
            RootLayer::getInstance()->removeTip();
            // The chosen hero is set before the roster is created, so that the screen opens
            // centred on the hero the fling starts from.
            RootLayer::getInstance()->setChooseRole(f.startHero);
            PersonLayer* roster = PersonLayer::create();
            ASSERT_NE(roster, nullptr);
            RootLayer::getInstance()->addDialog(roster, true, true, 2, true);
            driver.advanceSeconds(1);
            const int heroes = static_cast<int>(roster->heroList.size());
            // The two heroes of the login and the five added in SetUp.
            ASSERT_EQ(heroes, 7);
            ASSERT_NO_FATAL_FAILURE(
                expectRestingOnALitHero(roster->heroTable, PersonLayer::kLightTag, heroes));

            ASSERT_TRUE(headless::dragScrollView(driver, roster->heroTable, CCPoint(f.dx, 0), f.steps));
            // Pressed at once, and again at the player's pace while the carousel settles.
            ASSERT_NO_FATAL_FAILURE(pressEveryRosterButton(roster, 0, true));
            ASSERT_NO_FATAL_FAILURE(pressEveryRosterButton(roster, pace, true));
            driver.advanceSeconds(5);
            ASSERT_NO_FATAL_FAILURE(
                expectRestingOnALitHero(roster->heroTable, PersonLayer::kLightTag, heroes));
            // After five seconds at rest there is no excuse left: each button has to act on the
            // lit hero.
            ASSERT_NO_FATAL_FAILURE(pressEveryRosterButton(roster, pace, false));
        }
    }
}

TEST_P(CarouselFlingTest, TheLeaderChoiceRestsOnALitHeroAndSelectSendsIt) {
    for (float pace : {0.5f, 2.0f}) {
        // Only the length and the steps of a fling matter here, since this screen is not opened on
        // a given hero.
        for (const Fling& f : flings()) {
            SCOPED_TRACE(testing::Message() << "pace " << pace << ", fling " << f.dx << " in " << f.steps);
            RootLayer::getInstance()->dismissAllDialog();
            RootLayer::getInstance()->removeTip();
            LeaderLayer* leader = LeaderLayer::create();
            ASSERT_NE(leader, nullptr);
            RootLayer::getInstance()->addDialog(leader, true, true, 0, true);
            driver.advanceSeconds(1);
            const int heroes = static_cast<int>(leader->heroList.size());
            ASSERT_NO_FATAL_FAILURE(
                expectRestingOnALitHero(leader->heroTable, LeaderLayer::kLightTag, heroes));
            ASSERT_TRUE(headless::dragScrollView(driver, leader->heroTable, CCPoint(f.dx, 0), f.steps));
            // The waits add up on one screen: with a pace of 0.5 the presses come right after the
            // fling, about half a second later and then five seconds after that. The refused reply
            // leaves the same heroes to choose from for the next press.
            for (float wait : {0.0f, pace, 5.0f}) {
                SCOPED_TRACE(testing::Message() << "pressed after " << wait << " s");
                driver.advanceSeconds(wait);
                const std::vector<int> lit = litCells(leader->heroTable, LeaderLayer::kLightTag, heroes);
                ASSERT_LE(lit.size(), 1u);
                const std::size_t sent = requestsFor("hero", "leader");
                ASSERT_TRUE(tap(leader->selectButton));
                if (WzLoading::getCount() > 0) deliver();
                const bool didSend = requestsFor("hero", "leader") > sent;
                // Comparing the floats exactly is fine, as wait is a copy of the same literal and
                // neither pace equals 5.
                if (wait == 5.0f) {
                    ASSERT_NO_FATAL_FAILURE(
                        expectRestingOnALitHero(leader->heroTable, LeaderLayer::kLightTag, heroes));
                    ASSERT_TRUE(didSend) << "at rest, select sends the lit hero";
                }
                if (lit.empty() || lit[0] < 0) {
                    // While the carousel still moves, a press that sends nothing is allowed even
                    // with a hero lit. Only a request that went out is checked for its hero.
                    EXPECT_FALSE(didSend) << "no hero is lit";
                } else if (didSend) {
                    EXPECT_EQ(server.requests().back().params[1],
                              std::to_string(idOf(leader->heroList[lit[0]].get())));
                }
            }
        }
    }
}

// Two widths times two clock paces: 0.05 s makes 20 frames a second, the other pace 60. GoogleTest
// needs each name to be unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Windows, CarouselFlingTest,
    testing::Values(Window{960, 0.05f, "w960_manual"}, Window{1136, 0.05f, "w1136_manual"},
                    Window{960, 1.0f / 60, "w960_fine"}, Window{1136, 1.0f / 60, "w1136_fine"}),
    [](const testing::TestParamInfo<Window>& info) { return std::string(info.param.name); });

}  // namespace
