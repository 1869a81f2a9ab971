#include "RewardMerge.h"

namespace RewardMerge {

bool complete(const Award& award) {
    switch (award.awardtype()) {
        case AWARD_ROBOT_FRAGMENT:
        case AWARD_ENHANCE_MATERIAL:
            return award.has_itemaward() && award.has_awardnum();
        case AWARD_EQUIP:
            return award.has_equipaward();
        case AWARD_GOLD:
        case AWARD_LAN:
            return award.has_awardnum();
        default:
            return true;
    }
}

bool addToBag(LoginResp& login, const Award& award) {
    if (!award.has_itemaward()) return false;
    const CharBag& item = award.itemaward();
    for (CharBag& entry : *login.mutable_bagitems()) {
        if (entry.itemid() != item.itemid()) continue;
        entry.set_count(entry.count() + award.awardnum());
        return true;
    }
    // The award's record may come without a count: the new entry holds the award's number
    // (an award without its number keeps the record's).
    CharBag* added = login.add_bagitems();
    *added = item;
    if (award.has_awardnum()) added->set_count(award.awardnum());
    return true;
}

bool addEquip(LoginResp& login, const Award& award) {
    if (!award.has_equipaward()) return false;
    *login.add_equips() = award.equipaward();
    return true;
}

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
            addEquip(login, award);
            break;
        case AWARD_ROBOT_FRAGMENT:
        case AWARD_ENHANCE_MATERIAL:
            addToBag(login, award);
            break;
        default:
            break;
    }
}

}  // namespace RewardMerge
