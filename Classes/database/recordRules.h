#pragma once
// Rules that several game-data tables share: id lists kept in text columns, the icon frame
// and badge images picked by grade and race, the fixed award images, and the AwardType
// values the tables store.
#include <string>
#include <vector>

// Values of the schema's AwardType as the tables store them.
enum AwardTypeValue : int {
    kAwardRobotFragment = 1,
    kAwardEnhanceMaterial = 2,
    kAwardEquip = 3,
    kAwardGold = 4,
    kAwardLan = 5,
    kAwardExp = 6,
    kAwardEnergy = 7,
    kAwardRobEnergy = 8,
    kAwardRobCoin = 9,
    kAwardRobot = 10,
    kAwardDropGroup = 11,
    kAwardGoldFactor = 12,
    kAwardExpFactor = 13,
};

// The ids of a text column such as "101,102,103", in order; blanks around a number are
// allowed. Empty pieces are skipped; a piece that is not a whole number is skipped with a log
// line naming `origin`.
std::vector<int> splitIds(const std::string& text, const char* origin);

// Portrait or fragment frame of a star grade: 1 white ... 5 orange; any other grade white.
const char* starFrameName(int star);
// Race badge: 1 human, 2 demon, 3 god; any other race none (null).
const char* raceBadgeName(int race);
// Equipment frame of a quality grade 1 to 4; any other grade none (null).
const char* equipFrameName(int quality);
// The fixed image of a currency award (gold, premium coin); null for the other types,
// whose picture comes from an items_items or equips_equips row.
const char* awardImageName(int awardType);

// a * b in 64 bits, clamped to the int range (table values are not trusted to stay small).
int clampedProduct(int a, int b);
