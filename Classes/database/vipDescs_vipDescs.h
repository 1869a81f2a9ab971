#pragma once
// One row of vipDescs_vipDescs. One description line of a VIP level. Read with queryTableByCondition.
#include <sqlite3.h>

#include <string>
#include <tuple>

#include "DataBaseTable.h"

class vipDescs_vipDescs final : public DataBaseTable<vipDescs_vipDescs> {
public:
    static constexpr unsigned kReaders = kReadAll;
    static const char* tableName() { return "vipDescs_vipDescs"; }
    void parseStatement(sqlite3_stmt* stmt) override;
    auto columns() { return std::tie(id, vip_lv, value, description); }

    // Columns, in table order.
    int id = 0;
    int vip_lv = 0;
    int value = 0;
    std::string description;
};
