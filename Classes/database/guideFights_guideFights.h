#pragma once
// One row of guideFights_guideFights. A fighter of the local opening tutorial fight, with its step in
// the scripted attack order. Read with queryTableByCondition.
#include "DataBaseTable.h"

#include <sqlite3.h>

#include <string>
#include <tuple>
#include <vector>

class guideFights_guideFights final : public DataBaseTable<guideFights_guideFights> {
public:
    // The table template's contract (DataBaseTable.h).
    static constexpr unsigned kReaders = kReadAll;
    static const char* tableName() { return "guideFights_guideFights"; }
    void parseStatement(sqlite3_stmt* stmt) override;
    auto columns() { return std::tie(id, army_id, position, hero_id, atk, hp, guide_order); }

    // Columns, in table order.
    int id = 0;
    int army_id = 0;
    int position = 0;
    int hero_id = 0;
    int atk = 0;
    int hp = 0;
    int guide_order = 0;

    static constexpr int kNpcArmy = 1;
    static constexpr int kHeroArmy = 2;

    // One team of the tutorial fight ("army_id=%d ", with its trailing blank), in table order.
    static std::vector<guideFights_guideFights> army(int armyId);
};
