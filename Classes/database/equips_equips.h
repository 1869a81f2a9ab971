#pragma once
// One row of equips_equips. An equipment definition: grade, slot, stat ranges, the stages that drop
// it, price and icon. Read with findDataById.
#include "DataBaseTable.h"

#include <sqlite3.h>

#include <string>
#include <tuple>
#include <vector>

class equips_equips final : public DataBaseTable<equips_equips> {
public:
    // The table template's contract (DataBaseTable.h).
    static constexpr unsigned kReaders = kReadById;
    static const char* tableName() { return "equips_equips"; }
    void parseStatement(sqlite3_stmt* stmt) override;
    auto columns() {
        return std::tie(id, name, quality, slot, hero_lv_limit, hp_min, hp_max, atk_min, atk_max, spd_min,
                        spd_max, attr_random_arr, get_type_id, get_info_arr, sell_price, icon);
    }

    // Columns, in table order.
    int id = 0;
    std::string name;
    int quality = 0;
    int slot = 0;
    int hero_lv_limit = 0;
    int hp_min = 0;
    int hp_max = 0;
    int atk_min = 0;
    int atk_max = 0;
    int spd_min = 0;
    int spd_max = 0;
    std::string attr_random_arr;
    int get_type_id = 0;
    std::string get_info_arr;
    int sell_price = 0;
    std::string icon;

    // "weapons/" + icon.
    std::string iconPath() const { return "weapons/" + icon; }
    // A hero may wear it from hero_lv_limit on.
    bool wearableAt(int heroLevel) const { return heroLevel >= hero_lv_limit; }
    // The scenes_scenes ids of the stages that drop the piece.
    std::vector<int> dropStageIds() const;
};
