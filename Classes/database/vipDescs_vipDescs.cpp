/*
 * Fills a row from a query statement and selects the rows of one VIP level.
 */
#include "vipDescs_vipDescs.h"

void vipDescs_vipDescs::parseStatement(sqlite3_stmt* stmt) {
    readColumns(stmt, columns());
}

std::vector<vipDescs_vipDescs> vipDescs_vipDescs::linesOf(int vipLevel) {
    std::string where = numericCondition("vip_lv=%d", vipLevel);
    return queryTableByCondition(where.c_str());
}
