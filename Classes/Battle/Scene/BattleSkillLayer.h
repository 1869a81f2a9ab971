#pragma once
// The in-battle bar over every fight: the round clock, the sun the player holds and up to
// four prop buttons. It drops sun tokens that the player taps to earn sun; a pressed prop
// spends sun, starts its cooldown, locks the other props for 2.0 s and asks the battle
// layer to apply it. Rolling tips scroll across the top and can be switched off. It keeps
// the round times the battle scene reports, ends a fight whose countdown runs out, and
// drives the sun and prop steps of the tutorial and of the props lesson (guide status 5).
//
// Created by the battle scene, one per fight, with the battle layer handed to it; owned by
// the node tree. Its rules live in BattleClock and PropBoard; every random draw comes from
// GameRandom. Swallows every touch at -9 (its buttons -10). Main thread only.
#include "BattleClock.h"
#include "PropBoard.h"
#include "WzLayer.h"
#include "mesk.pb.h"
#include "sunDrops_sunDrops.h"

#include <array>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace cocos2d {
class CCLabelTTF;
class CCProgressTimer;
class CCSprite;
namespace extension {
class CCControlButton;
}
}  // namespace cocos2d

class BattleFightPort;

class BattleSkillLayer : public WzLayer {
public:
    static constexpr int kTouchPriority = -9;
    static constexpr int kTutorialSun = 14;
    static constexpr const char* kSceneFile = "ccb/fight_skill.ccbi";
    static constexpr const char* kSunSheet = "props/sun_single.plist";
    static constexpr const char* kDoubleSunSheet = "props/sun_double.plist";
    static constexpr const char* kButtonSheet = "props/djButton.plist";
    static constexpr const char* kTipsKey = "topRolling";
    static constexpr const char* kSheepRefused = "对BOSS无效";
    static constexpr const char* kMaskFrame = "lineup_stage_mask.png";
    static constexpr const char* kTipsOffFrame = "lineup_danmu_down.png";
    static constexpr const char* kTipsOnFrame = "lineup_danmu_up.png";
    static constexpr const char* kTipFont = "FZLTHJW--GB1-0";
    // Tags of the scene file's root.
    static constexpr int kPauseTag = 5;
    static constexpr int kSunLabelTag = 6;
    static constexpr int kClockTag = 7;
    static constexpr int kTipsTag = 15;
    static constexpr int kCostTag = 2;
    static constexpr int kSparkleTag = 10;
    static constexpr int kSingleSun = 1;
    static constexpr int kDoubleSun = 2;
    static constexpr int kSunZ = -2;
    static constexpr int kTipsZ = 100;
    static constexpr float kSunSpeed = 1200.0f;
    // The sun counter, a design point.
    static constexpr float kCounterX = 90.5f;
    static constexpr float kCounterY = 641.1f;
    static constexpr float kTipSeconds = 5.0f;

    // (reply, scene id, 1, 0) campaign, (reply, sos id, 2, 0) challenge,
    // (reply, friend's character id, 3, the raid's scene id) raid; the reply is copied.
    static BattleSkillLayer* create(StartFightResp* reply, int fightId, int battleType, int robSceneId);
    static BattleSkillLayer* createStartGuide();
    ~BattleSkillLayer() override;
    bool init() override;
    void onEnter() override;
    // The battle layer the props and the time-out act on; null changes nothing.
    void setPropHeroLayer(BattleFightPort* layer);

    // Phases, called by the battle engine through the scene.
    void startFistScence();
    void endFistScence();
    void startSecondScence();
    void battleEnd();
    void guideSecondScence();
    void guidePause();
    void guideResume();
    bool guideFistBattleTouchSun();
    void guideSunVisible();

    // Round times for the end and withdraw requests.
    int getFistRoundTime() const { return roundOneTime; }
    int getCountTime() const { return clock.elapsed(); }
    int getSecondRoundTime() const { return 0; }

    // Buttons.
    void skillsButtonCallBack(cocos2d::CCObject* sender, unsigned int* event);
    void pauseButtonCallBack(cocos2d::CCObject* sender, unsigned int* event);
    void topButtonCallBack(cocos2d::CCObject* sender, unsigned int* event);

    // Timers and action ends.
    void battleCountTimeCallBack(float dt);
    void commonSunCountTimeEnd(float dt);
    void VIPSunCountTimeEnd(float dt);
    void tutorialSunTimeEnd(float dt);
    void sunDownCallBack(cocos2d::CCNode* sun);
    void guideSecondMoveSun(cocos2d::CCNode* sun);
    void sunDownFadeOutFinishCallBack(cocos2d::CCNode* sun);
    void skillsButtonTimeCallBack(cocos2d::CCNode* overlay);
    void skillsAfterTimeCallBack(cocos2d::CCNode* overlay);
    void upDataRollingLabelDer(float dt);
    void startTopRolling();
    void changeSunNumeber();
    void propSkillDeal(props_props* row);

