#pragma once
// The game's modal dialog: a full-window layer that dims the screen (WzMaskLayer), shows a
// panel with pictures, texts and one or two buttons, swallows every touch that misses its
// buttons, and closes itself or calls back the screen that opened it.
//
// Every dialog puts itself into the root layer's floating-tip container when it is made,
// above the screens and stacked dialogs; the container owns it from then on. It goes when a
// handler removes it (removeDialog, or the default handlers, which remove only their own
// dialog), or, for the scene-file panels, when the player touches outside the close panel.
// Two kinds:
// - built in code on the background frame "sell_bg.png" (item and hero purchase, received
//   reward, friend's gift) and the VIP hint (panel 10 of "ccb/window.ccbi");
// - createMainUIDialog: the panels of "ccb/window.ccbi": the three premium-coin exchanges
//   (which talk to the server themselves), the online-award claim, the generic confirmation
//   panels and the decomposition result.
// A factory whose background, scene file or panel is missing logs one line and returns null,
// so no dialog ever stands without a way to close it. Handlers are borrowed: the target must
// outlive the dialog or close it. Main thread only.
#include "extensions/GUI/CCControlExtension/CCControl.h"
#include "layers_scenes_transitions_nodes/CCLayer.h"

#include <cstdint>
#include <functional>
#include <string>

namespace cocos2d {
class CCSprite;
namespace extension {
class CCControlButton;
class CCHttpClient;
class CCHttpResponse;
}  // namespace extension
}  // namespace cocos2d

// The first argument of createMainUIDialog; 4 and above open the generic panel value - 2.
enum _MainUIDialogType {
    kMainUILanToGold = 0,
    kMainUILanToEnergy = 1,
    kMainUILanToRobEnergy = 2,
    kMainUIOnlineAward = 3,
    kMainUITwoTexts = 6,
    kMainUIDecompose = 8,
    kMainUIDecomposeObtain = 10,
    kMainUIPictureAndTexts = 11,
};

class WzConfirmDialog : public cocos2d::CCLayer {
public:
    using Handler = cocos2d::extension::SEL_CCControlHandler;

    static constexpr int kConstructedTouchPriority = -128;
    static constexpr int kTouchPriority = -10129;
    static constexpr int kVipZOrder = 1000;
    // Kind codes of the exchange and award dialogs (0 for every other dialog).
    static constexpr int kKindLanToGold = 1001;
    static constexpr int kKindLanToEnergy = 1002;
    static constexpr int kKindLanToRobEnergy = 1003;
    static constexpr int kKindOnlineAward = 1004;

    // Art and layout of the dialogs built in code.
    static constexpr const char* kBackgroundFrame = "sell_bg.png";
    static constexpr const char* kOkFrame = "yes_btn.png";
    static constexpr const char* kCancelFrame = "cancel_btn.png";
    static constexpr const char* kReceiveFrame = "receive_btn.png";
    static constexpr const char* kRewardIconFrame = "gold.png";
    static constexpr const char* kHeroCurrencyFile = "main/gold.png";
    static constexpr const char* kRobEnergyIconFrame = "sugar_icon.png";
    static constexpr const char* kTextFont = "FZLTHJW--GB1-0";
    static constexpr const char* kNumberFont = "Arial-BoldMT";
    static constexpr float kButtonWidth = 148;
    static constexpr float kButtonHeight = 75;

    // The scene file of the panels and its tags: the contract with "ccb/window.ccbi".
    static constexpr const char* kSceneFile = "ccb/window.ccbi";
    enum SceneTag {
        kOnlineAwardPanel = 1,
        kGoldPanel = 3,
        kEnergyPanel = 5,
        kVipPanel = 10,
        // In a panel.
        kPicture1Tag = 1,
        kPicture2Tag = 2,
        kText1Tag = 3,
        kText2Tag = 4,
        kCancelTag = 19,
        kOkTag = 20,
        kText3Tag = 30,
        // In the exchange panels and the VIP panel.
        kCostTag = 1,
        kGainTag = 2,
        kTimesTag = 3,
        kVipTextTag = 2,
        kClaimButtonTag = 1,
    };

