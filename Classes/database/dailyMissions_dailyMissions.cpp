/*
 * Turns the numeric codes of a loaded row into what a screen shows: award amounts, an icon name
 * and a destination. The answers are computed on each call from the columns that parseStatement
 * fills, so a record still holding its defaults has type codes of 0 and gives null for the icon
 * and None for the destination.
 */
#include "dailyMissions_dailyMissions.h"

#include "recordRules.h"

void dailyMissions_dailyMissions::parseStatement(sqlite3_stmt* stmt) {
    readColumns(stmt, columns());
}

int dailyMissions_dailyMissions::firstAwardAmount(int playerLevel) const {
    if (award1_type == kAwardExp) return award1_num;
    // At player level 30 an award1_num of 20 becomes 600 here, while the flat type above stays at
    // 20.
    if (award1_type == kAwardExpFactor) return clampedProduct(playerLevel, award1_num);
    return 0;
}

int dailyMissions_dailyMissions::secondAwardAmount(int playerLevel) const {
    return award2_type == kAwardGoldFactor ? clampedProduct(playerLevel, award2_num) : award2_num;
}

const char* dailyMissions_dailyMissions::secondAwardImage() const {
    switch (award2_type) {
        case kAwardGold:
        case kAwardGoldFactor:
            return "gold.png";
        case kAwardLan:
            return "blue.png";
        case kAwardEnergy:
            return "strength_icon.png";
        case kAwardRobEnergy:
            return "sugar_icon.png";
        case kAwardRobCoin:
            return "heart_coin.png";
        default:
            // Null also covers type 0, so a caller has to test the result before using it as a
            // file name.
            return nullptr;
    }
}

DailyDestination dailyMissions_dailyMissions::destination() const {
    switch (type) {
        case 2:
        case 6:
        case 7:
        case 12:
            return DailyDestination::HeroRoster;
        case 3:
            return DailyDestination::Summon;
        case 4:
            return DailyDestination::NormalStages;
        case 5:
            return DailyDestination::EliteStages;
        case 8:
            return DailyDestination::DailyChallenge;
        case 9:
            return DailyDestination::Rob;
        case 10:
            return DailyDestination::BuyGold;
        case 11:
            return DailyDestination::Skills;
        default:
            return DailyDestination::None;
    }
}
