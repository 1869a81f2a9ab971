#pragma once
// One row of sunDrops_sunDrops. How soon and how many suns (the in-battle currency of props) fall.
// Read with findDataById.
#include "DataBaseTable.h"

#include <sqlite3.h>

#include <string>
#include <tuple>

class sunDrops_sunDrops final : public DataBaseTable<sunDrops_sunDrops> {
public:
    // The table template's contract (DataBaseTable.h).
    static constexpr unsigned kReaders = kReadById;
    static const char* tableName() { return "sunDrops_sunDrops"; }
    void parseStatement(sqlite3_stmt* stmt) override;
    auto columns() { return std::tie(id, first_drop_delay, next_drop_delay, drop_num_min, drop_num_max); }

    // Columns, in table order.
    int id = 0;
    int first_drop_delay = 0;
    int next_drop_delay = 0;
    int drop_num_min = 0;
    int drop_num_max = 0;

    // Suns per drop during the tutorial's sun guide step.
    static constexpr int kTutorialDropCount = 3;

    // Suns in one drop for a rand() value r: r mod (drop_num_max − drop_num_min + 1) +
    // drop_num_min, or 3 while the tutorial shows its sun step. A row with drop_num_max below
    // drop_num_min gives drop_num_min and a log line.
    int dropCount(unsigned r, bool tutorialSunStep) const;
    // Seconds to a round's first drop, and from the last sun fading to the next drop.
    float firstDropDelay() const { return static_cast<float>(first_drop_delay) / 1000.0f; }
    float nextDropDelay() const { return static_cast<float>(next_drop_delay) / 1000.0f; }
};
