/*
 * Searches the level table backwards, from a wanted slot or evolution stage to the level that
 * grants it.
 */
#include "userLevels_userLevels.h"

void userLevels_userLevels::parseStatement(sqlite3_stmt* stmt) {
    readColumns(stmt, columns());
}

std::optional<int> userLevels_userLevels::levelOpeningSlot(int slot) {
    // Slots count from 0 but fightq_max is a number of slots, so slot 4 needs the row with 5.
    std::string where = numericCondition("fightq_max=%d", slot + 1);
    std::vector<userLevels_userLevels> rows = queryTableByCondition(where.c_str());
    if (rows.empty()) return std::nullopt;
    return rows.front().id;
}

std::optional<int> userLevels_userLevels::levelAllowingStage(int stage) {
    std::string where = numericCondition("evolve_max=%d", stage);
    std::vector<userLevels_userLevels> rows = queryTableByCondition(where.c_str());
    if (rows.empty()) return std::nullopt;
    return rows.front().level;
}
