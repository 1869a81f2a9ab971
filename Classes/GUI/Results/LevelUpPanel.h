#pragma once
// The level-up panel that replaces an end-of-fight screen's own panel when the player's
// level went up: the old and new level as digit images, the prop the new level unlocks,
// five per-level limits with an arrow and the new value where a limit grows, rows fading
// in one after another, two turning glows and a sound. Built on its owner (the battle
// results and the sweep result, each through its initUpgradeCCBI), whose continue handler
// decides what follows. The nodes belong to the owner's tree.
#include "cocoa/CCControlSelector.h"
#include "mesk.pb.h"

class WzLayer;

namespace cocos2d {
class CCNode;
namespace extension {
class CCControlButton;
}
}  // namespace cocos2d

class LevelUpPanel {
public:
    static constexpr const char* kSceneFile = "ccb/battlefinal_upgrade.ccbi";
    static constexpr const char* kGlow = "fight/yeahlight.png";
    static constexpr const char* kDigits = "public/levelNumber.png";
    static constexpr const char* kArrowFrame = "arrow_small.png";
    static constexpr const char* kSound = "ui/havenew.mp3";
    static constexpr int kPanelTag = 1;
    static constexpr int kContinueTag = 20;
    static constexpr int kLevelRowTag = 1;
    static constexpr int kPropRowTag = 2;

    // What the panel leaves with its owner.
    struct Built {
        cocos2d::CCNode* panel = nullptr;
        cocos2d::extension::CCControlButton* continueButton = nullptr;
    };

    // Builds the panel over `owner`; the continue button calls `onContinue` on it.
    static Built build(WzLayer* owner, const UserUpgradeInfo& upgrade,
                       cocos2d::extension::SEL_CCControlHandler onContinue);
};
