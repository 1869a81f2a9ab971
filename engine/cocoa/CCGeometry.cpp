/*
 * Float arithmetic for points, sizes and rectangles. Angles are in radians, and rotation
 * multiplies points as complex numbers, with forAngle supplying the unit vector for an angle. Zero
 * divisors and zero-length vectors get fixed results instead of infinities.
 */
#include "cocoa/CCGeometry.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "platform/CCCommon.h"

namespace cocos2d {

const CCPoint CCPointZero(0, 0);
const CCSize CCSizeZero(0, 0);
const CCRect CCRectZero(0, 0, 0, 0);

CCPoint::CCPoint(const CCSize& size) : x(size.width), y(size.height) {}

// Tolerance applies per axis, not to distance: with var 1, (0, 0) matches (1, 1).
bool CCPoint::fuzzyEquals(const CCPoint& b, float var) const {
    return x - var <= b.x && b.x <= x + var && y - var <= b.y && b.y <= y + var;
}

CCPoint CCPoint::operator/(float a) const {
    if (a == 0) {
        CCLog("CCPoint division by 0");
        return CCPoint(x, y);
    }
    return CCPoint(x / a, y / a);
}

float CCPoint::getLength() const {
    return std::sqrt(x * x + y * y);
}

float CCPoint::getAngle() const {
    return std::atan2(y, x);
}

// Signed angle between the directions; a zero vector counts as (1, 0) through normalize.
float CCPoint::getAngle(const CCPoint& other) const {
    CCPoint a2 = normalize();
    CCPoint b2 = other.normalize();
    float angle = std::atan2(a2.cross(b2), a2.dot(b2));
    if (std::fabs(angle) < FLT_EPSILON) return 0.f;
    return angle;
}

// Projecting (3, 4) onto (2, 0) scales it by 6 / 4, giving (3, 0).
CCPoint CCPoint::project(const CCPoint& other) const {
    float lenSq = other.dot(other);
    if (lenSq == 0) return CCPointZero;
    return other * (dot(other) / lenSq);
}

// Lengths multiply, so only a unit vector rotates without scaling.
CCPoint CCPoint::rotate(const CCPoint& other) const {
    return CCPoint(x * other.x - y * other.y, x * other.y + y * other.x);
}

// Multiplies by the conjugate, which undoes rotate for a unit vector.
CCPoint CCPoint::unrotate(const CCPoint& other) const {
    return CCPoint(x * other.x + y * other.y, y * other.x - x * other.y);
}

CCPoint CCPoint::normalize() const {
    float length = getLength();
    if (length == 0.f) return CCPoint(1.f, 0);
    return *this / length;
}

// A quarter turn of (2, 1) about (1, 1) gives (1, 2).
CCPoint CCPoint::rotateByAngle(const CCPoint& pivot, float angle) const {
    return pivot + (*this - pivot).rotate(forAngle(angle));
}

CCPoint CCPoint::forAngle(float a) {
    return CCPoint(std::cos(a), std::sin(a));
}

CCSize CCSize::operator/(float a) const {
    if (a == 0) {
        CCLog("CCSize division by 0");
        return CCSize(width, height);
    }
    return CCSize(width / a, height / a);
}

void CCRect::setRect(float x, float y, float width, float height) {
    origin.x = x;
    origin.y = y;
    size.width = width;
    size.height = height;
}

bool CCRect::containsPoint(const CCPoint& point) const {
    return point.x >= getMinX() && point.x <= getMaxX() && point.y >= getMinY() && point.y <= getMaxY();
}

// Rectangles that merely touch count as intersecting.
bool CCRect::intersectsRect(const CCRect& rect) const {
    return !(getMaxX() < rect.getMinX() || rect.getMaxX() < getMinX() || getMaxY() < rect.getMinY() ||
             rect.getMaxY() < getMinY());
}

// An empty rectangle still counts: zero joined with (5, 5, 1, 1) gives (0, 0, 6, 6).
CCRect CCRect::unionWithRect(const CCRect& rect) const {
    float minX = std::min(getMinX(), rect.getMinX());
    float minY = std::min(getMinY(), rect.getMinY());
    float maxX = std::max(getMaxX(), rect.getMaxX());
    float maxY = std::max(getMaxY(), rect.getMaxY());
    return CCRect(minX, minY, maxX - minX, maxY - minY);
}

}  // namespace cocos2d
