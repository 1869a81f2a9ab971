#pragma once
// The top bar: the frame the root layer puts around every framed dialog and around the
// campaign map, built from "ccb/mainui_top.ccbi". Behind the wrapped screen it can show a
// backdrop; in front, the currency group (gold, premium coin) and the energy group
// (energy, rob energy, each value over maximum with a recovery countdown), each number
// with a "+" button. It keeps the numbers in step with the stored login reply through
// "UPDATE_UIINFO", counts the two recovery countdowns down once a second (writing them back
// to the login reply), subtracts the background seconds of "synchroTime", and swallows every
// touch that reaches priority 1, so the screens beneath get none. Granting the recovered
// point is the hub's business.
//
// Allocated directly (not through create): the creator owns one reference. Without its
// scene file the frame logs once and stands as an empty scene root (tag 2), so wrapped
// screens still nest and close as usual. Main thread only.
#include "StaminaCountdown.h"
#include "WzLayer.h"

namespace cocos2d {
class CCNode;
}

class WzCommonUI : public WzLayer {
public:
    static constexpr const char* kSceneFile = "ccb/mainui_top.ccbi";
    // Tags of the scene file: the contract with "ccb/mainui_top.ccbi".
    enum Tag {
        kRootTag = 2,           // the scene root, the frame's only child
        kBackdropTag = 9,       // in the root
        kCurrencyGroupTag = 1,  // in the root
        kEnergyGroupTag = 2,    // in the root
        kPlainButtonTag = 12,   // in the root: plays the button sound
        kGoldAddTagA = 11,      // currency group: "+" of gold
        kGoldAddTagB = 13,
        kGoldLabelTag = 20,
        kLancoinLabelTag = 21,
        kRobEnergyAddTagA = 13,  // energy group: "+" of rob energy
        kRobEnergyAddTagB = 15,
        kEnergyAddTagA = 14,  // energy group: "+" of energy
        kEnergyAddTagB = 16,
        kEnergyLabelTag = 22,
        kRobEnergyLabelTag = 23,
        kEnergyCountdownTag = 2000,     // energy group; its child 1 is the label
        kRobEnergyCountdownTag = 2001,  // energy group; its child 1 is the label
        kCountdownLabelTag = 1,
    };
    static constexpr int kBackdropZ = -10;
    static constexpr int kBarZ = 10;
    static constexpr int kButtonTouchPriority = -10000;
    static constexpr const char* kEnergyFullTip = "体力已满！";
    static constexpr const char* kRobEnergyFullTip = "气力已满！";

    // Observes "UPDATE_UIINFO" and "synchroTime" and takes both countdowns from the stored
    // login reply.
    WzCommonUI();
    // Stops observing.
    ~WzCommonUI() override;

    // Builds the frame: the backdrop shows only with showBackdrop, the bars only with
    // showBars (their countdowns run either way). `tag` is not used here. False only when
    // the base layer fails.
    bool init(bool showBackdrop, int tag, bool showBars);
    using WzLayer::init;
    // Tags the node with z and adds it to the scene root at z-order z, between the backdrop
    // and the bars for any z below 10. node -> scene root -> frame is how the root layer
    // finds a framed dialog's frame.
    void addSubChild(cocos2d::CCNode* node, int z);

    // Redraws the four numbers; a UserInfoParam (or null) names the ones to pulse. Starts a
    // countdown whose value is below its maximum and stops one that is full.
    void updateUIInfo(cocos2d::CCObject* param);
    // The whole seconds spent in the background, carried as the pointer value.
    void OnSynchroTime(cocos2d::CCObject* seconds);
    // Every frame: one countdown second at most per frame.
    void update(float dt) override;
    void onEnter() override;

    // Swallows every touch at priority 1.
    bool ccTouchBegan(cocos2d::CCTouch* pTouch, cocos2d::CCEvent* pEvent) override;
    void ccTouchMoved(cocos2d::CCTouch* pTouch, cocos2d::CCEvent* pEvent) override;
    void ccTouchEnded(cocos2d::CCTouch* pTouch, cocos2d::CCEvent* pEvent) override;
    void ccTouchCancelled(cocos2d::CCTouch* pTouch, cocos2d::CCEvent* pEvent) override;
    void registerWithTouchDispatcher() override;

    // The buttons (sender: the button): "+" opens the exchange dialog of its value; energy
    // or rob energy at its maximum shows the full tip instead.
    void onAddLanGlod(cocos2d::CCObject* sender, unsigned int event);
    void onAddPower(cocos2d::CCObject* sender, unsigned int event);
    void onAddSugar(cocos2d::CCObject* sender, unsigned int event);
    void onAddG(cocos2d::CCObject* sender, unsigned int event);

    // State, for tests and diagnostics.
    cocos2d::CCNode* getSceneRoot() const { return sceneRoot; }
    bool isEnergyCounting() const { return energy.running(); }
    bool isRobEnergyCounting() const { return robEnergy.running(); }
    float getEnergyCountdown() const { return energy.seconds(); }
    float getRobEnergyCountdown() const { return robEnergy.seconds(); }

private:
    using Pool = StaminaCountdown::Pool;
    void readScene(bool showBackdrop, bool showBars);
    void wireButtons();
    cocos2d::CCNode* countdownNode(Pool pool);
    StaminaCountdown& countdown(Pool pool) { return pool == StaminaCountdown::kEnergy ? energy : robEnergy; }
    cocos2d::CCNode* countdownLabel(Pool pool) {
        return pool == StaminaCountdown::kEnergy ? energyCountdownLabel : robEnergyCountdownLabel;
    }
    // Stopped: value 0, node hidden, the login reply's counter 0.
    void stopCountdown(Pool pool);
    void startCountdown(Pool pool, float value);
    void tick(Pool pool);
    void fullTip(cocos2d::CCObject* sender, const char* text);
    // The premium-coin exchange dialog of that type (gold, energy or rob energy).
    void openExchange(int type);

    cocos2d::CCNode* goldLabel = nullptr;  // in the node tree, not owned
    cocos2d::CCNode* lancoinLabel = nullptr;
    cocos2d::CCNode* energyLabel = nullptr;
    cocos2d::CCNode* robEnergyLabel = nullptr;
    cocos2d::CCNode* sceneRoot = nullptr;
    StaminaCountdown energy{StaminaCountdown::kEnergy};
    StaminaCountdown robEnergy{StaminaCountdown::kRobEnergy};
    SecondTicker ticker;
    cocos2d::CCNode* energyCountdownLabel = nullptr;
    cocos2d::CCNode* robEnergyCountdownLabel = nullptr;
};
