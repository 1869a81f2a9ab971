#pragma once
// Base of the game's screens, panels and popups. init caches the screen geometry (window
// size, visible size and origin, visible centre and its offset from the 960x640 design
// centre) and switches on single-touch handling at the screen's own priority, without
// swallowing; a plain WzLayer claims no touch. Subclasses that must block the screens below
// override ccTouchBegan to return true and register swallowing. Created by the subclass's
// create(); main thread only.
#include "cocoa/CCGeometry.h"
#include "layers_scenes_transitions_nodes/CCLayer.h"

class WzLayer : public cocos2d::CCLayer {
public:
    // The centre of the design area that layouts are written for.
    static constexpr float kDesignCenterX = 480;
    static constexpr float kDesignCenterY = 320;
    // touchPriority after init.
    static constexpr int kDefaultTouchPriority = 1;

    WzLayer();
    ~WzLayer() override;

    // Caches the geometry, sets touchPriority to 1, enables touches and marks the newbie
    // guide as shown when one runs. False only when the engine layer fails.
    bool init() override;
    void onEnter() override;
    // Also takes the layer off the touch dispatcher.
    void onExit() override;
    bool ccTouchBegan(cocos2d::CCTouch* pTouch, cocos2d::CCEvent* pEvent) override;
    void ccTouchMoved(cocos2d::CCTouch* pTouch, cocos2d::CCEvent* pEvent) override;
    void ccTouchEnded(cocos2d::CCTouch* pTouch, cocos2d::CCEvent* pEvent) override;
    void ccTouchCancelled(cocos2d::CCTouch* pTouch, cocos2d::CCEvent* pEvent) override;
    // A targeted handler at touchPriority, not swallowing.
    void registerWithTouchDispatcher() override;

    // Geometry, zero until init, in design units.
    cocos2d::CCSize winSize;
    cocos2d::CCSize visibleSize;
    cocos2d::CCPoint visibleOrigin;
    cocos2d::CCPoint visibleCenter;
    // visibleCenter - (480, 320): what screens add to positions laid out for the design area.
    cocos2d::CCPoint designOffset;
    // The priority the layer registers with; lower is served first. Subclasses set it after
    // init and before the layer enters the scene (or apply it with setTouchPriority).
    int touchPriority = 0;
};
