#pragma once
// A point the guide aims at, written as the scripts write it: each coordinate a share of the
// window's side, plus a share of the screen's shift, plus a constant. For x the shift is the
// offset of the visible centre from the 960x640 design centre, so (X + 636) names design
// position 636 on any width; for y it is the visible origin's y. Plain values; the frame
// they resolve against comes from the overlay's cached geometry.
#include "cocoa/CCGeometry.h"

// The window and shifts a point resolves against.
struct GuideFrame {
    float width = 0;    // W
    float height = 0;   // H
    float offsetX = 0;  // X
    float originY = 0;  // oy
};

// ofWindow * side + ofShift * shift + plus.
struct GuideAxis {
    float ofWindow = 0;
    float ofShift = 0;
    float plus = 0;
};

struct GuidePoint {
    GuideAxis x;
    GuideAxis y;

    cocos2d::CCPoint at(const GuideFrame& frame) const;
};

namespace guidepoint {

// a: the same place on every window.
constexpr GuideAxis fixed(float a) {
    return {0, 0, a};
}
// f of the window's side: follows the window.
constexpr GuideAxis share(float f, float a = 0) {
    return {f, 0, a};
}
// a + k * shift: the design position a (x: X + a; y: oy + a).
constexpr GuideAxis design(float a, float k = 1) {
    return {0, k, a};
}

}  // namespace guidepoint
