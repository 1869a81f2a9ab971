#pragma once
// One row of skills_skills. A hero skill: its targets, effect, delivery, damage factor, effect
// armatures, icon, sounds and description. Read with findDataById.
#include "DataBaseTable.h"

#include <sqlite3.h>

#include <string>
#include <tuple>

class skills_skills final : public DataBaseTable<skills_skills> {
public:
    // The table template's contract (DataBaseTable.h).
    static constexpr unsigned kReaders = kReadById;
    static const char* tableName() { return "skills_skills"; }
    void parseStatement(sqlite3_stmt* stmt) override;
    auto columns() {
        return std::tie(_id, _name, _target_obj, _target_num, _target_area, _effect_type, _delivery_type,
                        _poison_time, _poison_interval, _damage_factor, _cast_effect, _cast_effect_2,
                        _hit_effect, _hit_effect_2, _weapon_effect, _icon, _sound_hero, _sound_skill,
                        _sound_hit, _desc_prefix, _desc_suffix);
    }

    // Columns, in table order.
    int _id = 0;
    std::string _name;
    int _target_obj = 0;
    int _target_num = 0;
    int _target_area = 0;
    int _effect_type = 0;
    int _delivery_type = 0;
    int _poison_time = 0;
    int _poison_interval = 0;
    int _damage_factor = 0;
    std::string _cast_effect;
    std::string _cast_effect_2;
    std::string _hit_effect;
    std::string _hit_effect_2;
    std::string _weapon_effect;
    std::string _icon;
    std::string _sound_hero;
    std::string _sound_skill;
    std::string _sound_hit;
    std::string _desc_prefix;
    std::string _desc_suffix;

    // Skill damage: attack × (damage_factor / 10000) in double precision, truncated.
    int damageFor(int attack) const;
    // The skills screen's line: desc_prefix, attack × damage_factor / 10000 (single precision,
    // truncated), desc_suffix.
    std::string descriptionFor(int attack) const;
    // How often a poison strikes: poison_time / poison_interval (integer division). A row
    // without a positive interval gives 0 strikes and a log line.
    int poisonStrikes() const;
};
