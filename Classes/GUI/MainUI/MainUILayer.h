#pragma once
// The main hub proper, inside MainLayer: built from "ccb/mainui.ccbi" over a sky with
// mountain particles and shooting stars. It shows the player panel (leader head, level, VIP
// level, nickname, experience bar), the currency and energy bars with their recovery
// countdowns, the online reward with its countdown, badge marks from every reply header, up
// to eight lineup heroes standing on the ground with padlocks on the slots not yet open, and
// the friend requests one at a time. Its buttons open every other screen, some after a
// request whose reply the screen needs.
//
// The hub grants the recovered energy and rob-energy points (one per 300 s while below the
// maximum); the top bar only counts the same countdowns (StaminaCountdown). It reads and
// changes the stored login reply in place. Observers of "UPDATE_UIINFO" and "UPDATE_WARN"
// only read their UserInfoParam (the poster autoreleases it). Main thread only.
#include "FriendRequestInfo.h"
#include "StaminaCountdown.h"
#include "WzLayer.h"
#include "mesk.pb.h"

#include <array>
#include <functional>
#include <memory>
#include <vector>

namespace cocos2d {
class CCNode;
class CCProgressTimer;
namespace extension {
class CCHttpClient;
class CCHttpResponse;
}  // namespace extension
}  // namespace cocos2d

class MainUILayer : public WzLayer {
public:
    static constexpr const char* kSceneFile = "ccb/mainui.ccbi";
    static constexpr const char* kFriendWindowFile = "ccb/window.ccbi";
    // Tags of "ccb/mainui.ccbi": the contract with the scene file.
    enum Tag {
        kHeroesButton = 1,
        kSkillsButton = 2,
        kSummonButton = 4,
        kBagButton = 8,
        kMissionsButton = 16,
        kFriendsButton = 32,
        kCollectionButton = 64,
        kSettingsButton = 128,
        kShopButton = 256,
        kMapButton = 130,
        kSignInButton = 33,
        kMailButton = 500,
        kActivitiesButton = 505,
        kOnlineRewardButton = 502,
        kOnlineRewardLabel = 504,
        kNoRewardLeftMark = 506,
        kCurrencyGroup = 150,
        kGoldAddA = 11,
        kGoldAddB = 13,
        kGoldLabel = 20,
        kLancoinLabel = 21,
        kEnergyGroup = 151,
        kRobEnergyAddA = 13,
        kRobEnergyAddB = 15,
        kEnergyAddA = 14,
        kEnergyAddB = 16,
        kEnergyLabel = 22,
        kRobEnergyLabel = 23,
        kEnergyCountdown = 2000,
        kRobEnergyCountdown = 2001,
        kCountdownLabel = 1,
        kPortraitFrame = 152,
        kLevelLabel = 153,
        kVipLabel = 154,
        kNicknameLabel = 155,
        kExpLabel = 156,
        kExpBarPlace = 157,
        kGenderMark = 170,
        // Nodes the hub adds to the scene root.
        kLeaderHead = 1503,
        kExpBar = 1215,
        kMaleMark = 171,
        kMailFlash = 19000,
        kRewardFlash = 19001,
        // Padlocks: children of the hub, slot + 200.
        kPadlockBase = 200,
    };
    // Badge marks, nodes 1990 to 1998 of the scene root.
    enum Badge {
        kMailBadge = 1990,
        kPropsBadge = 1991,
        kLabBadge = 1992,
        kMissionBadge = 1993,
        kSocialBadge = 1994,
        kCollectionBadge = 1995,
        kComposeBadge = 1996,
        kEvolveBadge = 1997,
        kSignBadge = 1998,
    };
    // The friend-request window's tags (in "ccb/window.ccbi").
    enum WindowTag {
        kWindowPanel = 7,
        kWindowAccept = 20,
        kWindowRefuse = 19,
        kWindowPortrait = 1,
        kWindowNickname = 3,
    };
    static constexpr int kSlots = 8;
    static constexpr int kShopLevel = 7;
    static constexpr int kDefaultLeader = 11011;
    static constexpr int kOnlineRewardStart = 300;
    static constexpr int kPadlockZ = 2;
    static constexpr int kFigureZ = 2;
    static constexpr int kFriendWindowZ = 10;
    static constexpr const char* kShopTip = "7级开启";
    static constexpr const char* kEnergyFullTip = "体力已满！";
    static constexpr const char* kRobEnergyFullTip = "气力已满！";
    static constexpr const char* kNoRewardTip = "今日奖励已领完";
    static constexpr const char* kRewardTakenTip = "奖励已领取";

