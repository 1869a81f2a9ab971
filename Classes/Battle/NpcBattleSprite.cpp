/*
 * Gives an enemy its numbers from the values passed at creation or, when a server record is
 * present, from that record. The rhythm and hit points are set once in the constructor; the
 * getters look at the record on each call.
 */
#include "NpcBattleSprite.h"

#include "platform/CCCommon.h"

NpcBattleSprite* NpcBattleSprite::createBattleHero(const heros_heros& row, int level, int hp, int atk,
                                                   int spd, RobotF* robot) {
    NpcBattleSprite* npc = new NpcBattleSprite(row, level, hp, atk, spd, robot);
    if (!npc->init()) {
        delete npc;
        return nullptr;
    }
    npc->autorelease();
    return npc;
}

NpcBattleSprite::NpcBattleSprite(const heros_heros& row, int lv, int hitPoints, int attack, int speed,
                                 RobotF* record)
    : heroRecord(row), robot(record), level(lv), hp(hitPoints), atk(attack), spd(speed) {
    // A skill id of 0 means no lookup, and skillRecord keeps its default state.
    if (row._skill_id != 0) skillRecord = skills_skills::findDataById(row._skill_id);
    // An NPC without a skill keeps its row's rhythm all the same.
    rhythm.attacksBeforeSkill = row._skill_threshold;
    rhythm.periodMs = row._atk_cd;
    rhythm.speed = getSpd();
    // The bar starts from the argument, while getHp() prefers the record.
    life = HitPoints(static_cast<float>(hitPoints));
    cocos2d::CCLog("npc name %s hp %f atk %d ", row._name.c_str(), life.hp, getAtk());
}

int NpcBattleSprite::getHp() const {
    return robot ? robot->robot().hp() + robot->robot().hpbyequips() : hp;
}

int NpcBattleSprite::getAtk() const {
    return robot ? robot->robot().atk() + robot->robot().atkbyequips() : atk;
}

int NpcBattleSprite::getSpd() const {
    return robot ? robot->robot().spd() + robot->robot().spdbyequips() : spd;
}

int NpcBattleSprite::getSkillDamage() const {
    // The factor applies with a record, a level or a speed; with none of them the plain attack is
    // dealt. Attack 300 at factor 12000 gives 360.
    if (robot || level != 0 || spd != 0)
        return static_cast<int>(getAtk() * (skillRecord._damage_factor / 10000.0));
    return atk;
}
