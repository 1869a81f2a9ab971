#pragma once
// The frame of the hero screens opened over each other from the roster (roster, leader
// choice, upgrade, evolution, equipment): one background with its bottom strip, the title
// band, the back and exit buttons, and a swallowing touch handler that blocks the screens
// beneath. Back closes the screen and posts "RELOADING_HERO" (the roster refreshes); exit
// posts "ClickGuideBack" while the guide runs, then "RemoveSelf" (the roster closes too),
// and closes the screen. A framed dialog on the root layer's stack; main thread only.
#include "WzLayer.h"
#include "include/ccTypes.h"

#include <memory>

class HeroModel;

namespace cocos2d {
class CCSprite;
namespace extension {
class CCControlButton;
}
}  // namespace cocos2d

// The colour of the title band's hint.
extern const cocos2d::ccColor3B ccPEOPLE_TITLE_COLOR;

class PersonBase : public WzLayer {
public:
    static constexpr const char* kReloadNotification = "RELOADING_HERO";
    static constexpr const char* kRemoveSelfNotification = "RemoveSelf";
    static constexpr const char* kBackground = "public/people_bg.jpg";
    static constexpr const char* kBackgroundBottom = "public/people_bg_bottom.jpg";
    static constexpr const char* kTitleBackground = "public/people_title_bg.png";
    static constexpr const char* kExitFrame = "shut_btn.png";
    static constexpr const char* kBackFrame = "return_btn.png";
    static constexpr float kButtonSize = 70;
    static constexpr float kButtonRowRise = 50;
    static constexpr float kBackgroundY = 102;
    static constexpr float kTitleDrop = 135;
    static constexpr int kTitleZ = 10;
    static constexpr int kTitleHintZ = 11;
    // The frame's own handler priority, whatever the screen's own.
    static constexpr int kFrameTouchPriority = 1;

    PersonBase() = default;
    ~PersonBase() override;

    bool init() override;
    // Builders, called by the subclasses' init.
    void initPersonBg();
    void initBackExitBUtton();
    // "upgrade", "equipment" or "evolution": a sign and (not evolution) a hint on the title band.
    void initUpTitleDes(const char* kind);

    virtual void backButtonCallBack(cocos2d::CCObject* sender, unsigned int* event);
    virtual void exitButtonCallBack(cocos2d::CCObject* sender, unsigned int* event);

    bool ccTouchBegan(cocos2d::CCTouch* touch, cocos2d::CCEvent* event) override;
    void ccTouchMoved(cocos2d::CCTouch* touch, cocos2d::CCEvent* event) override;
    void ccTouchEnded(cocos2d::CCTouch* touch, cocos2d::CCEvent* event) override;
    void ccTouchCancelled(cocos2d::CCTouch* touch, cocos2d::CCEvent* event) override;
    void registerWithTouchDispatcher() override;

    // Keeps a hero model handed over by its maker (the hero card) for the screen's life: the
    // screen is then the model's one owner.
    void adoptHero(std::unique_ptr<HeroModel> hero);

    // y of the bottom button row.
    float buttonRowY = 0;
    // Children of the screen; null until built.
    cocos2d::CCSprite* titleBackground = nullptr;
    cocos2d::extension::CCControlButton* backButton = nullptr;
    cocos2d::extension::CCControlButton* exitButton = nullptr;

private:
    std::unique_ptr<HeroModel> adoptedHero;
};
