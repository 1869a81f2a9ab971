#pragma once
// The stand-in store's user centre: the service's own page, shown over the game on the running
// scene as a real service shows its view over the game's. While it is open it takes every touch
// before anything of the game; its two buttons answer when a touch ends on them: "注销" logs the
// account off, "返回" closes the page. The game beneath runs on. Owned by the scene it stands
// on; the service is told the player's choice once, then the page leaves. Main thread only.
#include "layers_scenes_transitions_nodes/CCLayer.h"

#include <functional>
#include <limits>

namespace cocos2d {
class CCNode;
}

namespace wzplatform {

class LocalStoreUserCentre : public cocos2d::CCLayer {
public:
    enum Choice { kLogOff, kClose };
    // Tags of the page's nodes, as a dump shows them.
    static constexpr int kPageTag = 7100;
    static constexpr int kTitleTag = 1;
    static constexpr int kLogOffTag = 2;
    static constexpr int kCloseTag = 3;
    // Above every scene's own nodes and ahead of every handler of the game.
    static constexpr int kZOrder = 1 << 20;
    static constexpr int kTouchPriority = std::numeric_limits<int>::min() / 2;
    static constexpr const char* kTitle = "用户中心";
    static constexpr const char* kLogOffText = "注销";
    static constexpr const char* kCloseText = "返回";
    static constexpr const char* kFont = "Arial";
    static constexpr float kFontSize = 36;
    // Offsets of the buttons from the window's centre.
    static constexpr float kTitleRise = 160;
    static constexpr float kLogOffRise = 20;
    static constexpr float kCloseDrop = -120;

    // Opens the page on the running scene; `chosen` is called once with the player's choice,
    // after the page has left. Null (nothing shown) without a running scene.
    static LocalStoreUserCentre* open(std::function<void(Choice)> chosen);

    bool ccTouchBegan(cocos2d::CCTouch* touch, cocos2d::CCEvent* event) override;
    void ccTouchEnded(cocos2d::CCTouch* touch, cocos2d::CCEvent* event) override;
    void registerWithTouchDispatcher() override;

private:
    explicit LocalStoreUserCentre(std::function<void(Choice)> chosen);
    bool build();
    cocos2d::CCNode* button(int tag, const char* text, float rise);
    void choose(Choice choice);

    std::function<void(Choice)> m_chosen;
    cocos2d::CCNode* m_logOff = nullptr;  // children
    cocos2d::CCNode* m_close = nullptr;
};

}  // namespace wzplatform
