/*
 * Forwards each mission target to the code that builds its screen, keeping no state and passing
 * replies on by reference.
 */
#include "MissionGoTo.h"

#include "CCRobLayer.h"
#include "HubScreens.h"
#include "PersonScreens.h"
#include "SosLayer.h"
#include "stagelink.h"

#include "cocos2d.h"

namespace MissionGoTo {

void openHeroRoster() {
    PersonScreens::openHeroRoster(0);
}

void openSkills() {
    HubScreens::openSkills();
}

// The leading :: is needed: inside this namespace the bare name finds this function first, and it
// would call itself without end.
void openStageList(int chapter, int mode, int stage) {
    // The drop links' hand-over: one place for both.
    ::openStageList(chapter, mode, stage);
}

void openSummon(const PreviousRefreshResp& reply) {
    HubScreens::openSummon(reply);
}

void openDailyChallenge(const GetSosStatusResp& reply) {
    cocos2d::CCLog("hand-over: the daily challenge with %d stages (SosLayer, tag 2)", reply.status_size());
    SosLayer::show(reply);
}

void openRob(const SocialFindRobTargetResp& reply) {
    cocos2d::CCLog("hand-over: the rob screen with %d targets (CCRobLayer, tag 2)", reply.robtargets_size());
    CCRobLayer::show(reply);
}

}  // namespace MissionGoTo
