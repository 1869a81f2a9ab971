/*
 * Runs one fight from squad choice to results as a set of child layers, whose pointers are null
 * while a layer is absent. An entry call puts up map and formation, a start call swaps the
 * formation for the engine's fight and the bar, and loadingFinish leads into the talk or round 1.
 * The engine then reports back: phases go to the bar, and talks and guide steps come up over the
 * fight. The flag fightClosed lets either an end or a withdrawal go out, not both. The end's reply
 * brings the results screen; the withdrawal's reply leaves the scene.
 */
#include "BattleSceneLayer.h"

#include "AnalyticsReporter.h"
#include "BattleFightPort.h"
#include "BattleFinish.h"
#include "BattleGuideLayer.h"
#include "BattleMapLayer.h"
#include "BattleOutcome.h"
#include "BattlePauseLayer.h"
#include "BattleReplies.h"
#include "BattleSkillLayer.h"
#include "FightReplyCheck.h"
#include "FormationLayer.h"
#include "NewbieguideLayer.h"
#include "RequestCenter.h"
#include "ResultRouting.h"
#include "RootLayer.h"
#include "SoundUtil.h"
#include "WzLoading.h"
#include "WzModel.h"
#include "WzModelCenter.h"
#include "maps_maps.h"
#include "sceneSays_sceneSays.h"
#include "soss_soss.h"
#include "CCDirector.h"
#include "CCScheduler.h"
#include "actions/CCActionManager.h"
#include "dragonbones/Cocos2dxFactory.h"
#include "layers_scenes_transitions_nodes/CCScene.h"
#include "network/CCHttpResponse.h"
#include "platform/CCCommon.h"
#include "support/CCNotificationCenter.h"
#include "touch_dispatcher/CCTouchDispatcher.h"

#include <string>

using namespace cocos2d;
using namespace cocos2d::extension;

namespace {

// Borrowed pointer to the living layer: it holds no count, and the destructor clears it, so
// existing() gives null once the layer is gone.
BattleSceneLayer* instance = nullptr;

constexpr int kEliteStage = 2;
// Tags the guide steps give their overlays, which the callbacks test.
constexpr int kNoTag = -1;

// A null guide or one that is not a node gives -1, which is also what cocos2d reports for a node
// without a tag; neither matches a step tag.
int guideTag(CCObject* guide) {
    CCNode* node = dynamic_cast<CCNode*>(guide);
    return node ? node->getTag() : kNoTag;
}

}  // namespace

BattleSceneLayer::BattleSceneLayer() = default;

// The pointer is set before init, so code that init reaches already finds this layer through
// existing(). A failed init deletes the layer and leaves the pointer null, so the next call tries
// anew. A new layer is autoreleased and the pointer holds no count, so the caller must give it a
// parent before the pool drains.
BattleSceneLayer* BattleSceneLayer::sharedBattleLayer() {
    if (!instance) {
        BattleSceneLayer* layer = new BattleSceneLayer();
        instance = layer;
        if (!layer->init()) {
            delete layer;
            instance = nullptr;
            return nullptr;
        }
        layer->autorelease();
    }
    return instance;
}

BattleSceneLayer* BattleSceneLayer::existing() {
    return instance;
}

// The layer is added only when this call made it; while one is alive already, the scene comes back
// empty.
CCScene* BattleSceneLayer::sharedBattleScene() {
    CCScene* scene = CCScene::create();
    if (!instance) {
        if (BattleSceneLayer* layer = sharedBattleLayer()) scene->addChild(layer);
    }
    return scene;
}

BattleSceneLayer::~BattleSceneLayer() {
    // The pointer goes first, so observers of the notifications below no longer find this dying
    // layer through existing().
    if (instance == this) instance = nullptr;
    CCNotificationCenter* center = CCNotificationCenter::sharedNotificationCenter();
    if (battleType == kTutorial) {
        CCLog("battle scene: tutorial scene closed, role creation next");
        center->postNotification(kCreateRole, nullptr);
    }
    clearBattleScene();
    center->postNotification(kRefreshStandHero, nullptr);
}

bool BattleSceneLayer::init() {
    if (!WzLayer::init()) return false;
    // Stored before touches are enabled, because registerWithTouchDispatcher reads touchPriority.
    touchPriority = kTouchPriority;
    setTouchPriority(kTouchPriority);
    setTouchEnabled(true);
    return true;
}

// Entry operations.

void BattleSceneLayer::addMap(int mapId) {
    // The first map stays: a later call with another id changes nothing. An id without a row is
    // only logged, and the layer is still made from the record that came back.
    if (mapLayer) return;
    maps_maps row = maps_maps::findDataById(mapId);
    if (row.id == kRecordNotFound) CCLog("battle scene: maps_maps %d not found", mapId);
    mapLayer = BattleMapLayer::create(row);
    if (mapLayer) addChild(mapLayer, kMapZ);
}

