#pragma once
// The one place where the rob screen and the friend's home hand a rob fight (battle type 3,
// map 1001), and the daily challenge its fight (type 2), to the battle scene. Each hand-over logs
// "battle hand-over: …", counts it and pushes the battle scene (not while one is already up); the
// screens observe "EnterFriendHome" / "EnterSos" for the fight's end. Main thread only.
#include "mesk.pb.h"

namespace FriendFight {

constexpr int kRobMapId = 1001;

// Whether an accepted start-rob reply is the fight asked for: it names the player robbed
// (`sentCharId`) and puts at least one of the heroes it carries, with a game-data row, on the
// grid. Otherwise logs, shows the unreadable-reply tip and gives false: no fight starts.
bool robFits(const StartRobResp& reply, int sentCharId);
// Prepares the rob fight from the start-rob reply (the battle side keeps its own copy) and
// pushes the battle scene over the current screen.
void startRob(const StartRobResp& reply);
// Rob fights handed over since start-up (tests and diagnostics).
int robFightsStarted();
// The daily challenge's fight (battle type 2) of challenge `sosId`; the battle side posts
// "EnterSos" at its end. Logs "battle hand-over: challenge <sosId>".
void startSos(int sosId, const GetNpcResp& reply);
int sosFightsStarted();

}  // namespace FriendFight
