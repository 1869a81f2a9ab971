#pragma once
// One row of missions_missions. A story mission, one link of a chain that claiming moves along. Read
// with findDataById.
#include "DataBaseTable.h"

#include <sqlite3.h>

#include <string>
#include <tuple>

// A mission cell's progress label "shown/target".
struct MissionProgress {
    int shown = 0;
    int target = 0;
};

class missions_missions final : public DataBaseTable<missions_missions> {
public:
    // The table template's contract (DataBaseTable.h).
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

    // accValue against task_num; a non-accumulating mission (is_acc 0) stops the display at
    // the target.
    MissionProgress progressOf(int accValue) const;
    bool claimable(int accValue) const { return accValue >= task_num; }
    // What a successful claim does to the player's mission record: it moves on to next_id and
    // a non-accumulating mission carries the progress beyond the target over.
    void applyClaim(int& missionId, int& accValue) const;
    // The award's fixed image when award1_xml_id is 0 (gold, premium coin); null otherwise.
    const char* currencyAwardImage() const;
    // "X" + award1_num.
    std::string amountLabel() const { return "X" + award1_num; }
};
