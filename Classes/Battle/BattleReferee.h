#pragma once
// The referee of a fight as plain state: the battle type, the rounds, the over flag and the
// stored result, and the decision each end of a side leads to. The battle layer asks for the
// outcome when a side is down, makes the fighters pose for it, then concludes it here, which
// makes the scene and HUD calls. The result reaches the scene once, whatever comes late (a
// death after a time-out, a projectile or a poison tick after the end).
#include "scenes_scenes.h"

class BattleSceneDelegate;

class BattleReferee {
public:
    enum class Outcome {
        None,         // the side is still up, or nothing to decide
        Ignored,      // the fight is already decided
        TutorialEnd,  // tutorial: the heroes are down; NPCs win, guide step 8
        TutorialNpc,  // tutorial: NPC deaths change nothing
        BossRound,    // round 1 of a two-round fight is over
        NoEnemy,      // the server set up no enemy side: nothing to fight, nothing to report
        Won,
        Lost,
    };
    static constexpr int kNoResult = -1;

    BattleReferee() = default;
    BattleReferee(int battleType, int roundCount, BattleSceneDelegate* scene);

    // What the last hero's or NPC's fade leads to; no state changes.
    Outcome heroSideDown() const;
    Outcome npcSideDown() const;
    // An empty side at the start: no enemies (a missing or empty reply, no table rows) is no
    // fight at all, never a win; no heroes is lost. A campaign fight whose boss still comes
    // goes to the boss round. None when both sides stand, and always in the tutorial.
    Outcome atStart(int heroCount, int npcCount) const;
    // Carries the outcome out: round change, over flag, result, scene and HUD calls.
    void conclude(Outcome outcome);
    // Stores a result and reports it, or waits for the after-battle talk.
    void dealWinLosing(int result);
    // The after-battle talk has closed.
    void startBattleAfterSay();
    // The HUD's clock ran out; the HUD reports the loss itself. False when already decided.
    bool timeOut();

    int battleType = 0;
    int roundCount = 1;
    int currentRound = 1;
    bool isBattleOver = false;
    int battleResult = kNoResult;
    scenes_scenes sceneRecord;  // the campaign scene (type 1)
    int afterTalkRows = 0;      // sceneSays rows after the won fight (type 1)
    // How often sendBattleEnd was called, by the engine or (time-out) the HUD.
    int reports = 0;

private:
    void report(int result);

    BattleSceneDelegate* scene = nullptr;  // the battle scene, outlives the fight
};
