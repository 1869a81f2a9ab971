/*
 * Fetches a stage's boss-round lines by its scene_id, not by the stage row's own id.
 */
#include "bossSays_bossSays.h"

void bossSays_bossSays::parseStatement(sqlite3_stmt* stmt) {
    readColumns(stmt, columns());
}

std::vector<bossSays_bossSays> bossSays_bossSays::bossTalk(const scenes_scenes& stage) {
    std::string where = numericCondition("scene_xml_id=%d", stage.scene_id);
    return queryTableByCondition(where.c_str());
}
