#pragma once
// One row of systemTipss_systemTipss. A rolling tip of the battle screen; tips are numbered 1 to the
// row count. Read with findDataById.
#include "DataBaseTable.h"

#include <sqlite3.h>

#include <functional>
#include <string>
#include <tuple>
#include <vector>

class systemTipss_systemTipss final : public DataBaseTable<systemTipss_systemTipss> {
public:
    // The table template's contract (DataBaseTable.h).
    static constexpr unsigned kReaders = kReadById;
    static const char* tableName() { return "systemTipss_systemTipss"; }
    void parseStatement(sqlite3_stmt* stmt) override;
    auto columns() { return std::tie(id, content); }

    // Columns, in table order.
    int id = 0;
    std::string content;

    static constexpr int kRollingTipDraws = 50;

    // The battle screen's rolling tips: with N rows, 50 draws of tip (random() mod N) + 1,
    // repeats allowed; a missing tip number gives an empty text. None when N is below 1.
    static std::vector<std::string> drawRollingTips(const std::function<unsigned()>& random);
};
