#pragma once
// A fighter's hit points as plain state. Every change starts a bar run (the animated bar); the
// fighter dies when a run ends with the hit points at 0 or below, once, and from then on every
// change and every run that was still going is ignored. The rule needs no picture: a fighter
// without bar art loses hit points and dies on the same clock.
class HitPoints {
public:
    // Bar run lengths, in seconds.
    static constexpr float kHeroRun = 1.0f;
    static constexpr float kHeroTutorialRun = 1.8f;
    static constexpr float kNpcRun = 0.2f;
    static constexpr float kHealRun = 1.0f;
    // The tutorial's scripted kill.
    static constexpr float kKilled = -10000.0f;

    HitPoints() = default;
    explicit HitPoints(float full) : maxHp(full), hp(full) {}

    // False (nothing changes, no run) for damage below 1 or a dead fighter. `kill` sets the
    // hit points to kKilled.
    bool damage(int amount, bool kill = false);
    // False for an amount below 1 or a dead fighter; never above the maximum.
    bool heal(int amount);
    // A bar run has ended: true when the fighter dies now.
    bool runEnded();
    // What the bar shows, in percent.
    float percent() const;

    float maxHp = 0;
    float hp = 0;
    bool dead = false;
    int runsPending = 0;
};
