/*
 * Gives a player's fighter its numbers from the hero model, preferring the server record when
 * there is one. The constructor fills the rhythm and the hit points once, so later changes to the
 * model's speed or hit points do not reach them, while attack and skill damage are read on each
 * call.
 */
#include "HeroBattleSprite.h"

#include "platform/CCCommon.h"

HeroBattleSprite* HeroBattleSprite::createBattleHero(HeroModel* model, bool flip) {
    HeroBattleSprite* hero = new HeroBattleSprite(model);
    hero->isFlipX = flip;
    if (!hero->init()) {
        delete hero;
        return nullptr;
    }
    hero->autorelease();
    return hero;
}

HeroBattleSprite::HeroBattleSprite(HeroModel* heroModel) : model(heroModel) {
    rhythm.attacksBeforeSkill = model->getHeroRecord()._skill_threshold;
    rhythm.periodMs = model->getHeroRecord()._atk_cd;
    rhythm.speed = getSpd();
    life = HitPoints(static_cast<float>(getHp()));
    cocos2d::CCLog("hero name %s hp %f  atk  %d", model->getHeroRecord()._name.c_str(), life.hp, getAtk());
}

int HeroBattleSprite::getHp() const {
    if (const RobotF* r = model->getRobotNet()) return r->robot().hp() + r->robot().hpbyequips();
    return model->getHp();
}

int HeroBattleSprite::getAtk() const {
    if (const RobotF* r = model->getRobotNet()) return r->robot().atk() + r->robot().atkbyequips();
    return model->getAtk();
}

// Without a server record the speed is 0; the model offers no other value here.
int HeroBattleSprite::getSpd() const {
    if (const RobotF* r = model->getRobotNet()) return r->robot().spd() + r->robot().spdbyequips();
    return 0;
}

// The factor counts in ten-thousandths and the product is cut to an int: attack 200 with factor
// 15000 gives 300. Without a record the plain attack is used.
int HeroBattleSprite::getSkillDamage() const {
    if (model->getRobotNet())
        return static_cast<int>(getAtk() * (model->getSkillItem()._damage_factor / 10000.0));
    return model->getAtk();
}
