/*
 * Counts down the ticks of one poisoning; the caller keeps the time and deals the damage.
 */
#include "PoisonTicker.h"

#include "platform/CCCommon.h"

bool PoisonTicker::accepts(int intervalMs) {
    if (intervalMs > 0) return true;
    cocos2d::CCLog("poison interval %d ms is not above 0; no poisoning", intervalMs);
    return false;
}

// 3500 ms at 1000 ms gives 3 ticks. 500 ms gives 0, yet one tick still falls, because tick() is
// asked only afterwards.
PoisonTicker::PoisonTicker(int damagePerTick, int durationMs, int interval)
    : remaining(interval > 0 ? durationMs / interval : 0), intervalMs(interval), damage(damagePerTick) {}

bool PoisonTicker::tick() {
    --remaining;
    return remaining > 0;
}
