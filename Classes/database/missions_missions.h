#pragma once
// One row of missions_missions. A story mission, one link of a chain that claiming moves along. Read
// with findDataById.
#include <sqlite3.h>

#include <string>
#include <tuple>

#include "DataBaseTable.h"

class missions_missions final : public DataBaseTable<missions_missions> {
public:
    static constexpr unsigned kReaders = kReadById;
    static const char* tableName() { return "missions_missions"; }
    void parseStatement(sqlite3_stmt* stmt) override;
    auto columns() {
        return std::tie(id, title, description, type, next_id, task_num, is_acc, award1_type, award1_xml_id,
                        award1_num, is_init, title_file);
    }

    // Columns, in table order.
    int id = 0;
    std::string title;
    std::string description;
    int type = 0;
    int next_id = 0;
    int task_num = 0;
    int is_acc = 0;
    int award1_type = 0;
    int award1_xml_id = 0;
    std::string award1_num;
    int is_init = 0;
    std::string title_file;
};
