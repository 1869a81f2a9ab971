/*
 * Turns line-up rows into fighters for the campaign, the daily challenge and the tutorial, and
 * works out what the preview shows. Each fighter's hole is checked before the fighter is built,
 * since the hole later serves as an index. The hero row is fetched by id into the fighter itself,
 * so changes such as the skill threshold stay with that one fighter. The boss is kept apart from
 * the round-1 fighters.
 */
#include "battleLineup.h"

#include "guideFights_guideFights.h"
#include "maps_maps.h"
#include "platform/CCCommon.h"
#include "sceneNpcs_sceneNpcs.h"
#include "sosNpcs_sosNpcs.h"

#include <climits>

namespace {

constexpr int kFirstRound = 1;
constexpr int kBossRound = 2;
constexpr int kBossPosition = 7;
constexpr int kBigFigure = -1;

bool onGrid(int position) {
    return position >= 1 && position <= maps_maps::kHolesPerSide;
}

template <typename Row>
std::optional<LineupFighter> fighterOf(const Row& row, const char* table) {
    if (!onGrid(row.position)) {
        cocos2d::CCLog("%s %d: hole %d is not 1 to 9; fighter left out", table, row.id, row.position);
        return std::nullopt;
    }
    LineupFighter f;
    f.hero = DataBaseTable<heros_heros>::findDataById(row.npc_hero_id);
    f.level = row.npc_hero_lv;
    f.hitPoints = row.hp;
    f.attack = row.atk;
    f.speed = row.spd;
    f.position = row.position;
    // Holes count from 1 and list elements from 0: hole 4 stands at element 3.
    f.pointElement = row.position - 1;
    return f;
}

}  // namespace

Lineup campaignLineup(const scenes_scenes& stage) {
    Lineup lineup;
    for (const sceneNpcs_sceneNpcs& row : sceneNpcs_sceneNpcs::lineup(stage.scene_id, kFirstRound)) {
        std::optional<LineupFighter> f = fighterOf(row, "sceneNpcs_sceneNpcs");
        if (!f) continue;
        f->hero._skill_threshold = row.skill_threshold;
        lineup.fighters.push_back(*f);
    }
    if (stage.round_total == kBossRound) {
        std::vector<sceneNpcs_sceneNpcs> bossRows = sceneNpcs_sceneNpcs::lineup(stage.scene_id, kBossRound);
        if (bossRows.empty()) {
            cocos2d::CCLog("scenes_scenes %d has two rounds but no boss row; no boss", stage.id);
            return lineup;
        }
        // The boss's own hole is not read: it always stands on hole 7, at element 7.
        sceneNpcs_sceneNpcs row = bossRows.front();
        row.position = kBossPosition;
        std::optional<LineupFighter> boss = fighterOf(row, "sceneNpcs_sceneNpcs");
        // Hole 7, set above, passes the grid check, so boss holds a value and is used without a
        // test.
        boss->hero._flag_boss = kBigFigure;
        boss->pointElement = maps_maps::kBossElement;
        lineup.boss = boss;
    }
    return lineup;
}

Lineup challengeLineup(int sosId) {
    Lineup lineup;
    for (const sosNpcs_sosNpcs& row : sosNpcs_sosNpcs::lineup(sosId, kFirstRound))
        if (std::optional<LineupFighter> f = fighterOf(row, "sosNpcs_sosNpcs")) lineup.fighters.push_back(*f);
    return lineup;
}

std::vector<LineupFighter> tutorialTeam(int armyId) {
    std::vector<LineupFighter> team;
    for (const guideFights_guideFights& row : guideFights_guideFights::army(armyId)) {
        if (!onGrid(row.position)) {
            cocos2d::CCLog("guideFights_guideFights %d: hole %d is not 1 to 9; fighter left out", row.id,
                           row.position);
            continue;
        }
        LineupFighter f;
        f.hero = DataBaseTable<heros_heros>::findDataById(row.hero_id);
        f.hitPoints = row.hp;
        f.attack = row.atk;
        f.position = row.position;
        f.pointElement = row.position - 1;
        f.guideOrder = row.guide_order;
        team.push_back(f);
    }
    return team;
}

// The pointers lead into lineup.fighters, so the lineup must outlive the array and its vector must
// stay unchanged meanwhile. With two fighters on hole 5, index 4 keeps the earlier one.
std::array<const LineupFighter*, 9> previewByHole(const Lineup& lineup) {
    std::array<const LineupFighter*, 9> holes{};
    for (const LineupFighter& f : lineup.fighters)
        if (!holes[f.position - 1]) holes[f.position - 1] = &f;
    return holes;
}

int previewFightPower(const Lineup& lineup) {
    // Summed in long long, so the total can pass 2147483647 without overflow before it is cut to
    // INT_MAX. Going through previewByHole means a second fighter on a hole adds nothing.
    long long total = 0;
    for (const LineupFighter* f : previewByHole(lineup))
        if (f) total += f->hero.fightPowerAt(f->level);
    if (lineup.boss) total += lineup.boss->hero.fightPowerAt(lineup.boss->level);
    return static_cast<int>(total > INT_MAX ? INT_MAX : total);
}
