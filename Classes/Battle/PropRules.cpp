/*
 * Computes prop strength and sleep time from plain numbers, keeping no state.
 */
#include "PropRules.h"

#include <cstdint>

int PropRules::power(int battleType, int fightPower, int factor, int heroCount) {
    if (battleType == 4) return kTutorialPower;
    if (fightPower == 0 || heroCount <= 0) return 0;
    int64_t product = static_cast<int64_t>(fightPower) * factor;
    // 60000 fight power, factor 5000 and 2 heroes: 300000000 / 60000 = 5000; a fraction is cut
    // off.
    return static_cast<int>(static_cast<double>(product) / (30000.0 * heroCount));
}

float PropRules::sheepSleepSeconds(int ms) {
    return static_cast<float>(ms / 1000.0 + 0.45);
}
