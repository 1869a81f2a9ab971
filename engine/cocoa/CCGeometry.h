#pragma once
// Plain value types of the 2D space: points, sizes and axis-aligned rectangles, in points
// (design units). Rectangles have their origin at the lower-left corner.
namespace cocos2d {

class CCSize;

class CCPoint {
public:
    float x;
    float y;

    CCPoint() : x(0), y(0) {}
    CCPoint(float x_, float y_) : x(x_), y(y_) {}
    // A size read as a point (width, height).
    explicit CCPoint(const CCSize& size);

    void setPoint(float x_, float y_) {
        x = x_;
        y = y_;
    }
    bool equals(const CCPoint& target) const { return x == target.x && y == target.y; }
    bool fuzzyEquals(const CCPoint& target, float variance) const;

    CCPoint operator+(const CCPoint& right) const { return CCPoint(x + right.x, y + right.y); }
    CCPoint operator-(const CCPoint& right) const { return CCPoint(x - right.x, y - right.y); }
    CCPoint operator-() const { return CCPoint(-x, -y); }
    CCPoint operator*(float a) const { return CCPoint(x * a, y * a); }
    CCPoint operator/(float a) const;

    // Vector helpers.
    float getLength() const;
    float getLengthSq() const { return dot(*this); }
    float getDistance(const CCPoint& other) const { return (*this - other).getLength(); }
    float getDistanceSq(const CCPoint& other) const { return (*this - other).getLengthSq(); }
    // Angle of the vector against the x axis, in radians.
    float getAngle() const;
    // Signed angle from this vector to the other, in radians.
    float getAngle(const CCPoint& other) const;
    float dot(const CCPoint& other) const { return x * other.x + y * other.y; }
    float cross(const CCPoint& other) const { return x * other.y - y * other.x; }
    CCPoint getPerp() const { return CCPoint(-y, x); }
    CCPoint getRPerp() const { return CCPoint(y, -x); }
    CCPoint project(const CCPoint& other) const;
    CCPoint rotate(const CCPoint& other) const;
    CCPoint unrotate(const CCPoint& other) const;
    // The unit vector, or (1, 0) for the zero vector.
    CCPoint normalize() const;
    CCPoint lerp(const CCPoint& other, float alpha) const { return *this * (1.f - alpha) + other * alpha; }
    // Rotates this point around the pivot by the angle in radians (counter-clockwise).
    CCPoint rotateByAngle(const CCPoint& pivot, float angle) const;

    static CCPoint forAngle(float a);
};

class CCSize {
public:
    float width;
    float height;

    CCSize() : width(0), height(0) {}
    CCSize(float w, float h) : width(w), height(h) {}
    explicit CCSize(const CCPoint& point) : width(point.x), height(point.y) {}

    void setSize(float w, float h) {
        width = w;
        height = h;
    }
    bool equals(const CCSize& target) const { return width == target.width && height == target.height; }

    CCSize operator+(const CCSize& right) const { return CCSize(width + right.width, height + right.height); }
    CCSize operator-(const CCSize& right) const { return CCSize(width - right.width, height - right.height); }
    CCSize operator*(float a) const { return CCSize(width * a, height * a); }
    CCSize operator/(float a) const;
};

class CCRect {
public:
    CCPoint origin;
    CCSize size;

    CCRect() = default;
    CCRect(float x, float y, float width, float height) : origin(x, y), size(width, height) {}

    void setRect(float x, float y, float width, float height);
    float getMinX() const { return origin.x; }
    float getMidX() const { return origin.x + size.width / 2.0f; }
    float getMaxX() const { return origin.x + size.width; }
    float getMinY() const { return origin.y; }
    float getMidY() const { return origin.y + size.height / 2.0f; }
    float getMaxY() const { return origin.y + size.height; }
    bool equals(const CCRect& rect) const { return origin.equals(rect.origin) && size.equals(rect.size); }
    // Edges count as inside.
    bool containsPoint(const CCPoint& point) const;
    // Rectangles that only touch at an edge intersect.
    bool intersectsRect(const CCRect& rect) const;
    // The smallest rectangle holding both.
    CCRect unionWithRect(const CCRect& rect) const;
};

extern const CCPoint CCPointZero;
extern const CCSize CCSizeZero;
extern const CCRect CCRectZero;

}  // namespace cocos2d

#define CCPointMake(x, y) cocos2d::CCPoint((float)(x), (float)(y))
#define CCSizeMake(width, height) cocos2d::CCSize((float)(width), (float)(height))
#define CCRectMake(x, y, width, height) \
    cocos2d::CCRect((float)(x), (float)(y), (float)(width), (float)(height))