void BattleSceneLayer::initWithScenes(scenes_scenes& scene, RobotF* hired) {
    // The scene owns a copy, so the pointers it gives to the formation and later to the fight do
    // not depend on the caller's record. A null friend drops the one from an earlier call.
    hiredFriend.reset(hired ? new RobotF(*hired) : nullptr);
    sceneRecord = scene;
    addMap(scene.map_id);
    if (!formationLayer) {
        formationLayer = FormationLayer::create(sceneRecord, hiredFriend.get());
        if (formationLayer) addChild(formationLayer, kFormationZ);
    }
}

void BattleSceneLayer::initPVPWithScens(int mapId, StartRobResp* rob) {
    addMap(mapId);
    if (!formationLayer) {
        formationLayer = FormationLayer::createPVP(rob);
        if (formationLayer) addChild(formationLayer, kFormationZ);
    }
}

void BattleSceneLayer::initSosWithScens(int sosId, GetNpcResp* npcs) {
    challengeId = sosId;
    soss_soss row = soss_soss::findDataById(sosId);
    addMap(row.map_id);
    if (!formationLayer) {
        formationLayer = FormationLayer::createSOS(sosId, npcs);
        if (formationLayer) addChild(formationLayer, kFormationZ);
    }
}

// The tutorial has no squad choice and no server reply, so its fight is made with null data. The
// order is map, fight, bar, because the fight's request takes the map and the bar is given the
// fight. A fight already there is kept, while the bar is replaced by the tutorial's own.
void BattleSceneLayer::startGuideBattle() {
    if (formationLayer) {
        formationLayer->removeFromParentAndCleanup(true);
        formationLayer = nullptr;
    }
    addMap(kTutorialMapId);
    if (!heroLayer) addFight(kTutorial, nullptr, nullptr, nullptr, 0);
    if (skillLayer) {
        skillLayer->removeFromParentAndCleanup(true);
        skillLayer = nullptr;
    }
    skillLayer = BattleSkillLayer::createStartGuide();
    if (skillLayer) {
        addChild(skillLayer, 0);
        skillLayer->setPropHeroLayer(heroLayer);
    }
    battleType = kTutorial;
}

// Start operations.

void BattleSceneLayer::addFight(int type, StartFightResp* reply, GetNpcResp* npcs, StartRobResp* rob, int z) {
    // The request only borrows: the scene record and the friend belong to this layer, the replies
    // to the caller. The map has to be up by now, which the entry calls see to through addMap.
    BattleFightPort::Request request;
    request.battleType = type;
    request.reply = reply;
    request.scene = &sceneRecord;
    request.hiredFriend = hiredFriend.get();
    request.npcs = npcs;
    request.rob = rob;
    request.map = mapLayer;
    request.delegate = this;
    // The engine may report loadingFinish during this call, before the type is stored.
    battleType = type;
    heroLayer = BattleFightPort::create(request);
    if (heroLayer) addChild(heroLayer->fightNode(), z);
}

// Despite its name, fightIdForBar is not the server's fight id: it is the stage id in a campaign,
// the challenge id in a challenge and the friend's character id in a raid. Only a raid passes a
// robSceneId other than 0. Call this after addFight, since a bar made without a fight is not given
// one here.
void BattleSceneLayer::addBar(StartFightResp* reply, int fightIdForBar, int type, int robSceneId, int z) {
    if (skillLayer) return;
    skillLayer = BattleSkillLayer::create(reply, fightIdForBar, type, robSceneId);
    if (!skillLayer) return;
    addChild(skillLayer, z);
    if (heroLayer) skillLayer->setPropHeroLayer(heroLayer);
}

void BattleSceneLayer::startBattle(StartFightResp* reply, RobotF* hired) {
    if (formationLayer) {
        formationLayer->removeFromParentAndCleanup(true);
        formationLayer = nullptr;
    }
    // The formation hands back the scene's own copy; any other friend is copied in.
    if (hired && hired != hiredFriend.get()) hiredFriend.reset(new RobotF(*hired));
    if (!heroLayer) addFight(kCampaign, reply, nullptr, nullptr, kFightZ);
    addBar(reply, sceneRecord.id, kCampaign, 0, kBarZ);
    // fightId and sceneId address the later end or withdraw request, and its reply is checked
    // against fightId. A null reply leaves fightId as it was.
    if (reply) fightId = reply->fightid();
    sceneId = sceneRecord.id;
    battleType = kCampaign;
}

