/*
 * Fills an equipment record from its row and decodes its drop stage list.
 */
#include "equips_equips.h"

#include "recordRules.h"

void equips_equips::parseStatement(sqlite3_stmt* stmt) {
    readColumns(stmt, columns());
}

std::vector<int> equips_equips::dropStageIds() const {
    return splitIds(get_info_arr, "equips_equips get_info_arr");
}
