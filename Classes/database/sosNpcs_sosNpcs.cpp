/*
 * Fetches the enemies of a daily challenge's round through a condition on both numbers.
 */
#include "sosNpcs_sosNpcs.h"

void sosNpcs_sosNpcs::parseStatement(sqlite3_stmt* stmt) {
    readColumns(stmt, columns());
}

std::vector<sosNpcs_sosNpcs> sosNpcs_sosNpcs::lineup(int sosId, int round) {
    std::string where = numericCondition("sos_id=%d and round=%d", sosId, round);
    return queryTableByCondition(where.c_str());
}
