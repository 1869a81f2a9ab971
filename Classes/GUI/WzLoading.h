#pragma once
// The waiting overlay: a counted, process-wide overlay that is on screen exactly while
// requests are in flight. Each request sent raises the count, each reply handled lowers it;
// the overlay is built at the 0-to-1 step, removed at the 1-to-0 step, and while up it
// swallows every touch at priority -10001. It lives in the root layer's loading container.
// Missing art is logged once and left out; the overlay still blocks touches. Main thread only.
#include "layers_scenes_transitions_nodes/CCLayer.h"

namespace cocos2d {
class CCSprite;
}

class WzLoading : public cocos2d::CCLayer {
public:
    // Its container is drawn above every screen and dialog, so it takes their touches whatever
    // their priorities (the root layer's windows); the guide above it and the network-failure
    // dialog, an alert, still come first.
    static constexpr int kTouchPriority = -10001;
    static constexpr int kZOrder = 2;
    static constexpr const char* kBackgroundImage = "loading/loading_bg.png";
    static constexpr const char* kRunningSheet = "running/running.plist";
    // Frames "running1.png" to "running8.png", 1/12 s each, forever.
    static constexpr const char* kRunningFrameFormat = "running%d.png";
    static constexpr int kRunningFrames = 8;
    static constexpr float kRunningFrameDelay = 1.0f / 12;
    static constexpr const char* kCaption = "连接中...";
    static constexpr const char* kFont = "FZLTHJW--GB1-0";
    static constexpr float kCaptionFontSize = 24;
    static constexpr float kTextFontSize = 25;
    // Offsets from the centre of the visible size.
    static constexpr float kTextRise = 100;
    static constexpr float kFigureDx = -15;
    static constexpr float kFigureDy = 10;
    static constexpr float kCaptionDy = -60;

    // Raises the count; at 0 it builds the overlay into the loading container.
    static void startLoading();
    // Lowers the count when above 0 and removes the overlay when it reaches 0; at 0 nothing.
    static void stopLoading();
    // The requests that have raised the overlay and not released it; never below 0.
    static int getCount() { return count; }
    // Back to no count and no overlay, as at start (tests and a fresh start of the game).
    static void resetCount() { count = 0; }

    // Builds an overlay into the root layer's loading container, replacing any there; a
    // non-empty text adds a line above the figure.
    static void createLoading(const char* text);
    // Builds the same overlay for the caller to place (the battle scene holds its own); not
    // counted, not added anywhere, autoreleased.
    static WzLoading* createLoading();

    // An empty overlay layer, autoreleased; null when init fails.
    static WzLoading* create();
    ~WzLoading() override;
    bool init() override;
    // Claims and swallows every touch that reaches it.
    bool ccTouchBegan(cocos2d::CCTouch* pTouch, cocos2d::CCEvent* pEvent) override;
    void ccTouchMoved(cocos2d::CCTouch* pTouch, cocos2d::CCEvent* pEvent) override;
    void ccTouchEnded(cocos2d::CCTouch* pTouch, cocos2d::CCEvent* pEvent) override;
    void ccTouchCancelled(cocos2d::CCTouch* pTouch, cocos2d::CCEvent* pEvent) override;
    void registerWithTouchDispatcher() override;

private:
    static WzLoading* build(bool intoRoot, const char* text);
    // Frame 1 of the running sheet, running through the eight frames; null without the sheet.
    static cocos2d::CCSprite* runningFigure();
    static int count;
};
