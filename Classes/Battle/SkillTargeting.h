#pragma once
// Which holes a skill reaches, as plain state: a snapshot of the fight (who stands in which
// hole, alive and visible, their full hit points, the target lists, the round) and the two
// caster rules. Targeting never changes the fight. The battle layer fills a BattleField from
// its fighters at each cast; tests fill one by hand.
#include <cstddef>
#include <map>
#include <vector>

class BattleMapLayer;

// One fighter as targeting sees it.
struct FieldFighter {
    int hole = 0;
    bool visible = true;
    bool dead = false;
    int fullHp = 0;  // getHp(): the record's full hit points, never the current ones
    bool targetable() const { return visible && !dead; }
};

struct BattleField {
    int currentRound = 1;
    std::vector<FieldFighter> heroes;  // team order
    std::vector<FieldFighter> npcs;    // the round-1 NPCs, team order
    // Hole to index in heroes / npcs; the first fighter of a hole keeps it.
    std::map<int, std::size_t> heroHoles;
    std::map<int, std::size_t> npcHoles;
    std::map<int, std::vector<int>> heroTargetMap;  // hero hole → NPC holes, nearest first
    std::map<int, std::vector<int>> npcTargetMap;   // NPC hole → hero holes, nearest first
    std::vector<int> bossTargetList;
    int bossHole = 7;
    const BattleMapLayer* map = nullptr;  // the nearby-hole queries; none without a map

    // Rebuilds both hole maps from the arrays, first fighter of a hole first.
    void indexHoles();
};

class SkillTargeting {
public:
    // Range kinds of skills_skills column 4.
    enum Range { kRowFirst = 1, kColumnLast = 6, kNearest = 7, kLowestHp = 8 };

    // side 1 = the caster's own side, 2 = the opposing side.
    static std::vector<int> forHero(const BattleField& field, int casterHole, int count, int range, int side);
    static std::vector<int> forNpc(const BattleField& field, int casterHole, int count, int range, int side);

    // Append each hole of `holes` whose fighter is visible and alive; nothing when the side has
    // no fighter at all.
    static void searchHeroByHole(const BattleField& field, std::vector<int>& out,
                                 const std::vector<int>& holes);
    static void searchNPCByHole(const BattleField& field, std::vector<int>& out,
                                const std::vector<int>& holes);
    // Append the holes of the `count` visible living fighters with the fewest full hit points,
    // fewest first, ties in team order.
    static void searchHeroByLowerBlood(const BattleField& field, int count, std::vector<int>& out);
    static void searchNpcByLowerBlood(const BattleField& field, int count, std::vector<int>& out);
};
