#pragma once
// One poisoning as plain state: the ticks left, the interval and the damage of each tick. A
// poisoning deals max(1, duration / interval) ticks, the first one interval after the hit.
// An interval of 0 or below has no tick count and is refused.
class PoisonTicker {
public:
    // False (log line) when the interval is not above 0.
    static bool accepts(int intervalMs);

    PoisonTicker(int damagePerTick, int durationMs, int intervalMs);
    // One tick has fallen: true when another follows.
    bool tick();
    float intervalSeconds() const { return static_cast<float>(intervalMs) / 1000.0f; }

    int remaining = 0;
    int intervalMs = 0;
    int damage = 0;
};
