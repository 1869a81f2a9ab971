#pragma once
// Adding an award's item, equipment or hero to the stored login reply, the one way every
// reward screen does it: an item joins the bag entry its record names by id, else the first
// entry with its item id, its count rising by the award's number, or is appended as
// a copy of the award's bag entry holding the award's number; equipment and heroes are
// appended as copies. An award that leaves out its entry adds nothing: an empty entry (item 0,
// equipment 0) would stand in the bag for good. A new piece or hero must carry a new id: one
// that repeats a stored record's id would make two records of one id.
#include "mesk.pb.h"

#include <google/protobuf/repeated_field.h>

namespace RewardMerge {

// Whether the award carries what its type adds: an item with its item id and number (the
// award's, or its record's for an item not yet owned, see usable), a piece
// of equipment with an id, an amount of gold, premium coin, experience, energy or rob energy
// (also as granted by a factor). Other types pass; a hero goes through NewHeroRecord.
bool carries(const Award& award);
// carries, and what it hands over is the player's and of a kind the game data holds: an item
// of an items_items row whose record names no stored entry of another item, a piece of an
// equips_equips row with an id none the login already holds, either record naming no other
// player; an item without the award's number is none the login owns (logged).
bool usable(const LoginResp& login, const Award& award);
// Every award usable, and at least one award: what a claim whose success gives needs.
bool allUsable(const LoginResp& login, const google::protobuf::RepeatedPtrField<Award>& awards);

// Whether the login holds a piece of equipment or a hero of that id.
bool holdsEquip(const LoginResp& login, int id);
bool holdsHero(const LoginResp& login, int id);

// A hero-fragment or material award into the bag; false when the award carries no item.
bool addToBag(LoginResp& login, const Award& award);
// An equipment award into the equipment list; false when the award carries no piece or a
// piece of a stored id.
bool addEquip(LoginResp& login, const Award& award);
// A new hero into the roster; false (logged) when it has no id or the id of a stored hero.
bool addHero(LoginResp& login, const RobotF& hero);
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
