#pragma once
// The bag's rules on plain state: the four entry lists built from the stored login reply,
// the grid's cell count, which entry is which, and how a trade's result reaches the lists
// and the stored reply. WzBagLayer shows them; nothing here touches a node. Main thread.
//
// Entries are told apart by category together with their record: a piece of equipment
// (category 3) by its Equip id (`equipId`), every other entry by its own `id`, so two stacks
// of one item stay two entries. An entry the client made itself (id 0, no Equip id) goes by
// its item id, and never as the same as one the server numbered. An id of 0 names nothing
// and never matches, so an equipment entry never hits a material of the same number.
#include "mesk.pb.h"

#include <string>
#include <vector>

class BagModel {
public:
    // Bag entry categories.
    static constexpr int kSoul = 1;
    static constexpr int kMaterial = 2;
    static constexpr int kEquipment = 3;
    // Tabs: all, equipment, soul, material.
    enum Tab { kTabAll = 0, kTabEquip = 1, kTabSoul = 2, kTabMaterial = 3 };
    // Cells on one screen of the grid.
    static constexpr int kCellsPerScreen = 16;
    static constexpr int kColumns = 4;

    // Rebuilds the four lists from the stored reply: unworn equipment first (in cache order),
    // then the bag entries with an item id, status 0 and a count of 1 or more, but none that
    // names an unworn piece already listed. The all-items list goes by category descending;
    // the tab lists keep cache order.
    void build(const LoginResp& login);
    const std::vector<CharBag>& list(int tab) const;
    const std::vector<CharBag>& all() const { return allBags; }
    const std::vector<CharBag>& equips() const { return equipList; }
    const std::vector<CharBag>& souls() const { return soulList; }
    const std::vector<CharBag>& materials() const { return materialList; }

    // Entries then empty cells up to whole screens; a further screen when n fills them.
    static int cellCount(int entries);
    // Same category and the same non-zero record of that category (see above).
    static bool sameEntry(const CharBag& a, const CharBag& b);
    // The entry made from a piece of equipment that no hero wears.
    static CharBag fromEquip(const Equip& equip);

    // Carries an entry's new count into the lists and the stored reply: entries that match
    // (sameEntry) take the count, or go when it is 0 or less; an equipment piece that goes
    // also leaves the stored equips. Other entries and their order are left alone.
    void applyCount(LoginResp& login, const CharBag& entry);

    // Index in `list` of the first hero fragment with enough pieces to compose; -1 when none.
    static int firstComposable(const std::vector<CharBag>& list);

    // The bag entry of the stored reply that matches, or null.
    static CharBag* findStored(LoginResp& login, const CharBag& entry);
    // The last stored piece of equipment with that Equip id, or null (id 0: null).
    static Equip* findEquip(LoginResp& login, int equipId);

    // "%d/%d" of the day's counter of the type (left, allowed); "0/0" when there is none.
    static std::string timesEveryDay(int counterType);
    // Purchases left today of the type; 0 when there is no counter.
    static int timesLeft(int counterType);
    // Lowers the day's counter of the type by one; nothing without one.
    static void useOneTime(int counterType);

private:
    std::vector<CharBag> allBags;
    std::vector<CharBag> equipList;
    std::vector<CharBag> soulList;
    std::vector<CharBag> materialList;
};
