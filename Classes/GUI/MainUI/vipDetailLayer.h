#pragma once
// The VIP pages: one page per VIP level (1 to 10) side by side in a horizontal strip that the
// player pages through by dragging or with two arrows; the frame shows the player's VIP level
// and two numbers about the next one. Opened framed by the activities page. Main thread only.
#include "WzLayer.h"
#include "extensions/GUI/CCScrollView/CCTableView.h"

class vipDetailLayer : public WzLayer,
                       public cocos2d::extension::CCTableViewDataSource,
                       public cocos2d::extension::CCTableViewDelegate {
public:
    static constexpr const char* kSceneFile = "ccb/shop_vip.ccbi";
    static constexpr int kTouchPriority = -20;
    static constexpr float kPageWidth = 596;
    static constexpr float kPageHeight = 415;
    static constexpr int kPages = 10;
    static constexpr float kDragThreshold = 70;
    // Tags of the scene file.
    static constexpr int kVipLevelLabel = 90;
    static constexpr int kNextRechargeLabel = 91;
    static constexpr int kNextLevelLabel = 93;
    static constexpr int kMarker = 21;
    static constexpr int kFirstDot = 11;
    static constexpr int kPreviousButton = 22;
    static constexpr int kNextButton = 23;
    static constexpr int kBackButton = 998;
    static constexpr int kCloseButton = 999;
    static constexpr int kTableTag = 1;

    // The activities page's VIP button: the dialog framed with tag 5.
    static vipDetailLayer* open(int nextLvNum);
    static vipDetailLayer* create(int nextLvNum);
    ~vipDetailLayer() override;
    bool init(int nextLvNum);

    // The drag mode of a horizontal drag: 1 back to the page it started on (or, past 70 to the
    // right, the previous page), 2 the next page (or, within 70 to the right, back); 0 none.
    static int dragMode(float dx);
    void setlistRunning(int mode);
    void finishRunningEnd(float dt);
    void onVipBtnHideorShow(int page);

    void onBackBtnCall(cocos2d::CCObject* sender, unsigned int event);
    void onCloseBtnCall(cocos2d::CCObject* sender, unsigned int event);
    void onFrontVipBtnCall(cocos2d::CCObject* sender, unsigned int event);
    void onBackVipBtnCall(cocos2d::CCObject* sender, unsigned int event);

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

    cocos2d::CCNode* getSceneRoot() const { return sceneRoot; }
    cocos2d::extension::CCTableView* getTableView() const { return tableView; }
    // The strip's x as the pages count it.
    int stripX() const;

private:
    void initBtn();
    void moveMarkerTo(int page);

    cocos2d::CCNode* sceneRoot = nullptr;
    cocos2d::extension::CCTableView* tableView = nullptr;
    float touchStartX = 0;
    float lastDrag = 0;
    int nextLvNum = 0;
};

// One VIP page, read from "ccb/vipdetail.ccbi".
class VipCell : public cocos2d::extension::CCTableViewCell {
public:
    static constexpr const char* kSceneFile = "ccb/vipdetail.ccbi";
    static constexpr int kLevelLabel = 3;
    static constexpr int kRechargeLabel = 7;
    static constexpr int kMarker = 8;
    static constexpr int kFirstLine = 21;
    static constexpr int kFirstMark = 31;
    // The page's room for description lines: their labels stand below the first mark.
    static constexpr int kLineRoom = kFirstMark - kFirstLine;

    ~VipCell() override;
    void init(int level);
    void draw() override;
    cocos2d::CCNode* root = nullptr;
};
