/*
 * Works out on plain point lists which holes a hit or skill reaches and in what order: rows and
 * columns by code, neighbours by distance, and target lists nearest first. Both sorts measure
 * through distanceToHole, which in turn relies on pointOfHole for the step from hole numbers,
 * counted from 1, to list entries, counted from 0. Nothing is stored between calls.
 */
#include "BattleGrid.h"

#include "Utils.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

using cocos2d::CCPoint;

void BattleGrid::lineHoles(int lineCode, std::vector<int>& out) {
    Utils::getBattleHorizontalVerticalTargetsByPos(lineCode, out);
}

int BattleGrid::nextLine(int lineCode) {
    switch (lineCode) {
        case 1:
            return 2;
        case 2:
            return 3;
        case 3:
            return 1;
        case 4:
            return 5;
        case 5:
            return 6;
        case 6:
            return 4;
        default:
            return 0;
    }
}

bool BattleGrid::pointOfHole(const std::vector<CCPoint>& points, int hole, CCPoint& out) {
    // The test for hole < 1 has to come first: a hole of 0 or less cast to size_t would not be a
    // usable index.
    if (hole < 1 || static_cast<size_t>(hole) > points.size()) return false;
    out = points[static_cast<size_t>(hole - 1)];
    return true;
}

double BattleGrid::distanceToHole(const CCPoint& origin, const std::vector<CCPoint>& points, int hole) {
    CCPoint p;
    if (!pointOfHole(points, hole, p)) return std::numeric_limits<double>::infinity();
    double dx = static_cast<double>(p.x) - origin.x;
    double dy = static_cast<double>(p.y) - origin.y;
    return std::sqrt(dx * dx + dy * dy);
}

void BattleGrid::nearbyHoles(const std::vector<CCPoint>& points, int hole, int count, std::vector<int>& out) {
    if (count < 1 || static_cast<size_t>(count) > points.size() || hole < 1 || hole > kHolesPerSide) return;
    CCPoint origin;
    // The hole itself is at distance 0 and is one of the nine, so a count of 3 normally means the
    // hole and two neighbours.
    if (!pointOfHole(points, hole, origin)) return;
    std::vector<int> list;
    for (int h = 1; h <= kHolesPerSide; ++h) list.push_back(h);
    size_t n = list.size();
    // These exact passes, exchanging equal distances too, fix the order among ties.
    for (size_t p = 0; p < n; ++p)
        for (size_t j = 0; j + p + 1 < n; ++j) {
            double a = distanceToHole(origin, points, list[j]);
            double b = distanceToHole(origin, points, list[j + 1]);
            if (b <= a) std::swap(list[j], list[j + 1]);
        }
    // A row of more points than holes passes the count test; the list still holds nine.
    out.insert(out.end(), list.begin(), list.begin() + std::min(list.size(), static_cast<size_t>(count)));
}

std::vector<int> BattleGrid::targetOrder(const CCPoint& origin, const std::vector<CCPoint>& targetPoints,
                                         std::vector<int> holes) {
    size_t n = holes.size();
    for (size_t p = 0; p < n; ++p)
        for (size_t j = 0; j + p + 1 < n; ++j) {
            double a = distanceToHole(origin, targetPoints, holes[j]);
            double b = distanceToHole(origin, targetPoints, holes[j + 1]);
            // The strict comparison leaves ties as they came: distances 50, 30, 30 for holes 2, 5,
            // 8 end as 5, 8, 2.
            if (b < a) std::swap(holes[j], holes[j + 1]);
        }
    return holes;
}
