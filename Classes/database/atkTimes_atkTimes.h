#pragma once
// One row of atkTimes_atkTimes. The delay before the first attack of the fighter on each hole, per
// side. Read with queryTableByCondition.
#include "DataBaseTable.h"

#include <sqlite3.h>

#include <string>
#include <tuple>

class atkTimes_atkTimes final : public DataBaseTable<atkTimes_atkTimes> {
public:
    // The table template's contract (DataBaseTable.h).
    static constexpr unsigned kReaders = kReadAll;
    static const char* tableName() { return "atkTimes_atkTimes"; }
    void parseStatement(sqlite3_stmt* stmt) override;
    auto columns() { return std::tie(id, side, position, first_atk_delay); }

    // Columns, in table order.
    int id = 0;
    int side = 0;
    int position = 0;
    int first_atk_delay = 0;

    static constexpr int kHeroSide = 1;
    static constexpr int kNpcSide = 2;

    // The first row for a side and hole ("side=1 and position=%d" or "side=2 and
    // position=%d"). A hole without a row gives a default record (no delay) and a log line.
    static atkTimes_atkTimes forHole(int side, int position);
    // Seconds to the fighter's first attack of the fight, and at the start of round 2 (a quarter).
    float firstAttackDelay() const { return static_cast<float>(first_atk_delay) / 1000.0f; }
    float roundTwoDelay() const { return static_cast<float>(first_atk_delay) / 1000.0f / 4.0f; }
};
