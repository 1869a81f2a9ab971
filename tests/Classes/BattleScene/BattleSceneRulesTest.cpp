// The rules behind the battle scene's screens: prop slots and sun, the formation cells and
// powers, the talk lines and the routing after a fight.
#include "FormationGrid.h"
#include "PropBoard.h"
#include "ResultRouting.h"
#include "TalkScript.h"
#include "heros_heros.h"
#include "sEnterPass.h"
#include "cocoa/CCAutoreleasePool.h"
#include "support/CCNotificationCenter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Makes a prop row whose id combines kind and cost, for example kind 2 at cost 3 gives 2003. Kind
// 3 has a different target from the other kinds.
props_props prop(int kind, int cost) {
    props_props row;
    row._id = kind * 1000 + cost;
    row._type = kind;
    row._consume_num = cost;
    row._cd = 5000;
    row._target_obj = kind == 3 ? 1 : 2;
    return row;
}

// A board of four props of the given costs, all off cooldown and unlocked.
PropBoard idleBoard(int sun, std::initializer_list<int> costs) {
    // Slots count from 1, and the slot number doubles as the prop kind, so the second cost in the
    // list belongs to the kind that the boss round refuses. A shorter list leaves the remaining
    // slots without a prop.
    PropBoard board;
    int slot = 1;
    for (int cost : costs) {
        board.setProp(slot, prop(slot, cost));
        board.slot(slot)->cooldownVisible = false;
        ++slot;
    }
    board.sun = sun;
    board.round = 1;
    board.open = true;
    // Comes last because enabled and masked are worked out from the sun, the cooldowns and the
    // board's state; changes made after it do not show until the next refresh.
    board.refresh();
    return board;
}

// Traces 5 sun against costs 5, 3, 9 and 1. Pressing slot 1 is accepted but leaves the sun alone,
// pay() then takes 5 - 5 = 0, starts that slot's cooldown and locks the other three.
TEST(PropBoardRulesTest, PressLocksTheOthersThenPaysAndTheExactCostLeavesZero) {
    PropBoard board = idleBoard(5, {5, 3, 9, 1});
    ASSERT_TRUE(board.slot(1)->enabled);
    EXPECT_FALSE(board.slot(3)->enabled) << "9 sun is not affordable";
    EXPECT_TRUE(board.slot(3)->masked);
    EXPECT_EQ(board.slot(1)->prop->_level, 1) << "column 4 takes the slot number";

    EXPECT_EQ(board.press(1), PropBoard::Press::Used);
    EXPECT_EQ(board.sun, 5) << "the handler pays after the press";
    EXPECT_TRUE(board.pay(1));
    EXPECT_EQ(board.sun, 0);
    EXPECT_FALSE(board.slot(1)->enabled);
    EXPECT_TRUE(board.slot(1)->cooldownVisible);
    for (int other : {2, 3, 4}) {
        EXPECT_TRUE(board.slot(other)->locked) << other;
        EXPECT_FALSE(board.slot(other)->enabled) << other;
    }
    // Slot 2 is locked and too expensive at the same time; the answer names the missing sun, and
    // nothing is deducted.
    EXPECT_EQ(board.press(2), PropBoard::Press::Unaffordable);
    EXPECT_EQ(board.sun, 0);

    // With 4 sun, the end of the lock frees slot 2, which costs 3, but not slot 3, which costs 9:
    // ending a lock checks the price again and does not simply enable the slot.
    board.sun = 4;
    board.refresh();
    board.lockEnd(2);
    EXPECT_FALSE(board.slot(2)->locked);
    EXPECT_TRUE(board.slot(2)->enabled) << "usable at the end of its lock";
    board.lockEnd(3);
    EXPECT_FALSE(board.slot(3)->enabled) << "still unaffordable";
}

