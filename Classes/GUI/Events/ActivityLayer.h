#pragma once
// The activities page: the game's events as large picture buttons in three rows, leading to
// the level reward, the first-recharge reward page, the sign-in calendar and the VIP pages.
// Opening it asks the server for the event data the VIP pages show.
//
// Opened framed by the hub with open(). Main thread only.
#include "WzLayer.h"
#include "extensions/GUI/CCScrollView/CCTableView.h"

namespace cocos2d {
class CCSprite;
namespace extension {
class CCHttpClient;
class CCHttpResponse;
}  // namespace extension
}  // namespace cocos2d

// The nextLvNum of the last event-data reply (0 before one came); it outlives the page.
extern int g_iNextLvNum;

class ActivityLayer : public WzLayer,
                      public cocos2d::extension::CCTableViewDataSource,
                      public cocos2d::extension::CCTableViewDelegate {
public:
    static constexpr int kTouchPriority = -9;
    static constexpr int kListTouchPriority = -20;
    static constexpr int kTableTag = 2;
    static constexpr float kListHeight = 435;
    static constexpr float kRowWidth = 1136;
    static constexpr float kRowHeight = 176;
    static constexpr int kRows = 3;
    static constexpr const char* kSheet = "shop/shop_activity.plist";

    // The hub's activities button (which has played the panel-open sound): the page framed
    // with tag 2.
    static ActivityLayer* open();
    static ActivityLayer* create();
    ~ActivityLayer() override;
    bool init() override;

    void shutButtonCallBack(cocos2d::CCObject* sender, unsigned int event);
    void onHttpRequestActivityData(cocos2d::extension::CCHttpClient* client,
                                   cocos2d::extension::CCHttpResponse* response);

    bool ccTouchBegan(cocos2d::CCTouch* touch, cocos2d::CCEvent* event) override;
    void ccTouchMoved(cocos2d::CCTouch* touch, cocos2d::CCEvent* event) override;
    void ccTouchEnded(cocos2d::CCTouch* touch, cocos2d::CCEvent* event) override;
    void ccTouchCancelled(cocos2d::CCTouch* touch, cocos2d::CCEvent* event) override;
    void registerWithTouchDispatcher() override;
    void scrollViewDidScroll(cocos2d::extension::CCScrollView* view) override;
    void scrollViewDidZoom(cocos2d::extension::CCScrollView* view) override;
    void tableCellTouched(cocos2d::extension::CCTableView* table,
                          cocos2d::extension::CCTableViewCell* cell) override;
    cocos2d::CCSize tableCellSizeForIndex(cocos2d::extension::CCTableView* table,
                                          unsigned int index) override;
    cocos2d::extension::CCTableViewCell* tableCellAtIndex(cocos2d::extension::CCTableView* table,
                                                          unsigned int index) override;
    unsigned int numberOfCellsInTableView(cocos2d::extension::CCTableView* table) override;

    cocos2d::extension::CCTableView* getTableView() const { return tableView; }

private:
    void initBG();
    void initList();

    cocos2d::CCSprite* bottomBar = nullptr;
    cocos2d::CCSprite* background = nullptr;
    cocos2d::extension::CCTableView* tableView = nullptr;
};
