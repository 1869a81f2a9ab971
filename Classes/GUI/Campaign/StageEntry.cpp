#include "StageEntry.h"

#include "StringUtil.h"

namespace StageEntry {

namespace {
const CharDailyCounter* lastOfType(const LoginResp& login, int type) {
    const CharDailyCounter* found = nullptr;
    for (const CharDailyCounter& c : login.dailycounterlist()) {
        if (c.type() == type) found = &c;
    }
    return found;
}
}  // namespace

Start checkStart(const LoginResp& login, bool elite, int attemptsLeft, int energyCost) {
    if (elite && attemptsLeft < 1) return Start::NoAttempts;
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
    if (elite && attemptsLeft < 1) return Sweep::NeedReset;
    return Sweep::Go;
}

Reset checkReset(const LoginResp& login, int cost) {
    if (lastValue(login, COUNTER_RESET_PVE_ELITE) < 1) return Reset::NoResets;
    if (login.characters().lancoin() < cost) return Reset::NoLan;
    return Reset::Go;
}

std::string sweepTimes(const LoginResp& login, int counterType) {
    for (const CharDailyCounter& c : login.dailycounterlist()) {
        if (c.type() == counterType) return StringUtil::Format("%d/%d", c.value(), c.maxvalue());
    }
    return std::string();
}

bool haveTimes(const LoginResp& login, int counterType) {
    for (const CharDailyCounter& c : login.dailycounterlist()) {
        if (c.type() == counterType && c.value() > 0) return true;
    }
    return false;
}

int lastValue(const LoginResp& login, int counterType) {
    const CharDailyCounter* c = lastOfType(login, counterType);
    return c ? c->value() : 0;
}

int lastMax(const LoginResp& login, int counterType) {
    const CharDailyCounter* c = lastOfType(login, counterType);
    return c ? c->maxvalue() : 0;
}

void lowerAll(LoginResp& login, int counterType) {
    for (CharDailyCounter& c : *login.mutable_dailycounterlist()) {
        if (c.type() == counterType) c.set_value(c.value() - 1);
    }
}

bool ispassCharpter(const LoginResp& login, int chapter, int stage, int type) {
    if (chapter < 1 || login.chapterstatuslist_size() < chapter || login.stagesstatuslist_size() < chapter)
        return false;
    const StagesOfChapterStatus& stages = login.stagesstatuslist(chapter - 1);
    int reached = type == 1 ? stages.commonstatustypes_size() : stages.difficultystatustypes_size();
    return reached >= stage;
}

}  // namespace StageEntry