    // Texts.
    static constexpr const char* kCostText = "花费";
    static constexpr const char* kRewardTakenTip = "奖励已领取";
    static constexpr const char* kVipTextFormat = "达到VIP%d 可获得更多次数";
    static constexpr const char* kTimesFormat = "(今日可兑换次数:%s)";
    static constexpr const char* kGoldCost = "10";
    static constexpr const char* kGoldGain = "10000";
    static constexpr const char* kGoldTip = "兑换成功！";
    static constexpr const char* kEnergyTip = "体力已充满！";
    static constexpr const char* kRobEnergyTip = "气力已充满！";
    static constexpr const char* kSpendReason = "兰钻兑换气力体力金币";
    static constexpr const char* kSpendCurrency = "兰钻";
    // What a confirmation showed changed under it (keepShown's usual tip).
    static constexpr const char* kShownChangedTip = "信息已变化，请重新选择";
    static constexpr const char* kEnergyFullTip = "体力已满！";
    static constexpr const char* kRobEnergyFullTip = "气力已满！";
    // Notifications.
    static constexpr const char* kUpdateUiInfo = "UPDATE_UIINFO";
    static constexpr const char* kDrawOnLineAward = "drawOnLineAward";
    // The object posted with "drawOnLineAward": tells this claim from the hub's own.
    static constexpr intptr_t kOnlineAwardMarker = 4;

    // The dialogs built in code. Each returns the dialog, autoreleased and already in the tip
    // container, or null (logged) when its background frame is missing. A null handler (or
    // target) gets the default one.
    static WzConfirmDialog* createSureBuyItemDialog(cocos2d::CCObject* target, cocos2d::CCSprite* itemIcon,
                                                    cocos2d::CCSprite* currencyIcon, const char* name,
                                                    int price, Handler ok, Handler cancel);
    static WzConfirmDialog* createBuyHeroDialog(cocos2d::CCObject* target, cocos2d::CCSprite* heroIcon,
                                                const char* name, const char* line, int price, Handler ok,
                                                Handler cancel);
    // Without an icon the reward shows "gold.png".
    static WzConfirmDialog* createCheckRewardDialog(cocos2d::CCObject* target, cocos2d::CCSprite* icon,
                                                    const char* text, int count, Handler ok);
    // Without an icon: the text and the button only.
    static WzConfirmDialog* createFriendGiftDialog(cocos2d::CCObject* target, cocos2d::CCSprite* icon,
                                                   const char* text, int count, Handler ok);
    // "Reach VIP n for more": callers pass the player's VIP level + 1. Null (logged) without
    // the scene file or its panel 10.
    static WzConfirmDialog* createVipDialog(cocos2d::CCObject* target, int vipLevel, Handler ok,
                                            Handler cancel);
    // The panels of the scene file (see the enum above). `unused` is not read. Pictures and
    // texts may be null; the last text is the one of child 30. Null (logged) without the scene
    // file or the type's panel.
    static WzConfirmDialog* createMainUIDialog(_MainUIDialogType type, bool unused, cocos2d::CCObject* target,
                                               cocos2d::CCSprite* picture1, cocos2d::CCSprite* picture2,
                                               const char* text1, const char* text2, Handler ok,
                                               Handler cancel, const char* text3);

    WzConfirmDialog();
    ~WzConfirmDialog() override;

    // The layer's init, then into the tip container with touches on at -10129.
    bool init() override;
    void onExit() override;
    // Claims every touch inside the window; an outside touch on a closable scene-file panel
    // closes the dialog when it ends.
    bool ccTouchBegan(cocos2d::CCTouch* pTouch, cocos2d::CCEvent* pEvent) override;
    void ccTouchEnded(cocos2d::CCTouch* pTouch, cocos2d::CCEvent* pEvent) override;
    // Always at -10129, whatever the field says.
    void registerWithTouchDispatcher() override;
    // Stores the value only. Buttons of the dialog get getTouchPriority() - 1.
    void setTouchPriority(int priority) override;
    int getTouchPriority() override { return touchPriority; }

    // Removes the dialog from its parent; for the callers' own handlers.
    void removeDialog();
    // What the dialog shows, as `shown` reads it now (a price, a count, a record): when OK is
    // tapped and `shown` reads otherwise, the dialog closes with `tip` (the log names `what`)
    // and OK's handler is not called. For the opener, right after the factory.
    void keepShown(std::function<std::string()> shown, const char* what, const char* tip);
    // Default handlers: the button sound, then only this dialog goes. OK on a received reward
    // first shows "奖励已领取" on the root layer.
    void oKButtonCallBack(cocos2d::CCObject* sender, unsigned int event);
    void cancelButtonCallBack(cocos2d::CCObject* sender, unsigned int event);