void BattleSceneLayer::startBattleSOS(StartFightResp* reply, GetNpcResp* npcs) {
    if (formationLayer) {
        formationLayer->removeFromParentAndCleanup(true);
        formationLayer = nullptr;
    }
    // The challenge the screen asked for stands in for an id the reply leaves out.
    GetNpcResp challenge;
    // The work is done on a copy, so the caller's message stays unchanged. If npcs has no sosid
    // and challengeId is 7, the copy, the bar and sceneId all get 7; without npcs the fight gets
    // null, but the bar and sceneId still get 7.
    if (npcs) {
        challenge = *npcs;
        if (!challenge.has_sosid()) challenge.set_sosid(challengeId);
    }
    const int sosId = npcs ? challenge.sosid() : challengeId;
    if (!heroLayer) addFight(kChallenge, reply, npcs ? &challenge : nullptr, nullptr, kFightZ);
    addBar(reply, sosId, kChallenge, 0, kBarZ);
    if (reply) fightId = reply->fightid();
    sceneId = sosId;
    battleType = kChallenge;
}

void BattleSceneLayer::startBattlePVP(StartFightResp* reply, StartRobResp* rob) {
    if (formationLayer) {
        formationLayer->removeFromParentAndCleanup(true);
        formationLayer = nullptr;
    }
    // In a raid the friend's character id takes the place of the stage id, both for the bar and in
    // the requests; it is 0 without a rob reply.
    const int friendId = rob ? rob->friendcharid() : 0;
    if (!heroLayer) addFight(kRaid, reply, nullptr, rob, kFightZ);
    addBar(reply, friendId, kRaid, rob ? rob->sceneid() : 0, kBarZ);
    if (reply) fightId = reply->fightid();
    sceneId = friendId;
    battleType = kRaid;
}

// Loading.

void BattleSceneLayer::addLoading() {
    if (loading) return;
    loading = WzLoading::createLoading();
    if (!loading) return;
    loading->setPosition(visibleOrigin);
    addChild(loading, kLoadingZ);
}

void BattleSceneLayer::loadingFinish() {
    // The work waits for a later scheduler tick and is not done inside the engine's call. Even
    // when the engine reports during its own creation, heroLayer is therefore stored by the time
    // removeLoading uses it.
    scheduleOnce(schedule_selector(BattleSceneLayer::removeLoading), kLoadingLinger);
}

void BattleSceneLayer::removeLoading(float) {
    removeLoadingOther();
    // A campaign fight goes by its talk first, whose end starts the fight through
    // startBattleBeforeSay. The other types have no talk here and start their round at once.
    if (battleType == kCampaign) {
        addBattleBeforeSay(sceneRecord);
    } else if (heroLayer) {
        heroLayer->startRoundBattle(0);
    }
}

void BattleSceneLayer::removeLoadingOther() {
    if (!loading) return;
    loading->removeFromParentAndCleanup(true);
    loading = nullptr;
}

// Talks.

void BattleSceneLayer::addBattleBeforeSay(scenes_scenes& scene) {
    if (scene.type == kEliteStage) {
        if (heroLayer) heroLayer->startBattleBeforeSay();
        return;
    }
    if (talkLayer) return;
    // A stage without lines tells the engine the same as the end of a talk would, so the fight
    // goes on without waiting for a touch that could not come.
    if (sceneSays_sceneSays::stageTalk(scene, sceneSays_sceneSays::kBeforeFight).empty()) {
        if (heroLayer) heroLayer->startBattleBeforeSay();
        return;
    }
    talkLayer = BattleGuideLayer::create(scene, BattleGuideLayer::kBeforeTalk);
    if (talkLayer) addChild(talkLayer, kTalkZ);
}

void BattleSceneLayer::removeTalk() {
    if (!talkLayer) return;
    talkLayer->removeFromParentAndCleanup(true);
    talkLayer = nullptr;
}

void BattleSceneLayer::removeBattleBeforeSay() {
    // The talk goes before the engine is told, since addBossSay and addBattleAfterSay put up
    // nothing while talkLayer is set. The other two talk ends keep the same order.
    removeTalk();
    if (heroLayer) heroLayer->startBattleBeforeSay();
}

void BattleSceneLayer::addBossSay(scenes_scenes& scene) {
    if (talkLayer) return;
    talkLayer = BattleGuideLayer::create(scene, BattleGuideLayer::kBossTalk);
    if (talkLayer) addChild(talkLayer, kTalkZ);
}

void BattleSceneLayer::removeBossSay() {
    removeTalk();
    if (heroLayer) heroLayer->startSecondBossSayFinish();
}

void BattleSceneLayer::addBattleAfterSay(scenes_scenes& scene) {
    // The engine asks for the after-talk of a won stage in place of its end request.
    decided = true;
    winAwaitsTalk = true;
    // The flags above are set before this test, so a quit reports the win even when no new talk is
    // put up.
    if (scene.type == kEliteStage || talkLayer) return;
    talkLayer = BattleGuideLayer::create(scene, BattleGuideLayer::kAfterTalk);
    if (talkLayer) addChild(talkLayer, kTalkZ);
}

