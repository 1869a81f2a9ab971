#pragma once
// The network-failure dialog, opened by a reply handler when a reply brings nothing usable
// (an empty body, a failed transfer, an error page). It keeps its own copy of the failed
// request, sits in the root layer's tip container as a raised window (answerable above the
// waiting overlay of other requests), swallows every touch at -999999 and
// offers one button that sends the copy again: there is no automatic retry. Opening it
// releases the failed request's count of the waiting overlay; the retry raises a count of
// its own for the request it sends, and removes this dialog alone, so a second failure
// stacked on top keeps its dialog. Main thread only.
#include "cocoa/CCGeometry.h"
#include "layers_scenes_transitions_nodes/CCLayer.h"

namespace cocos2d {
namespace extension {
class CCHttpRequest;
}
}  // namespace cocos2d

class CCNetDialogLayer : public cocos2d::CCLayer {
public:
    static constexpr int kTouchPriority = -999999;
    static constexpr const char* kBackgroundFrame = "sell_bg.png";
    static constexpr const char* kButtonFrame = "public_traagain_btn.png";
    static constexpr const char* kMessage = "网络连接失败，请把手机高举试试看~";
    static constexpr const char* kFont = "FZLTHJW--GB1-0";
    static constexpr float kMessageFontSize = 32;
    static constexpr float kMessageWidth = 398;
    static constexpr float kMessageHeight = 130;
    static constexpr float kMessageRise = 20;
    // The retry button: its preferred size, its height on screen and its priority, one ahead
    // of the dialog so that it sees touches before the dialog swallows them.
    static constexpr float kButtonWidth = 229;
    static constexpr float kButtonHeight = 77;
    static constexpr float kButtonY = 240;
    static constexpr int kButtonTouchPriority = kTouchPriority - 1;

    // Opens the dialog for `request` (copied; the original is not kept). The result is
    // autoreleased and already on screen; null when init fails or there is no request.
    static CCNetDialogLayer* create(cocos2d::extension::CCHttpRequest* request);
    ~CCNetDialogLayer() override;
    bool initInfo(cocos2d::extension::CCHttpRequest* request);

    // The retry button's action: click sound, one overlay count, the copy sent again
    // unchanged with the failed request's callback, then this dialog leaves.
    void AgainconnectionCall(cocos2d::CCObject* sender, unsigned int* event);

    void onEnter() override;
    void onExit() override;
    bool ccTouchBegan(cocos2d::CCTouch* pTouch, cocos2d::CCEvent* pEvent) override;
    void ccTouchMoved(cocos2d::CCTouch* pTouch, cocos2d::CCEvent* pEvent) override;
    void ccTouchEnded(cocos2d::CCTouch* pTouch, cocos2d::CCEvent* pEvent) override;
    void ccTouchCancelled(cocos2d::CCTouch* pTouch, cocos2d::CCEvent* pEvent) override;
    void registerWithTouchDispatcher() override;

    // Dialogs alive: failed requests that wait on the player's retry.
    static int openCount() { return open; }

    // The copy the retry sends, and its button (tests and diagnostics).
    cocos2d::extension::CCHttpRequest* getRequest() const { return request; }
    cocos2d::CCNode* getRetryButton() const { return retryButton; }

private:
    CCNetDialogLayer();
    void addRetryButton();

    cocos2d::extension::CCHttpRequest* request = nullptr;  // owned
    cocos2d::CCSize winSize;
    cocos2d::CCSize visibleSize;
    cocos2d::CCPoint visibleOrigin;
    cocos2d::CCPoint center;
    int touchPriority = kTouchPriority;
    cocos2d::CCNode* retryButton = nullptr;  // a child
    static int open;
};
