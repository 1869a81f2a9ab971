#pragma once
// The dialog over a paused fight: go on, or quit, which withdraws from the fight on the
// server. It holds no fight state; its buttons call the battle scene, which added it at
// z 20 while the director is paused. Swallows every touch at -19, its buttons one ahead.
#include "WzLayer.h"

namespace cocos2d {
namespace extension {
class CCControlButton;
}
}  // namespace cocos2d

class BattlePauseLayer : public WzLayer {
public:
    static constexpr int kTouchPriority = -19;
    static constexpr int kResumeTag = 1;
    static constexpr int kQuitTag = 2;
    static constexpr const char* kSceneFile = "ccb/pause.ccbi";

    static BattlePauseLayer* create();
    bool init() override;

    void resumeButtonCallBack(cocos2d::CCObject* sender, unsigned int* event);
    void cancelButtonCallBack(cocos2d::CCObject* sender, unsigned int* event);

    cocos2d::CCNode* getSceneRoot() const { return sceneRoot; }
    cocos2d::extension::CCControlButton* getResumeButton() const { return resumeButton; }

    bool ccTouchBegan(cocos2d::CCTouch* touch, cocos2d::CCEvent* event) override;
    void ccTouchMoved(cocos2d::CCTouch* touch, cocos2d::CCEvent* event) override;
    void ccTouchEnded(cocos2d::CCTouch* touch, cocos2d::CCEvent* event) override;
    void ccTouchCancelled(cocos2d::CCTouch* touch, cocos2d::CCEvent* event) override;
    void registerWithTouchDispatcher() override;

private:
    cocos2d::CCNode* sceneRoot = nullptr;  // children, owned by the node tree
    cocos2d::extension::CCControlButton* resumeButton = nullptr;
};