void BattleSceneLayer::removeBattleAfterSay() {
    removeTalk();
    if (heroLayer) heroLayer->startBattleAfterSay();
}

// Pause.

void BattleSceneLayer::pauseBattle() {
    if (pauseLayer) return;
    CCDirector::sharedDirector()->pause();
    pauseLayer = BattlePauseLayer::create();
    if (pauseLayer) addChild(pauseLayer, kPauseZ);
}

void BattleSceneLayer::goOnBattle() {
    // Without a dialog nothing is resumed, so cancelGame can call this whether or not the fight
    // was paused.
    if (!pauseLayer) return;
    pauseLayer->removeFromParentAndCleanup(true);
    pauseLayer = nullptr;
    CCDirector::sharedDirector()->resume();
}

void BattleSceneLayer::cancelGame() {
    if (decided && !fightClosed) {
        // The referee has decided: quit never withdraws. A won stage's after-talk holds its end
        // request back, and quit reports the win; any other decision has gone out already.
        CCLog("battle scene: quit after the decision; %s",
              winAwaitsTalk ? "the win is reported" : "nothing to send");
        goOnBattle();
        if (!winAwaitsTalk) return;
        // The talk is taken down without telling the engine, and the win is sent from here
        // instead. If the engine still reports its end afterwards, sendBattleEnd finds fightClosed
        // set and drops it.
        removeTalk();
        sendBattleEnd(BattleOutcome::kWon);
        return;
    }
    if (!sendWithdraw()) {
        // The fight's request has gone (or there is none to send): back to the game.
        goOnBattle();
    }
    // The dialog stays up while the withdrawal is under way, but the director has to run again: a
    // paused one does not update its scheduler, so no timer or action would move while the reply
    // is awaited.
    CCDirector::sharedDirector()->resume();
}

bool BattleSceneLayer::sendWithdraw() {
    // False means that nothing was sent. The flag is set before the request goes, so a decision of
    // the engine that arrives while the withdrawal is pending is ignored in sendBattleEnd.
    if (fightClosed || battleType == kTutorial) return false;
    fightClosed = true;
    addLoading();
    const int time = BattleOutcome::battleTime(skillLayer ? skillLayer->getFistRoundTime() : 0,
                                               skillLayer ? skillLayer->getCountTime() : 0);
    // A withdrawal counts as lost with 0 stars, however short the fight was.
    const std::string body = BattleOutcome::body(time, 0, BattleOutcome::kLost);
    RequestCenter::getSingleton()->sendCancelBattle(
        this, httpresponse_selector(BattleSceneLayer::onHttpRequestCancelBattle), "scene", "withdrawFight",
        sceneId, body.c_str(), fightId);
    return true;
}

void BattleSceneLayer::noEnemySide() {
    // The server opened a fight without opponents: it is withdrawn, never reported as won.
    CCLog("battle scene: no enemy side in fight %lld; withdrawn", static_cast<long long>(fightId));
    // The tip waits here until the withdrawal's reply has taken the player out of the scene, and
    // is shown there.
    leaveTip = kNoEnemyTip;
    if (skillLayer) skillLayer->battleEnd();
    if (!sendWithdraw()) CCLog("battle scene: the fight's request has already gone");
}

void BattleSceneLayer::withdrawUnstarted(int type, int id, const StartFightResp& reply, const char* tip) {
    // Stores what a start call would have stored, because sendWithdraw reads the type and both
    // ids. While there is no bar, the reported battle time is 0.
    battleType = type;
    sceneId = id;
    fightId = reply.fightid();  // the formation withdraws only a reply that names its fight
    CCLog("battle scene: fight %lld cannot start; withdrawn", static_cast<long long>(fightId));
    leaveTip = tip ? tip : "";
    if (!sendWithdraw()) CCLog("battle scene: the fight's request has already gone");
}

// End and withdraw.

void BattleSceneLayer::sendBattleEnd(int result) {
    CCLog("battle scene: the fight ends, result %d", result);
    if (fightClosed) {
        CCLog("battle scene: the fight has already ended, end %d ignored", result);
        return;
    }
    fightClosed = true;
    if (battleType == kTutorial) return;  // the tutorial is never reported
    const int time = BattleOutcome::battleTime(skillLayer ? skillLayer->getFistRoundTime() : 0,
                                               skillLayer ? skillLayer->getCountTime() : 0);
    // A win with a first round of 30 seconds and a clock of 45 gives time 45 and 3 stars, so the
    // body reads {hiredFriendCharId:0,battleTime:45,star:3,result:1,gold:0}.
    const std::string body = BattleOutcome::body(time, BattleOutcome::stars(result, time), result);
    RequestCenter::getSingleton()->sendEndBattle(
        this, httpresponse_selector(BattleSceneLayer::onHttpRequestEndBattle), "scene", "endFight", sceneId,
        body.c_str(), fightId);
}

