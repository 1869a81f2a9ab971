#pragma once
// The main hub's full screen: the layer the login and role-creation screens push into the
// root layer's screen container once the player is logged in. It holds the hub proper, one
// MainUILayer (tag 2), and claims the touches nothing above it took, without swallowing.
// The stored login reply must be in place before create(). Main thread only.
#include "WzLayer.h"

class MainUILayer;

class MainLayer : public WzLayer {
public:
    static constexpr int kHubTag = 2;
    static constexpr int kHubZ = 1;

    // Null when init fails; otherwise autoreleased.
    static MainLayer* create();
    ~MainLayer() override;
    bool init() override;
    bool ccTouchBegan(cocos2d::CCTouch* pTouch, cocos2d::CCEvent* pEvent) override;
    void ccTouchMoved(cocos2d::CCTouch* pTouch, cocos2d::CCEvent* pEvent) override;
    void ccTouchEnded(cocos2d::CCTouch* pTouch, cocos2d::CCEvent* pEvent) override;
    void ccTouchCancelled(cocos2d::CCTouch* pTouch, cocos2d::CCEvent* pEvent) override;
    void registerWithTouchDispatcher() override;

    MainUILayer* getHub();
};
