/*
 * Prices a hero upgrade by walking an experience curve upwards, with one query per level.
 */
#include "heroExps_heroExps.h"

#include <climits>

void heroExps_heroExps::parseStatement(sqlite3_stmt* stmt) {
    readColumns(stmt, columns());
}

heroExps_heroExps heroExps_heroExps::forLevel(int expId, int level) {
    std::string where = numericCondition("exp_id=%d and level=%d", expId, level);
    return findDataByCondition(where.c_str());
}

int heroExps_heroExps::upgradeCost(int expId, int level, int surplus) {
    long long cost = forLevel(expId, level)._need_gold;
    long long left = surplus;
    // Say levels 6 and 7 each take 40 experience. From level 5, a surplus of 60 passes level 6,
    // adds its gold and stops at 7; a surplus of exactly 40 stops at 6 and adds nothing.
    for (int next = level; left != 0 && next < INT_MAX;) {
        heroExps_heroExps row = forLevel(expId, ++next);
        if (row._exp <= 0) break;
        left -= row._exp;
        if (left <= 0) break;
        cost += row._need_gold;
    }
    return static_cast<int>(cost > INT_MAX ? INT_MAX : cost < INT_MIN ? INT_MIN : cost);
}

UpgradeCheck heroExps_heroExps::checkUpgrade(int expId, int level, int surplus, int gold) {
    int price = forLevel(expId, level)._need_gold;
    // Skipped when the surplus is 0, so the same shortage is then reported by the second test as
    // NotEnoughGoldForAllLevels.
    if (surplus > 0 && gold < price) return {UpgradeRefusal::NotEnoughGold, price};
    int cost = upgradeCost(expId, level, surplus);
    if (gold < cost) return {UpgradeRefusal::NotEnoughGoldForAllLevels, cost};
    return {UpgradeRefusal::None, cost};
}
