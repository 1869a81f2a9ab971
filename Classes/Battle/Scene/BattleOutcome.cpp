/*
 * Turns the round times and the result into the numbers and text of the end and withdraw requests.
 */
#include "BattleOutcome.h"

#include <algorithm>
#include <cstdio>

int BattleOutcome::battleTime(int firstRound, int clock) {
    if (clock == 0) return 0;
    if (firstRound == 0) return clock;
    // With F 40 and C 65 this gives 65, which earns a win 2 stars.
    return std::max(firstRound, clock);
}

int BattleOutcome::stars(int result, int time) {
    if (result != kWon) return 0;
    if (time <= kThreeStarSeconds) return 3;
    if (time <= kTwoStarSeconds) return 2;
    return 1;
}

std::string BattleOutcome::body(int time, int stars, int result) {
    char text[128];
    std::snprintf(text, sizeof text, kBodyFormat, time, stars, result);
    return text;
}
