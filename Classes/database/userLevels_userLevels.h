#pragma once
// One row of userLevels_userLevels. What a player level allows: heroes, line-up slots, friends,
// energy, evolution stage, the prop it unlocks. Read with findDataById, queryTableByCondition.
#include <sqlite3.h>

#include <string>
#include <tuple>

#include "DataBaseTable.h"

class userLevels_userLevels final : public DataBaseTable<userLevels_userLevels> {
public:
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
};
