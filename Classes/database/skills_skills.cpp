/*
 * Computes a skill's damage, its description line and its number of poison strikes from one loaded
 * row.
 */
#include "skills_skills.h"

#include "platform/CCCommon.h"

namespace {

constexpr double kDamageFactorUnit = 10000.0;

}  // namespace

void skills_skills::parseStatement(sqlite3_stmt* stmt) {
    readColumns(stmt, columns());
}

int skills_skills::damageFor(int attack) const {
    // A factor of 15000 means 1.5, so an attack of 200 gives 300.
    return static_cast<int>(attack * (_damage_factor / kDamageFactorUnit));
}

std::string skills_skills::descriptionFor(int attack) const {
    float damage = static_cast<float>(attack) * static_cast<float>(_damage_factor) /
                   static_cast<float>(kDamageFactorUnit);
    return _desc_prefix + std::to_string(static_cast<int>(damage)) + _desc_suffix;
}

int skills_skills::poisonStrikes() const {
    // Rules out a division by zero below. A poison time of 10 with an interval of 3 gives 3
    // strikes, the remainder being dropped.
    if (_poison_interval <= 0) {
        cocos2d::CCLog("skills_skills %d: poison interval %d is not positive; no poison strikes", _id,
                       _poison_interval);
        return 0;
    }
    return _poison_time > 0 ? _poison_time / _poison_interval : 0;
}