void BattleSceneLayer::onHttpRequestEndBattle(CCHttpClient*, CCHttpResponse* response) {
    std::vector<char>* body = BattleReplies::body(response, this);
    if (!body) return;
    EndFightResp reply;
    const LoginResp* login = WzModelCenter::getSingleton()->getLoginInfo();
    // A reply about another fight or player, or one without what its win gives, is a failure:
    // the results screen still comes, so the player can leave, but stores nothing.
    const bool decoded = WzModel::acceptReply(&reply, body, nullptr, 480, 320) && login &&
                         FightReplyCheck::endUsable(reply, *login, fightId);
    // The results come up once: a repeated reply finds finishLayer set and only stops the loading
    // overlay.
    if (!finishLayer) {
        finishLayer = BattleFinish::create(&reply, decoded);
        if (finishLayer) addChild(finishLayer, kResultsZ);
    }
    WzLoading::stopLoading();
}

// The pop takes effect when the director next changes scenes, so the layer is not destroyed on the
// spot. The director is resumed because a quit comes from the pause dialog, and a paused director
// would carry over into the scene below.
void BattleSceneLayer::leaveScene() {
    CCDirector* director = CCDirector::sharedDirector();
    director->popScene();
    director->resume();
    dragonBones::Cocos2dxFactory::factory()->dispose(true);
}

void BattleSceneLayer::onHttpRequestCancelBattle(CCHttpClient*, CCHttpResponse* response) {
    std::vector<char>* body = BattleReplies::body(response, this);
    if (!body) return;  // the retry dialog, above the scene's overlay
    WithdrawFightResp reply;
    // The reply then only stores what it brings. Leaving from here as well would pop one scene too
    // many once the results screen leaves.
    if (finishLayer) {
        // The results screen owns the exit now.
        if (acceptWithdrawal(reply, body)) keepWithdrawal(reply);
        WzLoading::stopLoading();
        return;
    }
    // Everything the route needs is read before the children go.
    ResultRouting::Fight fight;
    fight.fightType = battleType;
    fight.stageType = sceneRecord.type;
    fight.chapter = sceneRecord.chapter;
    fight.stage = sceneRecord.stage;
    fight.raidReply = true;
    const ResultRouting::Route route = ResultRouting::withdraw(fight);
    // Type, level id and tip are copied now, so the steps after the teardown do not depend on the
    // members.
    const int type = battleType;
    const std::string levelId = std::to_string(sceneId);
    const std::string tip = leaveTip;

    // Held until the release at the end, since leaving the scene can drop the last other count
    // while members are still used below.
    retain();
    // The scene goes first, so that a refusal's prompt shows where the player lands.
    leaveScene();
    // A refused reply stores nothing, yet the player leaves all the same.
    if (acceptWithdrawal(reply, body)) keepWithdrawal(reply);
    // The bar is told of the end while it still exists; clearBattleScene removes it next.
    if (skillLayer) skillLayer->battleEnd();
    clearBattleScene();
    stopBGSound(true);
    playBGSound(kMapMusic);
    // Posted after the teardown, so whoever answers it finds the fight's layers already gone.
    ResultRouting::post(route);
    if (type >= kCampaign && type <= kRaid)
        wzplatform::AnalyticsReporter::shared().levelFail(levelId, kWithdrawReason);
    if (!tip.empty()) RootLayer::getInstance()->BounchTip(nullptr, tip.c_str(), 480, 320, false);
    removeLoadingOther();
    WzLoading::stopLoading();
    release();
}

bool BattleSceneLayer::acceptWithdrawal(WithdrawFightResp& reply, const std::vector<char>* body) const {
    const LoginResp* login = WzModelCenter::getSingleton()->getLoginInfo();
    // All three must hold: the reply is accepted, login data exists and the reply fits this fight.
    // The order counts, because the last test dereferences login.
    return WzModel::acceptReply(&reply, body, nullptr, 480, 320) && login &&
           FightReplyCheck::withdrawUsable(reply, *login, fightId);
}

void BattleSceneLayer::keepWithdrawal(const WithdrawFightResp& reply) {
    LoginResp* login = WzModelCenter::getSingleton()->getLoginInfo();
    if (!login) return;
    // Only fields the reply carries are copied; reading an absent counter would give its default
    // and overwrite the player's real value.
    if (reply.has_energycounter()) login->set_energycounter(reply.energycounter());
    if (reply.has_robenergycounter()) login->set_robenergycounter(reply.robenergycounter());
    if (reply.has_character()) WzModel::storeCarried(reply.character(), login->mutable_characters());
}

