/*
 * Checks awards against the stored login reply and adds them to it. usable starts with carries and
 * then tests owner, kind and stored records; allUsable runs it over a list. apply does not call
 * these checks, so a caller that needs them must run them first. entryFor picks the bag entry for
 * both usable and addToBag, so they agree on it as long as the bag does not change in between.
 */
#include "RewardMerge.h"

#include "DataBaseTable.h"
#include "equips_equips.h"
#include "items_items.h"
#include "platform/CCCommon.h"

namespace RewardMerge {

namespace {

// A record the award hands over names the player, when it names anyone.
bool ownRecord(const LoginResp& login, bool named, int charId) {
    if (!named || charId == 0 || charId == login.characters().charid()) return true;
    cocos2d::CCLog("award: the record belongs to player %d, not to %d", charId, login.characters().charid());
    return false;
}

// Where the award's item goes: the stored entry its record names by id, else the first entry of
// its item; -1 when none.
int entryFor(const LoginResp& login, const CharBag& record) {
    // The whole list is searched by id before any entry is matched by item, otherwise an earlier
    // stack of the same item would win. With stacks of item 20 under ids 4 and 9, a record with id
    // 9 gives index 1 and one with id 0 gives index 0. An id that no entry has falls back to the
    // item search.
    if (record.id() != 0)
        for (int i = 0; i < login.bagitems_size(); ++i)
            if (login.bagitems(i).id() == record.id()) return i;
    for (int i = 0; i < login.bagitems_size(); ++i)
        if (login.bagitems(i).itemid() == record.itemid()) return i;
    return -1;
}

}  // namespace

bool carries(const Award& award) {
    switch (award.awardtype()) {
        case AWARD_ROBOT_FRAGMENT:
        case AWARD_ENHANCE_MATERIAL:
            // The number comes as the award's, or, for an item not yet owned, as its record's.
            return award.has_itemaward() && award.itemaward().itemid() != 0 &&
                   (award.has_awardnum() || award.itemaward().has_count());
        case AWARD_EQUIP:
            return award.has_equipaward() && award.equipaward().id() != 0;
        case AWARD_GOLD:
        case AWARD_LAN:
        case AWARD_EXP:
        case AWARD_ENERGY:
        case AWARD_ROB_ENERGY:
        case AWARD_GOLD_FACTOR:
        case AWARD_EXP_FACTOR:
            // This tests presence, not size: an amount sent as 0 passes, one left out does not.
            return award.has_awardnum();
        default:
            return true;
    }
}

bool usable(const LoginResp& login, const Award& award) {
    // This comes first because the tests below read the item or equipment record, which carries
    // has then shown to be present with a non-zero id.
    if (!carries(award)) {
        cocos2d::CCLog("award: an award of type %d leaves out what it adds",
                       static_cast<int>(award.awardtype()));
        return false;
    }
    const bool item =
        award.awardtype() == AWARD_ROBOT_FRAGMENT || award.awardtype() == AWARD_ENHANCE_MATERIAL;
    if (item) {
        const CharBag& record = award.itemaward();
        if (!ownRecord(login, record.has_charid(), record.charid())) return false;
        if (items_items::findDataById(record.itemid()).id == kRecordNotFound) {
            cocos2d::CCLog("award: item %d has no items_items row", record.itemid());
            return false;
        }
        const int at = entryFor(login, record);
        // Only a match by id can end here, since the search by item already compares the item ids.
        if (at >= 0 && login.bagitems(at).itemid() != record.itemid()) {
            cocos2d::CCLog("award: the record of item %d names bag entry %d, which holds another",
                           record.itemid(), record.id());
            return false;
        }
        // An awardnum that is left out reads as 0, so addToBag would leave the owned stack's count
        // as it was. For an item not yet owned, the record's own count serves instead.
        if (!award.has_awardnum() && at >= 0) {
            cocos2d::CCLog("award: item %d is owned and the award names no number to add", record.itemid());
            return false;
        }
    }
    if (award.awardtype() == AWARD_EQUIP) {
        const Equip& piece = award.equipaward();
        if (!ownRecord(login, piece.has_charid(), piece.charid())) return false;
        if (holdsEquip(login, piece.id())) {
            cocos2d::CCLog("award: the new piece carries the id %d of a stored piece", piece.id());
            return false;
        }
        if (equips_equips::findDataById(piece.equipid()).id == kRecordNotFound) {
            cocos2d::CCLog("award: the new piece's kind %d has no equips_equips row", piece.equipid());
            return false;
        }
    }
    return true;
}

bool allUsable(const LoginResp& login, const google::protobuf::RepeatedPtrField<Award>& awards) {
    // The loop below would accept an empty list, so it is refused here.
    if (awards.empty()) return false;
    // Each award is tested against the login as it stands, not as the awards before it would leave
    // it.
    for (const Award& award : awards)
        if (!usable(login, award)) return false;
    return true;
}

bool holdsEquip(const LoginResp& login, int id) {
    for (const Equip& e : login.equips())
        if (e.id() == id) return true;
    return false;
}

bool holdsHero(const LoginResp& login, int id) {
    for (const RobotF& r : login.robotfs())
        if (r.robot().id() == id) return true;
    return false;
}

bool addToBag(LoginResp& login, const Award& award) {
    if (!award.has_itemaward()) return false;
    const CharBag& item = award.itemaward();
    const int at = entryFor(login, item);
    if (at >= 0) {
        CharBag* entry = login.mutable_bagitems(at);
        // The award's number is a difference here: a stack of 5 and an award of 3 give 8. The
        // record's own count is not used.
        entry->set_count(entry->count() + award.awardnum());
        return true;
    }
    // The award's record may come without a count: the new entry holds the award's number
    // (an award without its number keeps the record's).
    CharBag* added = login.add_bagitems();
    *added = item;
    // This must follow the copy, which would overwrite it: a record with count 1 and an award of 3
    // give a new entry of 3.
    if (award.has_awardnum()) added->set_count(award.awardnum());
    return true;
}

bool addEquip(LoginResp& login, const Award& award) {
    if (!award.has_equipaward()) return false;
    // usable makes the same test, but two awards of one list may share a new id. Both then pass
    // allUsable, and the second is stopped here once the first has been added.
    if (holdsEquip(login, award.equipaward().id())) {
        cocos2d::CCLog("award: the piece %d is stored already; not added again", award.equipaward().id());
        return false;
    }
    *login.add_equips() = award.equipaward();
    return true;
}

bool addHero(LoginResp& login, const RobotF& hero) {
    const int id = hero.robot().id();
    if (id == 0 || holdsHero(login, id)) {
        cocos2d::CCLog("award: a new hero with the id %d, %s; not added", id,
                       id == 0 ? "which names none" : "which a stored hero has");
        return false;
    }
    *login.add_robotfs() = hero;
    return true;
}

// The flags are only ever set, not cleared, so one Changed can collect the result of several
// calls. Experience, equipment and items change the login without setting a flag.
void apply(LoginResp& login, const Award& award, Changed& changed) {
    Characters* c = login.mutable_characters();
    switch (award.awardtype()) {
        case AWARD_GOLD:
            c->set_gold(c->gold() + award.awardnum());
            changed.gold = true;
            break;
        case AWARD_LAN:
            c->set_lancoin(c->lancoin() + award.awardnum());
            changed.lancoin = true;
            break;
        case AWARD_EXP:
            c->set_exp(c->exp() + award.awardnum());
            break;
        case AWARD_ENERGY:
            c->set_energy(c->energy() + award.awardnum());
            changed.energy = true;
            break;
        case AWARD_ROB_ENERGY:
            c->set_robenergy(c->robenergy() + award.awardnum());
            changed.robEnergy = true;
            break;
        case AWARD_EQUIP:
            // The result is not passed on, so a refused piece shows only in the log.
            addEquip(login, award);
            break;
        case AWARD_ROBOT_FRAGMENT:
        case AWARD_ENHANCE_MATERIAL:
            addToBag(login, award);
            break;
        // Types without a case above, the two factor types among them, leave the login's numbers
        // and lists as they are.
        default:
            break;
    }
}

}  // namespace RewardMerge
