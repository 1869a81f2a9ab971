#pragma once
// The sweep result: over a dimmed screen it shows the experience and gold a sweep earned and
// lets up to eight dropped items fall into their slots, applies the whole reply to the cached
// login reply at once (posting "UPDATE_UIINFO"), offers the share popup and a continue button.
// Continue tells the stage list to refresh ("RefreshAfterSweepView") and closes the screen,
// or first shows the level-up panel when the sweep raised the player's level.
//
// The stage list puts it into the root layer's tip container (addTipDialog); it leaves with
// RootLayer::removeTip. It keeps its own copy of the reply. Modal: swallows every touch at
// -19, its buttons take -20. Main thread only.
#include "WzLayer.h"
#include "mesk.pb.h"

namespace cocos2d {
namespace extension {
class CCControlButton;
}
}  // namespace cocos2d

class WzSweepLayer : public WzLayer {
public:
    static constexpr int kTouchPriority = -19;
    static constexpr int kDimZ = -100;
    static constexpr int kShareZ = 12;
    static constexpr int kSlots = 8;
    static constexpr float kSlotDelay = 0.2f;
    static constexpr float kDropTime = 0.4f;
    static constexpr float kDropScale = 4.0f;
    static constexpr const char* kSceneFile = "ccb/finally.ccbi";
    static constexpr const char* kSheet = "fight/finally.plist";
    static constexpr const char* kGlowTexture = "fight/yeahlight.png";
    enum SceneTag {
        kPanelTag = 1,
        kExpTag = 2,
        kGoldTag = 4,
        kShareTag = 10,
        kGoOnTag = 11,
        kFirstSlotTag = 21
    };
    static constexpr const char* kUpdateUiInfo = "UPDATE_UIINFO";
    static constexpr const char* kRefreshAfterSweep = "RefreshAfterSweepView";
    static constexpr const char* kNewGuide = "NewGuide";
    static constexpr const char* kNewFunction = "newFunction";

    // Constructed, initialised and autoreleased; null when the layer cannot be made.
    static WzSweepLayer* createWith(const EndFightResp& reply);
    WzSweepLayer();
    ~WzSweepLayer() override;
    bool init(const EndFightResp* reply);

    void registerWithTouchDispatcher() override;
    bool ccTouchBegan(cocos2d::CCTouch* touch, cocos2d::CCEvent* event) override;
    void ccTouchMoved(cocos2d::CCTouch* touch, cocos2d::CCEvent* event) override;
    void ccTouchEnded(cocos2d::CCTouch* touch, cocos2d::CCEvent* event) override;
    void ccTouchCancelled(cocos2d::CCTouch* touch, cocos2d::CCEvent* event) override;

    void onShareFriend(cocos2d::CCObject* sender, unsigned int event);
    void onGoOn(cocos2d::CCObject* sender, unsigned int event);
    void equipDownSound(cocos2d::CCNode* sender);
    // Applies the reply to the cached login reply and posts "UPDATE_UIINFO".
    void updateUI();
    void initUpgradeCCBI();
    void upgradeGoOnButtonCallBack(cocos2d::CCObject* sender, unsigned int event);

    // Applies a sweep reply's gold, premium coin, bag awards and character record to the
    // login reply; returns which of gold and premium coin it changed.
    static std::pair<bool, bool> applyReply(LoginResp& login, const EndFightResp& reply);

    const EndFightResp& reply() const { return mReply; }
    cocos2d::CCNode* getResultRoot() const { return mResultRoot; }
    cocos2d::CCNode* getUpgradePanel() const { return mUpgradePanel; }

private:
    void fillSlots(cocos2d::CCNode* panel);
    void logApplied(const LoginResp& login) const;

    EndFightResp mReply;
    cocos2d::CCNode* mResultRoot = nullptr;  // children of the layer
    cocos2d::CCNode* mUpgradePanel = nullptr;
    cocos2d::extension::CCControlButton* mUpgradeGoOn = nullptr;
};
