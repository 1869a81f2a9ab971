/*
 * Keeps losing hit points and dying apart: damage may bring hp to 0, but only runEnded sets dead,
 * so a heal in between can still save the fighter.
 */
#include "HitPoints.h"

bool HitPoints::damage(int amount, bool kill) {
    if (amount < 1 || dead) return false;
    hp -= static_cast<float>(amount);
    if (hp < 0) hp = 0;
    // Set after the clamp, which would otherwise raise it to 0.
    if (kill) hp = kKilled;
    ++runsPending;
    return true;
}

bool HitPoints::heal(int amount) {
    if (amount < 1 || dead) return false;
    hp += static_cast<float>(amount);
    if (hp >= maxHp) hp = maxHp;
    ++runsPending;
    return true;
}

bool HitPoints::runEnded() {
    if (dead) return false;
    if (runsPending > 0) --runsPending;
    if (hp > 0) return false;
    dead = true;
    runsPending = 0;
    return true;
}

float HitPoints::percent() const {
    if (maxHp <= 0 || hp <= 0) return 0;
    return hp / maxHp * 100.0f;
}
