/*
 * Draws random tips for the battle screen, reading each one by its number.
 */
#include "systemTipss_systemTipss.h"

void systemTipss_systemTipss::parseStatement(sqlite3_stmt* stmt) {
    readColumns(stmt, columns());
}

std::vector<std::string> systemTipss_systemTipss::drawRollingTips(const std::function<unsigned()>& random) {
    std::vector<std::string> tips;
    int count = DatabaseHelper::getSingleton()->count(tableName());
    // Also keeps the modulo below from dividing by zero.
    if (count < 1) return tips;
    for (int i = 0; i < kRollingTipDraws; ++i) {
        // Tip numbers start at 1: with 20 rows, a draw of 45 reads tip 6.
        int id = static_cast<int>(random() % static_cast<unsigned>(count)) + 1;
        tips.push_back(findDataById(id).content);
    }
    return tips;
}
