#pragma once
// The settings dialog of the main hub: the character id, the background-music and
// sound-effect switches (written to the user defaults at once, the music started or stopped
// at once), the store platform's user centre and a close button. It also binds a microblog
// account to the game account: when the microblog client reports a successful authorisation
// while the dialog is open, the root layer's TipCallBack calls WeiBoCall, which sends
// user/bindWeibo. The hub opens it framed with tag 2 (RootLayer::addDialog), which is how
// TipCallBack finds it. Main thread only.
#include "WzLayer.h"
#include "extensions/GUI/CCEditBox/CCEditBoxDelegate.h"

#include <string>

namespace cocos2d {
namespace extension {
class CCHttpClient;
class CCHttpResponse;
}  // namespace extension
}  // namespace cocos2d

class SettingLayer : public WzLayer, public cocos2d::extension::CCEditBoxDelegate {
public:
    // Tags of "ccb/setting.ccbi": the contract with the scene file.
    static constexpr const char* kSceneFile = "ccb/setting.ccbi";
    static constexpr int kSwitchPanelTag = 1;    // root: the panel of the two switches
    static constexpr int kMusicSwitchTag = 1;    // panel: the music switch
    static constexpr int kEffectSwitchTag = 2;   // panel: the effect switch
    static constexpr int kSwitchMarkTag = 1;     // switch: its "on" mark
    static constexpr int kCentreButtonTag = 9;   // root: the store platform's user centre
    static constexpr int kBindButtonTag = 8;     // root: the microblog binding's entry
    static constexpr int kBindTextTag = 170;     // root: its text
    static constexpr int kAccountBoxTag = 6;     // root: the account box
    static constexpr int kCharIdLabelTag = 50;   // root: the character id
    static constexpr int kPanelAccountTag = 29;  // panel: account items this client leaves out
    static constexpr int kPanelAccountTag2 = 117;
    static constexpr int kCloseButtonTag = 999;  // root: close
    // Touch priorities: the dialog claims every touch; its buttons come first.
    static constexpr int kTouchPriority = -9;
    static constexpr int kButtonPriority = -10;
    // The close button stands this far from the window's right edge, at this height.
    static constexpr float kCloseRightMargin = 55;
    static constexpr float kCloseY = 57;
    // Where the switches answer: each mark's box moved by these, plus the offset.
    static constexpr float kMusicAreaX = 356;
    static constexpr float kEffectAreaX = 586;
    static constexpr float kSwitchAreaY = 426;
    static constexpr float kPressedScale = 1.1f;
    static constexpr const char* kMusic = "bg/map.mp3";
    static constexpr const char* kCentreTitle = "用户中心";

    // Null when init fails; otherwise autoreleased.
    static SettingLayer* create();
    SettingLayer();
    ~SettingLayer() override;

    bool init() override;
    void initBtn();
    void initLabel();
    void initAccount();
    void CloseBtnCall(cocos2d::CCObject* sender, unsigned int* event);
    void ExitBtnCall(cocos2d::CCObject* sender, unsigned int* event);
    // Each mark shows while its switch is on.
    void setSoundShow();

    // The binding: sends user/bindWeibo when the stored authorisation result is "0".
    void WeiBoCall();
    void onHttpRequestWeiBo(cocos2d::extension::CCHttpClient* client,
                            cocos2d::extension::CCHttpResponse* response);

    // A switch changes when a touch both began and ended on it.
    bool ccTouchBegan(cocos2d::CCTouch* touch, cocos2d::CCEvent* event) override;
    void ccTouchMoved(cocos2d::CCTouch* touch, cocos2d::CCEvent* event) override;
    void ccTouchEnded(cocos2d::CCTouch* touch, cocos2d::CCEvent* event) override;
    void ccTouchCancelled(cocos2d::CCTouch* touch, cocos2d::CCEvent* event) override;
    void registerWithTouchDispatcher() override;

    void editBoxEditingDidBegin(cocos2d::extension::CCEditBox* editBox) override;
    void editBoxTextChanged(cocos2d::extension::CCEditBox* editBox, const std::string& text) override;
    void editBoxEditingDidEnd(cocos2d::extension::CCEditBox* editBox) override;
    void editBoxReturn(cocos2d::extension::CCEditBox* editBox) override;

    // What the dialog shows (tests).
    bool isMusicOn() const { return m_musicOn; }
    bool isEffectsOn() const { return m_effectsOn; }
    cocos2d::CCNode* getSceneRoot() const { return m_sceneRoot; }
    cocos2d::CCNode* getSwitchPanel() const { return m_switchPanel; }
    cocos2d::CCNode* getMusicMark() const { return m_musicMark; }
    cocos2d::CCNode* getEffectMark() const { return m_effectMark; }
    // Where the switches answer, in world space; an empty rectangle without the mark.
    cocos2d::CCRect musicArea() const;
    cocos2d::CCRect effectArea() const;

private:
    enum class Switch { kNone, kMusic, kEffect };
    cocos2d::CCNode* switchNode(Switch which) const;
    Switch switchAt(const cocos2d::CCPoint& location) const;

    cocos2d::CCNode* m_switchPanel = nullptr;  // owned by the node tree, as are the others
    cocos2d::CCNode* m_musicMark = nullptr;
    cocos2d::CCNode* m_effectMark = nullptr;
    cocos2d::CCNode* m_sceneRoot = nullptr;
    bool m_musicOn = true;
    bool m_effectsOn = true;
    // The switch the current touch began on.
    Switch m_touchStart = Switch::kNone;
    // The microblog user id of the binding on its way: what a success stores.
    std::string m_boundUid;
};
