#pragma once
// The friend list: three tabs (friends, gifts, visitors) and a search view (recommended
// players and a player search), each a table of FriendItemCell rows built from the server's
// replies. It keeps the friend counter against the player level's friend limit and accepts
// gifts through the gift dialog. Opened framed by the hub in friends mode (tag 2) and by the
// hired-friend picker in search mode (tag 0); each list is replaced whole by its reply (a row
// that does not name its player, or a gift its id, kind or amount, is left out), and the tables
// fill cells, reused as they scroll, only within their lists. Main thread only.
#include "FriendRecords.h"
#include "WzLayer.h"
#include "extensions/GUI/CCControlExtension/CCControl.h"
#include "extensions/GUI/CCEditBox/CCEditBoxDelegate.h"
#include "extensions/GUI/CCScrollView/CCTableView.h"
#include "mesk.pb.h"

#include <memory>
#include <string>
#include <vector>

namespace cocos2d {
class CCLabelTTF;
namespace extension {
class CCControlButton;
class CCEditBox;
class CCHttpClient;
class CCHttpResponse;
}  // namespace extension
}  // namespace cocos2d
class CellTouchGuard;

class FrendLayer : public WzLayer,
                   public cocos2d::extension::CCTableViewDataSource,
                   public cocos2d::extension::CCTableViewDelegate,
                   public cocos2d::extension::CCEditBoxDelegate {
public:
    static constexpr const char* kSheet = "friend/friends.plist";
    enum Tab { kFriendsTab = 1, kGiftsTab = 2, kVisitorsTab = 3, kSearchTab = 4 };
    static constexpr float kRowWidth = 1000;
    static constexpr float kRowHeight = 104;
    static constexpr int kButtonPriority = -130;
    static constexpr int kSearchModePriority = -19;
    static constexpr const char* kNoResult = "无搜索结果";
    static constexpr const char* kGiftText = "获得以下物品";
    static constexpr const char* kReceiveSound = "ui/receie.wav";
    static constexpr const char* kLanGainReason = "雇佣获得";
    static constexpr const char* kLanName = "蓝钻";

    // Friends mode, from social/friends; search mode, from social/references. Null when the
    // screen cannot be built. The reply is read during the call only.
    static FrendLayer* create(GetRankingResp* reply);
    static FrendLayer* create(GetSearchResp* reply);
    ~FrendLayer() override;

    bool ccTouchBegan(cocos2d::CCTouch* touch, cocos2d::CCEvent* event) override;
    void ccTouchMoved(cocos2d::CCTouch*, cocos2d::CCEvent*) override {}
    void ccTouchEnded(cocos2d::CCTouch*, cocos2d::CCEvent*) override {}
    void ccTouchCancelled(cocos2d::CCTouch*, cocos2d::CCEvent*) override {}
    void registerWithTouchDispatcher() override;

    unsigned int numberOfCellsInTableView(cocos2d::extension::CCTableView* table) override;
    cocos2d::CCSize tableCellSizeForIndex(cocos2d::extension::CCTableView* table,
                                          unsigned int index) override;
    cocos2d::extension::CCTableViewCell* tableCellAtIndex(cocos2d::extension::CCTableView* table,
                                                          unsigned int index) override;
    void tableCellTouched(cocos2d::extension::CCTableView* table,
                          cocos2d::extension::CCTableViewCell* cell) override;
    void scrollViewDidScroll(cocos2d::extension::CCScrollView*) override {}
    void scrollViewDidZoom(cocos2d::extension::CCScrollView*) override {}
    void editBoxReturn(cocos2d::extension::CCEditBox*) override {}

    // Buttons.
    void FriendBtnCall(cocos2d::CCObject* sender, unsigned int event);
    void GiftBtnCall(cocos2d::CCObject* sender, unsigned int event);
    void VisitBtnCall(cocos2d::CCObject* sender, unsigned int event);
    void AddFriendBtnCall(cocos2d::CCObject* sender, unsigned int event);
    void AddFriendBackBtnCall(cocos2d::CCObject* sender, unsigned int event);
    void SearchFriendBackBtnCall(cocos2d::CCObject* sender, unsigned int event);
    void shutButtonCallBack(cocos2d::CCObject* sender, unsigned int event);
    void oKButtonCallBack(cocos2d::CCObject* sender, unsigned int event);
    // Notifications: "GiftlistID" and "FriendReload".
    void GiftAccessCall(cocos2d::CCObject* object);
    void reloadinfo(cocos2d::CCObject* object);

    void onHttpRequestFriend(cocos2d::extension::CCHttpClient* c, cocos2d::extension::CCHttpResponse* r);
    void onHttpRequestGift(cocos2d::extension::CCHttpClient* c, cocos2d::extension::CCHttpResponse* r);
    void onHttpRequestVisit(cocos2d::extension::CCHttpClient* c, cocos2d::extension::CCHttpResponse* r);
    void onHttpRequestSearch(cocos2d::extension::CCHttpClient* c, cocos2d::extension::CCHttpResponse* r);
    void onHttpRequestAcceptGift(cocos2d::extension::CCHttpClient* c, cocos2d::extension::CCHttpResponse* r);

    // The text social/search sends for what the player typed; empty: nothing is sent.
    static std::string searchText(const std::string& typed);

    // What the screen holds (tests and diagnostics).
    const std::vector<sFriendInfo>& friends() const { return m_pFriendInfo; }
    const std::vector<sGiftInfo>& gifts() const { return m_pGiftInfo; }
    const std::vector<sVisitorInfo>& visitors() const { return m_pVisitorInfo; }
    const std::vector<sSearchInfo>& players() const { return m_pSearchInfo; }
    int currentTab() const { return m_iCurTab; }
    int friendCount() const { return m_iFriendCount; }
    int friendMax() const { return m_iFriendMax; }
    bool friendFull() const { return m_bFriendFull; }
    bool searchMode() const { return m_bSearchMode; }
    cocos2d::extension::CCTableView* table(int tab) const;
    cocos2d::CCNode* counter() const { return m_pCounter; }
    cocos2d::CCLabelTTF* counterLabel() const { return m_pCounterLabel; }
    cocos2d::CCLabelTTF* noResultLabel() const { return m_pNoResult; }
    cocos2d::extension::CCEditBox* editBox() const { return m_pEditBox; }
    cocos2d::extension::CCControlButton* button(int which) const;
    CellTouchGuard* guard() const { return m_pGuard; }
    enum Button {
        kFriendsButton,
        kGiftsButton,
        kVisitorsButton,
        kAddButton,
        kReturnButton,
        kSearchButton,
        kCloseButton,
        kButtonCount
    };

private:
    FrendLayer();
    bool initInfo(GetRankingResp* reply);
    bool initInfo(GetSearchResp* reply);
    bool initBase();
    void initBackgrounds();
    void initButtons();
    void initTables();
    void initCounter();
    void initNoResult();
    void ShowTableCell(int tab);
    void showSearchView();
    void updateCounter();
    void initFriendData(const GetRankingResp& reply);
    void initGiftData(const VisitsResp& reply);
    void initVisitorData(const VisitsResp& reply);
    void initSearchData(const GetSearchResp& reply);
    void sendFriends();
    // A gift sent from a friend row: its record keeps it, so the row built again shows it.
    void markGiftSent(int charId, int kind);
    cocos2d::extension::CCControlButton* makeButton(const char* title, const char* frame,
                                                    const cocos2d::CCPoint& at, const cocos2d::CCSize& size,
                                                    cocos2d::extension::SEL_CCControlHandler handler);

    std::vector<sFriendInfo> m_pFriendInfo;
    std::vector<sGiftInfo> m_pGiftInfo;
    std::vector<sVisitorInfo> m_pVisitorInfo;
    std::vector<sSearchInfo> m_pSearchInfo;
    int m_iCurTab = kFriendsTab;
    int m_iFriendCount = 0;
    int m_iFriendMax = 0;
    bool m_bFriendFull = false;
    int m_iChooseCell = 0;
    int m_iChooseGiftId = 0;
    bool m_bSearchMode = false;
    float m_fBottomHeight = 0;
    // Children of the screen, which owns them.
    cocos2d::extension::CCTableView* m_pTables[4] = {};
    cocos2d::extension::CCControlButton* m_pButtons[kButtonCount] = {};
    cocos2d::CCNode* m_pSearchBg = nullptr;
    cocos2d::extension::CCEditBox* m_pEditBox = nullptr;
    cocos2d::CCNode* m_pCounter = nullptr;
    cocos2d::CCLabelTTF* m_pCounterLabel = nullptr;
    cocos2d::CCLabelTTF* m_pNoResult = nullptr;
    // Lets a row's late gift reply know whether the screen still lives.
    std::shared_ptr<int> aliveToken = std::make_shared<int>(0);
    CellTouchGuard* m_pGuard = nullptr;
};
