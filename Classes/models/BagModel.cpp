/*
 * Turns the stored login reply into the bag's lists and carries later changes into both. build
 * fills the lists with copies, so a change made straight to the reply reaches them only when build
 * runs again, while applyCount writes both sides. keyOf, idOf and sameEntry decide identity for
 * the lists, the stored entries and build's duplicate check alike. The daily counter helpers stand
 * apart and work on counters obtained from WzModelCenter.
 */
#include "BagModel.h"

#include "WzModelCenter.h"
#include "items_items.h"

#include <algorithm>

namespace {

// What tells an entry apart: a piece of equipment by its Equip id, a numbered entry by its
// id, one the client made (id 0) by its item id.
enum class Key { kEquip, kEntry, kItem };

// Equipment without an Equip id falls through to the other two cases: category 3 with equipid 0
// and id 7 gives kEntry.
Key keyOf(const CharBag& entry) {
    if (entry.category() == BagModel::kEquipment && entry.equipid() != 0) return Key::kEquip;
    return entry.id() != 0 ? Key::kEntry : Key::kItem;
}

int idOf(const CharBag& entry) {
    switch (keyOf(entry)) {
        case Key::kEquip:
            return entry.equipid();
        case Key::kEntry:
            return entry.id();
        default:
            return entry.itemid();
    }
}

// Erases or updates, in place, the first entry of the list that matches.
void applyTo(std::vector<CharBag>& list, const CharBag& entry) {
    auto found = std::find_if(list.begin(), list.end(),
                              [&](const CharBag& e) { return BagModel::sameEntry(e, entry); });
    // An entry missing from a list is not added to it, so applyCount can run over every list
    // whatever the category.
    if (found == list.end()) return;
    if (entry.count() <= 0)
        list.erase(found);
    else
        *found = entry;
}

}  // namespace

void BagModel::build(const LoginResp& login) {
    allBags.clear();
    equipList.clear();
    soulList.clear();
    materialList.clear();
    for (const Equip& equip : login.equips())
        if (equip.robotid() == 0) allBags.push_back(fromEquip(equip));
    equipList = allBags;
    // equipList grows in the loop below, so the number of unworn pieces is fixed here. Bag entries
    // are compared with those pieces only, not with each other. The search calls begin() anew for
    // each entry because push_back may move the storage.
    const std::size_t unworn = equipList.size();
    for (const CharBag& entry : login.bagitems()) {
        if (entry.itemid() == 0 || entry.status() != 0 || entry.count() < 1) continue;
        // A piece that is in the bag and also no hero's (a decomposed hero's) is one entry.
        if (std::any_of(equipList.begin(), equipList.begin() + unworn,
                        [&](const CharBag& piece) { return sameEntry(piece, entry); }))
            continue;
        allBags.push_back(entry);
        if (entry.category() == kEquipment) equipList.push_back(entry);
        if (entry.category() == kSoul) soulList.push_back(entry);
        if (entry.category() == kMaterial) materialList.push_back(entry);
    }
    // Stable, so that entries of one category keep cache order.
    std::stable_sort(allBags.begin(), allBags.end(),
                     [](const CharBag& a, const CharBag& b) { return a.category() > b.category(); });
}

const std::vector<CharBag>& BagModel::list(int tab) const {
    switch (tab) {
        case kTabEquip:
            return equipList;
        case kTabSoul:
            return soulList;
        case kTabMaterial:
            return materialList;
        default:
            return allBags;
    }
}

int BagModel::cellCount(int entries) {
    // Integer division drops the partly filled screen and the added screen makes room for it: 0
    // and 15 entries give 16 cells, 16 give 32. A negative number counts as 0.
    return std::max(entries, 0) / kCellsPerScreen * kCellsPerScreen + kCellsPerScreen;
}

bool BagModel::sameEntry(const CharBag& a, const CharBag& b) {
    // Comparing the keys as well as the ids keeps a numbered entry with id 5 apart from a
    // client-made one with item id 5.
    return a.category() == b.category() && keyOf(a) == keyOf(b) && idOf(a) != 0 && idOf(a) == idOf(b);
}

CharBag BagModel::fromEquip(const Equip& equip) {
    CharBag entry;
    entry.set_id(0);
    // The two messages use the name differently: the entry's equipid takes the piece's own id,
    // while the piece's equipid is its kind and becomes the item id.
    entry.set_equipid(equip.id());
    entry.set_itemid(equip.equipid());
    entry.set_category(kEquipment);
    entry.set_count(1);
    entry.set_status(0);
    return entry;
}

// The entry's count is the new total, not a difference: a stack of 10 that sold 4 comes in with
// count 6.
void BagModel::applyCount(LoginResp& login, const CharBag& entry) {
    applyTo(allBags, entry);
    applyTo(equipList, entry);
    applyTo(soulList, entry);
    applyTo(materialList, entry);
    if (entry.category() == kEquipment && entry.count() <= 0 && entry.equipid() != 0) {
        auto* equips = login.mutable_equips();
        for (int i = 0; i < equips->size(); ++i) {
            if (equips->Get(i).id() != entry.equipid()) continue;
            // The last piece takes the freed place, so nothing is shifted. The loop must stop
            // after this, as its size and positions have changed.
            equips->SwapElements(i, equips->size() - 1);
            equips->RemoveLast();
            break;
        }
    }
    auto* items = login.mutable_bagitems();
    for (int i = 0; i < items->size(); ++i) {
        if (!sameEntry(items->Get(i), entry)) continue;
        if (entry.count() <= 0) {
            items->SwapElements(i, items->size() - 1);
            items->RemoveLast();
        } else {
            // Only the count is written here, while the lists take over the whole entry.
            items->Mutable(i)->set_count(entry.count());
        }
        break;
    }
}

int BagModel::firstComposable(const std::vector<CharBag>& list) {
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (list[i].category() != kSoul) continue;
        const items_items row = items_items::findDataById(list[i].itemid());
        // Without the test for a positive compose_num, a row needing 0 would accept any stack.
        // With compose_num 30, a count of 29 is passed over and 30 is taken.
        if (row.compose_num > 0 && list[i].count() >= row.compose_num) return static_cast<int>(i);
    }
    return -1;
}

// The pointer leads into login's own list, so do not use it after applyCount has removed entries.
CharBag* BagModel::findStored(LoginResp& login, const CharBag& entry) {
    for (CharBag& stored : *login.mutable_bagitems())
        if (sameEntry(stored, entry)) return &stored;
    return nullptr;
}

Equip* BagModel::findEquip(LoginResp& login, int equipId) {
    if (equipId == 0) return nullptr;
    Equip* found = nullptr;
    for (Equip& equip : *login.mutable_equips())
        if (equip.id() == equipId) found = &equip;
    return found;
}

std::string BagModel::timesEveryDay(int counterType) {
    const CharDailyCounter* counter = WzModelCenter::getSingleton()->getDailyCounter(counterType);
    if (!counter) return "0/0";
    return std::to_string(counter->value()) + "/" + std::to_string(counter->maxvalue());
}

int BagModel::timesLeft(int counterType) {
    const CharDailyCounter* counter = WzModelCenter::getSingleton()->getDailyCounter(counterType);
    return counter ? counter->value() : 0;
}

void BagModel::useOneTime(int counterType) {
    if (CharDailyCounter* counter = WzModelCenter::getSingleton()->getDailyCounter(counterType))
        counter->set_value(counter->value() - 1);
}
