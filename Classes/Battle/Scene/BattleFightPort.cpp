/*
 * Routes create to the installed factory or, while that is empty, to BattleHeroFight.
 */
#include "BattleFightPort.h"

#include "BattleHeroFight.h"

#include <utility>

namespace {

BattleFightPort::Factory& installed() {
    // Built on first use, so it exists whenever installFactory runs.
    static BattleFightPort::Factory factory;
    return factory;
}

}  // namespace

void BattleFightPort::installFactory(Factory factory) {
    installed() = std::move(factory);
}

BattleFightPort* BattleFightPort::create(const Request& request) {
    return installed() ? installed()(request) : BattleHeroFight::create(request);
}
