/*
 * Decides whether a hero may evolve by testing its recipe row against the hero's form and level,
 * the gold, the items held and the player's evolution cap. check stops at the first test that
 * fails; its item test goes through satisfiedSlots, which walks the list that itemSlots builds
 * from the numbered columns. The number held of an item comes from the caller's heldCount
 * function, so the recipe needs no knowledge of the bag.
 */
#include "heroEvolves_heroEvolves.h"

#include "platform/CCCommon.h"
#include "userLevels_userLevels.h"

#include <algorithm>

void heroEvolves_heroEvolves::parseStatement(sqlite3_stmt* stmt) {
    readColumns(stmt, columns());
}

heroEvolves_heroEvolves heroEvolves_heroEvolves::forHero(const heros_heros& hero) {
    return findDataById(hero._id);
}

std::vector<heroEvolves_heroEvolves::ItemSlot> heroEvolves_heroEvolves::itemSlots() const {
    const ItemSlot all[kMaxItemSlots] = {{_item1_id, _item1_num}, {_item2_id, _item2_num},
                                         {_item3_id, _item3_num}, {_item4_id, _item4_num},
                                         {_item5_id, _item5_num}, {_item6_id, _item6_num}};
    // Keeps all + used inside the array: a count of 8 yields six slots, and -1 yields an empty
    // list.
    int used = std::clamp(_item_types, 0, kMaxItemSlots);
    if (used != _item_types)
        cocos2d::CCLog("heroEvolves_heroEvolves %d: item_types %d is outside 0 to %d; using %d", _id,
                       _item_types, kMaxItemSlots, used);
    return std::vector<ItemSlot>(all, all + used);
}

int heroEvolves_heroEvolves::satisfiedSlots(const std::function<int(int)>& heldCount) const {
    int satisfied = 0;
    for (const ItemSlot& slot : itemSlots())
        if (heldCount(slot.itemId) >= slot.count) ++satisfied;
    return satisfied;
}

EvolveCheck heroEvolves_heroEvolves::check(const heros_heros& hero, int heroLevel, int gold,
                                           const std::function<int(int)>& heldCount,
                                           int playerEvolveMax) const {
    if (heroLevel < hero._level_limit) return {EvolveRefusal::HeroLevelTooLow, hero._level_limit};
    if (gold < _need_gold) return {EvolveRefusal::NotEnoughGold, _need_gold};
    // Against the row's own count: the clamp only keeps the slot list in bounds, so a count
    // outside 0 to 6 is never met.
    if (satisfiedSlots(heldCount) != _item_types) return {EvolveRefusal::ItemsMissing, 0};
    if (playerEvolveMax <= hero._evo_state) {
        // A hero at stage 4 under a cap of 4 is refused, and the lookup asks which player level
        // allows stage 5. No such row means that no level would help.
        std::optional<int> level = userLevels_userLevels::levelAllowingStage(hero._evo_state + 1);
        if (!level) return {EvolveRefusal::StagesExhausted, 0};
        return {EvolveRefusal::PlayerLevelTooLow, *level};
    }
    return {};
}