// Guide steps.

void BattleSceneLayer::pauseFight() {
    // The layer and its living fighters are paused first, so that holdRunning notes just what is
    // still running after that. resumeFight undoes each part in its own way.
    if (heroLayer) {
        heroLayer->fightNode()->pauseSchedulerAndActions();
        heroLayer->guidePauseAllChild();
        // The battle layer pauses its living fighters only; a fighter that is dying, its bar
        // and figure, and the effects under way would go on and could end the fight under
        // the step. The tutorial's script resumes its battle layer itself.
        if (battleType != kTutorial) holdRunning(heroLayer->fightNode());
    }
    if (skillLayer) {
        skillLayer->pauseSchedulerAndActions();
        skillLayer->guidePause();
    }
}

void BattleSceneLayer::holdForLesson() {
    // Holds the fighters but leaves the bar running, because the lesson's first sun is still to
    // come from it. The flag stays set until guide step 9 takes the hold over, and a second call
    // in between does nothing.
    if (!heroLayer || lessonHeld) return;
    CCLog("battle scene: the props lesson holds the fighters until its first sun");
    lessonHeld = true;
    heroLayer->fightNode()->pauseSchedulerAndActions();
    heroLayer->guidePauseAllChild();
    holdRunning(heroLayer->fightNode());
}

// Walks the tree from node downwards and pauses what still runs, noting whether timers, actions or
// both were stopped here. What was paused already is not noted, so a second walk adds no
// duplicates and releaseHeld does not wake what something else had paused. A node with running
// actions but no timers is noted as {node, false, true}.
void BattleSceneLayer::holdRunning(CCNode* node) {
    CCScheduler* scheduler = node->getScheduler();
    CCActionManager* actions = node->getActionManager();
    GuideHeldNode entry{node, false, false};
    if (scheduler && !scheduler->isTargetPaused(node)) {
        scheduler->pauseTarget(node);
        entry.timers = scheduler->isTargetPaused(node);  // false: it had no timers
    }
    if (actions && !actions->isTargetPaused(node) && node->numberOfRunningActions() > 0) {
        actions->pauseTarget(node);
        entry.actions = true;
    }
    if (entry.timers || entry.actions) {
        // The extra count keeps a node valid until releaseHeld, even if it leaves the tree while
        // held.
        node->retain();
        guideHeldNodes.push_back(entry);
    }
    if (node->getChildrenCount() == 0) return;
    for (CCObject* child : node->getChildren()->data()) holdRunning(static_cast<CCNode*>(child));
}

void BattleSceneLayer::releaseHeld() {
    // The list is emptied before anything is resumed, so a nested call finds nothing to resume or
    // release a second time.
    std::vector<GuideHeldNode> released;
    released.swap(guideHeldNodes);
    for (const GuideHeldNode& entry : released) {
        if (entry.timers) entry.node->getScheduler()->resumeTarget(entry.node);
        if (entry.actions) entry.node->getActionManager()->resumeTarget(entry.node);
        entry.node->release();
    }
}

void BattleSceneLayer::resumeFight() {
    // Undoes the hold of pauseFight as well as that of holdForLesson, since both note their nodes
    // in the same list.
    releaseHeld();
    if (heroLayer) {
        heroLayer->fightNode()->resumeSchedulerAndActions();
        heroLayer->guideResumeAllChild();
    }
    if (skillLayer) {
        skillLayer->resumeSchedulerAndActions();
        skillLayer->guideResume();
    }
}

void BattleSceneLayer::showGuide(int guide, int subStep, int z, int tag, bool usePoint, float x, float y,
                                 void (BattleSceneLayer::*onEnd)(CCObject*)) {
    // The new overlay is made before the old one is touched, so a guide that cannot be made leaves
    // the old one up.
    NewbieguideLayer* overlay = NewbieguideLayer::create(guide, false, subStep);
    if (!overlay) {
        CCLog("battle scene: guide %d.%d cannot be shown", guide, subStep);
        return;
    }
    if (guideLayer) {
        // Two guide layers would both take touches, the older one swallowing what the new one
        // lets through: the older goes.
        CCLog("battle scene: guide %d.%d replaces the guide layer still up (tag %d)", guide, subStep,
              guideLayer->getTag());
        removeGuideLayer(nullptr);
    }
    addChild(overlay, z);
    guideLayer = overlay;
    if (usePoint) overlay->setSunGuidePosition(x, y);
    // The tag tells end callbacks shared by several steps which step has ended.
    if (tag != kNoTag) overlay->setTag(tag);
    // The cast turns a method of this class into a CCObject selector, which holds only because
    // this same object is passed as the target.
    overlay->setCallBack(this, static_cast<SEL_CallFuncO>(onEnd));
}

