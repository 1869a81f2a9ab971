/*
 * Fetches the enemies of one campaign round by formatting both numbers into the query's condition.
 */
#include "sceneNpcs_sceneNpcs.h"

void sceneNpcs_sceneNpcs::parseStatement(sqlite3_stmt* stmt) {
    readColumns(stmt, columns());
}

std::vector<sceneNpcs_sceneNpcs> sceneNpcs_sceneNpcs::lineup(int sceneId, int round) {
    std::string where = numericCondition("scene_id=%d and round=%d", sceneId, round);
    return queryTableByCondition(where.c_str());
}
