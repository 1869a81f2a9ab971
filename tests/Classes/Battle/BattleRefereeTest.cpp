// The referee: the outcome of each side going down, the boss round, the after-battle talk,
// the time-out, and a result that reaches the scene once.
#include "BattleReferee.h"

#include "RecordingBattleScene.h"

#include <gtest/gtest.h>

namespace {

using battletest::RecordingBattleScene;
using Outcome = BattleReferee::Outcome;
using Calls = std::vector<std::string>;

// A side going down is handled in two steps: heroSideDown() or npcSideDown() picks the outcome,
// and conclude() carries it out on the scene. Type 1 is the campaign, 2 the challenge, 3 the rob
// and 4 the tutorial. With a second round to come, beaten NPCs lead to the boss instead of a win.
TEST(BattleReferee, EachSideDownByBattleType) {
    struct Case {
        const char* what;
        int type, rounds, afterTalks, sceneKind;
        bool heroes;  // the heroes' side went down, else the NPCs'
        Outcome outcome;
        Calls calls;
        int round;
    } cases[] = {
        {"challenge won", 2, 1, 0, 1, false, Outcome::Won, {"sendBattleEnd 1", "battleEnd"}, 1},
        {"rob lost", 3, 1, 0, 1, true, Outcome::Lost, {"sendBattleEnd 0", "battleEnd"}, 1},
        {"campaign round 1 of 2", 1, 2, 1, 1, false, Outcome::BossRound, {"endFistScence", "addBossSay"}, 2},
        {"campaign won with a talk", 1, 1, 2, 1, false, Outcome::Won, {"addBattleAfterSay", "battleEnd"}, 1},
        {"campaign won, kind 2 has no talk",
         1,
         1,
         2,
         2,
         false,
         Outcome::Won,
         {"sendBattleEnd 1", "battleEnd"},
         1},
        {"campaign lost never talks", 1, 1, 2, 1, true, Outcome::Lost, {"sendBattleEnd 0", "battleEnd"}, 1},
        {"tutorial heroes down", 4, 1, 0, 1, true, Outcome::TutorialEnd, {"addGuideLayer 8"}, 1},
        {"tutorial NPCs down", 4, 1, 0, 1, false, Outcome::TutorialNpc, {}, 1},
    };
    for (const Case& c : cases) {
        RecordingBattleScene scene;
        BattleReferee referee(c.type, c.rounds, &scene);
        referee.afterTalkRows = c.afterTalks;
        // Talk rows alone are not enough: with two rows, kind 1 opens the talk while kind 2
        // reports the win directly.
        referee.sceneRecord.type = c.sceneKind;
        Outcome outcome = c.heroes ? referee.heroSideDown() : referee.npcSideDown();
        EXPECT_EQ(c.outcome, outcome) << c.what;
        referee.conclude(outcome);
        EXPECT_EQ(c.calls, scene.calls) << c.what;
        EXPECT_EQ(c.round, referee.currentRound) << c.what;
        // The boss round and both tutorial outcomes leave the fight open, so later deaths can
        // still be judged.
        EXPECT_EQ(c.outcome == Outcome::Won || c.outcome == Outcome::Lost, referee.isBattleOver) << c.what;
    }
}

TEST(BattleReferee, TheAfterTalkReportsTheStoredResultOnce) {
    RecordingBattleScene scene;
    BattleReferee referee(1, 1, &scene);
    // Called before any side is down, this must send nothing, as there is no result to report.
    referee.startBattleAfterSay();
    EXPECT_TRUE(scene.calls.empty()) << "no stored result";
    referee.afterTalkRows = 1;
    referee.conclude(referee.npcSideDown());
    EXPECT_EQ(1, referee.battleResult);
    referee.startBattleAfterSay();
    // The first call uses up the stored result, so a talk that closes twice still reports one win.
    referee.startBattleAfterSay();
    EXPECT_EQ(Calls{"sendBattleEnd 1"}, scene.named("sendBattleEnd"));
}

TEST(BattleReferee, TheEndIsReportedOnce) {
    // A late death after the end, in either side.
    RecordingBattleScene scene;
    BattleReferee referee(2, 1, &scene);
    referee.conclude(referee.npcSideDown());
    // Once the fight is over a fallen side gives Ignored, so a hero who dies after the win cannot
    // turn it into a loss.
    EXPECT_EQ(Outcome::Ignored, referee.heroSideDown());
    EXPECT_EQ(Outcome::Ignored, referee.npcSideDown());
    EXPECT_EQ(Calls{"sendBattleEnd 1"}, scene.named("sendBattleEnd"));

    // A time-out sets the over flag: a death that completes afterwards reports nothing, and no
    // boss round starts.
    for (int rounds : {1, 2}) {
        RecordingBattleScene timedOut;
        BattleReferee late(1, rounds, &timedOut);
        EXPECT_TRUE(late.timeOut());
        EXPECT_TRUE(late.isBattleOver);
        // Only the call that ends the fight returns true, so a caller can act on the time-out
        // once.
        EXPECT_FALSE(late.timeOut());
        late.conclude(late.npcSideDown());
        late.conclude(late.heroSideDown());
        // Even a result handed in directly is held back after the time-out.
        late.dealWinLosing(1);
        EXPECT_TRUE(timedOut.calls.empty()) << rounds << " rounds";
        EXPECT_EQ(1, late.currentRound);
    }
}

// The tutorial is never decided at the start. With one round, missing enemies outweigh missing
// heroes: 0 against 0 is NoEnemy. With a boss round ahead an empty NPC side is no obstacle, so 2
// against 0 goes to the boss and 0 against 0 is Lost.
TEST(BattleReferee, AnEmptySideIsDecidedAtTheStartAndNoEnemiesIsNoWin) {
    struct Case {
        int type, rounds, heroes, npcs;
        Outcome outcome;
    } cases[] = {
        {1, 1, 0, 3, Outcome::Lost},    {2, 1, 3, 0, Outcome::NoEnemy},   {3, 1, 0, 0, Outcome::NoEnemy},
        {1, 1, 2, 0, Outcome::NoEnemy}, {1, 2, 2, 0, Outcome::BossRound}, {1, 2, 0, 0, Outcome::Lost},
        {1, 1, 2, 2, Outcome::None},    {4, 1, 0, 0, Outcome::None},
    };
    for (const Case& c : cases) {
        // A null scene is enough because atStart() only decides; nothing is reported until
        // conclude().
        BattleReferee referee(c.type, c.rounds, nullptr);
        EXPECT_EQ(c.outcome, referee.atStart(c.heroes, c.npcs)) << c.type << " " << c.heroes << " " << c.npcs;
    }
    // Without enemies nothing is ever reported, whatever comes later.
    RecordingBattleScene scene;
    BattleReferee referee(2, 1, &scene);
    referee.conclude(referee.atStart(3, 0));
    referee.conclude(referee.heroSideDown());
    // NoEnemy closes the fight like an end does, so the clock finds nothing left to stop.
    EXPECT_FALSE(referee.timeOut());
    referee.startBattleAfterSay();
    EXPECT_EQ(std::vector<std::string>{"noEnemySide"}, scene.calls);
}

}  // namespace
