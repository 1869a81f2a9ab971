#pragma once
// Draws dots, segments and polygons given in its own space. Shapes accumulate until clear().
//
// Headless: the shapes are recorded in the order drawn and can be read back; the dump shows
// how many there are.
#include <string>
#include <vector>

#include "base_nodes/CCNode.h"
#include "include/CCProtocols.h"

namespace cocos2d {

struct CCDrawShape {
    enum Kind { Dot, Segment, Polygon };
    Kind kind = Dot;
    // Dot: the centre. Segment: the two ends. Polygon: the corners in order.
    std::vector<CCPoint> points;
    float radius = 0;  // dots and segments
    ccColor4F fill = {0, 0, 0, 0};
    float borderWidth = 0;  // polygons
    ccColor4F border = {0, 0, 0, 0};
};

class CCDrawNode : public CCNode, public CCBlendProtocol {
public:
    CCDrawNode();
    ~CCDrawNode() override;

    // Autoreleased.
    static CCDrawNode* create();
    bool init() override;

    std::string describe() override;

    void drawDot(const CCPoint& pos, float radius, const ccColor4F& color);
    void drawSegment(const CCPoint& from, const CCPoint& to, float radius, const ccColor4F& color);
    // A null list or a count below 3 draws nothing.
    void drawPolygon(CCPoint* verts, unsigned int count, const ccColor4F& fillColor, float borderWidth,
                     const ccColor4F& borderColor);
    void clear() { m_shapes.clear(); }

    const std::vector<CCDrawShape>& getShapes() const { return m_shapes; }
    // Whether the point (in the node's space) lies inside a drawn dot or polygon.
    bool containsPoint(const CCPoint& point) const;

    ccBlendFunc getBlendFunc() override { return m_sBlendFunc; }
    void setBlendFunc(ccBlendFunc blendFunc) override { m_sBlendFunc = blendFunc; }

private:
    std::vector<CCDrawShape> m_shapes;
    ccBlendFunc m_sBlendFunc = {CC_BLEND_SRC, CC_BLEND_DST};
};

}  // namespace cocos2d
