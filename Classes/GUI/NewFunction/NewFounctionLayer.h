#pragma once
// The popup that announces a function the player's level has just opened, with one go
// button that leads straight to it: type 1 the goods shop's gold tab (level 7), types 2 and
// 3 the skills screen (levels 14 and 24). The main hub shows it as an unframed dialog on
// "newFunction". It dims the screen and claims every touch (priority -19, its button -20);
// the go button closes it before the target opens. Without a go button in its scene file any
// touch closes it, so the player is never locked in. Main thread only.
#include "WzLayer.h"

namespace cocos2d {
namespace extension {
class CCControlButton;
class CCHttpClient;
class CCHttpResponse;
}  // namespace extension
}  // namespace cocos2d

class GoodsShopResp;

class NewFounctionLayer : public WzLayer {
public:
    // Tags of "ccb/window.ccbi": the contract with the scene file.
    static constexpr const char* kSceneFile = "ccb/window.ccbi";
    static constexpr int kPanelTag = 2;      // under the scene root
    static constexpr int kGoButtonTag = 20;  // in the panel node
    // Function types.
    static constexpr int kGoldShop = 1;
    static constexpr int kSkills = 2;
    static constexpr int kProps = 3;
    // Touch priorities.
    static constexpr int kTouchPriority = -19;
    static constexpr int kButtonPriority = -20;
    // The shop opens at this level; below it the go button only says so.
    static constexpr int kShopLevel = 7;
    static constexpr const char* kShopLockedTip = "7级开启";
    // The goods shop's gold tab, and its frame tag.
    static constexpr int kGoldTab = 1;
    static constexpr int kShopFrameTag = 12;

    // Null when init fails; otherwise autoreleased.
    static NewFounctionLayer* create(int type);
    NewFounctionLayer();
    ~NewFounctionLayer() override;
    bool init(int type);

    // The panel child that shows a type's function; 0 for a type without one.
    static int panelTagFor(int type);

    // The go button: closes the popup, then opens the type's screen.
    void GoBtnBack(cocos2d::CCObject* sender, unsigned int* event);
    void onHttpRequestShopping(cocos2d::extension::CCHttpClient* client,
                               cocos2d::extension::CCHttpResponse* response);

    bool ccTouchBegan(cocos2d::CCTouch* touch, cocos2d::CCEvent* event) override;
    void ccTouchMoved(cocos2d::CCTouch* touch, cocos2d::CCEvent* event) override;
    // Without a go button the touch closes the popup.
    void ccTouchEnded(cocos2d::CCTouch* touch, cocos2d::CCEvent* event) override;
    void ccTouchCancelled(cocos2d::CCTouch* touch, cocos2d::CCEvent* event) override;
    void registerWithTouchDispatcher() override;

    int getType() const { return m_type; }
    cocos2d::CCNode* getSceneRoot() const { return m_sceneRoot; }
    cocos2d::extension::CCControlButton* getGoButton() const { return m_goButton; }

protected:
    // The screens the button leads to, through the hub's hand-overs (tests replace them).
    virtual void openSkillsScreen();
    virtual void openGoodsShop(GoodsShopResp* reply, int tab);

private:
    void close();

    int m_type = 0;
    cocos2d::CCNode* m_sceneRoot = nullptr;                     // owned by the node tree
    cocos2d::extension::CCControlButton* m_goButton = nullptr;  // in the scene root
};
