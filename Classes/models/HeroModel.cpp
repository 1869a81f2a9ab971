#include "HeroModel.h"

#include "WzModelCenter.h"

HeroModel::HeroModel(const heros_heros& row, RobotF* robotNet) : heroRecord(row), robotNet(robotNet) {
    lookUpSkill();
    attach();
}

HeroModel::HeroModel(const heros_heros& row, int atk, int hp, int guideOrder)
    : atk(atk), hp(hp), guideOrder(guideOrder), heroRecord(row) {
    lookUpSkill();
}

HeroModel::HeroModel(const HeroModel& other)
    : atk(other.atk),
      hp(other.hp),
      guideOrder(other.guideOrder),
      heroRecord(other.heroRecord),
      skillItem(other.skillItem),
      robotNet(other.robotNet) {
    attach();
}

HeroModel& HeroModel::operator=(const HeroModel& other) {
    if (this == &other) return *this;
    detach();
    atk = other.atk;
    hp = other.hp;
    guideOrder = other.guideOrder;
    heroRecord = other.heroRecord;
    skillItem = other.skillItem;
    robotNet = other.robotNet;
    attach();
    return *this;
}

HeroModel::~HeroModel() {
    detach();
}

int HeroModel::getAtk() const {
    return robotNet ? robotNet->robot().atk() : atk;
}

int HeroModel::getHp() const {
    return robotNet ? robotNet->robot().hp() : hp;
}

int HeroModel::getSpd() const {
    return robotNet ? robotNet->robot().spd() : 0;
}

void HeroModel::lookUpSkill() {
    if (heroRecord._skill_id != 0) skillItem = skills_skills::findDataById(heroRecord._skill_id);
}

void HeroModel::attach() {
    if (robotNet && WzModelCenter::life != WzModelCenter::Life::Gone)
        WzModelCenter::getSingleton()->attachHeroModel(this);
}

void HeroModel::detach() {
    if (WzModelCenter::life == WzModelCenter::Life::Alive)
        WzModelCenter::getSingleton()->detachHeroModel(this);
}
