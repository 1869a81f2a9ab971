#pragma once
// One row of atkTimes_atkTimes. The delay before the first attack of the fighter on each hole, per
// side. Read with queryTableByCondition.
#include <sqlite3.h>

#include <string>
#include <tuple>

#include "DataBaseTable.h"

class atkTimes_atkTimes final : public DataBaseTable<atkTimes_atkTimes> {
public:
    static constexpr unsigned kReaders = kReadAll;
    static const char* tableName() { return "atkTimes_atkTimes"; }
    void parseStatement(sqlite3_stmt* stmt) override;
    auto columns() { return std::tie(id, side, position, first_atk_delay); }

    // Columns, in table order.
    int id = 0;
    int side = 0;
    int position = 0;
    int first_atk_delay = 0;
};
