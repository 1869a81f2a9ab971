#pragma once
// Adding an award's item, equipment or hero to the stored login reply, the one way every
// reward screen does it: an item joins the first bag entry with its item id (its count rises
// by the award's number) or is appended as a copy of the award's bag entry holding the
// award's number; equipment and heroes are appended as copies. An award that leaves out its
// entry adds nothing: an empty entry (item 0, equipment 0) would stand in the bag for good.
#include "mesk.pb.h"

namespace RewardMerge {

// Whether an award carries what its type gives: an item (fragment, material) its entry and
// number, equipment its piece, gold and premium coin their number. Other types are not read
// here and pass.
bool complete(const Award& award);
// A hero-fragment or material award into the bag; false when the award carries no item.
bool addToBag(LoginResp& login, const Award& award);
// An equipment award into the equipment list; false when the award carries no equipment.
bool addEquip(LoginResp& login, const Award& award);
// Applies one award of a claimed mail or similar to the stored state; returns which of the
// four shown numbers changed through the flags (gold, premium coin, energy, rob energy).
struct Changed {
    bool gold = false;
    bool lancoin = false;
    bool energy = false;
    bool robEnergy = false;
};
void apply(LoginResp& login, const Award& award, Changed& changed);

}  // namespace RewardMerge
