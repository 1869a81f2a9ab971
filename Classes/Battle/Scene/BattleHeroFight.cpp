/*
 * Makes the engine's battle layer for a battle type and stands between it and the battle scene as
 * a thin adapter. The create method picks the factory, hangs the adapter on the new layer as its
 * user object and returns it as a port; the other methods pass their arguments on unchanged. Layer
 * and adapter live and die together, so no method tests the layer for null.
 */
#include "BattleHeroFight.h"

#include "BattleHeroLayer.h"

BattleFightPort* BattleHeroFight::create(const Request& request) {
    BattleHeroLayer* layer = nullptr;
    // A request without a scene gets a default record, so the campaign factory still has something
    // to refer to.
    scenes_scenes scene = request.scene ? *request.scene : scenes_scenes();
    switch (request.battleType) {
        case 1:
            layer = BattleHeroLayer::create(request.reply, scene, request.hiredFriend, request.map,
                                            request.delegate);
            break;
        case 2:
            layer = BattleHeroLayer::createSOS(request.reply, request.npcs, request.map, request.delegate);
            break;
        case 3:
            layer = BattleHeroLayer::createPVP(request.reply, request.rob, request.map, request.delegate);
            break;
        case 4:
            layer = BattleHeroLayer::createStartGuide(request.map, request.delegate);
            break;
        // An unknown type leaves the layer null and ends in a null return.
        default:
            break;
    }
    if (!layer) return nullptr;
    BattleHeroFight* fight = new BattleHeroFight(layer);
    layer->setUserObject(fight);
    // setUserObject has taken its own count, so dropping the one from new leaves the layer as sole
    // owner; the caller's pointer is borrowed and ends with the layer.
    fight->release();
    return fight;
}

cocos2d::CCNode* BattleHeroFight::fightNode() {
    return layer;
}
void BattleHeroFight::startRoundBattle(float unused) {
    layer->startRoundBattle(unused);
}
void BattleHeroFight::startBattleBeforeSay() {
    layer->startBattleBeforeSay();
}
void BattleHeroFight::startSecondBossSayFinish() {
    layer->startSecondBossSayFinish();
}
void BattleHeroFight::startBattleAfterSay() {
    layer->startBattleAfterSay();
}
void BattleHeroFight::guidePauseAllChild() {
    layer->guidePauseAllChild();
}
void BattleHeroFight::guideResumeAllChild() {
    layer->guideResumeAllChild();
}
void BattleHeroFight::startFistRoundAttack(cocos2d::CCObject* guide) {
    layer->startFistRoundAttack(guide);
}
void BattleHeroFight::startSecondRoundAttack(cocos2d::CCObject* guide) {
    layer->startSecondRoundAttack(guide);
}
void BattleHeroFight::timeOutHeroDeal() {
    layer->timeOutHeroDeal();
}
StartRobResp* BattleHeroFight::getPvpResp() {
    return layer->getPvpResp();
}
void BattleHeroFight::propCatAttack(int power) {
    layer->propCatAttack(power);
}
void BattleHeroFight::propSheepSkill(int sleepMs) {
    layer->propSheepSkill(sleepMs);
}
void BattleHeroFight::propTreat(int power) {
    layer->propTreat(power);
}
void BattleHeroFight::propWhistleSkill(props_props& row) {
    layer->propWhistleSkill(row);
}
