/*
 * Interprets a battle prop's row for the fight. Each answer is worked out from the loaded columns
 * at the time of the call, with nothing cached, and pickWhistleHero draws from the list that
 * whistleHeroIds parses out of _rand_obj.
 */
#include "props_props.h"

#include "platform/CCCommon.h"
#include "recordRules.h"

namespace {

constexpr int kOwnSide = 1;
constexpr int kEnemySide = 2;

}  // namespace

void props_props::parseStatement(sqlite3_stmt* stmt) {
    readColumns(stmt, columns());
}

PropEffect props_props::effect() const {
    if (_type == 1 && _target_obj == kEnemySide) return PropEffect::CatAttack;
    if (_type == 2 && _target_obj == kEnemySide) return PropEffect::Sheep;
    if (_type == 3 && _target_obj == kOwnSide) return PropEffect::Treatment;
    if (_type == 4 && _target_obj == kEnemySide) return PropEffect::Whistle;
    return PropEffect::None;
}

bool props_props::refusedInRound(int round) const {
    return _type == 2 && round == kBossRound;
}

std::string props_props::descriptionText() const {
    std::string text;
    text.reserve(_description.size());
    for (size_t i = 0; i < _description.size(); ++i) {
        // The check on i + 1 keeps a backslash at the very end as plain text. The four stored
        // characters a, backslash, n, b come out as three.
        if (_description[i] == '\\' && i + 1 < _description.size() && _description[i + 1] == 'n') {
            text += '\n';
            ++i;
        } else {
            text += _description[i];
        }
    }
    return text;
}

std::vector<int> props_props::whistleHeroIds() const {
    return splitIds(_rand_obj, "props_props rand_obj");
}

int props_props::pickWhistleHero(const std::function<unsigned()>& random) const {
    std::vector<int> ids = whistleHeroIds();
    // Has to precede the draw, since a modulo by a size of zero is undefined.
    if (ids.empty()) {
        cocos2d::CCLog("props_props %d: no hero to call in rand_obj", _id);
        return 0;
    }
    return ids[random() % ids.size()];
}
