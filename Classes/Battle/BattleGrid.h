#pragma once
// The geometry of the two 3 × 3 grids of a fight, without state: the rows and columns of the
// hole numbering, the holes nearest to a hole and the nearest-first order of a target list.
// A side's standing points are a list whose entry h − 1 is hole h's point; an entry that is not
// there (a short point string) counts as infinitely far, so it sorts last and never crashes.
#include "cocoa/CCGeometry.h"

#include <vector>

class BattleGrid {
public:
    static constexpr int kHolesPerSide = 9;

    // Appends the three holes of a line: codes 1 to 3 the rows 1-2-3, 4-5-6, 7-8-9, codes 4 to
    // 6 the columns 1-4-7, 2-5-8, 3-6-9; any other code appends nothing. `out` is not cleared.
    static void lineHoles(int lineCode, std::vector<int>& out);
    // The line a skill tries after an empty one: 1→2→3→1 and 4→5→6→4; 0 for other codes.
    static int nextLine(int lineCode);
    // Appends the `count` holes of the side nearest to `hole` (at most its nine), ties
    // exchanged as the exchange sort's passes give them. Nothing for count < 1, count > the
    // number of points, a hole outside 1 to 9 or a hole without a point.
    static void nearbyHoles(const std::vector<cocos2d::CCPoint>& points, int hole, int count,
                            std::vector<int>& out);
    // `holes` ordered by the distance of their point in `targetPoints` from `origin`, nearest
    // first; equal distances keep the given order.
    static std::vector<int> targetOrder(const cocos2d::CCPoint& origin,
                                        const std::vector<cocos2d::CCPoint>& targetPoints,
                                        std::vector<int> holes);
    // Hole h's point; false when the list has no entry h − 1.
    static bool pointOfHole(const std::vector<cocos2d::CCPoint>& points, int hole, cocos2d::CCPoint& out);
    // The straight-line distance from `origin` to hole h's point; +infinity without a point.
    static double distanceToHole(const cocos2d::CCPoint& origin, const std::vector<cocos2d::CCPoint>& points,
                                 int hole);
};
