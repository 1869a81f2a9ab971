#include "FriendFight.h"

#include "platform/CCCommon.h"

namespace FriendFight {
namespace {
int started = 0;
}

void startRob(const StartRobResp& reply) {
    ++started;
    cocos2d::CCLog("battle hand-over: rob of %d on map %d (%d heroes)", reply.friendcharid(), kRobMapId,
                   reply.robots_size());
}

int robFightsStarted() {
    return started;
}

}  // namespace FriendFight
