#pragma once
// One row of heroDecomposes_heroDecomposes. Per star grade: the gold that decomposing a hero costs and
// the fragments it yields. Read with findDataById.
#include "DataBaseTable.h"

#include <sqlite3.h>

#include <string>
#include <tuple>

class heroDecomposes_heroDecomposes final : public DataBaseTable<heroDecomposes_heroDecomposes> {
public:
    // The table template's contract (DataBaseTable.h).
    static constexpr unsigned kReaders = kReadById;
    static const char* tableName() { return "heroDecomposes_heroDecomposes"; }
    void parseStatement(sqlite3_stmt* stmt) override;
    auto columns() { return std::tie(_id, _hero_star, _need_gold, _decompose_num); }

    // Columns, in table order.
    int _id = 0;
    int _hero_star = 0;
    int _need_gold = 0;
    int _decompose_num = 0;

    // The row of a hero's star grade.
    static heroDecomposes_heroDecomposes forHero(int star);
    // Decomposing needs at least need_gold.
    bool affordable(int gold) const { return gold >= _need_gold; }
};
