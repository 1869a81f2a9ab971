#pragma once
// A fighter of the player's side (left grid): a hero model's row, skill and server record give
// its numbers; the figure is mirrored. Created and owned by the battle layer; the model belongs
// to the layer's teams.
#include "BattleFighter.h"
#include "HeroModel.h"

class HeroBattleSprite : public BattleFighter {
public:
    static HeroBattleSprite* createBattleHero(HeroModel* model, bool isFlipX);

    bool isHero() const override { return true; }
    heros_heros& heroRow() override { return model->getHeroRecord(); }
    const skills_skills& skillRow() const override { return model->getSkillItem(); }
    // With a server record: the robot's value plus its equipment's; else the model's own.
    int getHp() const override;
    int getAtk() const override;
    int getSpd() const override;
    int getSkillDamage() const override;

    HeroModel* getModel() { return model; }
    bool getHeroPasue() const { return isPropPause; }

private:
    explicit HeroBattleSprite(HeroModel* heroModel);
    HeroModel* model;  // the layer's teams own it
};
