#pragma once
// Where the campaign screens hand over to screens built elsewhere in the client, one small
// function per target, so each hand-over changes in one place. Each logs "campaign: hand-over
// to <screen>" with what it was given, then opens the screen. (The hero roster and the skills
// screen go through the hub's HubScreens, which opens them the same way.) Replies are read
// during the call only. Main thread only.
#include "mesk.pb.h"

#include <memory>
#include <string>

class scenes_scenes;
namespace cocos2d {
class CCNode;
}

namespace CampaignScreens {

// The daily-challenge screen (SosLayer) from a sos/status reply, framed with tag 2.
void openDailyChallenge(const GetSosStatusResp& reply);
// The raid screen (CCRobLayer) from a social/robTargets reply, framed with tag 2.
void openRobScreen(const SocialFindRobTargetResp& reply);
// The friend screen in search mode (FrendLayer) from a social/references reply, tag 0.
void openFriendSearch(const GetSearchResp& reply);
// The campaign fight of a stage: the battle scene (BattleSceneLayer, pushed on the director)
// takes its own copies of the stage and of the hired friend (null for none) and opens the
// formation; nothing happens while a battle scene is still up. The caller closes its dialogs
// after. hireCurrency: the Currency the friend's fee is paid in (0 without a friend).
void startStageFight(const scenes_scenes& stage, const RobotF* hired, int hireCurrency = 0);
// The share popup (ShareLayer) at (0, 0) in `parent`, z-order 12.
constexpr int kShareZ = 12;
void openShare(cocos2d::CCNode* parent);

// What the last stage-fight hand-over was given (tests read it); the friend is a copy.
struct FightHandOver {
    int stageId = 0;
    int chapter = 0;
    int stage = 0;
    int type = 0;
    std::unique_ptr<RobotF> hired;
};
const FightHandOver* lastFight();
void forgetLastFight();

}  // namespace CampaignScreens
