#pragma once
// The stage and referee of every fight: it builds both teams on the battle map, runs the
// rounds, carries out every normal attack, skill, heal and prop, and reports the one result to
// the battle scene through BattleSceneDelegate. The battle scene creates it with the factory of
// its battle type (1 campaign, 2 challenge, 3 rob, 4 tutorial), keeps it as its child for the
// fight and outlives it. The layer owns its fighters (children, retained arrays), its teams'
// hero models and its copies of the server replies. Main thread; every entry is an engine
// callback (timers, actions, armature events, the HUD's props and clock, the guide).
#include "BattleReferee.h"
#include "BattleTeams.h"
#include "SkillTargeting.h"
#include "WzLayer.h"
#include "mesk.pb.h"
#include "props_props.h"
#include "scenes_scenes.h"

#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace cocos2d {
class CCArray;
}

class BattleFighter;
class BattleMapLayer;
class BattleSceneDelegate;
class HeroBattleSprite;
class NpcBattleSprite;

class BattleHeroLayer : public WzLayer {
public:
    static constexpr int kTouchPriority = -9;
    static constexpr int kOverlayTag = 20;
    static constexpr int kOverlayZOrder = 20;
    static constexpr int kMeleeEffectZOrder = 10;
    static constexpr int kPawZOrder = 50;
    static constexpr int kHeroWeaponTag = 1;
    static constexpr int kNpcWeaponTag = 2;
    static constexpr int kSheepWakeTag = 21;

    // The four factories; null when init fails. The StartFightResp is not kept (the HUD and the
    // scene read it). `scene` receives every call out and must outlive the layer.
    static BattleHeroLayer* create(StartFightResp* reply, scenes_scenes& scene, RobotF* hiredFriend,
                                   BattleMapLayer* map, BattleSceneDelegate* battleScene);
    static BattleHeroLayer* createSOS(StartFightResp* reply, GetNpcResp* challenge, BattleMapLayer* map,
                                      BattleSceneDelegate* battleScene);
    static BattleHeroLayer* createPVP(StartFightResp* reply, StartRobResp* rob, BattleMapLayer* map,
                                      BattleSceneDelegate* battleScene);
    static BattleHeroLayer* createStartGuide(BattleMapLayer* map, BattleSceneDelegate* battleScene);
    ~BattleHeroLayer() override;

    bool init() override;
    void onEnter() override;
    void loadPlistResoure();
    void initHeroNpc();
    void loadDBResoure();

    int getBattleType() const { return battleType; }
    StartRobResp* getPvpResp() { return pvpResp.get(); }
    RobotF* getRobotFById(int id);

    // Flow, from the scene and the HUD.
    void startRoundBattle(float dt);
    void startBattleBeforeSay();
    void startSecondBossSayFinish();
    void startBattleAfterSay();
    void timeOutHeroDeal();
    void startSecondRoundBattleCallBack();
    // A fighter's death fade has ended.
    bool checkHero();
    bool checkNpc();
    void fighterDown(BattleFighter* fighter);

    // The tutorial script.
    void startFistRoundAttack(cocos2d::CCObject* sender);
    void startSecondRoundAttack(cocos2d::CCObject* sender);
    void startGuideThreeRoundAttack();
    void guidePauseAllChild();
    void guideResumeAllChild();

    // Attacks, skills and heals, from the fighters' movements.
    void fighterRangedAttack(BattleFighter* attacker, int projectileKind);
    void fighterMeleeAttack(BattleFighter* attacker);
    void fighterSkill(BattleFighter* caster);
    void fighterTreat(BattleFighter* healer);
    // The target of a normal attack and the point to aim at (aim kind 1 melee, 2 projectile);
    // null, and the point untouched, without one.
    BattleFighter* normalAttackTarget(BattleFighter* attacker, cocos2d::CCPoint& point, int aimKind);
    // The fight as skill targeting sees it now.
    BattleField field() const;
    std::vector<int> skillTargets(BattleFighter* caster, int side) const;

