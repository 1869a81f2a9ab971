#pragma once
// One row of props_props. One upgrade level of a battle prop (cat attack, sheep, treatment, whistle).
// Read with findDataById.
#include <sqlite3.h>

#include <string>
#include <tuple>

#include "DataBaseTable.h"

class props_props final : public DataBaseTable<props_props> {
public:
    static constexpr unsigned kReaders = kReadById;
    static const char* tableName() { return "props_props"; }
    void parseStatement(sqlite3_stmt* stmt) override;
    auto columns() {
        return std::tie(_id, _name, _type, _unlock_lv, _level, _next_id, _target_obj, _consume_num, _rand_obj,
                        _cd, _effect_attack_factor, _effect_control, _effect_gold, _evo_item_id,
                        _evo_item_num, _evo_need_gold, _description, _next_desc, _img_file, _icon_bg);
    }

    // Columns, in table order.
    int _id = 0;
    std::string _name;
    int _type = 0;
    int _unlock_lv = 0;
    int _level = 0;
    int _next_id = 0;
    int _target_obj = 0;
    int _consume_num = 0;
    std::string _rand_obj;
    int _cd = 0;
    int _effect_attack_factor = 0;
    int _effect_control = 0;
    int _effect_gold = 0;
    int _evo_item_id = 0;
    int _evo_item_num = 0;
    int _evo_need_gold = 0;
    std::string _description;
    std::string _next_desc;
    std::string _img_file;
    std::string _icon_bg;
};
