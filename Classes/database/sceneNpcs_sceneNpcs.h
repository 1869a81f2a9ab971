#pragma once
// One row of sceneNpcs_sceneNpcs. An enemy of a campaign stage's line-up, for round 1 or the boss
// round 2. Read with queryTableByCondition.
#include "DataBaseTable.h"

#include <sqlite3.h>

#include <string>
#include <tuple>
#include <vector>

class sceneNpcs_sceneNpcs final : public DataBaseTable<sceneNpcs_sceneNpcs> {
public:
    // The table template's contract (DataBaseTable.h).
    static constexpr unsigned kReaders = kReadAll;
    static const char* tableName() { return "sceneNpcs_sceneNpcs"; }
    void parseStatement(sqlite3_stmt* stmt) override;
    auto columns() {
        return std::tie(id, scene_id, round, position, npc_hero_id, npc_hero_lv, atk, hp, spd,
                        skill_threshold);
    }

    // Columns, in table order.
    int id = 0;
    int scene_id = 0;
    int round = 0;
    int position = 0;
    int npc_hero_id = 0;
    int npc_hero_lv = 0;
    int atk = 0;
    int hp = 0;
    int spd = 0;
    int skill_threshold = 0;

    // A stage's line-up for a round ("scene_id=%d and round=%d" with the stage's scene_id),
    // in table order.
    static std::vector<sceneNpcs_sceneNpcs> lineup(int sceneId, int round);
};