    // Props, from the HUD.
    int getFightPropsAtkByAtkFactor(int factor) const;
    void propCatAttack(int factor);
    void propSheepSkill(int ms);
    void propTreat(int factor);
    void propWhistleSkill(props_props& row);
    void propSheepWeakUpHero();
    void pasueWeaponeArray();
    void resumeWeaponArray();

    bool ccTouchBegan(cocos2d::CCTouch* pTouch, cocos2d::CCEvent* pEvent) override;
    void ccTouchMoved(cocos2d::CCTouch* pTouch, cocos2d::CCEvent* pEvent) override;
    void ccTouchEnded(cocos2d::CCTouch* pTouch, cocos2d::CCEvent* pEvent) override;
    void ccTouchCancelled(cocos2d::CCTouch* pTouch, cocos2d::CCEvent* pEvent) override;
    void registerWithTouchDispatcher() override;

    // The whistle's pick; tests and the benchmark inject their own.
    std::function<unsigned()> random;

    // Shared state of the fight.
    BattleMapLayer* mapLayer = nullptr;  // the scene's, outlives the layer
    scenes_scenes sceneRecord;
    cocos2d::CCArray* npcWeaponArray = nullptr;  // retained
    cocos2d::CCArray* heroWeaponArray = nullptr;
    BattleReferee referee;  // rounds, over flag and result
    std::map<int, std::vector<int>> npcTargetMap;
    std::map<int, std::vector<int>> heroTargetMap;
    std::map<int, HeroBattleSprite*> heroHoleMap;
    std::map<int, NpcBattleSprite*> npcHoleMap;
    cocos2d::CCArray* heroArray = nullptr;  // retained
    cocos2d::CCArray* npcArray = nullptr;
    NpcBattleSprite* bossSprite = nullptr;  // a child
    int bossHole = 0;
    std::vector<int> bossTargetList;
    int battleType = 0;
    std::unique_ptr<GetNpcResp> sosNpcResp;
    std::unique_ptr<StartRobResp> pvpResp;
    std::unique_ptr<RobotF> hiredRobot;
    float weaponSpeed = 800.0f;
    int fightPower = 0;
    int effectZOrder = 30;
    int guideAttackStep = 0;
    bool guideSheepPending = false;
    bool pawHolding = false;    // a paw holds the shots in flight
    bool guideHolding = false;  // a guide step holds the fight
    bool sheepSleeping = false;

private:
    BattleHeroLayer(int type, BattleMapLayer* map, BattleSceneDelegate* battleScene);
    static BattleHeroLayer* finish(BattleHeroLayer* layer);
    void loadPlistResoureCallBack();
    void conclude(BattleReferee::Outcome outcome);
    void endRoundOne();
    void guideVolleyTick(float dt);
    void guideStartTick(float dt);
    void startVolley(int volley);
    void clearWeapons();
    // Every prop's own overlay; the end of one prop never touches another's.
    cocos2d::CCNode* addOverlay(bool reddish);
    void removeOverlay(cocos2d::CCNode* overlay);
    std::vector<BattleFighter*> enemyGroup() const;
    std::vector<BattleFighter*> activeHeroes() const;
    std::vector<BattleFighter*> activeNpcs() const;
    std::vector<BattleFighter*> all(cocos2d::CCArray* array) const;
    void skillHit(BattleFighter* caster, BattleFighter* target, int effectKind, bool boss);
    void launchSkillProjectile(BattleFighter* caster, BattleFighter* target, int kind);
    void whistleFaceIn(cocos2d::CCNode* overlay, std::shared_ptr<heros_heros> copy);
    void whistleFinish(cocos2d::CCNode* overlay, std::vector<BattleFighter*> raised);

    BattleSceneDelegate* scene = nullptr;  // the battle scene, outlives the layer
    BattleTeams teams;                     // owns the heroes' models
    std::vector<cocos2d::CCNode*> propOverlays;
    cocos2d::CCNode* sheepOverlay = nullptr;
    cocos2d::CCNode* sheepClock = nullptr;  // a child: the sheep's wake outside the tutorial
    int volley = 0;                         // the tutorial volley that ticks, 1 to 3
};
