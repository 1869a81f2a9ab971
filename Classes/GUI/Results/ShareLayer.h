#pragma once
// The small popup that shares a picture of the current screen ("share.png" in the writable
// folder, saved by the opening screen just before) to the microblog or the chat service. Each
// button hands the folder to its sharing bridge (ShareBridge) and closes the popup; a chat
// share that cannot be made, or that the chat app answers as failed, leaves a tip on the root
// layer. A touch ending outside the
// panel closes it without sharing. Added by the battle results and the sweep result to themselves at
// z 12; swallows every touch at -99, its buttons -100. Main thread only.
#include "WzLayer.h"

class ShareLayer : public WzLayer {
public:
    static constexpr int kTouchPriority = -99;
    static constexpr int kPanelTag = 12;
    static constexpr int kMicroblogTag = 3;
    static constexpr int kChatTag = 4;
    static constexpr const char* kSceneFile = "ccb/window.ccbi";
    static constexpr const char* kNoChatTip = "未安装微信客户端或者没有微信不支持";
    static constexpr const char* kChatShareFailedTip = "分享失败，请稍后再试";

    static ShareLayer* create();
    bool init() override;
    void GoBtnBack(cocos2d::CCObject* sender, unsigned int* event);
    // The chat app answered a share with an error: a log line and the tip at the window's
    // centre on the root layer; the popup has gone by then. Called by the shell.
    static void chatShareFailed(int errorCode);

    cocos2d::CCNode* getPanel() const { return panel; }

    bool ccTouchBegan(cocos2d::CCTouch* touch, cocos2d::CCEvent* event) override;
    void ccTouchMoved(cocos2d::CCTouch* touch, cocos2d::CCEvent* event) override;
    void ccTouchEnded(cocos2d::CCTouch* touch, cocos2d::CCEvent* event) override;
    void ccTouchCancelled(cocos2d::CCTouch* touch, cocos2d::CCEvent* event) override;
    void registerWithTouchDispatcher() override;

private:
    cocos2d::CCNode* panel = nullptr;  // child of the scene file's root
};