void BattleSceneLayer::addStartGuideBattle(float) {
    // Takes itself off the scheduler first, so a repeating timer leads to one call.
    unschedule(schedule_selector(BattleSceneLayer::addStartGuideBattle));
    addStartGuideBattle();
}

void BattleSceneLayer::addStartGuideBattle() {
    if (guideLayer) return;
    NewbieguideLayer* overlay = NewbieguideLayer::create(1, false, 1);
    if (!overlay) {
        // No guide to wait for: the scripted first round starts at once.
        if (heroLayer) heroLayer->startFistRoundAttack(nullptr);
        return;
    }
    addChild(overlay, 0);
    guideLayer = overlay;
    overlay->setCallBack(this, callfuncO_selector(BattleSceneLayer::guideStartFirstRound));
    if (heroLayer) {
        heroLayer->fightNode()->pauseSchedulerAndActions();
        heroLayer->guidePauseAllChild();
    }
    // Unlike pauseFight, this stops only the bar's own timers and actions, without guidePause, and
    // takes no note of other running nodes.
    if (skillLayer) skillLayer->pauseSchedulerAndActions();
}

void BattleSceneLayer::guideStartFirstRound(CCObject* guide) {
    // The battle layer removes the guide through removeGuideLayer and resumes itself.
    if (heroLayer) heroLayer->startFistRoundAttack(guide);
}

void BattleSceneLayer::addGuideLayer(int step, float x, float y) {
    using Callback = void (BattleSceneLayer::*)(CCObject*);
    // With onlyWhenFree a step gives way to an overlay already up; without it the step replaces
    // that overlay. The caller's x and y count only where usePoint is set, and pause stops the
    // fight before the overlay is made.
    struct Step {
        int step;
        bool onlyWhenFree;
        int guide, subStep, z;
        bool usePoint;
        int tag;
        Callback onEnd;
        bool pause;
    };
    // Steps 4 and 5 form a chain: 4 pauses, its touch adds 5, which need not pause again, and the
    // touch on 5 resumes the fight and starts the scripted second round. The tags steer the shared
    // callbacks: step 2 has tag 5 and resumes at once, step 9 has tag 10 and asks the bar first,
    // and step 11 has tag 100 and resumes without starting a round.
    static const Step steps[] = {
        {2, true, 1, 2, 0, true, 5, &BattleSceneLayer::guideNormalBattleSunEnd, true},
        {4, true, 1, 4, 0, false, kNoTag, &BattleSceneLayer::guideKillTouch, true},
        {5, false, 1, 3, 0, true, 5, &BattleSceneLayer::guideTouchSun, false},
        {6, true, 1, 2, 0, true, kNoTag, &BattleSceneLayer::removeGuideLayer, true},
        {7, true, 1, 3, 0, true, kNoTag, &BattleSceneLayer::removeGuideLayer, true},
        {8, true, 1, 5, 0, false, kNoTag, &BattleSceneLayer::guideEnd, false},
        {9, true, 5, 0, 100, true, 10, &BattleSceneLayer::guideNormalBattleSunEnd, true},
        {10, false, 1, 3, 1000, true, kNoTag, &BattleSceneLayer::removeGuideLayer, false},
        {11, false, 1, 3, 100, true, 100, &BattleSceneLayer::guideTouchSun, true},
    };
    // A step that is not in the table, such as 3, matches no row and does nothing.
    for (const Step& s : steps) {
        if (s.step != step) continue;
        // The lesson's first sun step takes the lesson's hold over, or, when it cannot be shown,
        // lets the fighters go: they never wait on a step that does not come.
        const bool lessonHold = step == 9 && lessonHeld;
        if (step == 9) lessonHeld = false;
        if (s.onlyWhenFree && guideLayer) {
            if (lessonHold) resumeFight();
            return;
        }
        CCLog("battle scene: guide step %d", step);
        if (s.pause) {
            // Called before pauseFight, which stops the bar's timers and actions.
            if (step == 4 && skillLayer) skillLayer->guideSunVisible();
            pauseFight();
        }
        showGuide(s.guide, s.subStep, s.z, s.tag, s.usePoint, x, y, s.onEnd);
        return;
    }
}

void BattleSceneLayer::removeGuideLayer() {
    removeGuideLayer(nullptr);
}

// Takes the callback's argument only so that it can serve as a step's end itself. It does not
// resume the fight.
void BattleSceneLayer::removeGuideLayer(CCObject*) {
    if (!guideLayer) return;
    guideLayer->removeFromParentAndCleanup(true);
    guideLayer = nullptr;
}

