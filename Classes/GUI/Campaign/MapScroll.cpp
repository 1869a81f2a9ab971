/*
 * Clamps scroll positions and works out fling speeds by plain arithmetic, without changing any
 * state of its own.
 */
#include "MapScroll.h"

float MapScroll::boundMapX(float x, bool* atBound) const {
    // A map 2000 wide in a window of 960 may go down to x = -1040; the cloud strip then stops at
    // -520 + 250 = -270.
    const float left = -(scrollWidth - windowWidth);
    bool clamped = false;
    if (x > 0) {
        x = 0;
        clamped = true;
    } else if (x < left) {
        x = left;
        clamped = true;
    }
    if (atBound) *atBound = clamped;
    return x;
}

float MapScroll::boundCloudX(float x) const {
    const float left = -(scrollWidth - windowWidth) / 2 + kCloudLeftMargin;
    if (x > kCloudRightBound) return kCloudRightBound;
    if (x < left) return left;
    return x;
}

float MapScroll::flingSpeed(const std::vector<Point_Name>& samples) {
    if (samples.empty()) return 0;
    const Point_Name& last = samples.back();
    for (const Point_Name& s : samples) {
        double dt = double(last.seconds - s.seconds) + double(last.microseconds - s.microseconds) / 1000000.0;
        // The last sample itself passes with a distance of 0, so a slow touch yields 0. A swipe of
        // 120 points inside the window gives 120 / 6 = 20.
        if (dt < kFlingWindow) {
            float speed = (last.location.x - s.location.x) / kFlingDivisor;
            if (speed > kFlingLimit) speed = kFlingLimit;
            if (speed < -kFlingLimit) speed = -kFlingLimit;
            return speed;
        }
    }
    return 0;
}

float MapScroll::decay(float speed) {
    // A speed of 2 or less stops at 0 instead of changing direction: 3 becomes 1, then 0.
    if (speed > 0) return speed > kFlingDecel ? speed - kFlingDecel : 0;
    if (speed < 0) return speed < -kFlingDecel ? speed + kFlingDecel : 0;
    return 0;
}
