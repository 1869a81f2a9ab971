/*
 * Counts a round up one second per tick and derives the label from what remains, so reset has to
 * run before a round's first tick.
 */
#include "BattleClock.h"

#include <cstdio>

void BattleClock::reset(int seconds, bool isTutorial) {
    countDown = isTutorial ? kTutorialSeconds : seconds;
    tutorial = isTutorial;
    elapsedSeconds = 0;
}

BattleClock::Tick BattleClock::tick() {
    Tick result;
    ++elapsedSeconds;
    const int remaining = countDown - elapsedSeconds;
    if (remaining > 0) {
        result.label = format(remaining);
    } else if (!tutorial && !timedOut) {
        // reset leaves this set, so one clock reports the time-out once over its rounds.
        timedOut = true;
        result.timedOut = true;
    }
    return result;
}

std::string BattleClock::format(int seconds) {
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d", seconds / 60, seconds % 60);
    return text;
}
