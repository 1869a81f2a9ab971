#pragma once
// The rules of the stage list's three actions on the selected stage, as plain functions over
// the cached login reply: what stops a start, a sweep or an elite reset, in the order the
// player meets them. The stage list shows the answer (a tip, the VIP dialog or the reset
// confirmation) and sends the request only on Go.
#include "mesk.pb.h"

#include <string>

namespace StageEntry {

// Tips of the refusals.
constexpr const char* kNoAttemptsTip = "今日次数已用尽";
constexpr const char* kNoEnergyTip = "体力不足！";
constexpr const char* kNoFormationTip = "布阵信息为空！";
constexpr const char* kSweepLevelTip = "玩家10级开启！";
constexpr const char* kNoLanTip = "兰币不足";
// Sweeping opens at this player level.
constexpr int kSweepLevel = 10;

enum class Start { Go, NoAttempts, NoEnergy, NoFormation };
// elite: the list shows elite stages; attemptsLeft: the stage's elite attempts left today.
Start checkStart(const LoginResp& login, bool elite, int attemptsLeft, int energyCost);
// The tip of a refusal; null for Go.
const char* startTip(Start step);

enum class Sweep { Go, LevelTooLow, NoSweeps, NoEnergy, NeedReset };
Sweep checkSweep(const LoginResp& login, bool elite, int attemptsLeft, int energyCost);

enum class Reset { Go, NoResets, NoLan };
// The price of an elite reset when the server has named none.
constexpr int kResetPrice = 10;
// What a reset costs: the server's cost (the last EliteFightTimesResp's) when it named one.
int resetPrice(int serverCost);
// price: what the reset costs (resetPrice).
Reset checkReset(const LoginResp& login, int price);

// Daily counters of a type, where the last one of the type counts for reading, showing and
// lowering alike (WzModelCenter::getDailyCounter).
// "%d/%d" of the counter (left, per day); empty without one.
std::string sweepTimes(const LoginResp& login, int counterType);
// Whether the counter has uses left.
bool haveTimes(const LoginResp& login, int counterType);
// Its value and its maximum, 0 without one.
int lastValue(const LoginResp& login, int counterType);
int lastMax(const LoginResp& login, int counterType);
// Lowers the counter by one.
void lower(LoginResp& login, int counterType);

}  // namespace StageEntry
