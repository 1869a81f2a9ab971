#pragma once
// One row of items_items. A bag item: a hero fragment (type 1) or an enhancement material (type 2).
// Read with findDataById.
#include <sqlite3.h>

#include <string>
#include <tuple>

#include "DataBaseTable.h"

class items_items final : public DataBaseTable<items_items> {
public:
    static constexpr unsigned kReaders = kReadById;
    static const char* tableName() { return "items_items"; }
    void parseStatement(sqlite3_stmt* stmt) override;
    auto columns() {
        return std::tie(id, name, type, sub_type, robot_id, star, race, compose_num, compose_gold,
                        provide_exp, buy_price, buy_currency, sell_currency, sell_price, sell_price_max,
                        drop_scene_ids, icon, description);
    }

    // Columns, in table order.
    int id = 0;
    std::string name;
    int type = 0;
    int sub_type = 0;
    int robot_id = 0;
    int star = 0;
    int race = 0;
    int compose_num = 0;
    int compose_gold = 0;
    int provide_exp = 0;
    int buy_price = 0;
    int buy_currency = 0;
    int sell_currency = 0;
    int sell_price = 0;
    int sell_price_max = 0;
    std::string drop_scene_ids;
    std::string icon;
    std::string description;
};