TEST(PropBoardRulesTest, SheepIsRefusedInTheBossRoundAndTheTutorialLocksNothing) {
    PropBoard board = idleBoard(10, {1, 1, 1, 1});
    // Round 2 with 10 sun against a cost of 1, so neither price nor cooldown can explain the
    // refusal of slot 2.
    board.round = 2;
    EXPECT_EQ(board.press(2), PropBoard::Press::SheepRefused);
    EXPECT_EQ(board.sun, 10) << "a refused sheep costs nothing";

    // The same press and pay sequence under the tutorial flag: 14 - 2 = 12 is still paid, but the
    // other slots stay unlocked and the used slot stays masked even after its cooldown ends.
    PropBoard tutorial = idleBoard(14, {2, 2, 2, 2});
    tutorial.tutorial = true;
    EXPECT_EQ(tutorial.press(3), PropBoard::Press::Used);
    EXPECT_TRUE(tutorial.pay(3));
    EXPECT_EQ(tutorial.sun, 12);
    EXPECT_TRUE(tutorial.slot(3)->masked) << "the pressed slot is masked in the tutorial";
    EXPECT_FALSE(tutorial.slot(1)->locked);
    tutorial.cooldownEnd(3);
    EXPECT_TRUE(tutorial.slot(3)->cooldownVisible) << "cooldown ends change nothing in the tutorial";
}

TEST(PropBoardRulesTest, MissingPropRowLeavesTheSlotEmpty) {
    PropBoard board;
    // Plenty of sun, so NoProp cannot be a matter of price. Slots 0 and 5 lie just outside the
    // valid range of 1 to 4 and give null, which callers must expect.
    board.sun = 99;
    EXPECT_EQ(board.press(1), PropBoard::Press::NoProp);
    EXPECT_EQ(board.slot(0), nullptr);
    EXPECT_EQ(board.slot(5), nullptr);
    board.refresh();
    EXPECT_EQ(board.sun, 99);
}

// Two conditions have to meet: the cooldown ends while 1 sun is short of the cost of 3, so the
// slot stays disabled, and only the refresh at 3 sun enables it.
TEST(PropBoardRulesTest, CooldownEndMakesAnAffordableSlotUsable) {
    PropBoard board = idleBoard(1, {3});
    board.slot(1)->cooldownVisible = true;
    board.cooldownEnd(1);
    EXPECT_FALSE(board.slot(1)->enabled) << "unaffordable stays masked";
    board.sun = 3;
    board.refresh();
    EXPECT_TRUE(board.slot(1)->enabled);
}

// The growth list is read by position as attack, health and speed, each a starting value followed
// by its gain per level. All six must be given; the length is not checked.
heros_heros npc(int base, std::initializer_list<int> growth) {
    heros_heros hero;
    hero._level_begin = base;
    const int* g = growth.begin();
    hero._atk_initial = g[0];
    hero._atk_grow = g[1];
    hero._hp_initial = g[2];
    hero._hp_grow = g[3];
    hero._spd_initial = g[4];
    hero._spd_grow = g[5];
    return hero;
}

// At the base level 10 the parts are 100 + 30 + 100 = 230. Two levels up, attack 110, health 340
// and speed 66 give 110 + 34 + 110 = 254; two levels down, 90, 260 and 54 give 90 + 26 + 90 = 206.
// Levels below the base therefore subtract growth instead of stopping at the starting values.
TEST(FormationGridRulesTest, NpcPowerCountsUpAndDownFromTheBaseLevel) {
    const heros_heros hero = npc(10, {100, 5, 300, 20, 60, 3});
    EXPECT_EQ(FormationGrid::npcPower(hero, 12), 254);
    EXPECT_EQ(FormationGrid::npcPower(hero, 8), 206);
    EXPECT_EQ(FormationGrid::npcPower(hero, 10), 100 + 30 + 100);
}

