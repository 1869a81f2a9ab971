/*
 * The out-of-line half of the point maths. Most functions forward to CCPoint members, while
 * clamping, component-wise work, the unsigned angle and line crossing are worked out here. The
 * segment test and the crossing point both rest on ccpLineIntersect, which finds how far along
 * each line the hit lies. No state is kept between calls.
 */
#include "support/CCPointExtension.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace cocos2d {

float ccpLength(const CCPoint& v) {
    return v.getLength();
}

float ccpDistance(const CCPoint& v1, const CCPoint& v2) {
    return v1.getDistance(v2);
}

CCPoint ccpNormalize(const CCPoint& v) {
    return v.normalize();
}

CCPoint ccpForAngle(float a) {
    return CCPoint::forAngle(a);
}

float ccpToAngle(const CCPoint& v) {
    return v.getAngle();
}

float clampf(float value, float min_inclusive, float max_inclusive) {
    // The bounds may come in either order: clampf(5, 10, 0) swaps them and gives 5. This also lets
    // ccpClamp take any two opposite corners of a box.
    if (min_inclusive > max_inclusive) std::swap(min_inclusive, max_inclusive);
    return value < min_inclusive ? min_inclusive : value < max_inclusive ? value : max_inclusive;
}

CCPoint ccpClamp(const CCPoint& p, const CCPoint& from, const CCPoint& to) {
    return CCPoint(clampf(p.x, from.x, to.x), clampf(p.y, from.y, to.y));
}

CCPoint ccpFromSize(const CCSize& s) {
    return CCPoint(s);
}

CCPoint ccpCompOp(const CCPoint& p, float (*opFunc)(float)) {
    return CCPoint(opFunc(p.x), opFunc(p.y));
}

CCPoint ccpLerp(const CCPoint& a, const CCPoint& b, float alpha) {
    return a.lerp(b, alpha);
}

bool ccpFuzzyEqual(const CCPoint& a, const CCPoint& b, float variance) {
    return a.fuzzyEquals(b, variance);
}

CCPoint ccpCompMult(const CCPoint& a, const CCPoint& b) {
    return CCPoint(a.x * b.x, a.y * b.y);
}

float ccpAngleSigned(const CCPoint& a, const CCPoint& b) {
    return a.getAngle(b);
}

float ccpAngle(const CCPoint& a, const CCPoint& b) {
    // Rounding can push the dot product of two unit vectors slightly past 1 or -1, where acos
    // gives NaN, so it is limited first.
    float angle = std::acos(std::max(-1.f, std::min(1.f, a.normalize().dot(b.normalize()))));
    if (std::fabs(angle) < FLT_EPSILON) return 0.f;
    return angle;
}

CCPoint ccpRotateByAngle(const CCPoint& v, const CCPoint& pivot, float angle) {
    return v.rotateByAngle(pivot, angle);
}

bool ccpLineIntersect(const CCPoint& A, const CCPoint& B, const CCPoint& C, const CCPoint& D, float* S,
                      float* T) {
    // Two equal points give no direction, so they define no line.
    if ((A.x == B.x && A.y == B.y) || (C.x == D.x && C.y == D.y)) return false;
    float BAx = B.x - A.x, BAy = B.y - A.y;
    float DCx = D.x - C.x, DCy = D.y - C.y;
    float ACx = A.x - C.x, ACy = A.y - C.y;
    // With A(0,0), B(4,0), C(2,-1), D(2,1): denom is 8, s and t are both 4, so each parameter is
    // 0.5 and the hit is (2,0).
    float denom = DCy * BAx - DCx * BAy;
    float s = DCx * ACy - DCy * ACx;
    float t = BAx * ACy - BAy * ACx;
    if (denom == 0) return false;  // parallel or the same line
    // Either output may be null; both are left untouched when the result is false.
    if (S) *S = s / denom;
    if (T) *T = t / denom;
    return true;
}

bool ccpSegmentIntersect(const CCPoint& A, const CCPoint& B, const CCPoint& C, const CCPoint& D) {
    float s = 0, t = 0;
    // Touching end points count as a hit. Parallel segments give false even when they overlap.
    return ccpLineIntersect(A, B, C, D, &s, &t) && s >= 0.0f && s <= 1.0f && t >= 0.0f && t <= 1.0f;
}

CCPoint ccpIntersectPoint(const CCPoint& A, const CCPoint& B, const CCPoint& C, const CCPoint& D) {
    float s = 0, t = 0;
    // Works on the endless lines, so the point may lie outside both segments. Parallel lines give
    // CCPointZero, which looks the same as a real crossing at the origin; call ccpLineIntersect to
    // tell them apart.
    if (ccpLineIntersect(A, B, C, D, &s, &t)) return CCPoint(A.x + s * (B.x - A.x), A.y + s * (B.y - A.y));
    return CCPointZero;
}

}  // namespace cocos2d
