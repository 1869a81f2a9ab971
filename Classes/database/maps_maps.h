#pragma once
// One row of maps_maps. A battle background with the screen points of the nine holes of each side.
// Read with findDataById.
#include "DataBaseTable.h"

#include <sqlite3.h>

#include <string>
#include <tuple>
#include <vector>

// A point of the 960 × 640 design space. Stands in for the engine's CCPoint until the engine
// geometry lands.
struct MapPoint {
    float x = 0;
    float y = 0;
    bool operator==(const MapPoint& o) const { return x == o.x && y == o.y; }
};

class maps_maps final : public DataBaseTable<maps_maps> {
public:
    // The table template's contract (DataBaseTable.h).
    static constexpr unsigned kReaders = kReadById;
    static const char* tableName() { return "maps_maps"; }
    void parseStatement(sqlite3_stmt* stmt) override;
    auto columns() { return std::tie(id, left_points, right_points, map_file); }

    // Columns, in table order.
    int id = 0;
    std::string left_points;
    std::string right_points;
    std::string map_file;

    // Map ids the program names: every rob fight, and the local opening tutorial fight.
    static constexpr int kRobMapId = 1001;
    static constexpr int kTutorialMapId = 10109;
    // The right-side list element the boss of a two-round fight stands on (hole 8's point).
    static constexpr int kBossElement = 7;
    static constexpr int kHolesPerSide = 9;

    // A point list "x,y;x,y;...": pieces split at ";", each split at ","; a piece without
    // exactly two parts is skipped; numbers read with strtod. Pair n is hole n's point.
    static std::vector<MapPoint> parsePoints(const std::string& text);
    std::vector<MapPoint> leftPoints() const { return parsePoints(left_points); }
    std::vector<MapPoint> rightPoints() const { return parsePoints(right_points); }
    // Element `element` of a point list; a list too short for it (the data promise nine
    // pairs) gives (0, 0) and a log line instead.
    static MapPoint pointAt(const std::vector<MapPoint>& points, int element);
    // Where the battle map layer puts a design point in a window of width × height whose
    // visible origin is `origin`.
    static MapPoint toScreen(MapPoint point, float width, float height, MapPoint origin);
    // "fight/maps/" + map_file.
    std::string backgroundPath() const { return "fight/maps/" + map_file; }
};
