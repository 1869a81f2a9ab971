#include "BattleFightPort.h"

#include "platform/CCCommon.h"

#include <utility>

namespace {

BattleFightPort::Factory& installed() {
    static BattleFightPort::Factory factory;
    return factory;
}

}  // namespace

void BattleFightPort::installFactory(Factory factory) { installed() = std::move(factory); }

BattleFightPort* BattleFightPort::create(const Request& request) {
    if (!installed()) {
        cocos2d::CCLog("battle scene: no battle layer for battle type %d (no engine installed)", request.battleType);
        return nullptr;
    }
    return installed()(request);
}
