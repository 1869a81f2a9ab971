#pragma once
// One row of vipDescs_vipDescs. One description line of a VIP level. Read with queryTableByCondition.
#include "DataBaseTable.h"

#include <sqlite3.h>

#include <string>
#include <tuple>
#include <vector>

class vipDescs_vipDescs final : public DataBaseTable<vipDescs_vipDescs> {
public:
    // The table template's contract (DataBaseTable.h).
    static constexpr unsigned kReaders = kReadAll;
    static const char* tableName() { return "vipDescs_vipDescs"; }
    void parseStatement(sqlite3_stmt* stmt) override;
    auto columns() { return std::tie(id, vip_lv, value, description); }

    // Columns, in table order.
    int id = 0;
    int vip_lv = 0;
    int value = 0;
    std::string description;

    // The description lines of a VIP level ("vip_lv=%d"), in table order.
    static std::vector<vipDescs_vipDescs> linesOf(int vipLevel);
};
