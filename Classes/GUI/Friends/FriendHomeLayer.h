#pragma once
// A visited player's home: the map background, the player's name, level, experience, fight
// power and leader icon, and up to eight lineup heroes standing on a 4 x 2 grid (a longer
// lineup fills the eight slots; the rest stays off the grid). From here the player robs
// (through the action panel FriendHomeTipsLayer), asks for or ends the friendship, and opens
// the card of a standing hero. Opened framed (tag 2) by a friend-list row from the visit
// reply, which it copies; refreshes itself when "EnterFriendHome" reports a rob fight's end.
// Main thread only.
#include "FriendRecords.h"
#include "WzLayer.h"
#include "mesk.pb.h"

#include <array>

namespace cocos2d {
namespace extension {
class CCHttpClient;
class CCHttpResponse;
}  // namespace extension
}  // namespace cocos2d

class FriendHomeLayer : public WzLayer {
public:
    static constexpr const char* kSceneFile = "ccb/friendshome.ccbi";
    enum Tag {
        kBackButton = 1,
        kShitButton = 2,
        kHeartButton = 3,
        kRobButton = 4,
        kAskButton = 5,
        kCloseButton = 6,
        kFightPower = 7,
        kShitCount = 8,
        kHeartCount = 9,
        kName = 10,
        kMaleSign = 11,
        kFemaleSign = 12,
        kEndButton = 25,
    };
    static constexpr int kTouchPriority = -20;
    static constexpr int kSlots = 8;
    static constexpr int kSlotsPerRow = 4;
    static constexpr int kRobEnergyNeeded = friendrules::kRobEnergyNeeded;
    static constexpr int kRobLevel = 12;
    static constexpr const char* kNoRobEnergyTip = "气力不足，不能打劫";
    static constexpr const char* kNoEnemyTip = "对方没有上阵英雄";
    static constexpr const char* kNoHeroTip = "无上阵英雄";
    static constexpr const char* kLevelTip = "12级开启";
    static constexpr const char* kFullTip = "好友数量已达上限";
    static constexpr const char* kBrokenTip = "失联好友关系";
    static constexpr const char* kAskedTip = "已发送好友邀请";

    // The reply may be freed after the call; null when the home cannot be built.
    static FriendHomeLayer* create(VisitResp* reply, bool friendListFull);
    ~FriendHomeLayer() override;

    bool ccTouchBegan(cocos2d::CCTouch* touch, cocos2d::CCEvent* event) override;
    void ccTouchEnded(cocos2d::CCTouch* touch, cocos2d::CCEvent* event) override;
    void registerWithTouchDispatcher() override;

    void BackBtnCall(cocos2d::CCObject* sender, unsigned int event);
    void CloseBtnCall(cocos2d::CCObject* sender, unsigned int event);
    void RobBtnCall(cocos2d::CCObject* sender, unsigned int event);
    void HeartBtnCall(cocos2d::CCObject* sender, unsigned int event);
    void BianbianBtnCall(cocos2d::CCObject* sender, unsigned int event);
    void FriendStatusBtnCall(cocos2d::CCObject* sender, unsigned int event);
    // "BtnType" and "EnterFriendHome".
    void HandleBtnStatus(cocos2d::CCObject* object);
    void upDateData(cocos2d::CCObject* object);
    void updateCdTime(float dt);

    void onHttpRequestBreakFriend(cocos2d::extension::CCHttpClient* c, cocos2d::extension::CCHttpResponse* r);
    void onHttpRequestAddFriend(cocos2d::extension::CCHttpClient* c, cocos2d::extension::CCHttpResponse* r);
    void onHttpRequestHome(cocos2d::extension::CCHttpClient* c, cocos2d::extension::CCHttpResponse* r);

    // The figure position of a slot and the slot a point hits (-1: none), for a window size.
    static cocos2d::CCPoint slotPosition(int slot, const cocos2d::CCSize& window);
    static bool slotContains(int slot, const cocos2d::CCSize& window, const cocos2d::CCPoint& point);

    // What the home holds (tests and diagnostics).
    cocos2d::CCNode* getSceneRoot() const { return sceneRoot; }
    int heroId(int slot) const { return slot >= 0 && slot < kSlots ? heroIds[slot] : 0; }
    const RobotF* robot(int slot) const { return slot >= 0 && slot < kSlots ? &robots[slot] : nullptr; }
    cocos2d::CCNode* figure(int slot) const { return slot >= 0 && slot < kSlots ? figures[slot] : nullptr; }
    int robCount() const { return reply.robcount(); }
    int robCD() const { return robCd; }
    bool isFriend() const { return friendFlag; }
    bool ownHome() const { return own; }
    int lastOpenedSlot() const { return lastSlot; }
    int hearts() const { return friendHearts; }
    int shits() const { return friendShits; }

private:
    FriendHomeLayer() = default;
    bool initInfo(const VisitResp& visit, bool full);
    void initHero(int heroId, int slot);
    void removeFigures();
    void startCountdown();
    cocos2d::CCNode* node(int tag) const;

    VisitResp reply;  // copy of the visit
    bool listFull = false;
    bool own = false;
    bool friendFlag = false;
    int robCd = 0;
    int friendHearts = 0;
    int friendShits = 0;
    int lastSlot = 0;
    int lineupSize = 0;
    std::array<int, kSlots> heroIds{};
    std::array<RobotF, kSlots> robots;
    std::array<cocos2d::CCNode*, kSlots> figures{};  // children of the home
    cocos2d::CCNode* sceneRoot = nullptr;            // child of the home
};
