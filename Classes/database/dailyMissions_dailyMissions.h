#pragma once
// One row of dailyMissions_dailyMissions. A daily mission: its target, up to two awards and the screen
// its go-to button opens. Read with findDataById.
#include <sqlite3.h>

#include <string>
#include <tuple>

#include "DataBaseTable.h"

class dailyMissions_dailyMissions final : public DataBaseTable<dailyMissions_dailyMissions> {
public:
    static constexpr unsigned kReaders = kReadById;
    static const char* tableName() { return "dailyMissions_dailyMissions"; }
    void parseStatement(sqlite3_stmt* stmt) override;
    auto columns() {
        return std::tie(id, title, description, type, task_num, repeated_times, award_total, award1_type,
                        award1_xml_id, award1_num, award2_type, award2_xml_id, award2_num, is_init,
                        title_file);
    }

    // Columns, in table order.
    int id = 0;
    std::string title;
    std::string description;
    int type = 0;
    int task_num = 0;
    int repeated_times = 0;
    int award_total = 0;
    int award1_type = 0;
    int award1_xml_id = 0;
    int award1_num = 0;
    int award2_type = 0;
    int award2_xml_id = 0;
    int award2_num = 0;
    int is_init = 0;
    std::string title_file;
};