TEST(FormationGridRulesTest, AtMostNineCellsAndTheFriendTakesTheFirstEmptyOne) {
    LoginResp login;
    // Eleven values with the only gap at index 8. The 77 behind it would be the tenth cell and
    // must be ignored, so the friend has exactly one place to go.
    for (int id : {11, 12, 13, 14, 15, 16, 17, 18, 0, 77, 78}) login.add_formationarr(id);
    FormationGrid grid;
    grid.load(login);
    EXPECT_EQ(grid.at(7), 18);
    EXPECT_EQ(grid.at(8), 0);
    EXPECT_EQ(grid.at(9), 0) << "a tenth value is never read";
    EXPECT_EQ(grid.placeFriend(500), 8) << "the last cell, when it is the only empty one";
    EXPECT_EQ(grid.placeFriend(501), -1) << "no empty cell: the friend is not shown";

    LoginResp fightq;
    for (int id : {5, 6}) fightq.add_fightqarr(id);
    // Loading again replaces the full grid from before; cells 2 to 8 are empty afterwards. The -1
    // for id 0 therefore means that there is no friend to place, not that there is no room.
    grid.load(fightq);
    EXPECT_EQ(grid.at(0), 5) << "fightqArr when formationArr is empty";
    EXPECT_EQ(grid.placeFriend(0), -1);
}

TEST(FormationGridRulesTest, DropTable) {
    // Every row starts from the cells 5, 0, 7. A drop on an occupied cell swaps the two ids, one
    // on an empty cell moves the id and leaves 0 behind, and a drop on itself or on -1 changes
    // nothing.
    struct Case {
        int source, target;
        bool targetHasIcon;
        FormationGrid::Drop drop;
        int cell0, cell1, cell2;
    } cases[] = {
        {0, 0, true, FormationGrid::Drop::Back, 5, 0, 7},    // own cell
        {0, -1, false, FormationGrid::Drop::Back, 5, 0, 7},  // outside every cell
        {0, 2, true, FormationGrid::Drop::Swap, 7, 0, 5},
        {0, 1, false, FormationGrid::Drop::Move, 0, 5, 7},
    };
    for (const Case& c : cases) {
        FormationGrid grid;
        grid.set(0, 5);
        grid.set(2, 7);
        EXPECT_EQ(grid.drop(c.source, c.target, c.targetHasIcon), c.drop) << c.target;
        EXPECT_EQ(grid.at(0), c.cell0) << c.target;
        EXPECT_EQ(grid.at(1), c.cell1) << c.target;
        EXPECT_EQ(grid.at(2), c.cell2) << c.target;
    }
}

TEST(FormationGridRulesTest, FormationTextAndTheFriendsCellIsNotTheHerosToo) {
    LoginResp login;
    for (int id : {5, 0, 7}) login.add_formationarr(id);
    FormationGrid grid;
    grid.load(login);
    EXPECT_EQ(grid.formationText(login, nullptr), "5,0,7,0,0,0,0,0,0") << "the grid's nine cells";

    // The friend placed in cell 1, then swapped with the hero of cell 0.
    RobotF hired;
    hired.mutable_robot()->set_id(900);
    // Reloads so that the friend starts from the stored formation 5, 0, 7. The friend lands in the
    // gap at cell 1, and dropping that cell on cell 0 exchanges 900 and 5.
    grid.load(login);
    ASSERT_EQ(grid.placeFriend(900), 1);
    grid.drop(1, 0, true);
    EXPECT_EQ(grid.formationText(login, &hired), "900,5,7,0,0,0,0,0,0");
    // formationText() does more than build text: it writes the friend's cell index into the hired
    // robot's sex field and the heroes' new cells back into the login data, with 0 where the
    // friend stands.
    EXPECT_EQ(hired.robot().sex(), 0) << "the friend's cell index, where the battle places it";
    EXPECT_EQ(login.formationarr(0), 0) << "the friend's cell does not keep hero 5 as well";
    EXPECT_EQ(login.formationarr(1), 5);
}