    // State, for the scene and tests.
    const PropBoard& getBoard() const { return board; }
    int getSun() const { return board.sun; }
    int getRound() const { return board.round; }
    const std::vector<cocos2d::CCSprite*>& getFallingSuns() const { return falling; }
    cocos2d::CCLabelTTF* getClockLabel() const { return clockLabel; }
    cocos2d::extension::CCControlButton* getPropButton(int slot) const;
    // The props lesson (guide status 5 outside the tutorial), and whether its first sun, where
    // the lesson begins, is still to come to rest.
    bool propsLesson() const;
    bool lessonSunToCome() const { return propsLesson() && !frozen && sunDrops.has_value(); }
    cocos2d::CCNode* getTipsContainer() const { return tipsContainer; }
    const std::vector<std::string>& getTipPool() const { return tipPool; }
    bool isTutorial() const { return battleType == 4; }
    // Outline text: a black base label with three black copies and a coloured one.
    static cocos2d::CCLabelTTF* textAddOutline(const char* text, const char* font, float size,
                                               const cocos2d::ccColor3B& colour, float width);

    bool ccTouchBegan(cocos2d::CCTouch* touch, cocos2d::CCEvent* event) override;
    void ccTouchMoved(cocos2d::CCTouch* touch, cocos2d::CCEvent* event) override;
    void ccTouchEnded(cocos2d::CCTouch* touch, cocos2d::CCEvent* event) override;
    void ccTouchCancelled(cocos2d::CCTouch* touch, cocos2d::CCEvent* event) override;
    void registerWithTouchDispatcher() override;

private:
    BattleSkillLayer(StartFightResp* reply, int fightId, int battleType, int robSceneId);

    // A slot's nodes, children of the scene file's root.
    struct SlotView {
        cocos2d::CCNode* node = nullptr;
        cocos2d::CCLabelTTF* cost = nullptr;
        cocos2d::extension::CCControlButton* button = nullptr;
        cocos2d::CCSprite* mask = nullptr;
        cocos2d::CCProgressTimer* cooldown = nullptr;
        cocos2d::CCProgressTimer* lock = nullptr;
    };

    void initSkillData();
    void initSlots();
    void buildSlot(int slot);
    // The board's state onto the slot's nodes.
    void showSlot(int slot);
    void showAll();
    void startCooldown(int slot);
    void startLock(int slot);
    void addSparkle(int slot);
    void removeSparkle(int slot);
    bool guideRunning() const;
    void postGuideClick() const;
    void dropSun(int value, float delay, float fallSeconds, float restY, int sparkles, bool tutorial);
    void stopEverything();
    void removeTips();
    cocos2d::CCSprite* sunSprite(int value) const;
    void forget(cocos2d::CCNode* sun);
    void clearSuns();
    bool inFalling(cocos2d::CCNode* sun) const;
    void requestGuide(int step, float x, float y) const;

    std::unique_ptr<StartFightResp> reply;  // own copy; none in the tutorial
    int fightId = 0;
    int battleType = 0;
    int robSceneId = 0;
    PropBoard board;
    BattleClock clock;
    std::optional<sunDrops_sunDrops> sunDrops;
    int roundOneTime = 0;
    int waveSize = 0;
    int waveGone = 0;
    bool pending = false;
    bool frozen = false;
    bool propStep = false;
    bool tipsOff = false;
    bool ended = false;
    std::vector<std::string> tipPool;
    int nextTip = 0;
    int tipRowCount = 0;
    BattleFightPort* heroLayer = nullptr;     // borrowed from the battle scene
    std::vector<cocos2d::CCSprite*> falling;  // retained
    std::vector<cocos2d::CCSprite*> flying;   // retained: props-lesson suns out of the list, on their way
    std::set<cocos2d::CCNode*> collected;     // tapped suns on their way to the counter
    // Children, owned by the node tree.
    cocos2d::CCNode* sceneRoot = nullptr;
    std::array<SlotView, PropBoard::kSlots> views{};
    cocos2d::CCLabelTTF* sunLabel = nullptr;
    cocos2d::CCLabelTTF* clockLabel = nullptr;
    cocos2d::extension::CCControlButton* pauseButton = nullptr;
    cocos2d::extension::CCControlButton* tipsButton = nullptr;
    cocos2d::CCNode* tipsContainer = nullptr;
};
