// The hole geometry of a fight: lines of the grid, nearby holes, nearest-first target lists
// and the standing points the map reads from its row.
#include "BattleMapLayer.h"

#include "BattleGrid.h"
#include "Utils.h"
#include "cocos2d.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

using namespace cocos2d;
using Holes = std::vector<int>;

// Holes 1-3 along y = 0, 4-6 along y = 100, 7-9 along y = 200, 100 apart.
std::vector<CCPoint> grid() {
    std::vector<CCPoint> points;
    // Filled row by row, so hole h sits at index h - 1: hole 5 is points[4] = (100, 100). The
    // distances in the tests below rest on this order.
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) points.emplace_back(col * 100.0f, row * 100.0f);
    return points;
}

// Codes 1 to 3 are rows and 4 to 6 columns, and the next line stays within its kind: 3 wraps to 1,
// 6 to 4. Codes 0 and 7 lie just outside the range: they add no holes, and their next line is 0.
TEST(BattleGrid, LinesAndTheLineTriedNext) {
    struct Case {
        int code;
        Holes holes;
        int next;
    } cases[] = {
        {1, {1, 2, 3}, 2}, {2, {4, 5, 6}, 3}, {3, {7, 8, 9}, 1}, {4, {1, 4, 7}, 5},
        {5, {2, 5, 8}, 6}, {6, {3, 6, 9}, 4}, {0, {}, 0},        {7, {}, 0},
    };
    for (const Case& c : cases) {
        Holes out = {42};
        Utils::getBattleHorizontalVerticalTargetsByPos(c.code, out);
        Holes expected = {42};
        expected.insert(expected.end(), c.holes.begin(), c.holes.end());
        EXPECT_EQ(expected, out) << "line " << c.code << " appends, never clears";
        EXPECT_EQ(c.next, BattleGrid::nextLine(c.code)) << c.code;
    }
}

// From hole 5 the order is itself at 0, then 4, 8, 2, 6 at 100, then the corners at about 141.
// Equal distances do not come in hole order, so another sort, even a stable one, could change
// which holes a count of 3 picks. A count above the number of points, or a hole outside the grid,
// gives an empty list, not a shortened one.
TEST(BattleGrid, NearbyHolesInTheOrderOfTheExchangePasses) {
    struct Case {
        int hole, count;
        Holes expected;
    } cases[] = {
        {5, 9, {5, 4, 8, 2, 6, 9, 7, 3, 1}},
        {5, 3, {5, 4, 8}},
        {1, 9, {1, 2, 4, 5, 7, 3, 6, 8, 9}},
        {5, 1, {5}},
        {5, 0, {}},
        {5, 10, {}},
        {0, 3, {}},
        {10, 3, {}},
    };
    for (const Case& c : cases) {
        Holes out;
        BattleGrid::nearbyHoles(grid(), c.hole, c.count, out);
        EXPECT_EQ(c.expected, out) << "hole " << c.hole << " count " << c.count;
    }
    // A second hole on the very same point ties with the hole itself: the two come first.
    std::vector<CCPoint> shared = grid();
    shared[5] = shared[4];
    Holes out;
    BattleGrid::nearbyHoles(shared, 5, 2, out);
    // Which of the two equals leads is left open, so they are sorted before the comparison.
    std::sort(out.begin(), out.end());
    EXPECT_EQ((Holes{5, 6}), out);
}

TEST(BattleGrid, ARowOfMorePointsThanHolesGivesAtMostTheNineHoles) {
    // Twelve points: the count passes the map's test but the list holds nine holes.
    std::vector<CCPoint> wide = grid();
    for (int i = 0; i < 3; ++i) wide.emplace_back(300.0f, i * 100.0f);
    for (int count : {9, 10, 12}) {
        Holes out = {42};
        BattleGrid::nearbyHoles(wide, 5, count, out);
        EXPECT_EQ((Holes{42, 5, 4, 8, 2, 6, 9, 7, 3, 1}), out) << "count " << count;
    }
}

