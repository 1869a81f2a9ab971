/*
 * Reads VIP rows and picks one by a condition.
 */
#include "vips_vips.h"

#include <vector>

void vips_vips::parseStatement(sqlite3_stmt* stmt) {
    readColumns(stmt, columns());
}

std::optional<int> vips_vips::lowestLevelWithChallengeResets() {
    std::string where = numericCondition("max_reset_sos!=0");
    std::vector<vips_vips> rows = queryTableByCondition(where.c_str());
    // front() on an empty vector is undefined, so the empty result must leave first.
    if (rows.empty()) return std::nullopt;
    return rows.front().vip_lv;
}
