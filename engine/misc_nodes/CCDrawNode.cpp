/*
 * Records shapes in a list and answers hit tests against it. The draw calls append copies, so the
 * caller's points may change or go away afterwards. containsPoint() reads the same list, and
 * init() empties it and restores the default blend function.
 */
#include "misc_nodes/CCDrawNode.h"

#include <cstdio>

namespace cocos2d {

namespace {

// Even-odd test against the polygon's edges.
bool insidePolygon(const std::vector<CCPoint>& corners, const CCPoint& p) {
    bool inside = false;
    // j trails i by one and starts at the last corner, so the closing edge is tested too. With no
    // corners the start value wraps around, but the loop body does not run.
    for (size_t i = 0, j = corners.size() - 1; i < corners.size(); j = i++) {
        const CCPoint& a = corners[i];
        const CCPoint& b = corners[j];
        // The two y tests differ only for an edge that crosses the point's height, so horizontal
        // edges drop out and the division never meets a zero. For the square (0,0) to (10,10) and
        // the point (5,5), only the edge at x = 10 lies to the right: one flip, inside.
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x)
            inside = !inside;
    }
    return inside;
}

}  // namespace

CCDrawNode::CCDrawNode() = default;

CCDrawNode::~CCDrawNode() = default;

CCDrawNode* CCDrawNode::create() {
    CCDrawNode* node = new CCDrawNode();
    if (node->init()) {
        node->autorelease();
        return node;
    }
    delete node;
    return nullptr;
}

bool CCDrawNode::init() {
    if (!CCNode::init()) return false;
    m_sBlendFunc = {CC_BLEND_SRC, CC_BLEND_DST};
    m_shapes.clear();
    return true;
}

std::string CCDrawNode::describe() {
    char buf[32];
    std::snprintf(buf, sizeof buf, " shapes=%zu", m_shapes.size());
    return CCNode::describe() + buf;
}

void CCDrawNode::drawDot(const CCPoint& pos, float radius, const ccColor4F& color) {
    CCDrawShape shape;
    shape.kind = CCDrawShape::Dot;
    shape.points = {pos};
    shape.radius = radius;
    shape.fill = color;
    m_shapes.push_back(shape);
}

void CCDrawNode::drawSegment(const CCPoint& from, const CCPoint& to, float radius, const ccColor4F& color) {
    CCDrawShape shape;
    shape.kind = CCDrawShape::Segment;
    shape.points = {from, to};
    shape.radius = radius;
    shape.fill = color;
    m_shapes.push_back(shape);
}

void CCDrawNode::drawPolygon(CCPoint* verts, unsigned int count, const ccColor4F& fillColor,
                             float borderWidth, const ccColor4F& borderColor) {
    if (!verts || count < 3) return;
    CCDrawShape shape;
    shape.kind = CCDrawShape::Polygon;
    shape.points.assign(verts, verts + count);
    shape.fill = fillColor;
    shape.borderWidth = borderWidth;
    shape.border = borderColor;
    m_shapes.push_back(shape);
}

bool CCDrawNode::containsPoint(const CCPoint& point) const {
    for (const CCDrawShape& shape : m_shapes) {
        // The rim counts: a dot of radius 5 at (0,0) contains (3,4). Segments match neither test,
        // and a polygon's border width adds nothing to its area.
        if (shape.kind == CCDrawShape::Dot && point.getDistance(shape.points[0]) <= shape.radius) return true;
        if (shape.kind == CCDrawShape::Polygon && insidePolygon(shape.points, point)) return true;
    }
    return false;
}

}  // namespace cocos2d
