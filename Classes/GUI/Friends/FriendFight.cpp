#include "FriendFight.h"

#include "platform/CCCommon.h"

namespace FriendFight {
namespace {
int started = 0;
int sosStarted = 0;
}  // namespace

void startRob(const StartRobResp& reply) {
    ++started;
    cocos2d::CCLog("battle hand-over: rob of %d on map %d (%d heroes)", reply.friendcharid(), kRobMapId,
                   reply.robots_size());
}

int robFightsStarted() {
    return started;
}

}  // namespace FriendFight

namespace FriendFight {

void startSos(int sosId, const GetNpcResp& reply) {
    ++sosStarted;
    cocos2d::CCLog("battle hand-over: challenge %d (%d opponents)", sosId, reply.robotxmlid_size());
}

int sosFightsStarted() {
    return sosStarted;
}

}  // namespace FriendFight
