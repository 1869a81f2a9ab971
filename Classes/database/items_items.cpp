/*
 * Fills an item record and derives its icon path, currency picture and drop stages.
 */
#include "items_items.h"

#include "recordRules.h"

void items_items::parseStatement(sqlite3_stmt* stmt) {
    readColumns(stmt, columns());
}

std::string items_items::materialIconPath() const {
    // An icon named m1 becomes material/m1.png; a name that contains .png at any position gets no
    // suffix.
    return icon.find(".png") != std::string::npos ? "material/" + icon : "material/" + icon + ".png";
}

const char* items_items::sellCurrencyImage() const {
    constexpr int kGoldCurrency = 1;
    return sell_currency == kGoldCurrency ? "gold.png" : "blue.png";
}

std::vector<int> items_items::dropStageIds() const {
    return splitIds(drop_scene_ids, "items_items drop_scene_ids");
}
