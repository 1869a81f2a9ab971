/*
 * Builds a hero from its row and finds its numbers anew on each read. Both constructors look up
 * the skill, and the one for server heroes then trades a pointer into the stored login reply for a
 * hero id and login serial. The getters go through getRobotNet, which resolves that pair each
 * time, so do not keep its pointer across a change of the stored heroes.
 */
#include "HeroModel.h"

#include "WzModelCenter.h"

HeroModel::HeroModel(const heros_heros& row, RobotF* robotNet) : heroRecord(row), robotNet(robotNet) {
    lookUpSkill();
    holdStoredRecord();
}

HeroModel::HeroModel(const heros_heros& row, int atk, int hp, int guideOrder)
    : atk(atk), hp(hp), guideOrder(guideOrder), heroRecord(row) {
    lookUpSkill();
}

RobotF* HeroModel::getRobotNet() const {
    if (!storedHero) return robotNet;
    if (WzModelCenter::life != WzModelCenter::Life::Alive) return nullptr;
    return WzModelCenter::getSingleton()->storedRobotF(storedHero->heroId, storedHero->login);
}

int HeroModel::getAtk() const {
    const RobotF* record = getRobotNet();
    return record ? record->robot().atk() : atk;
}

int HeroModel::getHp() const {
    const RobotF* record = getRobotNet();
    return record ? record->robot().hp() : hp;
}

int HeroModel::getSpd() const {
    const RobotF* record = getRobotNet();
    return record ? record->robot().spd() : 0;
}

void HeroModel::lookUpSkill() {
    if (heroRecord._skill_id != 0) skillItem = skills_skills::findDataById(heroRecord._skill_id);
}

void HeroModel::holdStoredRecord() {
    if (!robotNet || WzModelCenter::life != WzModelCenter::Life::Alive) return;
    WzModelCenter* center = WzModelCenter::getSingleton();
    if (!center->holdsRobotF(robotNet)) return;
    // The id must be read before robotNet is cleared; from then on storedHero decides the lookup.
    storedHero = StoredHero{robotNet->robot().id(), center->loginSerial()};
    robotNet = nullptr;
}
