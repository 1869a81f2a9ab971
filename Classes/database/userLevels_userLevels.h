#pragma once
// One row of userLevels_userLevels. What a player level allows: heroes, line-up slots, friends,
// energy, evolution stage, the prop it unlocks. Read with findDataById, queryTableByCondition.
#include "DataBaseTable.h"

#include <sqlite3.h>

#include <optional>
#include <string>
#include <tuple>
#include <vector>

class userLevels_userLevels final : public DataBaseTable<userLevels_userLevels> {
public:
    // The table template's contract (DataBaseTable.h).
    static constexpr unsigned kReaders = kReadById | kReadAll;
    static const char* tableName() { return "userLevels_userLevels"; }
    void parseStatement(sqlite3_stmt* stmt) override;
    auto columns() {
        return std::tie(id, level, exp, robots_max, fightq_max, friends_max, energy_max, rob_energy_max,
                        evolve_max, props_xml_id, func_max);
    }

    // Columns, in table order.
    int id = 0;
    int level = 0;
    int exp = 0;
    int robots_max = 0;
    int fightq_max = 0;
    int friends_max = 0;
    int energy_max = 0;
    int rob_energy_max = 0;
    int evolve_max = 0;
    int props_xml_id = 0;
    int func_max = 0;

    static constexpr int kLineupSlots = 8;

    // Line-up slot i (0 to 7) is locked from fightq_max on.
    bool slotLocked(int slot) const { return slot >= fightq_max; }
    // Owning robots_max heroes or more refuses summoning and hero rewards.
    bool heroCapReached(int heroesOwned) const { return heroesOwned >= robots_max; }
    // A hero may evolve while its stage is below evolve_max.
    bool allowsEvolvingFrom(int evoState) const { return evoState < evolve_max; }
    // The player level (id) of the first row whose fightq_max opens slot `slot`
    // ("fightq_max=%d" with slot + 1); none when no level opens it.
    static std::optional<int> levelOpeningSlot(int slot);
    // The player level (level) of the first row whose evolve_max is `stage`
    // ("evolve_max=%d"); none when no level allows it.
    static std::optional<int> levelAllowingStage(int stage);
};
