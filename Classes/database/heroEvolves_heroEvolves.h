#pragma once
// One row of heroEvolves_heroEvolves. The evolution recipe of a hero form (same id as its heros_heros
// row): gold and up to six items. Read with findDataById.
#include "DataBaseTable.h"
#include "heros_heros.h"

#include <sqlite3.h>

#include <functional>
#include <string>
#include <tuple>
#include <vector>

// Why the evolution screen refuses to evolve, in the order it checks; `value` is the number
// its tip names (the level cap, or the player level that allows the next stage).
enum class EvolveRefusal {
    None,
    HeroLevelTooLow,
    NotEnoughGold,
    ItemsMissing,
    PlayerLevelTooLow,
    StagesExhausted
};
struct EvolveCheck {
    EvolveRefusal refusal = EvolveRefusal::None;
    int value = 0;
};

class heroEvolves_heroEvolves final : public DataBaseTable<heroEvolves_heroEvolves> {
public:
    // The table template's contract (DataBaseTable.h).
    static constexpr unsigned kReaders = kReadById;
    static const char* tableName() { return "heroEvolves_heroEvolves"; }
    void parseStatement(sqlite3_stmt* stmt) override;
    auto columns() {
        return std::tie(_id, _robot_id, _robot_name, _need_gold, _item_types, _item1_id, _item1_num,
                        _item2_id, _item2_num, _item3_id, _item3_num, _item4_id, _item4_num, _item5_id,
                        _item5_num, _item6_id, _item6_num);
    }

    // Columns, in table order.
    int _id = 0;
    int _robot_id = 0;
    std::string _robot_name;
    int _need_gold = 0;
    int _item_types = 0;
    int _item1_id = 0;
    int _item1_num = 0;
    int _item2_id = 0;
    int _item2_num = 0;
    int _item3_id = 0;
    int _item3_num = 0;
    int _item4_id = 0;
    int _item4_num = 0;
    int _item5_id = 0;
    int _item5_num = 0;
    int _item6_id = 0;
    int _item6_num = 0;

    static constexpr int kMaxItemSlots = 6;
    struct ItemSlot {
        int itemId = 0;
        int count = 0;
    };

    // The recipe of a hero form (its row has the form's id).
    static heroEvolves_heroEvolves forHero(const heros_heros& hero);
    // Slots 1 to item_types with their item and count. An item_types outside 0 to 6 is
    // clamped, with a log line.
    std::vector<ItemSlot> itemSlots() const;
    // The slots whose item the player holds in the required number; heldCount(itemId) is the
    // number held.
    int satisfiedSlots(const std::function<int(int)>& heldCount) const;
    // The evolution screen's checks, in order: hero level against level_limit, gold against
    // need_gold, satisfied slots against item_types, then the player level's evolution cap
    // (playerEvolveMax) against the hero's stage, which names the player level of the first
    // userLevels_userLevels row whose evolve_max is the next stage.
    EvolveCheck check(const heros_heros& hero, int heroLevel, int gold,
                      const std::function<int(int)>& heldCount, int playerEvolveMax) const;
};
