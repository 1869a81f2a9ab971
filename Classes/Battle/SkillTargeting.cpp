/*
 * Works out which holes a skill hits from a snapshot of the fight. Both caster rules split by
 * range: line ranges try one line after another, the nearest kind picks an anchor and spreads out
 * from it, and the lowest kind sorts by full hit points. In round 2 several choices of the NPC
 * side return the boss hole directly, without a search. Call indexHoles after the fighter arrays
 * change, because the searches by hole rely on its maps.
 */
#include "SkillTargeting.h"

#include "BattleGrid.h"
#include "BattleMapLayer.h"

#include <algorithm>

namespace {

using Search = void (*)(const BattleField&, std::vector<int>&, const std::vector<int>&);

// Results keep the order of the given holes, and a hole without a fighter is skipped. byHole must
// be indexed from this same team, since a stale index could read the wrong fighter or run past the
// end.
void searchByHole(const std::vector<FieldFighter>& team, const std::map<int, size_t>& byHole,
                  std::vector<int>& out, const std::vector<int>& holes) {
    if (byHole.empty()) return;
    for (int hole : holes) {
        auto it = byHole.find(hole);
        if (it != byHole.end() && team[it->second].targetable()) out.push_back(hole);
    }
}

void searchByLowerBlood(const std::vector<FieldFighter>& team, int count, std::vector<int>& out) {
    if (count <= 0) return;
    std::vector<const FieldFighter*> living;
    for (const FieldFighter& f : team)
        if (f.targetable()) living.push_back(&f);
    // Full hit points of 300, 100 and 100 with a count of 2 give the second and third fighters, in
    // that order. A plain sort could swap the tied pair.
    std::stable_sort(living.begin(), living.end(),
                     [](const FieldFighter* a, const FieldFighter* b) { return a->fullHp < b->fullHp; });
    // A count above the number of living fighters takes them all. The early return for zero or
    // less keeps a negative count from becoming huge in the cast.
    for (size_t i = 0; i < living.size() && i < static_cast<size_t>(count); ++i)
        out.push_back(living[i]->hole);
}

// Tries the line, then the next ones of its kind, three lines at most.
std::vector<int> lineSearch(const BattleField& field, int range, Search search) {
    std::vector<int> result;
    int line = range;
    // Stops at the first line that yields a target, so a result never mixes two lines. It stays
    // empty when all three tries fail.
    for (int tries = 0; tries < 3 && result.empty(); ++tries) {
        std::vector<int> holes;
        BattleGrid::lineHoles(line, holes);
        search(field, result, holes);
        if (result.empty()) line = BattleGrid::nextLine(line);
    }
    return result;
}

// The first targetable fighter of a list, by the side's hole map; 0 when none.
int firstTargetable(const std::vector<FieldFighter>& team, const std::map<int, size_t>& byHole,
                    const std::vector<int>& list) {
    // The order of the list decides, not the team order. Since 0 stands for none, no fighter may
    // stand in hole 0.
    for (int hole : list) {
        auto it = byHole.find(hole);
        if (it != byHole.end() && team[it->second].targetable()) return team[it->second].hole;
    }
    return 0;
}

void nearby(const BattleField& field, bool heroSide, int hole, int count, std::vector<int>& out) {
    // Without a map the nearest range finds nobody for counts above 1, while a count of 1 never
    // gets here.
    if (!field.map) return;
    if (heroSide)
        field.map->getLeftNearbyBYHole(hole, count, out);
    else
        field.map->getRightNearbyByHole(hole, count, out);
}

}  // namespace

void BattleField::indexHoles() {
    heroHoles.clear();
    npcHoles.clear();
    // emplace leaves an existing key alone, which is what lets the first fighter keep a shared
    // hole; assigning through the index operator would let the last one win.
    for (size_t i = 0; i < heroes.size(); ++i) heroHoles.emplace(heroes[i].hole, i);
    for (size_t i = 0; i < npcs.size(); ++i) npcHoles.emplace(npcs[i].hole, i);
}

void SkillTargeting::searchHeroByHole(const BattleField& field, std::vector<int>& out,
                                      const std::vector<int>& holes) {
    searchByHole(field.heroes, field.heroHoles, out, holes);
}

