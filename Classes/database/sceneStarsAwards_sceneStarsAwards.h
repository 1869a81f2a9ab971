#pragma once
// One row of sceneStarsAwards_sceneStarsAwards. The award for collecting every star of a chapter in
// one mode. Read with findDataByCondition.
#include "DataBaseTable.h"

#include <sqlite3.h>

#include <string>
#include <tuple>

class sceneStarsAwards_sceneStarsAwards final : public DataBaseTable<sceneStarsAwards_sceneStarsAwards> {
public:
    // The table template's contract (DataBaseTable.h).
    static constexpr unsigned kReaders = kReadFirst;
    static const char* tableName() { return "sceneStarsAwards_sceneStarsAwards"; }
    void parseStatement(sqlite3_stmt* stmt) override;
    auto columns() { return std::tie(id, chapter, type, award_type, award_xml_id, award_num); }

    // Columns, in table order.
    int id = 0;
    int chapter = 0;
    int type = 0;
    int award_type = 0;
    int award_xml_id = 0;
    int award_num = 0;

    // The full-star award of a chapter in a stage-list mode ("type=%d and chapter=%d "): type 2
    // in the elite mode 3, type 1 otherwise. A default record (award_type 0: no icon) when none.
    static sceneStarsAwards_sceneStarsAwards forChapter(int listMode, int chapter);
};
