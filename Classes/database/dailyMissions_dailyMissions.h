#pragma once
// One row of dailyMissions_dailyMissions. A daily mission: its target, up to two awards and the screen
// its go-to button opens. Read with findDataById.
#include "DataBaseTable.h"

#include <sqlite3.h>

#include <string>
#include <tuple>

// The screen a daily mission's go-to button opens.
enum class DailyDestination {
    None,
    HeroRoster,
    Summon,
    NormalStages,
    EliteStages,
    DailyChallenge,
    Rob,
    BuyGold,
    Skills
};

class dailyMissions_dailyMissions final : public DataBaseTable<dailyMissions_dailyMissions> {
public:
    // The table template's contract (DataBaseTable.h).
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

    bool claimable(int accValue) const { return accValue >= task_num; }
    // The experience award: award1_num for type 6, player level × award1_num for type 13,
    // 0 for any other type.
    int firstAwardAmount(int playerLevel) const;
    // award2_num, or player level × award2_num for type 12.
    int secondAwardAmount(int playerLevel) const;
    // The fixed image of the second award (types 4, 5, 7, 8, 9, 12); null for the types drawn
    // from a table row (1 to 3) and for those without an icon.
    const char* secondAwardImage() const;
    DailyDestination destination() const;
};
