#pragma once
// The dimming backdrop popups and dialogs put behind their panel: one colour over the whole
// window. It has a swallowing touch handler of its own (priority -228, claiming touches
// inside its bounds), but as both factories make it, touch handling is off: a plain mask
// takes no touches and everything goes on to the popup's own handlers. A caller that wants
// it to block switches touches on explicitly.
//
// Lives as a child of its popup (usually the first, at (0, 0)) and goes with it. Main thread
// only.
#include "layers_scenes_transitions_nodes/CCLayerColor.h"

class WzMaskLayer : public cocos2d::CCLayerColor {
public:
    static constexpr int kTouchPriority = -228;
    static constexpr int kDefaultAlpha = 150;

    // Black with alpha 150 over the window; autoreleased, or null.
    static WzMaskLayer* create();
    // The colour given over the window; autoreleased, or null.
    static WzMaskLayer* createMaskWithColor(const cocos2d::ccColor4B& color);

    WzMaskLayer();
    ~WzMaskLayer() override;

    bool init() override;
    void onExit() override;
    bool ccTouchBegan(cocos2d::CCTouch* pTouch, cocos2d::CCEvent* pEvent) override;
    // Registers a swallowing handler at the stored priority.
    void registerWithTouchDispatcher() override;
    // Stores the value only: a handler already registered keeps its priority.
    void setTouchPriority(int priority) override;
    int getTouchPriority() override { return touchPriority; }
    // The colour over the window; the base layer's init inside switches touches off again.
    bool initWithColor(const cocos2d::ccColor4B& color) override;
    using cocos2d::CCLayerColor::initWithColor;

private:
    int touchPriority = kTouchPriority;
};
