#pragma once
// One row of sunDrops_sunDrops. How soon and how many suns (the in-battle currency of props) fall.
// Read with findDataById.
#include <sqlite3.h>

#include <string>
#include <tuple>

#include "DataBaseTable.h"

class sunDrops_sunDrops final : public DataBaseTable<sunDrops_sunDrops> {
public:
    static constexpr unsigned kReaders = kReadById;
    static const char* tableName() { return "sunDrops_sunDrops"; }
    void parseStatement(sqlite3_stmt* stmt) override;
    auto columns() { return std::tie(id, first_drop_delay, next_drop_delay, drop_num_min, drop_num_max); }

    // Columns, in table order.
    int id = 0;
    int first_drop_delay = 0;
    int next_drop_delay = 0;
    int drop_num_min = 0;
    int drop_num_max = 0;
};
