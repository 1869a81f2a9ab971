#pragma once
// The enemy teams of the fights as the battle engine and the formation preview build them
// from the line-up tables: each fighter's copy of its hero row with the line-up's changes,
// its numbers and the element of its side's point list (maps_maps) it stands on.
#include "heros_heros.h"
#include "scenes_scenes.h"

#include <array>
#include <optional>
#include <vector>

struct LineupFighter {
    heros_heros hero;  // the fighter's own copy of its hero row
    int level = 0;
    int hitPoints = 0;
    int attack = 0;
    int speed = 0;
    int position = 0;      // hole 1 to 9
    int pointElement = 0;  // element of the side's point list
    int guideOrder = 0;    // tutorial fight only: the step at which it attacks
};

struct Lineup {
    std::vector<LineupFighter> fighters;
    std::optional<LineupFighter> boss;  // two-round campaign stages only
};

// A campaign stage: round 1 in table order, each hero copy taking the row's skill_threshold;
// for round_total 2, the first round-2 row as the boss (big figure, flag_boss −1, its hero
// row's own threshold), standing on hole 7 at element 7 of the right list. Rows whose hole
// is not 1 to 9 are skipped with a log line.
Lineup campaignLineup(const scenes_scenes& stage);
// A daily challenge: round 1 of sosNpcs_sosNpcs, without the threshold step; no boss.
Lineup challengeLineup(int sosId);
// One team of the local tutorial fight (guideFights_guideFights): the heroes (army 2) or the
// NPCs (army 1, level 0 and speed 0), each with its guide order.
std::vector<LineupFighter> tutorialTeam(int armyId);

// The formation preview: per hole 1 to 9 (index 0 to 8), the first fighter on it, or null.
std::array<const LineupFighter*, 9> previewByHole(const Lineup& lineup);
// The enemy total the preview shows: the fight power (heros_heros::fightPowerAt) of the
// fighter previewed on each hole, plus the boss.
int previewFightPower(const Lineup& lineup);
