/*
 * Reads attack-delay rows and picks the one for a side and hole; where several match, the first
 * wins, and with none the default record's delay of 0 applies.
 */
#include "atkTimes_atkTimes.h"

#include "platform/CCCommon.h"

#include <vector>

void atkTimes_atkTimes::parseStatement(sqlite3_stmt* stmt) {
    readColumns(stmt, columns());
}

atkTimes_atkTimes atkTimes_atkTimes::forHole(int side, int position) {
    std::string where = numericCondition("side=%d and position=%d", side, position);
    std::vector<atkTimes_atkTimes> rows = queryTableByCondition(where.c_str());
    if (rows.empty()) {
        cocos2d::CCLog("atkTimes_atkTimes has no row for side %d, hole %d; attacking without delay", side,
                       position);
        return {};
    }
    return rows.front();
}
