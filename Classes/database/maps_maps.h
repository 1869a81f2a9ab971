#pragma once
// One row of maps_maps. A battle background with the screen points of the nine holes of each side.
// Read with findDataById.
#include <sqlite3.h>

#include <string>
#include <tuple>

#include "DataBaseTable.h"

class maps_maps final : public DataBaseTable<maps_maps> {
public:
    static constexpr unsigned kReaders = kReadById;
    static const char* tableName() { return "maps_maps"; }
    void parseStatement(sqlite3_stmt* stmt) override;
    auto columns() { return std::tie(id, left_points, right_points, map_file); }

    // Columns, in table order.
    int id = 0;
    std::string left_points;
    std::string right_points;
    std::string map_file;
};
