#pragma once
// One finger on the screen. Locations "in view" are in the window's UI space (design
// units, origin at the top-left, y down); the plain locations are in the GL space the nodes
// use (origin at the bottom-left, y up).
#include "cocoa/CCGeometry.h"
#include "cocoa/CCObject.h"

namespace cocos2d {

class CCTouch : public CCObject {
public:
    CCTouch() = default;

    CCPoint getLocation() const;
    CCPoint getPreviousLocation() const;
    CCPoint getStartLocation() const;
    // getLocation() - getPreviousLocation().
    CCPoint getDelta() const;
    CCPoint getLocationInView() const { return m_point; }
    CCPoint getPreviousLocationInView() const { return m_prevPoint; }
    CCPoint getStartLocationInView() const { return m_startPoint; }

    // Moves the touch to (x, y) in view space; the first call also sets the start and
    // previous locations.
    void setTouchInfo(int id, float x, float y);
    int getID() const { return m_nId; }

private:
    int m_nId = 0;
    bool m_startPointCaptured = false;
    CCPoint m_startPoint;
    CCPoint m_point;
    CCPoint m_prevPoint;
};

}  // namespace cocos2d
