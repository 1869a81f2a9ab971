#pragma once
// One row of buffs_buffs. A leader buff; its effect is the server's, the client shows its text. Read
// with findDataById.
#include "DataBaseTable.h"

#include <sqlite3.h>

#include <string>
#include <tuple>

class buffs_buffs final : public DataBaseTable<buffs_buffs> {
public:
    // The table template's contract (DataBaseTable.h).
    static constexpr unsigned kReaders = kReadById;
    static const char* tableName() { return "buffs_buffs"; }
    void parseStatement(sqlite3_stmt* stmt) override;
    auto columns() {
        return std::tie(_id, _name, _param_1, _param_2, _param_3, _param_4, _param_5, _description);
    }

    // Columns, in table order.
    int _id = 0;
    std::string _name;
    int _param_1 = 0;
    int _param_2 = 0;
    int _param_3 = 0;
    int _param_4 = 0;
    int _param_5 = 0;
    std::string _description;
};
