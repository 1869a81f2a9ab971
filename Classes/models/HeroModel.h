#pragma once
// One hero as screens and battles see it: a copy of its heros_heros row, a copy of its
// skill's skills_skills row (looked up once, at construction) and the server's RobotF,
// which the model borrows. A hero that exists only on the client (the tutorial fight)
// carries its own attack, hit points and attack-order place instead and has speed 0.
//
// The RobotF belongs to the reply that brought it. A model whose RobotF lies in the stored
// login reply follows it across a new login (to the record of the same hero) and loses it
// at logout or when the hero is gone; then the getters fall back to the model's own
// numbers. Records of other replies must outlive the model. The screen or battle that makes
// a model owns it. Main thread only.
#include "heros_heros.h"
#include "mesk.pb.h"
#include "skills_skills.h"

class HeroModel {
public:
    // A server hero; robotNet may be null for a hero row without a server record.
    HeroModel(const heros_heros& row, RobotF* robotNet);
    // A local hero with its own numbers; no server record.
    HeroModel(const heros_heros& row, int atk, int hp, int guideOrder);
    HeroModel(const HeroModel& other);
    HeroModel& operator=(const HeroModel& other);
    ~HeroModel();

    // The hero row, changeable in place; replacing it does not look the skill up again.
    heros_heros& getHeroRecord() { return heroRecord; }
    void setHeroRecord(const heros_heros& row) { heroRecord = row; }
    // The skill row: a default record when the hero names no skill, the not-found record
    // (id kRecordNotFound) when the named skill has no row.
    const skills_skills& getSkillItem() const { return skillItem; }
    RobotF* getRobotNet() const { return robotNet; }

    // Read from the server record at every call when there is one, else the own numbers.
    int getAtk() const;
    int getHp() const;
    // The server record's speed; 0 without one.
    int getSpd() const;
    int getGuideOrder() const { return guideOrder; }

private:
    friend class WzModelCenter;
    void lookUpSkill();
    void attach();
    void detach();

    int atk = 0;
    int hp = 0;
    int guideOrder = 0;
    heros_heros heroRecord;
    skills_skills skillItem;
    RobotF* robotNet = nullptr;  // borrowed from the reply that brought it
};