    // OK of a dialog that keeps what it shows (keepShown).
    void onKeptOk(cocos2d::CCObject* sender, unsigned int event);
    // The exchange panels' buttons and reply, and the award claim.
    void onSure(cocos2d::CCObject* sender, unsigned int event);
    void onCancel(cocos2d::CCObject* sender, unsigned int event);
    void onDrawAward(cocos2d::CCObject* sender, unsigned int event);
    void onHttpResponse(cocos2d::extension::CCHttpClient* client,
                        cocos2d::extension::CCHttpResponse* response);
    // "%d/%d" of the day's counter of the type (uses left, allowance); empty without one.
    static std::string getTimesEveryDay(int counterType);

    // State, for tests and diagnostics.
    int getKindCode() const { return kindCode; }
    bool isClosable() const { return closable; }
    bool isRewardReceived() const { return rewardReceived; }
    bool isExchangeInFlight() const { return exchangeInFlight; }
    cocos2d::CCNode* getSceneRoot() const { return sceneRoot; }
    cocos2d::CCNode* getClosePanel() const { return closePanel; }
    cocos2d::CCSprite* getBackground() const { return background; }

private:
    // One exchange: its kind code, counter, the type sent, its panel and tip.
    struct Exchange {
        int kindCode;
        int counterType;
        int exchangeType;
        int panelTag;
        const char* tip;
    };
    static const Exchange* exchangeFor(int kindCode);

    bool initSureBuyDialog(cocos2d::CCObject* target, cocos2d::CCSprite* itemIcon,
                           cocos2d::CCSprite* currencyIcon, const char* name, int price, Handler ok,
                           Handler cancel);
    bool initBuyHero(cocos2d::CCObject* target, cocos2d::CCSprite* heroIcon, const char* name,
                     const char* line, int price, Handler ok, Handler cancel);
    bool initCheckReward(cocos2d::CCObject* target, cocos2d::CCSprite* icon, const char* text, int count,
                         Handler ok, bool gift);
    bool initVipDialog(cocos2d::CCObject* target, int vipLevel, Handler ok, Handler cancel);
    bool initDialog(_MainUIDialogType type, cocos2d::CCObject* target, cocos2d::CCSprite* picture1,
                    cocos2d::CCSprite* picture2, const char* text1, const char* text2, Handler ok,
                    Handler cancel, const char* text3);
    bool initLanToGoldDialog(_MainUIDialogType type);
    void initDecomposeObgain(cocos2d::CCSprite* picture, const char* text);

    // The mask and the centred background of the dialogs built in code; false (logged)
    // without the background frame.
    bool addMaskAndBackground(const char* who);
    // Reads the scene file as the scene root; false (logged) when it cannot be read.
    bool readScene(const char* who);
    // A button of the dialogs built in code, on the background.
    cocos2d::extension::CCControlButton* addButton(const char* frame, const cocos2d::CCPoint& at,
                                                   cocos2d::CCObject* target, Handler handler,
                                                   Handler fallback);
    // What was shown changed under the dialog: the log, the tip sound, `tip`, and the dialog goes.
    void refuseChanged(const char* what, const char* tip);
    // Notes the OK button and the handler it calls, for keepShown.
    void holdOk(cocos2d::extension::CCControl* button, cocos2d::CCObject* target, Handler handler,
                Handler fallback);
    // A scene-file button (when the node is a control): priority one ahead of the dialog,
    // the handler for touch-up-inside. False when there is no such control.
    bool wireButton(cocos2d::CCNode* node, cocos2d::CCObject* target, Handler handler);
    // Removes the dialog from its parent, keeping it alive until the end of the frame, as a
    // handler of its own may be running.
    void close();
    // A failed factory: out of the tip container, then freed.
    static WzConfirmDialog* finish(WzConfirmDialog* dialog, bool ok);

    int touchPriority = kConstructedTouchPriority;
    cocos2d::CCSprite* background = nullptr;  // children of the dialog, which owns them
    cocos2d::CCNode* sceneRoot = nullptr;
    cocos2d::CCNode* closePanel = nullptr;
    bool closable = true;
    std::int16_t kindCode = 0;
    bool rewardReceived = false;
    // An exchange request is on its way: a second OK sends nothing.
    bool exchangeInFlight = false;
    // The OK button and its handler, and what keepShown keeps.
    cocos2d::extension::CCControl* okButton = nullptr;  // a child of the dialog
    cocos2d::CCObject* okTarget = nullptr;              // borrowed
    Handler okHandler = nullptr;
    std::function<std::string()> shownNow;
    std::string shownAtOpen;
    const char* shownWhat = "";
    const char* shownTip = "";
};
