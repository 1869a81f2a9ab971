#pragma once
// One row of heroEvolves_heroEvolves. The evolution recipe of a hero form (same id as its heros_heros
// row): gold and up to six items. Read with findDataById.
#include <sqlite3.h>

#include <string>
#include <tuple>

#include "DataBaseTable.h"

class heroEvolves_heroEvolves final : public DataBaseTable<heroEvolves_heroEvolves> {
public:
    static constexpr unsigned kReaders = kReadById;
    static const char* tableName() { return "heroEvolves_heroEvolves"; }
    void parseStatement(sqlite3_stmt* stmt) override;
    auto columns() {
        return std::tie(_id, _robot_id, _robot_name, _need_gold, _item_types, _item1_id, _item1_num,
                        _item2_id, _item2_num, _item3_id, _item3_num, _item4_id, _item4_num, _item5_id,
                        _item5_num, _item6_id, _item6_num);
    }

    // Columns, in table order.
    int _id = 0;
    int _robot_id = 0;
    std::string _robot_name;
    int _need_gold = 0;
    int _item_types = 0;
    int _item1_id = 0;
    int _item1_num = 0;
    int _item2_id = 0;
    int _item2_num = 0;
    int _item3_id = 0;
    int _item3_num = 0;
    int _item4_id = 0;
    int _item4_num = 0;
    int _item5_id = 0;
    int _item5_num = 0;
    int _item6_id = 0;
    int _item6_num = 0;
};
