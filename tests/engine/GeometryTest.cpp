/*
 * Pins the results of the engine's rectangle, point, affine transform and colour helpers with
 * small inputs that can be worked by hand. The tests call plain functions and share no state, so
 * they need neither a scene nor a test driver. Results that pass through trigonometry or an
 * inverse are compared with a tolerance.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "cocos2d.h"

using namespace cocos2d;

namespace {

// The rectangle runs from x 10 to 110 and y 20 to 70, and both ends count as inside: (110, 70) is
// in, 110.1 or 70.1 is out.
TEST(GeometryTest, RectContainsAndIntersectsWithEdgesInside) {
    CCRect r = CCRectMake(10, 20, 100, 50);
    struct Case {
        CCPoint p;
        bool inside;
    } points[] = {
        {ccp(10, 20), true},    {ccp(110, 70), true},     {ccp(60, 45), true},
        {ccp(9.9f, 20), false}, {ccp(110.1f, 45), false}, {ccp(60, 70.1f), false},
    };
    for (const Case& c : points) EXPECT_EQ(c.inside, r.containsPoint(c.p)) << c.p.x << "," << c.p.y;

    struct RectCase {
        CCRect other;
        bool hits;
    } rects[] = {
        {CCRectMake(110, 70, 5, 5), true},                                         // corner touch
        {CCRectMake(0, 0, 5, 5), false},      {CCRectMake(20, 30, 10, 10), true},  // inside
        {CCRectMake(-50, 0, 500, 500), true}, {CCRectMake(111, 20, 5, 5), false},
    };
    // Touching is enough to intersect: the rectangle at (110, 70) shares a single corner point,
    // while the one at x 111 starts just past the right edge.
    for (const RectCase& c : rects) EXPECT_EQ(c.hits, r.intersectsRect(c.other));
    EXPECT_FLOAT_EQ(60, r.getMidX());
    EXPECT_FLOAT_EQ(45, r.getMidY());
    EXPECT_FLOAT_EQ(70, r.getMaxY());
}

TEST(GeometryTest, PointMaths) {
    EXPECT_TRUE(ccpAdd(ccp(1, 2), ccp(3, 4)).equals(ccp(4, 6)));
    EXPECT_TRUE(ccpSub(ccp(1, 2), ccp(3, 4)).equals(ccp(-2, -2)));
    EXPECT_TRUE(ccpMult(ccp(1, -2), 3).equals(ccp(3, -6)));
    EXPECT_FLOAT_EQ(5, ccpDistance(ccp(0, 0), ccp(3, 4)));
    EXPECT_FLOAT_EQ(5, ccpLength(ccp(-3, 4)));
    // A zero vector has no direction; the fallback is (1, 0), not the result of a division by
    // zero.
    EXPECT_TRUE(ccpNormalize(ccp(0, 0)).equals(ccp(1, 0)));
    EXPECT_TRUE(ccpNormalize(ccp(0, 10)).fuzzyEquals(ccp(0, 1), 1e-6f));
    EXPECT_NEAR(M_PI / 2, ccpAngle(ccp(1, 0), ccp(0, 3)), 1e-5);
    EXPECT_NEAR(-M_PI / 2, ccpAngleSigned(ccp(0, 3), ccp(1, 0)), 1e-5);
    EXPECT_NEAR(M_PI / 4, ccpToAngle(ccp(2, 2)), 1e-5);
    // The second argument is the pivot: the offset (1, 0) turns into (0, 1), and adding (1, 1)
    // back gives (1, 2).
    EXPECT_TRUE(ccpRotateByAngle(ccp(2, 1), ccp(1, 1), M_PI / 2).fuzzyEquals(ccp(1, 2), 1e-5f));
    EXPECT_FLOAT_EQ(5, clampf(9, 0, 5));
    // The limits come in reversed order and still mean the range 0 to 5.
    EXPECT_FLOAT_EQ(0, clampf(-1, 5, 0));
    EXPECT_TRUE(ccpSegmentIntersect(ccp(0, 0), ccp(2, 2), ccp(0, 2), ccp(2, 0)));
    EXPECT_FALSE(ccpSegmentIntersect(ccp(0, 0), ccp(1, 0), ccp(0, 1), ccp(1, 1)));
    EXPECT_TRUE(ccpIntersectPoint(ccp(0, 0), ccp(2, 2), ccp(0, 2), ccp(2, 0)).fuzzyEquals(ccp(1, 1), 1e-5f));
}

TEST(GeometryTest, AffineTransformsComposeAndInvert) {
    // The translation acts inside the scaled space, so the point is moved first and scaled after:
    // 2 * (1 + 5) = 12 and 3 * (1 + 7) = 24.
    CCAffineTransform t =
        CCAffineTransformTranslate(CCAffineTransformScale(CCAffineTransformIdentity, 2, 3), 5, 7);
    CCPoint p = CCPointApplyAffineTransform(ccp(1, 1), t);
    EXPECT_TRUE(p.equals(ccp(12, 24)));
    CCPoint back = CCPointApplyAffineTransform(p, CCAffineTransformInvert(t));
    EXPECT_TRUE(back.fuzzyEquals(ccp(1, 1), 1e-5f));
    // Concat applies the first transform first.
    CCAffineTransform move = CCAffineTransformMake(1, 0, 0, 1, 10, 0);
    CCAffineTransform twice = CCAffineTransformMake(2, 0, 0, 2, 0, 0);
    // (1 + 10) * 2 = 22; the opposite order would give 1 * 2 + 10 = 12.
    EXPECT_TRUE(
        CCPointApplyAffineTransform(ccp(1, 0), CCAffineTransformConcat(move, twice)).equals(ccp(22, 0)));
    CCRect box = CCRectApplyAffineTransform(CCRectMake(0, 0, 10, 20),
                                            CCAffineTransformRotate(CCAffineTransformIdentity, M_PI / 2));
    EXPECT_NEAR(20, box.size.width, 1e-4);
    EXPECT_NEAR(10, box.size.height, 1e-4);
    // A collapsed transform has no finite inverse.
    CCPoint lost = CCPointApplyAffineTransform(
        ccp(1, 1), CCAffineTransformInvert(CCAffineTransformMake(1, 0, 0, 0, 0, 0)));
    // The determinant is 0, so the inverse must leave at least one coordinate infinite or NaN.
    EXPECT_FALSE(std::isfinite(lost.x) && std::isfinite(lost.y));
}

TEST(GeometryTest, Colours) {
    EXPECT_TRUE(ccc3BEqual(ccGRAY, ccc3(166, 166, 166)));
    EXPECT_TRUE(ccc3BEqual(ccORANGE, ccc3(255, 127, 0)));
    ccColor4F f = ccc4FFromccc3B(ccRED);
    EXPECT_FLOAT_EQ(1, f.r);
    EXPECT_FLOAT_EQ(0, f.g);
    EXPECT_EQ(255, ccc4BFromccc4F(ccc4f(1, 1, 1, 1)).a);
}

}  // namespace