void SkillTargeting::searchNPCByHole(const BattleField& field, std::vector<int>& out,
                                     const std::vector<int>& holes) {
    searchByHole(field.npcs, field.npcHoles, out, holes);
}

void SkillTargeting::searchHeroByLowerBlood(const BattleField& field, int count, std::vector<int>& out) {
    searchByLowerBlood(field.heroes, count, out);
}

void SkillTargeting::searchNpcByLowerBlood(const BattleField& field, int count, std::vector<int>& out) {
    searchByLowerBlood(field.npcs, count, out);
}

std::vector<int> SkillTargeting::forHero(const BattleField& field, int casterHole, int count, int range,
                                         int side) {
    std::vector<int> result;
    bool bossRound = field.currentRound == 2;
    if (range >= kRowFirst && range <= kColumnLast) {
        // For lines, any side other than 1 counts as the opposing one; the nearest and lowest
        // ranges require exactly 2.
        if (side != 1 && bossRound) return {field.bossHole};
        return lineSearch(field, range, side == 1 ? searchHeroByHole : searchNPCByHole);
    }
    if (range == kNearest) {
        if (side == 1) {
            // The caster's own hole is returned directly, without consulting the map or the
            // targetable test.
            if (count == 1) return {casterHole};
            if (count < 1) return result;
            std::vector<int> holes;
            nearby(field, true, casterHole, count, holes);
            searchHeroByHole(field, result, holes);
            return result;
        }
        if (side != 2) return result;
        if (bossRound) return {field.bossHole};
        if (count < 1) return result;
        auto list = field.heroTargetMap.find(casterHole);
        if (list == field.heroTargetMap.end()) return result;
        int anchor = firstTargetable(field.npcs, field.npcHoles, list->second);
        if (anchor == 0) return result;
        if (count == 1) return {anchor};
        std::vector<int> holes;
        nearby(field, false, anchor, count, holes);
        // The map only proposes holes; this search drops those that are empty or whose fighter is
        // dead or hidden, so the result can be shorter than count.
        searchNPCByHole(field, result, holes);
        return result;
    }
    if (range == kLowestHp) {
        if (side == 1) {
            searchHeroByLowerBlood(field, count, result);
        } else if (side == 2) {
            if (bossRound) return {field.bossHole};
            searchNpcByLowerBlood(field, count, result);
        }
    }
    return result;
}

std::vector<int> SkillTargeting::forNpc(const BattleField& field, int casterHole, int count, int range,
                                        int side) {
    std::vector<int> result;
    bool bossRound = field.currentRound == 2;
    if (range >= kRowFirst && range <= kColumnLast)
        return lineSearch(field, range, side == 1 ? searchNPCByHole : searchHeroByHole);
    if (range == kNearest) {
        if (side == 1) {
            // Tested before count, so even a count of 0 returns the boss hole here.
            if (bossRound) return {field.bossHole};
            if (count == 1) return {casterHole};
            if (count < 1) return result;
            std::vector<int> holes;
            nearby(field, false, casterHole, count, holes);
            searchNPCByHole(field, result, holes);
            return result;
        }
        if (side != 2 || count < 1) return result;
        const std::vector<int>* list = nullptr;
        if (bossRound) {
            // The boss's list does not depend on casterHole, unlike the per-hole lists of the
            // other rounds. Pointing at the list avoids copying it.
            list = &field.bossTargetList;
        } else {
            auto it = field.npcTargetMap.find(casterHole);
            if (it != field.npcTargetMap.end()) list = &it->second;
        }
        if (!list) return result;
        int anchor = firstTargetable(field.heroes, field.heroHoles, *list);
        if (anchor == 0) return result;
        if (count == 1) return {anchor};
        std::vector<int> holes;
        nearby(field, true, anchor, count, holes);
        searchHeroByHole(field, result, holes);
        return result;
    }
    if (range == kLowestHp) {
        if (side == 1) {
            if (bossRound) return {field.bossHole};
            searchNpcByLowerBlood(field, count, result);
        } else if (side == 2) {
            searchHeroByLowerBlood(field, count, result);
        }
    }
    return result;
}