TEST(FormationGridRulesTest, EveryLengthOfStoredFormationSendsNineCellsWithTheFriendInItsCell) {
    // A row gives the stored formation, the text to send, the friend's cell and the stored
    // formation afterwards. Short lists grow to nine entries, as {11} does, and a list of twelve
    // keeps 21, 22 and 23 although the text never mentions them. The friend's id appears in the
    // text but not in the stored list.
    struct Case {
        std::vector<int> stored;
        std::string text;
        int friendCell;
        std::vector<int> kept;
    } cases[] = {
        {{11, 12, 13}, "11,12,13,900,0,0,0,0,0", 3, {11, 12, 13, 0, 0, 0, 0, 0, 0}},
        {{11, 0, 12, 0, 0, 13, 0, 0, 0}, "11,900,12,0,0,13,0,0,0", 1, {11, 0, 12, 0, 0, 13, 0, 0, 0}},
        {{11, 12, 13, 14, 15, 16, 17, 18, 0, 21, 22, 23},
         "11,12,13,14,15,16,17,18,900",
         8,
         {11, 12, 13, 14, 15, 16, 17, 18, 0, 21, 22, 23}},
        {{11}, "11,900,0,0,0,0,0,0,0", 1, {11, 0, 0, 0, 0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        LoginResp login;
        for (int id : c.stored) login.add_formationarr(id);
        FormationGrid grid;
        grid.load(login);
        RobotF hired;
        hired.mutable_robot()->set_id(900);
        ASSERT_EQ(grid.placeFriend(900), c.friendCell);
        // Has to run before the two checks below, since this call is what fills in the friend's
        // cell and rewrites the stored formation.
        EXPECT_EQ(grid.formationText(login, &hired), c.text);
        EXPECT_EQ(hired.robot().sex(), c.friendCell) << "the battle places the friend in its cell";
        EXPECT_EQ(std::vector<int>(login.formationarr().begin(), login.formationarr().end()), c.kept)
            << "entries past the ninth stay as they were";
    }
}

TEST(TalkScriptRulesTest, OneLinePerTouchAndTheTouchAfterTheLastEnds) {
    TalkScript three({{1, "a", "", "", ""}, {2, "b", "", "", ""}, {1, "c", "", "", ""}});
    ASSERT_NE(three.start(), nullptr);
    // A second start() still returns the first line, so starting does not consume anything; only
    // advance() moves on.
    EXPECT_EQ(three.start()->text, "a");
    const TalkScript::Line* second = three.advance();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->text, "b");
    EXPECT_EQ(three.advance()->text, "c");
    EXPECT_EQ(three.advance(), nullptr);
    EXPECT_TRUE(three.ended());
    // Once ended, further touches keep returning null instead of starting over or running past the
    // last line.
    EXPECT_EQ(three.advance(), nullptr);

    TalkScript one({{1, "only", "", "", ""}});
    one.start();
    EXPECT_EQ(one.advance(), nullptr) << "one line ends on the first touch";
    TalkScript none;
    EXPECT_EQ(none.start(), nullptr);
    EXPECT_EQ(none.advance(), nullptr) << "no lines: the first touch ends the talk";
}

// Builds the expected "enterpass" post; the kind, chapter and stage are what the table below
// compares.
ResultRouting::Post pass(int kind, int chapter, int stage) {
    ResultRouting::Post p;
    p.name = "enterpass";
    p.kind = kind;
    p.chapter = chapter;
    p.stage = stage;
    return p;
}
// Builds a post that has only a name and a small number, which is sent as the notification's
// object pointer; 0 arrives as null.
ResultRouting::Post named(const char* name, int value = 0) {
    ResultRouting::Post p;
    p.name = name;
    p.pointerValue = value;
    return p;
}

TEST(ResultRoutingRulesTest, RoutingTable) {
    using R = ResultRouting;
    // Each row names one of the routing functions and the fight to feed it. A win leads to the
    // next stage, so 9 becomes 10, while stage 10 has no next one and leads to the map. A loss or
    // a withdrawal returns to the same stage. Difficulty 2 turns into pass kind 3. An empty route
    // means that nothing is posted.
    struct Case {
        const char* what;
        R::Route (*route)(const R::Fight&);
        R::Fight fight;
        R::Route expected;
    } cases[] = {
        {"win stage 9", R::win, {1, 0, 1, 3, 9}, {pass(1, 3, 10)}},
        {"win stage 10", R::win, {1, 1, 1, 3, 10}, {named("CampainMapLayer", 0)}},
        {"win stage 10 new chapter", R::win, {1, 5, 1, 3, 10, true}, {named("CampainMapLayer", 1)}},
        {"win elite", R::win, {1, 0, 2, 2, 4}, {pass(3, 2, 5)}},
        {"win under guide 2", R::win, {1, 2, 1, 1, 2}, {}},
        {"win under guide 6", R::win, {1, 6, 1, 1, 2}, {}},
        {"lose stage 4 under guide", R::lose, {1, 3, 1, 1, 4}, {pass(1, 1, 4)}},
        {"win raid", R::win, {3, 0, 1, 0, 0, false, true}, {named("EnterFriendHome", 1)}},
        {"win raid without reply", R::win, {3, 0, 1, 0, 0, false, false}, {}},
        {"lose challenge", R::lose, {2}, {named("EnterSos")}},
        {"level 14", R::levelUp, {1, 0, 1, 1, 3, false, false, 14}, {named("newFunction")}},
        {"level 8", R::levelUp, {1, 0, 1, 1, 3, false, false, 8}, {pass(1, 1, 4)}},
        {"withdraw campaign", R::withdraw, {1, 9, 2, 4, 6}, {pass(3, 4, 6)}},
        {"withdraw challenge", R::withdraw, {2}, {named("EnterSos")}},
        {"withdraw raid", R::withdraw, {3, 0, 1, 0, 0, false, true}, {named("EnterFriendHome")}},
        {"withdraw tutorial", R::withdraw, {4}, {}},
    };
    for (const Case& c : cases) EXPECT_EQ(c.route(c.fight), c.expected) << c.what;
    // Statuses 2 and 6 are the ones whose wins have an empty route in the table; the guide
    // notification takes the place of the route there.
    EXPECT_TRUE(R::postsNewGuide(2));
    EXPECT_TRUE(R::postsNewGuide(6));
    EXPECT_FALSE(R::postsNewGuide(5));
    EXPECT_FALSE(R::postsNewGuide(1));
}

class Listener : public cocos2d::CCObject {
public:
    // Copies the three numbers out at once and keeps no pointer, because the pass object is
    // released with the autorelease pool.
    void onPass(cocos2d::CCObject* object) {
        auto* p = static_cast<sEnterPass*>(object);
        seen = {p->kind, p->chapter, p->stage};
    }
    void onMap(cocos2d::CCObject* object) { mapObject = object; }
    std::vector<int> seen;
    // Starts at a value that is neither null nor a real object, so that finding null after the
    // post proves that onMap() ran and received null. The pointer is only compared, never
    // followed.
    cocos2d::CCObject* mapObject = reinterpret_cast<cocos2d::CCObject*>(7);
};

TEST(ResultRoutingRulesTest, PostCarriesTheStageListAndThePointerValue) {
    Listener listener;
    auto* center = cocos2d::CCNotificationCenter::sharedNotificationCenter();
    center->addObserver(&listener, callfuncO_selector(Listener::onPass), "enterpass", nullptr);
    center->addObserver(&listener, callfuncO_selector(Listener::onMap), "CampainMapLayer", nullptr);
    // Sends two posts in a single call, one with a pass object and one with the value 0, so both
    // ways of filling the notification's object are covered.
    ResultRouting::post({pass(3, 2, 5), named("CampainMapLayer", 0)});
    EXPECT_EQ(listener.seen, (std::vector<int>{3, 2, 5}));
    EXPECT_EQ(listener.mapObject, nullptr);
    // The listener is a local and the center does not retain it, so it has to be unregistered
    // before the test returns.
    center->removeAllObservers(&listener);
    cocos2d::CCAutoreleasePool::sharedPool()->clear();  // no frame ends here to let the pass go
}

}  // namespace
