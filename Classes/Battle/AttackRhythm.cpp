/*
 * Keeps a fighter's shot timing as plain numbers: the delay methods say how long to wait, and
 * expire() says what the shot is.
 */
#include "AttackRhythm.h"

AttackRhythm::AttackRhythm(int firstDelay, int period, int spd, int beforeSkill)
    : firstDelayMs(firstDelay), periodMs(period), speed(spd), attacksBeforeSkill(beforeSkill) {}

float AttackRhythm::nextDelay() {
    isTiming = true;
    if (isFirstTimer) {
        isFirstTimer = false;
        return static_cast<float>(firstDelayMs) / 1000.0f;
    }
    // A period of 2000 with a speed of 300 waits 1.7 s.
    return static_cast<float>((static_cast<double>(periodMs) - speed) / 1000.0);
}

float AttackRhythm::entranceDelay() {
    float delay = nextDelay();
    isFirstTimer = true;
    return delay;
}

float AttackRhythm::secondRoundDelay() {
    isFirstTimer = false;
    return static_cast<float>(firstDelayMs) / 1000.0f / 4.0f;
}

bool AttackRhythm::expire() {
    isTiming = false;
    ++attackCount;
    // With attacksBeforeSkill at 3, two expiries attack and the third casts; hits counted in
    // between bring it forward.
    if (attackCount < attacksBeforeSkill) return false;
    attackCount = 0;
    return true;
}
