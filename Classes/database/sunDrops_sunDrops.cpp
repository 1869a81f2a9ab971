/*
 * Loads a sun-drop row and turns a random value into a number of suns.
 */
#include "sunDrops_sunDrops.h"

#include "platform/CCCommon.h"

void sunDrops_sunDrops::parseStatement(sqlite3_stmt* stmt) {
    readColumns(stmt, columns());
}

int sunDrops_sunDrops::dropCount(unsigned r, bool tutorialSunStep) const {
    if (tutorialSunStep) return kTutorialDropCount;
    // Computed in 64 bits so extreme bounds cannot overflow. The + 1 makes the maximum reachable:
    // for 2 to 4 the span is 3, and r = 7 gives 1 + 2 = 3.
    long long span = static_cast<long long>(drop_num_max) - drop_num_min + 1;
    if (span <= 0) {
        cocos2d::CCLog("sunDrops_sunDrops %d: drop_num_max %d is below drop_num_min %d; dropping %d", id,
                       drop_num_max, drop_num_min, drop_num_min);
        return drop_num_min;
    }
    return static_cast<int>(static_cast<long long>(r % static_cast<unsigned long long>(span)) + drop_num_min);
}
