#pragma once
// The campaign map's scroll rules as plain state: where the map and the cloud strip may go,
// when a drag stops being a tap, and the fling that a quick swipe leaves behind. The map
// screen feeds it touch samples and frames; nothing here touches a node.
#include "cocoa/CCGeometry.h"

#include <vector>

// One touch sample: a world location and when it was taken on the map's clock.
struct Point_Name {
    cocos2d::CCPoint location;
    long seconds = 0;
    long microseconds = 0;
};

class MapScroll {
public:
    // A drag of more than this (points, between two moves) is no longer a tap.
    static constexpr float kTapThreshold = 0.5f;
    // The clouds move at a fifth of the map's speed.
    static constexpr float kCloudRatio = 5;
    static constexpr float kCloudRightBound = -170;
    static constexpr float kCloudLeftMargin = 250;
    // Only samples younger than this (seconds) before the release start a fling.
    static constexpr double kFlingWindow = 0.2;
    static constexpr float kFlingDivisor = 6;
    static constexpr float kFlingLimit = 30;
    // Points per frame by which the fling slows each frame.
    static constexpr float kFlingDecel = 2;

    MapScroll(float scrollWidth, float windowWidth) : scrollWidth(scrollWidth), windowWidth(windowWidth) {}

    // The map x kept within [-(W - w), 0]; *atBound tells whether it had to be clamped.
    float boundMapX(float x, bool* atBound) const;
    // The cloud x kept within [-(W - w) / 2 + 250, -170].
    float boundCloudX(float x) const;
    // The fling speed (x, points per frame) of a touch's samples: from the first sample
    // taken less than 0.2 s before the last, a sixth of the distance, capped at +-30.
    static float flingSpeed(const std::vector<Point_Name>& samples);
    // The speed one frame later: 2 closer to 0, stopping at 0.
    static float decay(float speed);

private:
    float scrollWidth;
    float windowWidth;
};
