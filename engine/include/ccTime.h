#pragma once
// Shared tolerance of the engine's clocks: a timer or action counts as due when it is this
// close to its time, so that float intervals (0.3f is slightly above 0.3) meet sums of
// float frame deltas (6 x 0.05f is slightly below 0.3f) on the expected frame.
namespace cocos2d {

constexpr double kCCTimeEpsilon = 1e-5;

}  // namespace cocos2d
