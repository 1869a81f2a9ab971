#pragma once
// One row of sosNpcs_sosNpcs. An enemy of a daily challenge's line-up. Read with
// queryTableByCondition.
#include "DataBaseTable.h"

#include <sqlite3.h>

#include <string>
#include <tuple>
#include <vector>

class sosNpcs_sosNpcs final : public DataBaseTable<sosNpcs_sosNpcs> {
public:
    // The table template's contract (DataBaseTable.h).
    static constexpr unsigned kReaders = kReadAll;
    static const char* tableName() { return "sosNpcs_sosNpcs"; }
    void parseStatement(sqlite3_stmt* stmt) override;
    auto columns() { return std::tie(id, sos_id, round, position, npc_hero_id, npc_hero_lv, atk, hp, spd); }

    // Columns, in table order.
    int id = 0;
    int sos_id = 0;
    int round = 0;
    int position = 0;
    int npc_hero_id = 0;
    int npc_hero_lv = 0;
    int atk = 0;
    int hp = 0;
    int spd = 0;

    // A challenge's line-up ("sos_id=%d and round=%d"); challenges have round 1 only.
    static std::vector<sosNpcs_sosNpcs> lineup(int sosId, int round);
};
