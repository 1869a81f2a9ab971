/*
 * Turns the server's goods lists into the plain state of the shops, runs their countdowns and
 * merges a bought award into a stored login reply. apply() fills the slots and lowers the flags
 * that tick() raised: goodsAsked on a list of that shop, renewalAsked only once the countdown
 * stands above 0. tick() counts one second per call and returns the shops whose renewal is due,
 * while passTime() only shortens countdowns and leaves the asking to the next tick(). mergeAward()
 * touches none of this state, only the login reply handed to it.
 */
#include "GoodsShopState.h"

#include "RewardMerge.h"
#include "platform/CCCommon.h"

std::vector<GoodsShopState::Charge> GoodsShopState::apply(const GoodsShopResp& reply) {
    std::vector<Charge> charges;
    for (const GoodsShop& listed : reply.shoplist()) {
        // The currency of a list doubles as the shop number. shop() and the flag arrays index with
        // number - 1 and check nothing themselves, so the range test has to come first.
        const int number = static_cast<int>(listed.currency());
        if (!validShop(number)) {
            cocos2d::CCLog("shop: a shop of currency %d in the goods list is skipped", number);
            continue;
        }
        sShopInfo& s = shop(number);
        if (listed.goods_size() > kGoodsPerShop)
            cocos2d::CCLog("shop: shop %d lists %d goods; the first %d are shown", number,
                           listed.goods_size(), kGoodsPerShop);
        // Walks all the slots, not just the listed goods: a list of 4 fills slots 0 to 3 and
        // empties 4 and 5, which an older list may have filled.
        for (int j = 0; j < kGoodsPerShop; ++j) {
            sGoodsInfo& g = s.goods[j];
            if (j >= listed.goods_size()) {
                g = sGoodsInfo();
                continue;
            }
            const CharGoods& from = listed.goods(j);
            const bool item = from.itemtype() >= 1 && from.itemtype() <= 3;
            if (!from.has_itemtype() || !from.has_price() || !from.has_itemnum() ||
                (item && !from.has_itemxmlid())) {
                cocos2d::CCLog(
                    "shop: goods %d of shop %d leaves out its kind, price, number or item; not shown",
                    from.id(), number);
                g = sGoodsInfo();
                continue;
            }
            g.id = from.id();
            g.itemType = from.itemtype();
            g.itemXmlId = from.itemxmlid();
            g.itemNum = from.itemnum();
            g.currency = from.currency();
            g.price = from.price();
            g.isBuy = from.isbuy();
        }
        goodsAsked[number - 1] = false;
        // Read before the new cost overwrites it: with 20 shown and 40 in the reply, the charge is
        // 20.
        const int paid = s.resetNeedCost;
        if (listed.has_resetcd()) s.resetCD = listed.resetcd();
        // A renewal answered with 0 seconds leaves the flag up, and tick() then lets the shop
        // rest.
        if (s.resetCD > 0) renewalAsked[number - 1] = false;
        if (listed.has_resetneedcost()) s.resetNeedCost = listed.resetneedcost();
        if (reply.iscost()) charges.push_back({number, paid});
    }
    return charges;
}

bool GoodsShopState::lists(const GoodsShopResp& reply, int number) {
    for (const GoodsShop& listed : reply.shoplist())
        if (static_cast<int>(listed.currency()) == number) return true;
    return false;
}

// A countdown of 1 falls to 0 in one tick and the shop is returned by the next. It then holds -1,
// which neither branch takes, so it is not returned twice.
std::vector<int> GoodsShopState::tick(bool hold) {
    std::vector<int> due;
    for (int number = 1; number <= kShops; ++number) {
        sShopInfo& s = shop(number);
        if (s.resetCD > 0) {
            --s.resetCD;
        } else if (s.resetCD == 0 && !hold) {
            s.resetCD = -1;
            // A renewal answered with no time left would ask every second.
            if (renewalAsked[number - 1]) {
                cocos2d::CCLog("shop: shop %d was renewed with no countdown; it waits", number);
                continue;
            }
            renewalAsked[number - 1] = true;
            goodsAsked[number - 1] = true;
            due.push_back(number);
        }
    }
    return due;
}

void GoodsShopState::passTime(int seconds) {
    if (seconds <= 0) return;
    // With 10 seconds left and 25 passed the result is 0, not -15: tick() asks only at exactly 0.
    for (sShopInfo& s : shops)
        if (s.resetCD > 0) s.resetCD = s.resetCD > seconds ? s.resetCD - seconds : 0;
}

bool GoodsShopState::awardComplete(const Award& award) {
    return RewardMerge::carries(award);
}

int GoodsShopState::mergeAward(LoginResp& login, const Award& award) {
    if (!RewardMerge::usable(login, award)) return 0;
    const int type = static_cast<int>(award.awardtype());
    switch (type) {
        case 1:
        case 2: {
            const CharBag& item = award.itemaward();
            // An item without a category is filed under the award type, so the search and a new
            // entry use the same one.
            const int category = item.has_category() ? item.category() : type;
            for (CharBag& entry : *login.mutable_bagitems()) {
                // An unset item id reads as 0, so 0 must not count as a match. A held count of 3
                // and an award of 5 make 8.
                if (entry.category() == category && entry.itemid() != 0 && entry.itemid() == item.itemid()) {
                    entry.set_count(entry.count() + award.awardnum());
                    return type;
                }
            }
            // The award's record comes as the server keeps it, without a count: the new
            // entry holds what was bought (an award without its number keeps the record's).
            CharBag* added = login.add_bagitems();
            *added = item;
            if (award.has_awardnum()) added->set_count(award.awardnum());
            if (!added->has_category()) added->set_category(category);
            return type;
        }
        case 3:
            *login.add_equips() = award.equipaward();
            return type;
        case 4:
            login.mutable_characters()->set_gold(login.characters().gold() + award.awardnum());
            return type;
        case 5:
            login.mutable_characters()->set_lancoin(login.characters().lancoin() + award.awardnum());
            return type;
        default:
            return 0;
    }
}