void BattleSceneLayer::guideNormalBattleSunEnd(CCObject* guide) {
    // Read before the removal, which can destroy the guide node.
    const int tag = guideTag(guide);
    removeGuideLayer(nullptr);
    if (tag == 5) {
        resumeFight();
        return;
    }
    // While the bar answers true, the fight stays held. If it answers false, or there is no bar,
    // the fight is resumed here.
    if (skillLayer && skillLayer->guideFistBattleTouchSun()) return;
    resumeFight();
}

void BattleSceneLayer::guideKillTouch(CCObject*) {
    removeGuideLayer(nullptr);
    // Nothing is resumed between the two steps, so step 5 still finds the fight held by step 4.
    // The x is a design coordinate and needs the offset added.
    addGuideLayer(5, kKillTouchX + designOffset.x, kGuideY);
}

void BattleSceneLayer::guideTouchSun(CCObject* guide) {
    const int tag = guideTag(guide);
    removeGuideLayer(nullptr);
    resumeFight();
    // Steps 5 and 11 both end here, but only tag 5 leads on to the scripted second round.
    if (tag == 5 && heroLayer) heroLayer->startSecondRoundAttack(nullptr);
}

// Leaves without any request, as the tutorial is not reported. When the layer is destroyed
// afterwards, its destructor sees the tutorial type and announces role creation.
void BattleSceneLayer::guideEnd(CCObject*) {
    CCLog("battle scene: the tutorial fight is over");
    removeGuideLayer(nullptr);
    dragonBones::Cocos2dxFactory::factory()->dispose(true);
    clearBattleScene();
    CCDirector::sharedDirector()->popScene();
}

// The bar's phases.

void BattleSceneLayer::startFistScence() {
    // The bar enters its first phase before it is asked whether a lesson sun is still to come.
    if (skillLayer) skillLayer->startFistScence();
    // The lesson points at its first sun once that has come to rest; a fight decided before
    // (a strong hired friend wins in a few seconds) would skip the lesson for good.
    if (skillLayer && skillLayer->lessonSunToCome()) holdForLesson();
}
void BattleSceneLayer::endFistScence() {
    if (skillLayer) skillLayer->endFistScence();
}
void BattleSceneLayer::startSecondScence() {
    if (skillLayer) skillLayer->startSecondScence();
}
void BattleSceneLayer::battleEnd() {
    // The engine's decision; its result has reached the scene already unless a talk defers it.
    decided = true;
    if (skillLayer) skillLayer->battleEnd();
}
void BattleSceneLayer::guideSecondScence() {
    if (skillLayer) skillLayer->guideSecondScence();
}
void BattleSceneLayer::guideResume() {
    if (skillLayer) skillLayer->guideResume();
}
// Stops the bar's own timers and actions, without the guidePause that pauseFight adds.
void BattleSceneLayer::pauseHud() {
    if (skillLayer) skillLayer->pauseSchedulerAndActions();
}
void BattleSceneLayer::resumeHud() {
    if (skillLayer) skillLayer->resumeSchedulerAndActions();
}

// Teardown.

void BattleSceneLayer::clearBattleScene() {
    // Held nodes come first: each carries an extra count, and only when that is given back can it
    // go with its parent below.
    releaseHeld();
    if (WzModelCenter::getSingleton()->guideEnabled) removeGuideLayer(nullptr);
    // Each pointer is cleared along with its layer, so a second call, as when the destructor
    // follows a withdrawal, finds nothing left to remove.
    if (mapLayer) {
        mapLayer->removeFromParentAndCleanup(true);
        mapLayer = nullptr;
    }
    if (formationLayer) {
        formationLayer->removeFromParentAndCleanup(true);
        formationLayer = nullptr;
    }
    if (heroLayer) {
        // The fight's node owns the adapter behind heroLayer, so the pointer is dead as soon as
        // the node is destroyed and must not be used after this.
        heroLayer->fightNode()->removeFromParentAndCleanup(true);
        heroLayer = nullptr;
    }
    if (skillLayer) {
        skillLayer->removeFromParentAndCleanup(true);
        skillLayer = nullptr;
    }
    if (finishLayer) {
        finishLayer->removeFromParentAndCleanup(true);
        finishLayer = nullptr;
    }
}

// Touches: every touch that no control takes ends here.

bool BattleSceneLayer::ccTouchBegan(CCTouch*, CCEvent*) {
    return true;
}
void BattleSceneLayer::ccTouchMoved(CCTouch*, CCEvent*) {}
void BattleSceneLayer::ccTouchEnded(CCTouch*, CCEvent*) {}
void BattleSceneLayer::ccTouchCancelled(CCTouch*, CCEvent*) {}

void BattleSceneLayer::registerWithTouchDispatcher() {
    // The true makes the dispatcher swallow what ccTouchBegan claims, so delegates with a higher
    // priority number do not get the touch, while those with a lower one are asked first.
    CCDirector::sharedDirector()->getTouchDispatcher()->addTargetedDelegate(this, touchPriority, true);
}
