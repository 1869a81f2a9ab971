#pragma once
// One row of props_props. One upgrade level of a battle prop (cat attack, sheep, treatment, whistle).
// Read with findDataById.
#include "DataBaseTable.h"

#include <sqlite3.h>

#include <functional>
#include <string>
#include <tuple>
#include <vector>

// What a battle prop does: the battle HUD acts only on these pairs of type and target side.
enum class PropEffect { None, CatAttack, Sheep, Treatment, Whistle };

class props_props final : public DataBaseTable<props_props> {
public:
    // The table template's contract (DataBaseTable.h).
    static constexpr unsigned kReaders = kReadById;
    static const char* tableName() { return "props_props"; }
    void parseStatement(sqlite3_stmt* stmt) override;
    auto columns() {
        return std::tie(_id, _name, _type, _unlock_lv, _level, _next_id, _target_obj, _consume_num, _rand_obj,
                        _cd, _effect_attack_factor, _effect_control, _effect_gold, _evo_item_id,
                        _evo_item_num, _evo_need_gold, _description, _next_desc, _img_file, _icon_bg);
    }

    // Columns, in table order.
    int _id = 0;
    std::string _name;
    int _type = 0;
    int _unlock_lv = 0;
    int _level = 0;
    int _next_id = 0;
    int _target_obj = 0;
    int _consume_num = 0;
    std::string _rand_obj;
    int _cd = 0;
    int _effect_attack_factor = 0;
    int _effect_control = 0;
    int _effect_gold = 0;
    int _evo_item_id = 0;
    int _evo_item_num = 0;
    int _evo_need_gold = 0;
    std::string _description;
    std::string _next_desc;
    std::string _img_file;
    std::string _icon_bg;

    // The four props of the local tutorial fight, in prop-button positions 1 to 4.
    static constexpr int kTutorialProps[4] = {1210, 2210, 3110, 4210};
    // The round whose boss no sheep can put to sleep.
    static constexpr int kBossRound = 2;

    // Type 1 and side 2 the cat attack, 2 and 2 the sheep, 3 and 1 the treatment, 4 and 2 the
    // whistle; any other pair costs its suns and does nothing.
    PropEffect effect() const;
    // The HUD refuses a sheep in the boss round.
    bool refusedInRound(int round) const;
    // The description with every backslash-n pair (two characters) turned into a line break.
    std::string descriptionText() const;
    // The heros_heros ids in rand_obj, in order.
    std::vector<int> whistleHeroIds() const;
    // One of those ids, chosen by random() % count; 0 (and a log line) when the list is empty.
    int pickWhistleHero(const std::function<unsigned()>& random) const;
};
