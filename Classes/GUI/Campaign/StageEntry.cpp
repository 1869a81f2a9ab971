/*
 * Decides whether a stage may be started, swept or reset from the level, energy, coins, formation
 * and daily counters in the cached login. Each check returns the first refusal that applies, so
 * the order of its tests decides what the player is told. The counter helpers share one lookup,
 * and a missing counter reads as 0 or as empty text.
 */
#include "StageEntry.h"

#include "StringUtil.h"
#include "WzModelCenter.h"

namespace StageEntry {

Start checkStart(const LoginResp& login, bool elite, int attemptsLeft, int energyCost) {
    if (elite && attemptsLeft < 1) return Start::NoAttempts;
    // Energy equal to the cost is enough.
    if (login.characters().energy() < energyCost) return Start::NoEnergy;
    if (login.formationarr_size() == 0) return Start::NoFormation;
    return Start::Go;
}

const char* startTip(Start step) {
    switch (step) {
        case Start::NoAttempts:
            return kNoAttemptsTip;
        case Start::NoEnergy:
            return kNoEnergyTip;
        case Start::NoFormation:
            return kNoFormationTip;
        case Start::Go:
            break;
    }
    return nullptr;
}

Sweep checkSweep(const LoginResp& login, bool elite, int attemptsLeft, int energyCost) {
    if (login.characters().level() < kSweepLevel) return Sweep::LevelTooLow;
    if (!haveTimes(login, COUNTER_WIPE_OUT)) return Sweep::NoSweeps;
    if (login.characters().energy() < energyCost) return Sweep::NoEnergy;
    // Tested last, so a reset is asked for just when level, sweeps and energy already allow the
    // sweep.
    if (elite && attemptsLeft < 1) return Sweep::NeedReset;
    return Sweep::Go;
}

int resetPrice(int serverCost) {
    // A cost of 0 or less counts as unnamed and gives 10.
    return serverCost > 0 ? serverCost : kResetPrice;
}

Reset checkReset(const LoginResp& login, int price) {
    if (lastValue(login, COUNTER_RESET_PVE_ELITE) < 1) return Reset::NoResets;
    if (login.characters().lancoin() < price) return Reset::NoLan;
    return Reset::Go;
}

std::string sweepTimes(const LoginResp& login, int counterType) {
    const CharDailyCounter* c = WzModelCenter::getDailyCounter(login, counterType);
    // A counter with 3 of 5 left gives "3/5".
    return c ? StringUtil::Format("%d/%d", c->value(), c->maxvalue()) : std::string();
}

bool haveTimes(const LoginResp& login, int counterType) {
    return lastValue(login, counterType) > 0;
}

int lastValue(const LoginResp& login, int counterType) {
    const CharDailyCounter* c = WzModelCenter::getDailyCounter(login, counterType);
    return c ? c->value() : 0;
}

int lastMax(const LoginResp& login, int counterType) {
    const CharDailyCounter* c = WzModelCenter::getDailyCounter(login, counterType);
    return c ? c->maxvalue() : 0;
}

void lower(LoginResp& login, int counterType) {
    if (CharDailyCounter* c = WzModelCenter::getDailyCounter(login, counterType))
        c->set_value(c->value() - 1);
}

}  // namespace StageEntry
