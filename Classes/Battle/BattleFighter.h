#pragma once
// What the two fighter classes (HeroBattleSprite, NpcBattleSprite) share: a node on a hole of
// its side whose rules are plain members (the attack rhythm, the hit points, the won and paused
// flags) and whose figure, effects and bar only show them. The timer, the movements and the
// reactions follow one sequence for both; the classes give their numbers and their few
// differences through the virtual members. The battle layer creates, places and owns them
// (as its children) and is their callback object. Main thread; driven by the node's scheduler
// and actions and by the figure's events.
#include "AttackRhythm.h"
#include "HitPoints.h"
#include "heros_heros.h"
#include "skills_skills.h"

#include "base_nodes/CCNode.h"

#include <memory>
#include <string>

namespace cocos2d {
class CCSprite;
class CCProgressTimer;
}  // namespace cocos2d

class BattleHeroLayer;
class FighterBody;
class PoisonTicker;

class BattleFighter : public cocos2d::CCNode {
public:
    static constexpr int kEntranceTag = 100;
    static constexpr int kReadyImageTag = 50;
    // A sheep's puff, falling asleep or waking: its nine frames at 1/15 s.
    static constexpr float kSheepPuffSeconds = 9.0f / 15;

    ~BattleFighter() override;
    bool init() override;

    // Side and numbers.
    virtual bool isHero() const = 0;
    virtual heros_heros& heroRow() = 0;
    virtual const skills_skills& skillRow() const = 0;
    virtual int getHp() const = 0;
    virtual int getAtk() const = 0;
    virtual int getSpd() const = 0;
    virtual int getSkillDamage() const = 0;

    // Set-up (the layer, in this order).
    void setAtkCallBackObject(BattleHeroLayer* layer) { atkCallBackObject = layer; }
    // Also reads the first-shot delay of the side and hole.
    void setHolePostion(int hole);
    int getHolePostion() const { return holePostion; }
    // 0 is ignored.
    void setBattleType(int type);
    int getBattleType() const { return battleType; }
    // The figure, its skill effects, the effect holders and the bar.
    void loadRes();

    bool isDie() const { return life.dead; }
    // Visible and not dead.
    bool isActive() const { return isVisible() && !isDie(); }
    bool getPropPause() const { return isPropPause; }
    FighterBody* getArmature() { return armature; }

    // Entrances and the timer.
    void startEnterScene(int mode = 1);
    void startGuideEnterScene();
    void startBattleCountTime(bool guide);
    void startBossDownAniCallBack();
    void startTimer();
    void attackTimeEnd(float dt);
    void startSecondBattleCount();

    // Actions.
    void stand();
    void anger();
    void win();
    void wined();
    void attack();
    void skill();
    void propPause(bool showFigure);
    void propResume();
    // A guide step's hold, kept apart from the props' so that neither ends the other's.
    void guidePause();
    void guideResume();
    void propVisible(bool visible);

    // Reactions.
    void attacked(int damage, const char* sound);
    void damageHP(int damage, bool kill = false);
    void treatedHP(int amount);
    void damageHPUpNumber(int value);
    void skilled(const std::string& effect1, const std::string& effect2, const std::string& sound, int damage,
                 int effectKind, int poisonTime, int poisonInterval, bool boss);
    void skilledAttack(const std::string& effect1, const std::string& effect2, int damage, bool boss);
    void skilledPoisoning(int damage, int duration, int interval);
    void treated(const std::string& effect1, const std::string& effect2, int amount, bool boss);
    // Hero: the blood prop. NPC: the whistle strike and the sheep sleep.
    void propsTreated(const char* name, int amount);
    void propsWhistleAttack(const std::string& effect1, const std::string& effect2, const std::string& sound,
                            int damage);
    void propSheepPauseSmoke();
    void propSheepPause();
    void propSheepResume();

    // Rules, read by the layer and the tests.
    AttackRhythm rhythm;
    HitPoints life;
    bool isWined = false;
    bool isPropPause = false;  // stopped, by a prop or a guide step
    bool propHeld = false;     // a prop holds the fighter
    bool guideHeld = false;    // a guide step holds the fighter
    std::string actionName;
    int poisonings = 0;             // running poison tickers
    bool sheepPuffPending = false;  // a sheep's puff is on its way to the sleep

protected:
    BattleFighter() = default;
    // The armature's events: frame labels and ends of movements.
    void onBodyEvent(bool complete, const std::string& movement, const std::string& label);
    void armTimer(float delay);
    void barRun(float seconds);
    void barRunEnded();
    void die();
    void hold(bool showFigure);  // stops the fighter where it stands
    void letGo();
    void poisonTick(std::shared_ptr<PoisonTicker> ticker, cocos2d::CCNode* node);
    void playHitEffect(const std::string& name, bool front, bool boss, bool onSelf);
    float bodyHeight() const;
    cocos2d::CCPoint boxCentre() const;
    bool bigFigure() { return heroRow()._flag_boss == -1; }

    BattleHeroLayer* atkCallBackObject = nullptr;  // the layer, which owns this fighter
    int holePostion = 0;
    int battleType = 0;
    bool skillDelivered = false;  // this cast's skill has reached the layer
    bool isFlipX = false;

    FighterBody* armature = nullptr;  // children, or null
    FighterBody* skillArmature1 = nullptr;
    FighterBody* skillArmature2 = nullptr;
    FighterBody* propEffectArmature = nullptr;
    cocos2d::CCNode* skilledNode1 = nullptr;
    cocos2d::CCNode* skilledNode2 = nullptr;
    cocos2d::CCNode* barClock = nullptr;  // the bar runs, with or without bar art
    cocos2d::CCSprite* hpBarFrame = nullptr;
    cocos2d::CCProgressTimer* hpBar = nullptr;
    cocos2d::CCSprite* poisonCloud = nullptr;
    cocos2d::CCNode* poisonTickers = nullptr;
};
