#pragma once
// A fighter of the enemy side (right grid): a stage or challenge NPC, the boss of a two-round
// fight, a friend's hero in a rob fight or an enemy of the tutorial. It keeps its own copies of
// its hero and skill rows; a rob NPC borrows its server record from the layer's rob reply.
#include "BattleFighter.h"
#include "mesk.pb.h"

class NpcBattleSprite : public BattleFighter {
public:
    static NpcBattleSprite* createBattleHero(const heros_heros& row, int level, int hp, int atk, int spd,
                                             RobotF* robot);

    bool isHero() const override { return false; }
    heros_heros& heroRow() override { return heroRecord; }
    const skills_skills& skillRow() const override { return skillRecord; }
    int getHp() const override;
    int getAtk() const override;
    int getSpd() const override;
    int getSkillDamage() const override;

    heros_heros& getHeroRecord() { return heroRecord; }
    const skills_skills& getSkillRecord() const { return skillRecord; }
    bool isGetPause() const { return isPropPause; }
    void setOrder(int value) { order = value; }
    int getOrder() const { return order; }

private:
    NpcBattleSprite(const heros_heros& row, int level, int hp, int atk, int spd, RobotF* robot);

    heros_heros heroRecord;
    skills_skills skillRecord;
    RobotF* robot;  // borrowed from the layer's rob reply, or null
    int level;
    int hp;
    int atk;
    int spd;
    int order = 0;
};
