#pragma once
// Which touch handler a touch at a point would reach, asked without touching: the targeted
// handlers in the dispatcher's serving order, each judged the way it judges a touch (a control
// by its box when shown and enabled, a menu by its items, a scroll view by its frame, any other
// layer by its box). The guide overlay asks it at the ring, to tell whether the control it
// points at is still the one a touch there reaches. Main thread only.
namespace cocos2d {
class CCTouchDelegate;
class CCPoint;
}  // namespace cocos2d

namespace guideprobe {

// The first handler after `after` (the asker, served first) that would take a touch at `world`,
// or null when none would.
cocos2d::CCTouchDelegate* claimantAt(const cocos2d::CCPoint& world, const cocos2d::CCTouchDelegate* after);

}  // namespace guideprobe
