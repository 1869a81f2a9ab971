#pragma once
// The level-reward popup of the activities page: the premium coin the player may collect
// for the levels reached, with a collect button. It lives in the root layer's tip container
// from createLevelTolan until it closes. Main thread only.
#include "WzLayer.h"

namespace cocos2d {
namespace extension {
class CCHttpClient;
class CCHttpResponse;
}  // namespace extension
}  // namespace cocos2d

class ActivityTip : public WzLayer {
public:
    static constexpr const char* kSceneFile = "ccb/activity.ccbi";
    static constexpr int kLevelPanel = 1;
    static constexpr int kAmountLabel = 17;
    static constexpr int kCollectButton = 18;
    static constexpr int kCloseButton = 999;
    static constexpr int kTouchPriority = -29;
    static constexpr int kTipTag = 310;
    static constexpr const char* kNothingTip = "没有兰币可以领取";
    static constexpr const char* kCollectedTip = "领取成功";

    // Null when the base layer fails; otherwise autoreleased and already in the tip container.
    static ActivityTip* createLevelTolan(int amount);
    ActivityTip();
    ~ActivityTip() override;
    bool initInfoLevelTolan(int amount);

    void ReciveBtnCall(cocos2d::CCObject* sender, unsigned int event);
    void CancleBtnCall(cocos2d::CCObject* sender, unsigned int event);
    void onHttpRequestReceiveLanbi(cocos2d::extension::CCHttpClient* client,
                                   cocos2d::extension::CCHttpResponse* response);

    bool ccTouchBegan(cocos2d::CCTouch* touch, cocos2d::CCEvent* event) override;
    void ccTouchMoved(cocos2d::CCTouch* touch, cocos2d::CCEvent* event) override;
    void ccTouchEnded(cocos2d::CCTouch* touch, cocos2d::CCEvent* event) override;
    void ccTouchCancelled(cocos2d::CCTouch* touch, cocos2d::CCEvent* event) override;
    void registerWithTouchDispatcher() override;

    int getAmount() const { return amount; }
    cocos2d::CCNode* getPanel() const { return panel; }

private:
    void initCommon();
    void initMaskColorLayer();

    int amount = 0;
    cocos2d::CCNode* panel = nullptr;
    cocos2d::CCNode* sceneRoot = nullptr;
};
