#pragma once
// A fighter's attack timer as plain state: the waits of its one-shot timer and the counter that
// turns every few expiries into a skill. The first wait is the side-and-hole delay (used for the
// first two armings of round 1, a quarter of it at the start of round 2); later waits are the
// attack period minus the speed, unclamped (zero or less fires on the next frame).
class AttackRhythm {
public:
    AttackRhythm() = default;
    AttackRhythm(int firstDelayMs, int periodMs, int speed, int attacksBeforeSkill);

    // The wait of the next arming, in seconds; the first-shot delay once after each reset.
    float nextDelay();
    // The end of an entrance: arms with the first-shot delay and keeps it for the next arming.
    float entranceDelay();
    // Round 2: a quarter of the first-shot delay; later armings use the period.
    float secondRoundDelay();
    // One expiry: true when it casts the skill (the counter reached attacksBeforeSkill; it is
    // reset), false for a normal attack.
    bool expire();
    // A hit or a skill hit taken brings the skill closer.
    void countHit() { ++attackCount; }

    int firstDelayMs = 0;
    int periodMs = 0;
    int speed = 0;
    int attacksBeforeSkill = 0;
    int attackCount = 0;
    bool isFirstTimer = true;
    bool isTiming = false;
};
