#pragma once
// The modal panel the friend's home opens for an action on the visited player: send a heart
// (1), throw a "shit" (2), buy one more rob (3) or rob (4). It shows the count left of the
// total, the rob cool-down, asks for confirmation and sends the action's request; a heart or
// "shit" that succeeded is reported with "BtnType", a rob that succeeded hands the fight to
// the battle scene. Lives in the root layer's tip container until cancel or a reply removes
// it; it removes only itself, never the container's other tips. Main thread only.
#include "WzLayer.h"

namespace cocos2d {
namespace extension {
class CCHttpClient;
class CCHttpResponse;
}  // namespace extension
}  // namespace cocos2d

class FriendHomeTipsLayer : public WzLayer {
public:
    static constexpr const char* kSceneFile = "ccb/friendhometip.ccbi";
    enum Mode { kHeart = 1, kShit = 2, kBuyRob = 3, kRob = 4 };
    enum Tag {
        kAgainPanel = 5,
        kCount = 1,
        kCost = 2,
        kRobHidden = 7,
        kCancel = 9,
        kOk = 10,
        kCooldown = 11,
        kAgainText = 1,
    };
    static constexpr int kTouchPriority = -139;
    static constexpr const char* kNoRobsTip = "打劫次数已用尽";
    static constexpr const char* kCooldownTip = "冷却时间未到";
    static constexpr int kResultAlreadySent = 19;

    // Builds the panel into the tip container; the autoreleased panel, or null.
    static FriendHomeTipsLayer* create(int mode, int count, int total, int extraRobCost, int charId,
                                       int cooldown);
    ~FriendHomeTipsLayer() override;

    bool ccTouchBegan(cocos2d::CCTouch* touch, cocos2d::CCEvent* event) override;
    void registerWithTouchDispatcher() override;

    void SureBtnCall(cocos2d::CCObject* sender, unsigned int event);
    void CancleBtnCall(cocos2d::CCObject* sender, unsigned int event);
    void AgainSureBtnCall(cocos2d::CCObject* sender, unsigned int event);
    void updateCdTime(float dt);

    void onHttpRequestPresent(cocos2d::extension::CCHttpClient* c, cocos2d::extension::CCHttpResponse* r);
    void onHttpRequestRob(cocos2d::extension::CCHttpClient* c, cocos2d::extension::CCHttpResponse* r);

    // "%02d:%02d:%02d" of the seconds.
    static std::string clockText(int seconds);

    // What the panel holds (tests and diagnostics).
    int mode() const { return m_mode; }
    int cooldown() const { return m_cooldown; }
    cocos2d::CCNode* getSceneRoot() const { return sceneRoot; }
    cocos2d::CCNode* modePanel() const { return panel; }
    cocos2d::CCNode* againPanel() const { return again; }

private:
    FriendHomeTipsLayer() = default;
    bool initInfo(int mode, int count, int total, int extraRobCost, int charId, int cooldown);
    void initCommon();
    void showeneryTip();
    void sendHeart();
    void sendShit();
    // Stops the countdown and leaves the tip container, alive until the caller returns.
    void close();

    int m_mode = 0;
    int m_count = 0;
    int m_total = 0;
    int m_extraRobCost = 0;
    int m_charId = 0;
    int m_cooldown = 0;
    cocos2d::CCNode* sceneRoot = nullptr;  // children of the panel
    cocos2d::CCNode* panel = nullptr;
    cocos2d::CCNode* again = nullptr;
};