    static MainUILayer* create();
    MainUILayer();
    ~MainUILayer() override;
    bool init() override;
    void onEnter() override;
    void update(float dt) override;
    bool ccTouchBegan(cocos2d::CCTouch* pTouch, cocos2d::CCEvent* pEvent) override;
    void ccTouchMoved(cocos2d::CCTouch* pTouch, cocos2d::CCEvent* pEvent) override;
    void ccTouchEnded(cocos2d::CCTouch* pTouch, cocos2d::CCEvent* pEvent) override;
    void ccTouchCancelled(cocos2d::CCTouch* pTouch, cocos2d::CCEvent* pEvent) override;
    void registerWithTouchDispatcher() override;

    // Feature buttons.
    void personButtonCallBack(cocos2d::CCObject* sender, unsigned int event);
    void propButtonCallBack(cocos2d::CCObject* sender, unsigned int event);
    void summonButtonCallBack(cocos2d::CCObject* sender, unsigned int event);
    void bagButtonCallBack(cocos2d::CCObject* sender, unsigned int event);
    void robButtonCallBack(cocos2d::CCObject* sender, unsigned int event);
    void friendButtonCallBack(cocos2d::CCObject* sender, unsigned int event);
    void collectionButtonCallBack(cocos2d::CCObject* sender, unsigned int event);
    void settingButtonCallBack(cocos2d::CCObject* sender, unsigned int event);
    void onShopingButtonCallBack(cocos2d::CCObject* sender, unsigned int event);
    void onEnterMap(cocos2d::CCObject* sender, unsigned int event);
    void onMessage(cocos2d::CCObject* sender, unsigned int event);
    void addCheckButtonCallBack(cocos2d::CCObject* sender, unsigned int event);
    void activityButtonCallBack(cocos2d::CCObject* sender, unsigned int event);
    void questEnterPerson(cocos2d::CCObject* object);

    // Replies that open screens.
    void onHttpRequestSummon(cocos2d::extension::CCHttpClient* client,
                             cocos2d::extension::CCHttpResponse* response);
    void onHttpRequestFriend(cocos2d::extension::CCHttpClient* client,
                             cocos2d::extension::CCHttpResponse* response);
    void onHttpRequestCollect(cocos2d::extension::CCHttpClient* client,
                              cocos2d::extension::CCHttpResponse* response);
    void onHttpRequestShopping(cocos2d::extension::CCHttpClient* client,
                               cocos2d::extension::CCHttpResponse* response);
    void onHttpRequestCheck(cocos2d::extension::CCHttpClient* client,
                            cocos2d::extension::CCHttpResponse* response);

    // Live state: panel, bars, countdowns, online reward.
    void initPersonInfo();
    void updateHeadIMG(cocos2d::CCObject* heroId);
    void initUpInfo();
    void updateUIInfo(cocos2d::CCObject* param);
    void OnSynchroTime(cocos2d::CCObject* seconds);
    void upBattleData(cocos2d::CCObject* object);
    void drawOnLineAward(cocos2d::CCObject* object);
    void onAwardOnline(cocos2d::CCObject* sender, unsigned int event);
    void onHttpRequestonlineAward(cocos2d::extension::CCHttpClient* client,
                                  cocos2d::extension::CCHttpResponse* response);
    void oKButtonCallBack(cocos2d::CCObject* sender, unsigned int event);
    void onAddLanGlod(cocos2d::CCObject* sender, unsigned int event);
    void onAddPower(cocos2d::CCObject* sender, unsigned int event);
    void onAddSugar(cocos2d::CCObject* sender, unsigned int event);

    // Badges and animations.
    void updateMessageWarn(cocos2d::CCObject* param);
    void updateMessageIconAction();
    void hornAni();
    void showFlashStarAni();

    // Standing heroes.
    void initHero(int heroId, int slot);
    void refreshStand(cocos2d::CCObject* object);

    // Friend requests.
    void AccessFriendquest(cocos2d::CCObject* object);
    void onHttpRequestaddFriendList(cocos2d::extension::CCHttpClient* client,
                                    cocos2d::extension::CCHttpResponse* response);
    void showFriendDialog();
    void onAgreeCallBack(cocos2d::CCObject* sender, unsigned int event);
    void onNoAgreeCallBack(cocos2d::CCObject* sender, unsigned int event);
    void onHttpRequestFriendResult(cocos2d::extension::CCHttpClient* client,
                                   cocos2d::extension::CCHttpResponse* response);

