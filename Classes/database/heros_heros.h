#pragma once
// One row of heros_heros. A hero form: race and stars, level range and growth, battle behaviour,
// leader buff, pictures, sounds and texts. Evolution stages are separate rows chained by next_id. Read
// with findDataById.
#include "DataBaseTable.h"

#include <sqlite3.h>

#include <string>
#include <tuple>

class heros_heros final : public DataBaseTable<heros_heros> {
public:
    // The table template's contract (DataBaseTable.h).
    static constexpr unsigned kReaders = kReadById;
    static const char* tableName() { return "heros_heros"; }
    void parseStatement(sqlite3_stmt* stmt) override;
    auto columns() {
        return std::tie(_id, _next_id, _race, _name, _hero_role, _star, _level_begin, _level_limit,
                        _evo_state, _item_xml_id, _atk_initial, _atk_grow, _hp_initial, _hp_grow,
                        _spd_initial, _spd_grow, _atk_id, _skill_id, _atk_type, _long_rang_atk_type, _atk_cd,
                        _skill_threshold, _flag_boss, _buff_id, _img_head, _img_file, _img_atk, _img_weapon,
                        _exp_id, _sell_id, _buy_gold, _sound_atk_before, _sound_atk_after, _sound_dead,
                        _sound_dubbing, _race_desc, _description);
    }

    // Columns, in table order.
    int _id = 0;
    int _next_id = 0;
    int _race = 0;
    std::string _name;
    int _hero_role = 0;
    int _star = 0;
    int _level_begin = 0;
    int _level_limit = 0;
    int _evo_state = 0;
    int _item_xml_id = 0;
    int _atk_initial = 0;
    int _atk_grow = 0;
    int _hp_initial = 0;
    int _hp_grow = 0;
    int _spd_initial = 0;
    int _spd_grow = 0;
    int _atk_id = 0;
    int _skill_id = 0;
    int _atk_type = 0;
    int _long_rang_atk_type = 0;
    int _atk_cd = 0;
    int _skill_threshold = 0;
    int _flag_boss = 0;
    int _buff_id = 0;
    std::string _img_head;
    std::string _img_file;
    std::string _img_atk;
    std::string _img_weapon;
    int _exp_id = 0;
    int _sell_id = 0;
    int _buy_gold = 0;
    std::string _sound_atk_before;
    std::string _sound_atk_after;
    std::string _sound_dead;
    std::string _sound_dubbing;
    std::string _race_desc;
    std::string _description;

    // Growth: the value at hero level L is initial + grow × (L − level_begin), in integers.
    int attackAt(int level) const;
    int hitPointsAt(int level) const;
    int speedAt(int level) const;
    // How the formation screen rates a computer-controlled hero: attack + hit points / 10 +
    // speed / 0.6 in double precision, truncated.
    static int fightPower(int attack, int hitPoints, int speed);
    int fightPowerAt(int level) const;
    // Seconds between two normal attacks of a fighter of this form with the given speed.
    float attackIntervalAt(int speed) const;
    // "+n" on the figure and portrait from evolution stage 10 on (n = stage − 9); empty before.
    std::string evolutionMark() const;
    // Whether the hub points the player at evolving this hero: at its level cap, below the
    // player's evolution cap, and with a form to evolve into.
    bool evolutionHintAt(int heroLevel, int playerEvolveMax) const;
};
