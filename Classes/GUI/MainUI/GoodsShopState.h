#pragma once
// The goods shop's rules on plain state: the three shops (gold, premium coin, rob coin),
// their six goods each, the countdowns to the server's renewal, and the merge of a bought
// award into the stored login reply. ShoppingLayer shows it and sends what it asks for.
// Main thread only.
#include "mesk.pb.h"

#include <array>
#include <vector>

// One goods of a shop; id 0 is an empty slot.
struct sGoodsInfo {
    int id = 0;
    int itemType = 0;
    int itemXmlId = 0;
    int itemNum = 0;
    int currency = 0;
    int price = 0;
    bool isBuy = false;
};

struct sShopInfo {
    std::array<sGoodsInfo, 6> goods;
    int resetCD = 0;
    int resetNeedCost = 0;
};

class GoodsShopState {
public:
    static constexpr int kShops = 3;
    static constexpr int kGoodsPerShop = 6;

    // A shop's charge for a paid refresh: the shop (1 to 3) and the amount.
    struct Charge {
        int shop;
        int amount;
    };

    // Takes the shops of a reply (by currency 1 to 3; others skipped): up to six goods,
    // slots past the reply's last goods emptied, and the countdown and the refresh cost when
    // the reply carries them. When the reply says the refresh was paid, each listed shop is
    // charged the cost it showed before the reply, the price the player agreed to.
    // A goods that leaves out what the shop shows or sells it by (its kind, price or number,
    // and the item of a fragment, material or piece) is no goods: its slot stays empty.
    std::vector<Charge> apply(const GoodsShopResp& reply);
    // Whether the reply lists the shop.
    static bool lists(const GoodsShopResp& reply, int number);
    // Whether the shop has asked for its new goods (tick) and no list of it has come since.
    bool awaitsGoods(int number) const { return validShop(number) && goodsAsked[number - 1]; }
    // One second: each shop's countdown falls by one; a shop whose countdown has just passed
    // 0 is returned (once) to ask the server for its new goods. While `hold` is set (a buy is
    // out, whose reply names a slot of the goods shown now) a due shop waits at 0 and asks
    // at the first tick after. A list that answers a renewal with a countdown of 0 or less
    // is not asked again until a list brings a countdown above 0 (or the shop opens anew).
    std::vector<int> tick(bool hold = false);
    // Time in the background: each running countdown falls by the seconds, down to 0, so
    // the next tick asks for the goods that ran out meanwhile.
    void passTime(int seconds);

    sShopInfo& shop(int number) { return shops[number - 1]; }
    const sShopInfo& shop(int number) const { return shops[number - 1]; }
    static bool validShop(int number) { return number >= 1 && number <= kShops; }

    // Adds a bought award to the stored reply: fragments and materials to the bag entry of
    // the same category and item id (a new entry of the award's number when there is none),
    // equipment to the equips, gold and premium coin to the balances. Returns the award type
    // it applied, or 0 (an award that names nothing it could add, or a piece of a stored id,
    // adds nothing; see RewardMerge::usable).
    static int mergeAward(LoginResp& login, const Award& award);
    // Whether the award carries what its type adds (RewardMerge::carries).
    static bool awardComplete(const Award& award);

private:
    std::array<sShopInfo, kShops> shops{};
    // Per shop: a renewal was asked and no countdown above 0 has come since.
    std::array<bool, kShops> renewalAsked{};
    // Per shop: a goods list was asked and none of the shop has come since.
    std::array<bool, kShops> goodsAsked{};
};
