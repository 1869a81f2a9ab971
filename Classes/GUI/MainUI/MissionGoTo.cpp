#include "MissionGoTo.h"

#include "CCRobLayer.h"
#include "SosLayer.h"
#include "stagelink.h"

#include "cocos2d.h"

namespace MissionGoTo {

void openHeroRoster() {
    cocos2d::CCLog("hand-over: the hero roster (PersonLayer, tag 0) is not part of the game yet");
}

void openSkills() {
    cocos2d::CCLog("hand-over: the skills screen (WzSkillLayer, tag 0) is not part of the game yet");
}

void openStageList(int chapter, int mode, int stage) {
    // The drop links' hand-over: one place for both.
    ::openStageList(chapter, mode, stage);
}

void openSummon(const PreviousRefreshResp& reply) {
    cocos2d::CCLog(
        "hand-over: the summon screen with %d heroes (SummonLayer, tag 2) is not part of the game yet",
        reply.robotxmlids_size());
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
