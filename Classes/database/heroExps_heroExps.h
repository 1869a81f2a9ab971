#pragma once
// One row of heroExps_heroExps. One level of a hero experience curve: the experience of the level and
// the gold of upgrading out of it. Read with findDataByCondition.
#include <sqlite3.h>

#include <string>
#include <tuple>

#include "DataBaseTable.h"

class heroExps_heroExps final : public DataBaseTable<heroExps_heroExps> {
public:
    static constexpr unsigned kReaders = kReadFirst;
    static const char* tableName() { return "heroExps_heroExps"; }
    void parseStatement(sqlite3_stmt* stmt) override;
    auto columns() { return std::tie(_id, _exp_id, _level, _exp, _exp_total, _need_gold, _need_total_gold); }

    // Columns, in table order.
    int _id = 0;
    int _exp_id = 0;
    int _level = 0;
    int _exp = 0;
    int _exp_total = 0;
    int _need_gold = 0;
    int _need_total_gold = 0;
};
