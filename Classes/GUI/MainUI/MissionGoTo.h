#pragma once
// Where the missions screen's go-to buttons hand over to screens built elsewhere in the
// client, one small function per target, through the hero screens' and the hub's own
// hand-overs. Replies are read during the call only. Main thread only.
#include "mesk.pb.h"

namespace MissionGoTo {

// Framed in the top bar, tag 0 unless said otherwise.
void openHeroRoster();                                   // PersonLayer
void openSkills();                                       // WzSkillLayer
void openStageList(int chapter, int mode, int stage);    // WzPassLayer, mode 2 normal, 3 elite
void openSummon(const PreviousRefreshResp& reply);       // SummonLayer, tag 2
void openDailyChallenge(const GetSosStatusResp& reply);  // SosLayer, tag 2
void openRob(const SocialFindRobTargetResp& reply);      // CCRobLayer, tag 2

}  // namespace MissionGoTo
