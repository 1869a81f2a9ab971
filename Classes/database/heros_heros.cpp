/*
 * Derives a hero form's battle figures and evolution hints from its row. Attack, hit points and
 * speed share one linear formula, grown, and fightPowerAt passes the three results to fightPower.
 * The level is a parameter because the record describes the form, not one player's hero.
 */
#include "heros_heros.h"

#include <algorithm>
#include <climits>

namespace {

constexpr int kLastUnmarkedStage = 9;

int grown(int initial, int grow, int level, int levelBegin) {
    // The 64-bit arithmetic keeps the difference and the product from overflowing before the
    // clamp. An initial 100 growing by 12 from level 1 gives 160 at level 6.
    long long value = initial + static_cast<long long>(grow) * (static_cast<long long>(level) - levelBegin);
    return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

}  // namespace

void heros_heros::parseStatement(sqlite3_stmt* stmt) {
    readColumns(stmt, columns());
}

int heros_heros::attackAt(int level) const {
    return grown(_atk_initial, _atk_grow, level, _level_begin);
}

int heros_heros::hitPointsAt(int level) const {
    return grown(_hp_initial, _hp_grow, level, _level_begin);
}

int heros_heros::speedAt(int level) const {
    return grown(_spd_initial, _spd_grow, level, _level_begin);
}

int heros_heros::fightPower(int attack, int hitPoints, int speed) {
    return static_cast<int>(attack + hitPoints / 10.0 + speed / 0.6);
}

int heros_heros::fightPowerAt(int level) const {
    return fightPower(attackAt(level), hitPointsAt(level), speedAt(level));
}

float heros_heros::attackIntervalAt(int speed) const {
    // A cooldown of 2000 with speed 200 gives 1.8 seconds; the result reaches zero or below once
    // speed is at least _atk_cd.
    return static_cast<float>(_atk_cd - speed) / 1000.0f;
}

std::string heros_heros::evolutionMark() const {
    return _evo_state > kLastUnmarkedStage ? "+" + std::to_string(_evo_state - kLastUnmarkedStage)
                                           : std::string();
}

bool heros_heros::evolutionHintAt(int heroLevel, int playerEvolveMax) const {
    return heroLevel >= _level_limit && playerEvolveMax > _evo_state && _next_id != 0;
}
