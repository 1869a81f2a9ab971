#pragma once
// The first-recharge reward page: a picture, the animated figure of a hero and, once the
// server allows it (LoginResp.firstRecharge 2), the claim button. A claim adds the granted
// premium coin, items, equipment, gold and hero to the stored login and marks the reward
// claimed (3). Lives in the root layer's tip container. Main thread only.
#include "WzLayer.h"

namespace cocos2d {
class CCSprite;
namespace extension {
class CCControlButton;
class CCHttpClient;
class CCHttpResponse;
}  // namespace extension
}  // namespace cocos2d

class FirstPayEventResp;

class FirstRecharge : public WzLayer {
public:
    static constexpr int kTouchPriority = -19;
    static constexpr int kNotYet = 1;
    static constexpr int kClaimable = 2;
    static constexpr int kClaimed = 3;
    static constexpr const char* kSheet = "shop/shop_activity.plist";
    static constexpr const char* kHeroLimitTip = "当前角色已达到上限";
    static constexpr const char* kClaimedTip = "已领取";

    static FirstRecharge* create();
    ~FirstRecharge() override;
    bool init() override;

    void shutButtonCallBack(cocos2d::CCObject* sender, unsigned int event);
    void ReciveButtonCallBack(cocos2d::CCObject* sender, unsigned int event);
    void onHttpRequestRecive(cocos2d::extension::CCHttpClient* client,
                             cocos2d::extension::CCHttpResponse* response);
    // Applies a granted claim to the stored login and tells the bars.
    void updateUI(FirstPayEventResp* reply);

    bool ccTouchBegan(cocos2d::CCTouch* touch, cocos2d::CCEvent* event) override;
    void ccTouchMoved(cocos2d::CCTouch* touch, cocos2d::CCEvent* event) override;
    void ccTouchEnded(cocos2d::CCTouch* touch, cocos2d::CCEvent* event) override;
    void ccTouchCancelled(cocos2d::CCTouch* touch, cocos2d::CCEvent* event) override;
    void registerWithTouchDispatcher() override;

    cocos2d::CCSprite* getBackground() const { return background; }
    cocos2d::extension::CCControlButton* getClaimButton() const { return claimButton; }
    cocos2d::extension::CCControlButton* getCloseButton() const { return closeButton; }
    cocos2d::CCNode* getFigure() const { return figure; }

private:
    cocos2d::CCSprite* background = nullptr;
    cocos2d::extension::CCControlButton* claimButton = nullptr;
    cocos2d::extension::CCControlButton* closeButton = nullptr;
    cocos2d::CCNode* figure = nullptr;
};
