/*
 * Opens the battle, challenge, raid, friend search and share screens for the campaign screens and
 * logs what each one receives. The stage fight also leaves a record in s_lastFight, which
 * lastFight() hands out and forgetLastFight() clears.
 */
#include "CampaignScreens.h"

#include "BattleSceneLayer.h"
#include "CCRobLayer.h"
#include "FrendLayer.h"
#include "RootLayer.h"
#include "ShareLayer.h"
#include "SosLayer.h"
#include "scenes_scenes.h"
#include "CCDirector.h"
#include "platform/CCCommon.h"

namespace CampaignScreens {

namespace {
std::unique_ptr<FightHandOver> s_lastFight;

void handOver(const char* screen, const std::string& what) {
    cocos2d::CCLog("campaign: hand-over to %s (%s)", screen, what.c_str());
}
}  // namespace

void openDailyChallenge(const GetSosStatusResp& reply) {
    handOver("SosLayer", std::to_string(reply.status_size()) + " challenges");
    SosLayer::show(reply);
}

void openRobScreen(const SocialFindRobTargetResp& reply) {
    handOver("CCRobLayer", std::to_string(reply.robtargets_size()) + " targets, " +
                               std::to_string(reply.roblefttimes()) + " raids left");
    CCRobLayer::show(reply);
}

void openFriendSearch(const GetSearchResp& reply) {
    handOver("FrendLayer", std::to_string(reply.players_size()) + " players");
    // The screen is built from a local copy, so the const reply stays untouched; the copy ends
    // with this call.
    GetSearchResp copy = reply;
    if (FrendLayer* screen = FrendLayer::create(&copy))
        RootLayer::getInstance()->addDialog(screen, true, true, 0, true);
}

void startStageFight(const scenes_scenes& stage, const RobotF* hired, int hireCurrency) {
    auto fight = std::make_unique<FightHandOver>();
    fight->stageId = stage.id;
    fight->chapter = stage.chapter;
    fight->stage = stage.stage;
    fight->type = stage.type;
    if (hired) fight->hired = std::make_unique<RobotF>(*hired);
    handOver("BattleSceneLayer", "stage " + std::to_string(stage.id) + " (" + std::to_string(stage.chapter) +
                                     "-" + std::to_string(stage.stage) + "), hired friend's hero " +
                                     (hired ? std::to_string(hired->robot().id()) : std::string("none")));
    // Recorded before the checks below, so lastFight() also describes a hand-over that started no
    // fight.
    s_lastFight = std::move(fight);
    if (BattleSceneLayer::existing()) {
        cocos2d::CCLog("campaign: a battle scene is still up; the stage fight is not started");
        return;
    }
    cocos2d::CCScene* scene = BattleSceneLayer::sharedBattleScene();
    BattleSceneLayer* battle = BattleSceneLayer::sharedBattleLayer();
    // Nothing has been pushed at this point, so the current scene stays in front.
    if (!battle) return;
    scenes_scenes row = stage;
    // The battle scene keeps its own copies of the row and of the friend.
    battle->initWithScenes(row, const_cast<RobotF*>(hired));
    battle->setHireCurrency(hired ? hireCurrency : 0);
    cocos2d::CCDirector::sharedDirector()->pushScene(scene);
}

void openShare(cocos2d::CCNode* parent) {
    handOver("ShareLayer", "the share popup");
    // The hand-over is logged even when there is no parent to show the popup in.
    if (!parent) return;
    if (ShareLayer* share = ShareLayer::create()) {
        share->setPosition(cocos2d::CCPointZero);
        parent->addChild(share, kShareZ);
    }
}

const FightHandOver* lastFight() {
    // Null before the first hand-over and after forgetLastFight(). The record stays owned here and
    // the next startStageFight() frees it, so a caller should not keep the pointer.
    return s_lastFight.get();
}

void forgetLastFight() {
    s_lastFight.reset();
}

}  // namespace CampaignScreens
