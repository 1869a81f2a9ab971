#pragma once
// The daily challenge: three kinds of challenge fight in four difficulties each. The server
// keeps per kind today's fights and the cool-down between two fights; the game data gives
// the daily limit, each difficulty's unlock level and energy cost, and the reset price. A
// used-up kind is reset for premium coin within the day's resets. Made from the sos/status
// reply its opener fetched (SosLayer::show); a fight goes to the battle scene and "EnterSos"
// brings fresh counts. Main thread only.
#include "WzLayer.h"
#include "mesk.pb.h"

#include <array>
#include <string>

namespace cocos2d {
namespace extension {
class CCHttpClient;
class CCHttpResponse;
}  // namespace extension
}  // namespace cocos2d
class WzConfirmDialog;

// One challenge kind.
struct sBtnTypeInfo {
    int iSosType = 0;
    int iunLockid = 0;  // difficulties unlocked, only ever raised
    int iFightedTimes = 0;
    int iMaxTimes = 0;
    int iColdTime = 0;
};

class SosLayer : public WzLayer {
public:
    static constexpr const char* kSceneFile = "ccb/sos.ccbi";
    enum Tag {
        kCloseButton = 2,
        kHardPanel = 3,
        kKindPanel = 4,
        kResetButton = 14,
        kBackButton = 5,
        kTitle = 40,
        kDescription = 38,
        kCaption = 20,
        kFightsLeft = 21,
        kCountdown = 13,
        kCountdownCaption = 12,
        // On a difficulty button.
        kCostCaptionTag = 101,
        kEnergyIconTag = 102,
        kCostTag = 103,
        kLockTag = 104,
    };
    static constexpr int kHardButtons[4] = {22, 26, 30, 34};
    static constexpr int kTouchPriority = -9;
    static constexpr int kCounterResetSos = 8;
    static constexpr const char* kNoEnergyTip = "体力不足";
    static constexpr const char* kCooldownTip = "冷却时间未到";
    static constexpr const char* kNoHeroTip = "无上阵英雄";
    static constexpr const char* kLockFormat = "玩家等级达到%d解锁";
    // A locked kind the game data has no challenge for.
    static constexpr const char* kNotOpenTip = "暂未开放";
    static constexpr const char* kResetLineFormat = "(今日重置次数:%d/%d)";
    // The VIP level named when the game data names none.
    static constexpr int kFallbackResetVip = 1;

    static SosLayer* create(GetSosStatusResp* reply);
    // The campaign map's and the missions screen's entry: framed over them with tag 2.
    static constexpr int kDialogTag = 2;
    static SosLayer* show(const GetSosStatusResp& reply);
    ~SosLayer() override;

    bool ccTouchBegan(cocos2d::CCTouch* touch, cocos2d::CCEvent* event) override;
    void registerWithTouchDispatcher() override;

    void GoldBoxButtonCallBack(cocos2d::CCObject* sender, unsigned int event);
    void FlyPigButtonCallBack(cocos2d::CCObject* sender, unsigned int event);
    void LanbiBoxButtonCallBack(cocos2d::CCObject* sender, unsigned int event);
    void HardOneButtonCallBack(cocos2d::CCObject* sender, unsigned int event);
    void HardTwoButtonCallBack(cocos2d::CCObject* sender, unsigned int event);
    void HardThreeButtonCallBack(cocos2d::CCObject* sender, unsigned int event);
    void HardFourButtonCallBack(cocos2d::CCObject* sender, unsigned int event);
    void BuyBtnCall(cocos2d::CCObject* sender, unsigned int event);
    void CallBtnCall(cocos2d::CCObject* sender, unsigned int event);
    void cancelButtonCallBack(cocos2d::CCObject* sender, unsigned int event);
    void oKButtonCallBack(cocos2d::CCObject* sender, unsigned int event);
    void updateSosData(cocos2d::CCObject* object);
    void OnSynchroTime(cocos2d::CCObject* object);
    void timeup(float dt);

    void onHttpRequestSos(cocos2d::extension::CCHttpClient* c, cocos2d::extension::CCHttpResponse* r);
    void onHttpRequestSosBattle(cocos2d::extension::CCHttpClient* c, cocos2d::extension::CCHttpResponse* r);
    void onHttpRequestSosBuy(cocos2d::extension::CCHttpClient* c, cocos2d::extension::CCHttpResponse* r);

    // "%02d:%02d" of minutes and seconds; empty from an hour on.
    static std::string secondToTime(int seconds);
    // The VIP level that allows challenge resets, from the game data.
    static int resetVipLevel();
    // The level that unlocks a difficulty (0 to 3) of a slot's kind: from the status's challenge
    // or, where the status left it out, from the game data's row of that kind and difficulty;
    // 0 when there is none.
    int unlockLevel(int slot, int difficulty) const;
    // The price of resetting the kind of a slot: what the server charged last for it, else
    // the game data's price of its first difficulty.
    int resetPrice(int slot) const;

    // What the screen holds (tests and diagnostics).
    const sBtnTypeInfo& kind(int slot) const { return m_sBtnTypeInfo[slot]; }
    int selectType() const { return m_iSelectType; }
    int fightSosId() const { return m_iFightSosId; }
    cocos2d::CCNode* getSceneRoot() const { return sceneRoot; }
    cocos2d::CCNode* hardPanel() const { return m_pHardPanel; }
    cocos2d::CCNode* kindPanel() const { return m_pKindPanel; }
    WzConfirmDialog* resetDialog() const { return m_pResetDialog; }

private:
    SosLayer();
    bool initInfo(const GetSosStatusResp& reply);
    void httpSosInfo(const GetSosStatusResp& reply);
    void initBtnInfo();
    void initTextInfo();
    void SetButtonStatus(int n);
    void setInfo(int n);
    void setColdTimeShow(int n);
    void chooseKind(int slot, cocos2d::CCObject* sender);
    void chooseHard(int d, cocos2d::CCObject* sender);
    void resetFlow();
    void closeResetDialog();
    static int slotOf(int sosType);

    std::array<sBtnTypeInfo, 4> m_sBtnTypeInfo;
    int m_iSosIds[4][4] = {};
    int m_iEnergyCost[4][4] = {};
    int m_iCharged[4] = {};  // costLan of the kind's last reset, 0 before one
    int m_iSelectType = 2;
    int m_sentResetType = 0;  // sosType of the reset in flight
    int m_iFightSosId = 0;
    bool m_bBobbing[3] = {};
    bool m_bTextsMade = false;
    WzConfirmDialog* m_pResetDialog = nullptr;  // retained while open
    cocos2d::CCNode* sceneRoot = nullptr;       // children of the screen
    cocos2d::CCNode* m_pHardPanel = nullptr;
    cocos2d::CCNode* m_pKindPanel = nullptr;
};
