#pragma once
// One row of items_items. A bag item: a hero fragment (type 1) or an enhancement material (type 2).
// Read with findDataById.
#include "DataBaseTable.h"

#include <sqlite3.h>

#include <string>
#include <tuple>
#include <vector>

class items_items final : public DataBaseTable<items_items> {
public:
    // The table template's contract (DataBaseTable.h).
    static constexpr unsigned kReaders = kReadById;
    static const char* tableName() { return "items_items"; }
    void parseStatement(sqlite3_stmt* stmt) override;
    auto columns() {
        return std::tie(id, name, type, sub_type, robot_id, star, race, compose_num, compose_gold,
                        provide_exp, buy_price, buy_currency, sell_currency, sell_price, sell_price_max,
                        drop_scene_ids, icon, description);
    }

    // Columns, in table order.
    int id = 0;
    std::string name;
    int type = 0;
    int sub_type = 0;
    int robot_id = 0;
    int star = 0;
    int race = 0;
    int compose_num = 0;
    int compose_gold = 0;
    int provide_exp = 0;
    int buy_price = 0;
    int buy_currency = 0;
    int sell_currency = 0;
    int sell_price = 0;
    int sell_price_max = 0;
    std::string drop_scene_ids;
    std::string icon;
    std::string description;

    // Item kinds (the schema's ItemType); icons are drawn for these two only.
    static constexpr int kHeroFragment = 1;
    static constexpr int kMaterial = 2;
    // sub_type of a material that sells for premium coin at a price the server sets.
    static constexpr int kPremiumSaleSubType = 3;
    // The upgrade screen's four experience materials, in order, and their grey icons.
    static constexpr int kExperienceMaterials[4] = {20002, 20005, 20007, 20010};
    static constexpr const char* kExperienceMaterialGreyIcons[4] = {
        "material/material_1_gray.png", "material/material_2_gray.png", "material/material_3_gray.png",
        "material/material_4_gray.png"};
    // What the object-detail screen's buy button offers.
    static constexpr int kDetailBuyItem = 110110;

    // "rolesmall/" + icon, for fragment icons.
    std::string fragmentIconPath() const { return "rolesmall/" + icon; }
    // "material/" + icon, with ".png" added when the name lacks it.
    std::string materialIconPath() const;
    // The sell price's currency image: "gold.png" for currency 1, "blue.png" otherwise.
    const char* sellCurrencyImage() const;
    bool sellsForPremiumCoin() const { return sub_type == kPremiumSaleSubType; }
    // Enough fragments owned to compose the hero.
    bool readyToCompose(int owned) const { return owned >= compose_num; }
    // The scenes_scenes ids of the stages that drop the item.
    std::vector<int> dropStageIds() const;
};
