#pragma once
// The hired-friend picker that opens over the stage list once a stage's start checks have
// passed: it asks the server for the friends that can be hired ("scene"/"getFriends"), lists
// them by hire currency (rob coin, premium coin, then gold) with their hero's strength and
// price, and starts the stage's fight with the chosen friend, or none on skip. With fewer than
// three friends it offers the friend search. The hire price is the server's business; the
// picker only checks that the player holds enough of the friend's currency and that the
// friend's record can fight as it shows (recordRefusal).
//
// The fight gets its own copy of the friend (the list goes with the dialogs). Framed in the
// top bar; swallows every touch at -11, its buttons and table take -12. Main thread only.
#include "WzLayer.h"
#include "scenes_scenes.h"
#include "extensions/GUI/CCControlExtension/CCControl.h"
#include "extensions/GUI/CCScrollView/CCTableView.h"
#include "mesk.pb.h"

#include <vector>

namespace cocos2d {
namespace extension {
class CCHttpClient;
class CCHttpResponse;
}  // namespace extension
}  // namespace cocos2d

// One friend row, built from "ccb/friend_item.ccbi".
class WzFriendItemCell : public cocos2d::extension::CCTableViewCell {
public:
    static WzFriendItemCell* create();
    void draw() override;
    void initCell(cocos2d::CCObject* owner);
    cocos2d::CCNode* mCellRoot = nullptr;  // child of the cell
    bool mIsGold = false;
    int mHireCost = 0;
    int mCurrency = GOLD;
};

class WzInviteFriendLayer : public WzLayer,
                            public cocos2d::extension::CCTableViewDataSource,
                            public cocos2d::extension::CCTableViewDelegate {
public:
    static constexpr int kTouchPriority = -11;
    static constexpr float kCellWidth = 960;
    static constexpr float kCellHeight = 104;
    static constexpr float kTableWidth = 960;
    static constexpr float kTableHeight = 435;
    static constexpr float kTableY = 102;
    static constexpr int kFewFriends = 3;
    static constexpr int kGuideNoFriendStep = 4;
    static constexpr const char* kSceneFile = "ccb/friend.ccbi";
    static constexpr const char* kCellScene = "ccb/friend_item.ccbi";
    static constexpr const char* kNumberSheet = "public/num_1.plist";
    static constexpr const char* kFindButtonImage = "friend/select_friend/select_friend_add.png";
    static constexpr const char* kDigits = "public/levelNumber.png";
    enum SceneTag {
        kBackTag = 11,
        kSkipTag = 12,
        kCloseTag = 999,
        kTablePlaceTag = 10,
        kHidden1 = 20,
        kHidden2 = 21,
        kHidden3 = 22
    };
    enum CellTag {
        kNonGoldTag = 1,
        kCurrencyTag = 20,
        kGoldTag = 22,
        kHeroAnchorTag = 21,
        kLevelAnchorTag = 2,
        kNameTag = 3,
        kHpTag = 4,
        kAtkTag = 5,
        kSpdTag = 6,
        kPowerTag = 7,
        kPriceTag = 8,
    };
    static constexpr const char* kNoGoldTip = "金币不足！";
    static constexpr const char* kNoLanTip = "兰币不足！";
    static constexpr const char* kNoRobCoinTip = "掠夺币不足！";
    // A friend whose record brings no hero has nobody to lend.
    static constexpr const char* kNoHeroTip = "该好友暂无可助战的英雄！";
    static constexpr const char* kClickGuideBack = "ClickGuideBack";

    // Constructed, initialised (the friend request goes out) and autoreleased.
    static WzInviteFriendLayer* createWith(const scenes_scenes& stage);
    WzInviteFriendLayer();
    ~WzInviteFriendLayer() override;
    bool init(const scenes_scenes& stage);
    void update(float dt) override;

    bool ccTouchBegan(cocos2d::CCTouch* touch, cocos2d::CCEvent* event) override;
    void ccTouchMoved(cocos2d::CCTouch* touch, cocos2d::CCEvent* event) override;
    void ccTouchEnded(cocos2d::CCTouch* touch, cocos2d::CCEvent* event) override;
    void ccTouchCancelled(cocos2d::CCTouch* touch, cocos2d::CCEvent* event) override;
    void registerWithTouchDispatcher() override;

    void scrollViewDidScroll(cocos2d::extension::CCScrollView* view) override;
    void scrollViewDidZoom(cocos2d::extension::CCScrollView* view) override;
    void tableCellTouched(cocos2d::extension::CCTableView* table,
                          cocos2d::extension::CCTableViewCell* cell) override;
    cocos2d::CCSize tableCellSizeForIndex(cocos2d::extension::CCTableView* table, unsigned int idx) override;
    cocos2d::extension::CCTableViewCell* tableCellAtIndex(cocos2d::extension::CCTableView* table,
                                                          unsigned int idx) override;
    unsigned int numberOfCellsInTableView(cocos2d::extension::CCTableView* table) override;

    // The list order: a higher hire currency first.
    static bool friendSortByStatus(const Friend& a, const Friend& b);
    // Sorts the friends as the list shows them.
    static void sortFriends(std::vector<Friend>& friends);
    // The refusal tip of hiring the friend, or null when the player can pay.
    static const char* hireRefusal(const Characters& player, int currency, int cost);
    // The refusal tip of a friend's record that cannot be hired as it stands, or null: a hero
    // the fight could not field (none, robot 0, no game-data row, no hero id) would be paid for
    // and left out; a record without its price, or whose hero is another player's, would be
    // charged other than it shows. Logged with the friend's id.
    static const char* recordRefusal(const Friend& record);

    void onBack(cocos2d::CCObject* sender, unsigned int event);
    void onSkip(cocos2d::CCObject* sender, unsigned int event);
    void exitButtonCallBack(cocos2d::CCObject* sender, unsigned int event);
    void friendButtonCallBack(cocos2d::CCObject* sender, unsigned int event);
    void onHttpResponse(cocos2d::extension::CCHttpClient* client,
                        cocos2d::extension::CCHttpResponse* response);
    void onHttpRequestFriend(cocos2d::extension::CCHttpClient* client,
                             cocos2d::extension::CCHttpResponse* response);

    // State, for tests and diagnostics.
    const std::vector<Friend>& getFriends() const { return m_friendlist; }
    cocos2d::CCNode* getRootNode() const { return mRootNode; }
    cocos2d::extension::CCTableView* getTableView() const { return mTableView; }
    cocos2d::CCNode* getFindButton() const { return mFindButton; }

private:
    // Hands the stage and a friend (or none, with the currency of its fee) to the battle scene
    // and closes every dialog.
    void startFight(const RobotF* hired, int hireCurrency = 0);
    // Whether a world point lies on one of the picker's buttons or on a row of its table.
    bool onButtonOrRow(const cocos2d::CCPoint& world) const;
    cocos2d::CCNode* wireButton(int tag, cocos2d::extension::SEL_CCControlHandler handler);

    cocos2d::CCNode* mRootNode = nullptr;  // child of the layer
    cocos2d::extension::CCTableView* mTableView = nullptr;
    GetFriendsResp mFriendsReply;
    std::vector<Friend> m_friendlist;
    scenes_scenes mSceneInfo;
    cocos2d::CCNode* mFindButton = nullptr;
};
