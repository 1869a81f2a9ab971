#pragma once
// The engine's battle layer (BattleHeroLayer) as the battle scene drives it: made with the
// layer's factory of the battle type and forwarding every call. The layer keeps the adapter as
// its user object, so the adapter lives exactly as long as the layer. The default factory of
// BattleFightPort.
#include "BattleFightPort.h"
#include "cocoa/CCObject.h"

class BattleHeroLayer;

class BattleHeroFight : public cocos2d::CCObject, public BattleFightPort {
public:
    // The layer of the request's battle type with its adapter, or null when the layer fails.
    static BattleFightPort* create(const Request& request);

    cocos2d::CCNode* fightNode() override;
    void startRoundBattle(float unused) override;
    void startBattleBeforeSay() override;
    void startSecondBossSayFinish() override;
    void startBattleAfterSay() override;
    void guidePauseAllChild() override;
    void guideResumeAllChild() override;
    void startFistRoundAttack(cocos2d::CCObject* guide) override;
    void startSecondRoundAttack(cocos2d::CCObject* guide) override;
    void timeOutHeroDeal() override;
    StartRobResp* getPvpResp() override;
    void propCatAttack(int power) override;
    void propSheepSkill(int sleepMs) override;
    void propTreat(int power) override;
    void propWhistleSkill(props_props& row) override;

private:
    explicit BattleHeroFight(BattleHeroLayer* layer) : layer(layer) {}
    BattleHeroLayer* layer;  // owns this adapter
};