    // Guide and new-function starts.
    void setNewGuide();
    void onEnterGuide(cocos2d::CCObject* object);
    void onNewFounction(cocos2d::CCObject* object);
    // The hero the evolution guide (13) walks through: the first of the player's heroes,
    // within the level's hero limit, that can evolve now; 0 when none can.
    static int evolvableHeroForGuide(const LoginResp& login);
    // The hub button that a guide's first step points at, or 0 for the guides that begin on
    // other screens (the hub does not start those).
    static int guideEntryButton(int guide);

    // Slot geometry for a window of w x h (design units).
    static cocos2d::CCPoint standPoint(int slot, const cocos2d::CCSize& window);
    static cocos2d::CCRect touchBox(int slot, const cocos2d::CCSize& window);
    // Experience bar percentage: exp of next (0 or less: a full bar, never a division by zero).
    static float experiencePercent(int exp, int next);

    // State, for tests and diagnostics.
    cocos2d::CCNode* getSceneRoot() const { return sceneRoot; }
    cocos2d::CCNode* getFigure(int slot) const { return figures[static_cast<size_t>(slot)]; }
    int getSlotRobotId(int slot) const { return slotRobotIds[static_cast<size_t>(slot)]; }
    const StaminaCountdown& getEnergyCountdown() const { return energy; }
    const StaminaCountdown& getRobEnergyCountdown() const { return robEnergy; }
    int getOnlineRewardCountdown() const { return onlineRewardCountdown; }
    cocos2d::CCNode* getFriendWindow() const { return friendWindow; }
    // Nothing stands over the hub: no dialog, no tip dialog, no campaign map, and the hub is
    // on the running scene.
    bool isUncovered() const;
    const std::vector<FriendRequestInfo>* getFriendRequests() const { return friendRequests.get(); }
    bool isFriendFetchInFlight() const { return friendFetchInFlight; }
    cocos2d::CCProgressTimer* getExpBar() const { return expBar; }

private:
    using Pool = StaminaCountdown::Pool;
    void readScene();
    void initMenu();
    void initleftMenu();
    void wire(cocos2d::CCNode* parent, int tag,
              void (MainUILayer::*handler)(cocos2d::CCObject*, unsigned int));
    void guideHook();
    void applyBadges(const RespHead& head);
    void showBadge(int tag, bool shown);
    void standPass();
    void padlockPass();
    void clearFigures();
    bool touchHero(const cocos2d::CCPoint& world);
    bool touchPadlock(const cocos2d::CCPoint& world);
    cocos2d::CCNode* groupChild(int group, int tag) const;
    StaminaCountdown& countdown(Pool pool) { return pool == StaminaCountdown::kEnergy ? energy : robEnergy; }
    cocos2d::CCNode* countdownNode(Pool pool) const;
    void startCountdown(Pool pool, float value);
    void stopCountdown(Pool pool);
    void tickPool(Pool pool);
    void drawBars();
    void fullTip(cocos2d::CCObject* sender, const char* text);
    void setOnlineRewardButtonEnabled(bool enabled);
    // A claim that granted nothing: the button stays off and unlit until the hub is built again.
    void onlineRewardFailed();
    void closeFriendWindow();
    void answerFriend(const char* action);
    // A reply to a screen that has left the stage opens nothing.
    bool onStage() const { return isRunning(); }

    cocos2d::CCNode* goldLabel = nullptr;  // in the node tree, not owned
    cocos2d::CCNode* lancoinLabel = nullptr;
    cocos2d::CCNode* energyLabel = nullptr;
    cocos2d::CCNode* robEnergyLabel = nullptr;
    cocos2d::CCProgressTimer* expBar = nullptr;
    LoginResp* login = nullptr;  // the stored login reply, not owned
    cocos2d::CCNode* sceneRoot = nullptr;
    StaminaCountdown energy{StaminaCountdown::kEnergy};
    StaminaCountdown robEnergy{StaminaCountdown::kRobEnergy};
    SecondTicker ticker;
    int onlineRewardCountdown = kOnlineRewardStart;
    cocos2d::CCNode* onlineRewardLabel = nullptr;
    cocos2d::CCNode* energyCountdownLabel = nullptr;
    cocos2d::CCNode* robEnergyCountdownLabel = nullptr;
    std::array<cocos2d::CCNode*, kSlots> figures{};  // children of the hub
    std::array<int, kSlots> slotRobotIds{};
    cocos2d::CCNode* friendWindow = nullptr;  // child of the hub
    std::unique_ptr<std::vector<FriendRequestInfo>> friendRequests;
    bool friendFetchInFlight = false;
    int answeredCharId = 0;  // the asker of the answer in flight
    int pendingRewardCurrency = 0;
};
