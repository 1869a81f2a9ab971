#pragma once
// Small pieces the event screens share: the reward icons of an award kind, sprites that
// stand in blank when their art is missing, the close button, and whether a dialog is still
// in the root layer's dialog list (a reply to a screen that has gone leaves its nodes alone).
// Main thread only.
#include "cocoa/CCGeometry.h"
#include "extensions/GUI/CCControlExtension/CCControl.h"

namespace cocos2d {
class CCNode;
class CCSprite;
namespace extension {
class CCControlButton;
}
}  // namespace cocos2d

namespace EventsCommon {

// The icon of a reward of kind (AwardType) 1, 2, 3 or 10 from its table row, scaled 0.7 and
// greyed on request; "gold.png" for 4 and "blue.png" for any other kind (hero included when
// `heroIcon` is false). Null when the art or the row is missing.
cocos2d::CCSprite* rewardIcon(int kind, int id, bool grey, bool heroIcon);
// A sprite of the frame, or an empty one of `blank` size (noted once) so layouts still hold.
cocos2d::CCSprite* frameOrBlank(const char* frame, const cocos2d::CCSize& blank, const char* who);
// The same for an image file.
cocos2d::CCSprite* imageOrBlank(const char* file, const cocos2d::CCSize& blank, const char* who);
// A nine-slice button of the frame (blank when missing) at the preferred size.
cocos2d::extension::CCControlButton* button(const char* frame, const cocos2d::CCSize& size, int priority,
                                            cocos2d::CCObject* target,
                                            cocos2d::extension::SEL_CCControlHandler action);
// Whether the node is in the root layer's dialog list.
bool inDialogs(cocos2d::CCNode* node);
// Whether the node is in the root layer's floating-tip container.
bool inTips(cocos2d::CCNode* node);

}  // namespace EventsCommon
