/*
 * Counts a pool's seconds down and mirrors the whole seconds into that pool's counter in the login
 * reply.
 */
#include "StaminaCountdown.h"

#include <algorithm>
#include <cstdio>

void StaminaCountdown::stop(LoginResp* login) {
    isRunning = false;
    left = 0;
    storeCounter(login, pool, 0);
}

// From 1 the next tick stores 0 and is Counted; the one after reaches -1 and is Expired. An expiry
// stores nothing and leaves the countdown running, so the caller has to restart or stop it.
StaminaCountdown::Tick StaminaCountdown::tick(LoginResp* login) {
    if (!isRunning) return Tick::Idle;
    left -= 1;
    if (left < 0) return Tick::Expired;
    storeCounter(login, pool, wholeSeconds());
    return Tick::Counted;
}

bool StaminaCountdown::belowMaximum(const Characters& c, Pool pool) {
    return pool == kEnergy ? c.energy() < c.maxenergy() : c.robenergy() < c.maxrobenergy();
}

int StaminaCountdown::storedCounter(const LoginResp* login, Pool pool) {
    if (!login) return 0;
    return pool == kEnergy ? login->energycounter() : login->robenergycounter();
}

void StaminaCountdown::storeCounter(LoginResp* login, Pool pool, int value) {
    if (!login) return;
    if (pool == kEnergy)
        login->set_energycounter(value);
    else
        login->set_robenergycounter(value);
}

std::string StaminaCountdown::minutesAndSeconds(int total) {
    total = std::max(total, 0);
    char text[24];
    std::snprintf(text, sizeof text, "%02d:%02d", total / 60, total % 60);
    return text;
}

std::string StaminaCountdown::hoursMinutesAndSeconds(int total) {
    total = std::max(total, 0);
    char text[32];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", total / 3600, total % 3600 / 60, total % 60);
    return text;
}

// A frame of 2.5 seconds returns true and keeps 1.5, so the next frame returns true as well.
bool SecondTicker::frame(float dt) {
    accumulator += dt;
    if (accumulator < 1) return false;
    accumulator -= 1;
    return true;
}
