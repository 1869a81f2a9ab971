#pragma once
// One row of heroExps_heroExps. One level of a hero experience curve: the experience of the level and
// the gold of upgrading out of it. Read with findDataByCondition.
#include "DataBaseTable.h"

#include <sqlite3.h>

#include <string>
#include <tuple>

// Why the upgrade screen refuses an upgrade: gold short of the current level's price while
// the experience overflows it, or short of the price of every level the experience passes.
enum class UpgradeRefusal { None, NotEnoughGold, NotEnoughGoldForAllLevels };
struct UpgradeCheck {
    UpgradeRefusal refusal = UpgradeRefusal::None;
    int cost = 0;  // the summed price of the walk (the current level's price when refused first)
};

class heroExps_heroExps final : public DataBaseTable<heroExps_heroExps> {
public:
    // The table template's contract (DataBaseTable.h).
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

    // The first row of the curve for a hero level ("exp_id=%d and level=%d"); a default
    // record when the curve has no such level.
    static heroExps_heroExps forLevel(int expId, int level);
    // The gold of an upgrade from `level` whose experience beyond the hero's maximum is
    // `surplus`: need_gold of the level, plus need_gold of every further level the surplus
    // passes. The walk ends at the first level the surplus does not pass, and at the first
    // level the curve lacks (or whose exp is not positive), adding nothing for it.
    static int upgradeCost(int expId, int level, int surplus);
    // The upgrade screen's checks when the player confirms.
    static UpgradeCheck checkUpgrade(int expId, int level, int surplus, int gold);
};
