#pragma once
// One row of systemTipss_systemTipss. A rolling tip of the battle screen; tips are numbered 1 to the
// row count. Read with findDataById.
#include <sqlite3.h>

#include <string>
#include <tuple>

#include "DataBaseTable.h"

class systemTipss_systemTipss final : public DataBaseTable<systemTipss_systemTipss> {
public:
    static constexpr unsigned kReaders = kReadById;
    static const char* tableName() { return "systemTipss_systemTipss"; }
    void parseStatement(sqlite3_stmt* stmt) override;
    auto columns() { return std::tie(id, content); }

    // Columns, in table order.
    int id = 0;
    std::string content;
};