TEST(BattleGrid, TargetOrderIsNearestFirstWithTiesInArrayOrder) {
    // From (500, 100) hole 6 is 300 away, hole 5 400, holes 2 and 8 both about 412 and hole 4 500.
    // The tie keeps 2 ahead of 8, as in the list passed in.
    EXPECT_EQ((Holes{6, 5, 2, 8, 4}), BattleGrid::targetOrder(CCPoint(500, 100), grid(), {2, 8, 5, 4, 6}));
    EXPECT_EQ(Holes{}, BattleGrid::targetOrder(CCPoint(500, 100), grid(), {}));
    // A hole past the list stands nowhere: it sorts last instead of reading past the end.
    EXPECT_EQ((Holes{3, 1, 12}), BattleGrid::targetOrder(CCPoint(500, 0), grid(), {12, 1, 3}));
}

class BattleMapLayerTest : public ::testing::Test {
protected:
    BattleMapLayer* make(const std::string& left, const std::string& right) {
        maps_maps row;
        row.id = 1;
        row.left_points = left;
        row.right_points = right;
        row.map_file = "none.jpg";
        BattleMapLayer* map = BattleMapLayer::create(row);
        // create() hands back an autoreleased layer; this reference keeps it alive while frames
        // run, and the calling test must release it.
        map->retain();
        return map;
    }
};

// The 1136 wide frame moves each x by (1136 - 960) / 2 = 88 and leaves y alone. An entry without a
// comma, such as 7, is dropped and the later ones close the gap, so 120,200 becomes the second
// point, not the third.
TEST_F(BattleMapLayerTest, PointStringsSkipMalformedEntriesAndMoveByTheMargin) {
    struct Case {
        CCSize frame;
        ResolutionPolicy policy;
        std::string left;
        std::vector<CCPoint> expected;
    } cases[] = {
        {{960, 640}, kResolutionShowAll, "120,400;120,300;120,200;", {{120, 400}, {120, 300}, {120, 200}}},
        {{960, 640}, kResolutionShowAll, "120,400;7;120,200", {{120, 400}, {120, 200}}},
        {{1136, 640}, kResolutionFixedHeight, "0,0;10,20", {{88, 0}, {98, 20}}},
    };
    for (const Case& c : cases) {
        headless::TestDriver::Options options;
        options.frameSize = c.frame;
        options.policy = c.policy;
        headless::TestDriver driver(options);
        BattleMapLayer* map = make(c.left, c.left);
        ASSERT_EQ(c.expected.size(), map->getLeftMapPoints()->size()) << c.left;
        for (size_t i = 0; i < c.expected.size(); ++i) {
            // Both sides were given the same string, so x is read from the left list and y from
            // the right to cover both.
            EXPECT_FLOAT_EQ(c.expected[i].x, (*map->getLeftMapPoints())[i].x) << c.left << " entry " << i;
            EXPECT_FLOAT_EQ(c.expected[i].y, (*map->getRightMapPoints())[i].y) << c.left << " entry " << i;
        }
        EXPECT_EQ(-9, map->touchPriority);
        EXPECT_FALSE(map->ccTouchBegan(nullptr, nullptr));
        EXPECT_EQ(0u, map->getChildrenCount()) << "no background without its image";
        map->release();
    }
}

TEST_F(BattleMapLayerTest, TargetVectorsMeasureFromTheAttackersPoint) {
    headless::TestDriver driver;
    std::string left = "0,0;100,0;200,0;0,100;100,100;200,100;0,200;100,200;200,200";
    std::string right = "500,100;600,100;700,100;500,200;600,200;700,200;500,300;600,300;700,300";
    BattleMapLayer* map = make(left, right);
    // Left names the side under attack: index 0 is the attacker's zero-based place on the right,
    // (500, 100), and the holes are measured on the left.
    EXPECT_EQ((Holes{6, 5, 2, 8, 4}), map->getLeftAttackTargetVector(0, {2, 8, 5, 4, 6}));
    // The reverse: index 5 is (200, 100) on the left, and right holes 1, 4 and 2 lie 300, about
    // 316 and 400 away.
    EXPECT_EQ((Holes{1, 4, 2}), map->getRightAttackTargetVector(5, {2, 4, 1}));
    EXPECT_EQ((Holes{2, 1}), map->getRightAttackTargetVector(20, {2, 1})) << "no origin: team order";
    Holes out;
    // These two take hole numbers from 1, not indices, and the second call appends to the first
    // one's result.
    map->getLeftNearbyBYHole(5, 3, out);
    map->getRightNearbyByHole(1, 2, out);
    EXPECT_EQ((Holes{5, 4, 8, 1, 2}), out);
    map->release();
}

}  // namespace
