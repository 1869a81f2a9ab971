#pragma once
// Point maths in the engine's free-function spelling (ccpAdd, ccpDistance, ...).
#include "cocoa/CCGeometry.h"

namespace cocos2d {

#define ccp(__X__, __Y__) cocos2d::CCPoint((float)(__X__), (float)(__Y__))

inline CCPoint ccpNeg(const CCPoint& v) {
    return -v;
}
inline CCPoint ccpAdd(const CCPoint& v1, const CCPoint& v2) {
    return v1 + v2;
}
inline CCPoint ccpSub(const CCPoint& v1, const CCPoint& v2) {
    return v1 - v2;
}
inline CCPoint ccpMult(const CCPoint& v, float s) {
    return v * s;
}
inline CCPoint ccpMidpoint(const CCPoint& v1, const CCPoint& v2) {
    return (v1 + v2) * 0.5f;
}
inline float ccpDot(const CCPoint& v1, const CCPoint& v2) {
    return v1.dot(v2);
}
inline float ccpCross(const CCPoint& v1, const CCPoint& v2) {
    return v1.cross(v2);
}
inline CCPoint ccpPerp(const CCPoint& v) {
    return v.getPerp();
}
inline CCPoint ccpRPerp(const CCPoint& v) {
    return v.getRPerp();
}
inline CCPoint ccpProject(const CCPoint& v1, const CCPoint& v2) {
    return v1.project(v2);
}
inline CCPoint ccpRotate(const CCPoint& v1, const CCPoint& v2) {
    return v1.rotate(v2);
}
inline CCPoint ccpUnrotate(const CCPoint& v1, const CCPoint& v2) {
    return v1.unrotate(v2);
}
inline float ccpLengthSQ(const CCPoint& v) {
    return v.getLengthSq();
}
inline float ccpDistanceSQ(const CCPoint& p1, const CCPoint& p2) {
    return p1.getDistanceSq(p2);
}
float ccpLength(const CCPoint& v);
float ccpDistance(const CCPoint& v1, const CCPoint& v2);
CCPoint ccpNormalize(const CCPoint& v);
CCPoint ccpForAngle(float a);
// Angle of the vector against the x axis, in radians.
float ccpToAngle(const CCPoint& v);
float clampf(float value, float min_inclusive, float max_inclusive);
CCPoint ccpClamp(const CCPoint& p, const CCPoint& from, const CCPoint& to);
CCPoint ccpFromSize(const CCSize& s);
CCPoint ccpCompOp(const CCPoint& p, float (*opFunc)(float));
CCPoint ccpLerp(const CCPoint& a, const CCPoint& b, float alpha);
bool ccpFuzzyEqual(const CCPoint& a, const CCPoint& b, float variance);
CCPoint ccpCompMult(const CCPoint& a, const CCPoint& b);
// Signed angle from a to b, in radians.
float ccpAngleSigned(const CCPoint& a, const CCPoint& b);
// Unsigned angle between a and b, in radians.
float ccpAngle(const CCPoint& a, const CCPoint& b);
// v rotated around the pivot by the angle in radians, counter-clockwise.
CCPoint ccpRotateByAngle(const CCPoint& v, const CCPoint& pivot, float angle);
// Lines A-B and C-D: false when parallel; otherwise the hit parameters along each line.
bool ccpLineIntersect(const CCPoint& p1, const CCPoint& p2, const CCPoint& p3, const CCPoint& p4, float* s,
                      float* t);
bool ccpSegmentIntersect(const CCPoint& A, const CCPoint& B, const CCPoint& C, const CCPoint& D);
CCPoint ccpIntersectPoint(const CCPoint& A, const CCPoint& B, const CCPoint& C, const CCPoint& D);

}  // namespace cocos2d
