#pragma once
// The rob screen: three players the server picked as targets, each with the award a rob
// brings; a press and hold on a target shows its fight power and fightable heroes. A rob
// needs 4 rob energy (a client value, as on the friend's home), a rob left today and no
// cool-down; the cool-down can be skipped for premium coin. Also shows the player's rob coins
// and fight power, asks for new targets and opens the rob-coin shop. Made from the
// social/robTargets reply its opener fetched (CCRobLayer::show); fetches new targets when a
// rob fight's end arrives ("EnterFriendHome"). Main thread only.
#include "FriendRecords.h"
#include "WzLayer.h"
#include "mesk.pb.h"

#include <array>
#include <string>
#include <utility>

namespace cocos2d {
class CCSprite;
namespace extension {
class CCHttpClient;
class CCHttpResponse;
}  // namespace extension
}  // namespace cocos2d
class WzConfirmDialog;

// One rob target; zeros and empty when the reply brought none for its card.
struct sPlayerInfo {
    int iCharId = 0;
    int iLevel = 0;
    int iLeaderXmlId = 0;
    int iFightPower = 0;
    int iAwardType = 0;
    int iAwardXmlId = 0;
    std::string sNickName;
};

class CCRobLayer : public WzLayer {
public:
    static constexpr const char* kSceneFile = "ccb/rob.ccbi";
    // The target panel's title frame; the screen loads it and lets go of it only if it did.
    static constexpr const char* kInfoSheet = "person/person.plist";
    enum Tag {
        kStripLeft = 4,
        kStripMiddle = 5,
        kStripRight = 6,
        kRobCoins = 8,
        kShopButton = 10,
        kFightPower = 12,
        kRobs = 14,
        kCooldownCaption = 15,
        kCooldown = 16,
        kSkipButton = 17,
        kChangeButton = 18,
        kCardBase = 19,  // + target 0 to 2
        kCloseButton = 999,
        // In a card.
        kCardLevelPlace = 4,
        kCardName = 5,
        kCardRobButton = 9,
        kCardLevel = 11,
        // Made by the screen.
        kAwardBase = 25,   // on the scene root
        kFigureBase = 22,  // on the screen
    };
    static constexpr int kTargets = 3;
    static constexpr int kHeroesPerTarget = 6;
    static constexpr int kTouchPriority = -9;
    static constexpr int kRobEnergyNeeded = friendrules::kRobEnergyNeeded;
    static constexpr int kMapId = 1001;
    static constexpr const char* kNoRobEnergyTip = "气力不足";
    static constexpr const char* kCooldownTip = "打劫时间未到";
    static constexpr const char* kNoLanTip = "兰币不足";
    static constexpr const char* kSkipText = "确定要立即进入战斗吗？";
    // OK on a skip whose cool-down ran out, or whose price changed, under the confirmation.
    static constexpr const char* kCooldownOverTip = "冷却时间已到，无需花费";
    static constexpr const char* kPriceChangedTip = "价格已变化，请重新确认";

    // The screen from a robTargets reply (read during the call), or null.
    static CCRobLayer* create(SocialFindRobTargetResp* reply);
    // The campaign map's and the missions screen's entry: the screen framed over them, tag 2.
    static constexpr int kDialogTag = 2;
    static CCRobLayer* show(const SocialFindRobTargetResp& reply);
    ~CCRobLayer() override;

    bool ccTouchBegan(cocos2d::CCTouch* touch, cocos2d::CCEvent* event) override;
    void ccTouchMoved(cocos2d::CCTouch* touch, cocos2d::CCEvent* event) override;
    void ccTouchEnded(cocos2d::CCTouch* touch, cocos2d::CCEvent* event) override;
    void ccTouchCancelled(cocos2d::CCTouch* touch, cocos2d::CCEvent* event) override;
    void registerWithTouchDispatcher() override;

    void onRobBtnCall1(cocos2d::CCObject* sender, unsigned int event);
    void onRobBtnCall2(cocos2d::CCObject* sender, unsigned int event);
    void onRobBtnCall3(cocos2d::CCObject* sender, unsigned int event);
    void onRightRepeatSetBtnCall(cocos2d::CCObject* sender, unsigned int event);
    void oKRightEnterBack(cocos2d::CCObject* sender, unsigned int event);
    void onChangeBtnCall(cocos2d::CCObject* sender, unsigned int event);
    void onChangeaward(cocos2d::CCObject* sender, unsigned int event);
    void onCloseBtnCall(cocos2d::CCObject* sender, unsigned int event);
    void upDateData(cocos2d::CCObject* object);
    void updateCdTime(float dt);

    void onHttpRequestRob(cocos2d::extension::CCHttpClient* c, cocos2d::extension::CCHttpResponse* r);
    void onHttpReuqestDajie(cocos2d::extension::CCHttpClient* c, cocos2d::extension::CCHttpResponse* r);
    void onHttpResetCD(cocos2d::extension::CCHttpClient* c, cocos2d::extension::CCHttpResponse* r);
    void onHttpRequestShopping(cocos2d::extension::CCHttpClient* c, cocos2d::extension::CCHttpResponse* r);

    // What the screen holds (tests and diagnostics).
    const sPlayerInfo& target(int i) const { return m_robTargets[i]; }
    int heroCount(int i) const;
    int robCD() const { return m_iRobCD; }
    cocos2d::CCNode* getSceneRoot() const { return sceneRoot; }
    cocos2d::CCSprite* heroInfoPanel() const { return m_pHeroInfoPanel; }
    WzConfirmDialog* skipDialog() const { return m_pSkipDialog; }
    cocos2d::CCNode* card(int i) const;

private:
    CCRobLayer();
    bool init(const SocialFindRobTargetResp& reply);
    void takeReply(const SocialFindRobTargetResp& reply);
    void initLabel();
    void initBtn();
    void initSpr();
    void createInfoPanel();
    void setAwardInfo(bool refresh);
    void showCooldown();
    void closeSkipDialog();
    void rob(int i, cocos2d::CCObject* sender);
    cocos2d::CCRect holdRect(int i) const;
    void showHeroInfo(int i);
    void hideHeroInfo();
    cocos2d::CCNode* node(int tag) const;

    std::array<sPlayerInfo, kTargets> m_robTargets;
    std::array<std::array<std::pair<int, int>, kHeroesPerTarget>, kTargets> m_targetHeroes{};
    int m_iRobCD = 0;
    int m_iRobLeftTimes = 0;
    int m_iRobTotalTimes = 0;
    int m_iResetNeedLanCoin = 0;
    int m_iSentRobTarget = 0;   // the player of the rob in flight
    int m_iSkipShownPrice = 0;  // the price the open skip confirmation shows
    int m_iShownCard = -1;
    bool m_loadedInfoSheet = false;                 // kInfoSheet was not loaded before the screen
    cocos2d::CCSprite* m_pHeroInfoPanel = nullptr;  // retained; lives in the tip container
    WzConfirmDialog* m_pSkipDialog = nullptr;       // retained while open
    cocos2d::CCNode* sceneRoot = nullptr;           // child of the screen
};
