#pragma once
// One row of maps_maps. A battle background with the screen points of the nine holes of each side.
// Read with findDataById.
#include "DataBaseTable.h"
#include "cocoa/CCGeometry.h"

#include <sqlite3.h>

#include <string>
#include <tuple>
#include <vector>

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
    // exactly two parts is skipped; numbers read with strtod. Pair n is hole n's point, in
    // the 960 × 640 design space.
    static std::vector<cocos2d::CCPoint> parsePoints(const std::string& text);
    std::vector<cocos2d::CCPoint> leftPoints() const { return parsePoints(left_points); }
    std::vector<cocos2d::CCPoint> rightPoints() const { return parsePoints(right_points); }
    // Element `element` of a point list; a list too short for it (the data promise nine
    // pairs) gives (0, 0) and a log line instead.
    static cocos2d::CCPoint pointAt(const std::vector<cocos2d::CCPoint>& points, int element);
    // Where the battle map layer puts a design point, in a window of `windowSize` whose
    // visible origin is `visibleOrigin`.
    static cocos2d::CCPoint toScreen(const cocos2d::CCPoint& point, const cocos2d::CCSize& windowSize,
                                     const cocos2d::CCPoint& visibleOrigin);
    // "fight/maps/" + map_file.
    std::string backgroundPath() const { return "fight/maps/" + map_file; }
};
