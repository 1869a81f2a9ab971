/*
 * Loads tutorial fighters, selecting one army by writing its id into the query condition.
 */
#include "guideFights_guideFights.h"

void guideFights_guideFights::parseStatement(sqlite3_stmt* stmt) {
    readColumns(stmt, columns());
}

std::vector<guideFights_guideFights> guideFights_guideFights::army(int armyId) {
    std::string where = numericCondition("army_id=%d ", armyId);
    return queryTableByCondition(where.c_str());
}
