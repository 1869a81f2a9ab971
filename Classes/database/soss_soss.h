#pragma once
// One row of soss_soss. A daily challenge: its level gate, energy cost, attempts, sun pacing and map.
// Read with findDataById; listed by condition.
#include "DataBaseTable.h"

#include <sqlite3.h>

#include <string>
#include <tuple>

class soss_soss final : public DataBaseTable<soss_soss> {
public:
    // The table template's contract (DataBaseTable.h).
    static constexpr unsigned kReaders = kReadById | kReadAll;
    static const char* tableName() { return "soss_soss"; }
    void parseStatement(sqlite3_stmt* stmt) override;
    auto columns() {
        return std::tie(id, sos_id, name, type, difficult_lv, need_user_lv, need_energy, round_total,
                        times_max, open_cd, reset_need_lan, npc_num, produce_num_min, produce_num_max,
                        sun_drop_id, award_gold, award_lan_min, award_lan_max, award_exp, drop_id, map_id);
    }

    // Columns, in table order.
    int id = 0;
    int sos_id = 0;
    std::string name;
    int type = 0;
    int difficult_lv = 0;
    int need_user_lv = 0;
    int need_energy = 0;
    int round_total = 0;
    int times_max = 0;
    int open_cd = 0;
    int reset_need_lan = 0;
    int npc_num = 0;
    int produce_num_min = 0;
    int produce_num_max = 0;
    int sun_drop_id = 0;
    int award_gold = 0;
    int award_lan_min = 0;
    int award_lan_max = 0;
    int award_exp = 0;
    int drop_id = 0;
    int map_id = 0;

    // A difficulty opens from need_user_lv on.
    bool unlockedAt(int playerLevel) const { return playerLevel >= need_user_lv; }
    // The attempts line's first number: times_max less the attempts made today.
    int attemptsLeft(int fightedTimes) const { return times_max - fightedTimes; }
};
