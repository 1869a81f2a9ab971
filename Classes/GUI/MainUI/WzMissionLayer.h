#pragma once
// The missions screen: story missions (one row per chain, showing the chain's current
// mission) and daily missions, in two tabs. It fetches the list once, claims one mission
// per request, applies the granted awards to the stored login and moves a claimed story
// row on to the chain's next mission or drops a claimed daily row. An unfinished daily
// row's button goes to the screen where the mission is done.
//
// Opened framed by the hub with open(). Main thread only.
#include "WzLayer.h"
#include "extensions/GUI/CCScrollView/CCTableView.h"
#include "extensions/GUI/CCControlExtension/CCControl.h"
#include "mesk.pb.h"

#include <vector>

namespace cocos2d {
class CCSprite;
namespace extension {
class CCControlButton;
class CCHttpClient;
class CCHttpResponse;
}  // namespace extension
}  // namespace cocos2d

class WzMissionItemCell;

class WzMissionLayer : public WzLayer,
                       public cocos2d::extension::CCTableViewDataSource,
                       public cocos2d::extension::CCTableViewDelegate {
public:
    static constexpr const char* kSceneFile = "ccb/task.ccbi";
    // Tags of the scene file.
    static constexpr int kStoryTab = 100;
    static constexpr int kDailyTab = 101;
    static constexpr int kListPlace = 10;
    static constexpr int kCloseButton = 999;
    // Tags in a row's panels.
    static constexpr int kTitleHolder = 1;
    static constexpr int kTitleImage = 1;
    static constexpr int kProgressLabel = 2;
    static constexpr int kDescriptionLabel = 3;
    static constexpr int kAwardAnchor = 4;
    static constexpr int kFirstAmountLabel = 4;
    static constexpr int kAmountLabel = 5;
    static constexpr int kSecondAwardIcon = 7;
    static constexpr int kButton = 12;
    static constexpr int kAwardIconTag = 100;
    // Request tags.
    static constexpr int kListTag = 1001;
    static constexpr int kStoryClaimTag = 1002;
    static constexpr int kDailyClaimTag = 1003;
    static constexpr float kRowWidth = 960;
    static constexpr float kRowHeight = 104;
    static constexpr const char* kClaimedTip = "已领取";
    static constexpr const char* kNoEliteTip = "精英关卡未开启！";
    static constexpr const char* kFont = "FZLTHJW--GB1-0";

    // The hub's missions button (which has played the panel-open sound): the screen framed
    // with tag 0.
    static WzMissionLayer* open();

    WzMissionLayer();
    ~WzMissionLayer() override;
    bool init() override;

    void onMission(cocos2d::CCObject* sender, unsigned int event);
    void onActivity(cocos2d::CCObject* sender, unsigned int event);
    void exitButtonCallBack(cocos2d::CCObject* sender, unsigned int event);
    void onDrawAward(cocos2d::CCObject* sender, unsigned int event);
    void onGoTo(cocos2d::CCObject* sender, unsigned int event);

    void onHttpResponse(cocos2d::extension::CCHttpClient* client,
                        cocos2d::extension::CCHttpResponse* response);
    void onHttpRequestSummon(cocos2d::extension::CCHttpClient* client,
                             cocos2d::extension::CCHttpResponse* response);
    void onHttpRequestSos(cocos2d::extension::CCHttpClient* client,
                          cocos2d::extension::CCHttpResponse* response);
    void onHttpReuqestDajie(cocos2d::extension::CCHttpClient* client,
                            cocos2d::extension::CCHttpResponse* response);
    // Applies a claim's awards to the stored login and tells the bars.
    void updateUI(MissionReceiveResp& reply);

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

    // The icon of an item (1, 2) or equipment (3) award, tagged 100; null for other types.
    static cocos2d::CCSprite* getAwardSpriteForMission(int type, int id);
    static void setTitleIcon(cocos2d::CCSprite* sprite, const std::string& name);

    // What the screen holds (tests).
    int getCurrentTab() const { return currentTab; }
    int getPendingRow() const { return pendingRow; }
    const std::vector<CharMission>& getMissionList() const { return m_MissionList; }
    const std::vector<CharDailyMission>& getDailyList() const { return m_DailyList; }
    cocos2d::extension::CCTableView* getTableView() const { return table; }
    cocos2d::CCNode* getSceneRoot() const { return sceneRoot; }

private:
    void selectTab(cocos2d::CCObject* sender, int tab);
    void fillStory(WzMissionItemCell* cell, const CharMission& mission);
    void fillDaily(WzMissionItemCell* cell, const CharDailyMission& mission);
    static WzMissionItemCell* cellOf(cocos2d::CCObject* sender);
    void claimDaily(WzMissionItemCell* cell);
    void goTo(int dailyType);
    void goToStages(bool elite);
    // Closes the screen; it lives on until the running handler returns.
    void closeSelf();
    bool onStage();

    cocos2d::CCNode* sceneRoot = nullptr;
    cocos2d::extension::CCTableView* table = nullptr;
    cocos2d::extension::CCControlButton* selectedTab = nullptr;
    int currentTab = 0;
    std::vector<CharMission> m_MissionList;
    std::vector<CharDailyMission> m_DailyList;
    MissionListResp listReply;
    int pendingRow = -1;
    bool rowTapped = false;
};
