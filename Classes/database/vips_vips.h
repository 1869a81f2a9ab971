#pragma once
// One row of vips_vips. A VIP level: the recharge shown for it, the next level and the daily
// allowances. Read with findDataById, queryTableByCondition.
#include "DataBaseTable.h"

#include <sqlite3.h>

#include <optional>
#include <string>
#include <tuple>

class vips_vips final : public DataBaseTable<vips_vips> {
public:
    // The table template's contract (DataBaseTable.h).
    static constexpr unsigned kReaders = kReadById | kReadAll;
    static const char* tableName() { return "vips_vips"; }
    void parseStatement(sqlite3_stmt* stmt) override;
    auto columns() {
        return std::tie(id, vip_lv, recharge_to_next, next_lv, max_wipe_out, max_buy_gold, max_buy_energy,
                        max_buy_rob_energy, max_buy_robot_fragment, max_rob_friend, max_reset_pve_elite,
                        max_reset_sos, max_fight_dual_sun, award_bag_xml_id, description);
    }

    // Columns, in table order.
    int id = 0;
    int vip_lv = 0;
    int recharge_to_next = 0;
    int next_lv = 0;
    int max_wipe_out = 0;
    int max_buy_gold = 0;
    int max_buy_energy = 0;
    int max_buy_rob_energy = 0;
    int max_buy_robot_fragment = 0;
    int max_rob_friend = 0;
    int max_reset_pve_elite = 0;
    int max_reset_sos = 0;
    int max_fight_dual_sun = 0;
    int award_bag_xml_id = 0;
    std::string description;

    static constexpr int kNoNextLevel = -1;

    bool hasNextLevel() const { return next_lv != kNoNextLevel; }
    // The VIP level of the first row with challenge resets ("max_reset_sos!=0"), which the
    // upsell dialog names; none when no level has any (the screen then opens no dialog).
    static std::optional<int> lowestLevelWithChallengeResets();
};
