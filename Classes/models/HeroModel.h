#pragma once
// One hero as screens and battles see it: a copy of its heros_heros row, a copy of its
// skill's skills_skills row (looked up once, at construction) and the server's RobotF,
// which the model borrows. A hero that exists only on the client (the tutorial fight)
// carries its own attack, hit points and attack-order place instead and has speed 0.
//
// The RobotF belongs to the reply that brought it. A model made with a RobotF of the stored
// login reply holds its hero by id, not by address: each use finds that hero's record in
// the stored reply, so it follows the hero across a new login and to wherever the hero
// screens move it, and has no record once the hero is gone from robotFs or after the
// logout that ends that login (also when someone logs in again). Without a record the
// getters fall back to the model's own numbers. Records of other replies are borrowed as
// given and must outlive the model. The screen or battle that makes a model owns it.
// Main thread only.
#include "heros_heros.h"
#include "mesk.pb.h"
#include "skills_skills.h"

#include <optional>

class HeroModel {
public:
    // A server hero; robotNet may be null for a hero row without a server record.
    HeroModel(const heros_heros& row, RobotF* robotNet);
    // A local hero with its own numbers; no server record.
    HeroModel(const heros_heros& row, int atk, int hp, int guideOrder);

    // The hero row, changeable in place; replacing it does not look the skill up again.
    heros_heros& getHeroRecord() { return heroRecord; }
    void setHeroRecord(const heros_heros& row) { heroRecord = row; }
    // The skill row: a default record when the hero names no skill, the not-found record
    // (id kRecordNotFound) when the named skill has no row.
    const skills_skills& getSkillItem() const { return skillItem; }
    // The hero's record as it is now, or null (see above).
    RobotF* getRobotNet() const;

    // Read from the server record at every call when there is one, else the own numbers.
    int getAtk() const;
    int getHp() const;
    // The server record's speed; 0 without one.
    int getSpd() const;
    int getGuideOrder() const { return guideOrder; }

private:
    // A hero of the stored login reply: its robot id and the login it was taken from.
    struct StoredHero {
        int heroId;
        unsigned login;
    };
    void lookUpSkill();
    void holdStoredRecord();

    int atk = 0;
    int hp = 0;
    int guideOrder = 0;
    heros_heros heroRecord;
    skills_skills skillItem;
    RobotF* robotNet = nullptr;  // borrowed from the reply that brought it; null when storedHero
    std::optional<StoredHero> storedHero;
};
