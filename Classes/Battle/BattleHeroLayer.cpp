/*
 * Runs one fight: it builds both sides from the team data, starts their entrances, answers the
 * fighters' calls for attacks, heals and skills, and turns deaths into outcomes through the
 * referee. A fighter passes itself in; the layer picks a target from lists made at set-up, sends a
 * node flying and applies the damage when that node arrives. The referee's current round decides
 * whether the NPC array or the single boss is the enemy. Props and guide steps stop fighters,
 * shots and the layer itself, and the flags pawHolding, guideHolding and sheepSleeping tell each
 * ending what another one still holds.
 */
#include "BattleHeroLayer.h"

#include "BattleArt.h"
#include "BattleCall.h"
#include "BattleMapLayer.h"
#include "BattleSceneDelegate.h"
#include "FighterBody.h"
#include "GameRandom.h"
#include "HeroBattleSprite.h"
#include "NpcBattleSprite.h"
#include "PropRules.h"
#include "SoundUtil.h"
#include "WzModelCenter.h"
#include "sceneSays_sceneSays.h"

#include "CCDirector.h"
#include "layers_scenes_transitions_nodes/CCScene.h"
#include "actions/CCActionInstant.h"
#include "actions/CCActionInterval.h"
#include "cocoa/CCArray.h"
#include "layers_scenes_transitions_nodes/CCLayerColor.h"
#include "platform/CCCommon.h"
#include "sprite_nodes/CCSprite.h"
#include "sprite_nodes/CCSpriteFrameCache.h"
#include "touch_dispatcher/CCTouchDispatcher.h"

#include <algorithm>
#include <cmath>

using namespace cocos2d;

namespace {

// The fight types that this code tests by name; createSOS and createPVP pass 2 and 3 as plain
// numbers, so these two values must stay clear of them.
constexpr int kCampaign = 1;
constexpr int kTutorial = 4;
// A volley plays the guide orders 1 to 10, one every half second. Order 1 acts at 0.5 s, order 10
// at 5 s, and the tick at 5.5 s ends the volley.
constexpr float kVolleyTick = 0.5f;
constexpr int kVolleySteps = 10;
constexpr float kDegrees = 57.29578f;
// The sheets a fight draws from. The destructor's two lists divide these seven between them, so a
// sheet added here belongs in one of those as well.
const char* const kSheets[] = {
    "fight/lineup.plist", "effects/simple_skill.plist", "skill/skill_killed.plist", "fight/chuchang1.plist",
    "fight/die.plist",    "skill/duqi.plist",           "fight/chuchang2.plist"};
const char* const kDroppedSheets[] = {"skill/skill_killed.plist", "effects/simple_skill.plist",
                                      "fight/die.plist", "skill/duqi.plist"};
const char* const kKeptSheets[] = {"fight/chuchang1.plist", "fight/chuchang2.plist", "fight/lineup.plist"};

// -atan(dy / dx) in degrees; straight up or down when dx is 0.
float heroAngle(float dx, float dy) {
    // Keeps dy / dx from dividing by zero when the target is straight above or below.
    if (dx == 0) return dy > 0 ? -90.0f : (dy < 0 ? 90.0f : 0.0f);
    // cocos2d turns clockwise for positive degrees, hence the minus: dx = dy = 100 gives -45, a
    // picture tilted up to the right.
    return -std::atan(dy / dx) * kDegrees;
}

// With dx as the first argument the angle is measured from the vertical. A target straight to the
// left, dx = -100 and dy = 0, gives -90 + 85 = -5 degrees; one up and to the left, dx = -100 and
// dy = 100, gives -45 + 85 = 40.
float npcAngle(float dx, float dy) {
    return static_cast<float>(std::atan2(dx, dy) * 180 / 3.1415926 + 85);
}

float distance(float dx, float dy) {
    return std::sqrt(dx * dx + dy * dy);
}

// Callers set anchor, scale and tag on the result and hang the landing callback on its actions, so
// they need a node even when there is nothing to draw.
CCNode* projectileNode(const std::string& image) {
    // Without its picture the projectile still flies its time and lands.
    if (CCSprite* sprite = BattleArt::image(image)) return sprite;
    CCNode* node = CCNode::create();
    node->setContentSize(CCSize(8, 8));
    return node;
}

// The fighter at a hole of one side while it still fights, or null.
template <typename Sprite>
BattleFighter* activeAt(const std::map<int, Sprite*>& holes, int hole) {
    // Entries stay in the hole maps after a fighter falls, so finding one does not mean that it
    // can still be hit; isActive sorts out the dead and the hidden.
    auto it = holes.find(hole);
    return it != holes.end() && it->second->isActive() ? it->second : nullptr;
}

}  // namespace

// --- Factories and set-up ---

BattleHeroLayer::BattleHeroLayer(int type, BattleMapLayer* map, BattleSceneDelegate* battleScene)
    : mapLayer(map), battleType(type), scene(battleScene) {
    random = GameRandom::source();
}

// Every factory ends here. init builds the whole fight, so a factory must fill in its data before
// this call; anything set afterwards comes too late for the teams. The layer is returned
// autoreleased, so the caller has to add or retain it.
BattleHeroLayer* BattleHeroLayer::finish(BattleHeroLayer* layer) {
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

BattleHeroLayer* BattleHeroLayer::create(StartFightResp*, scenes_scenes& sceneRow, RobotF* hiredFriend,
                                         BattleMapLayer* map, BattleSceneDelegate* battleScene) {
    BattleHeroLayer* layer = new BattleHeroLayer(kCampaign, map, battleScene);
    layer->sceneRecord = sceneRow;
    // A copy, so the layer does not depend on how long the caller keeps its object. Null means
    // that no friend was hired.
    if (hiredFriend) layer->hiredRobot = std::make_unique<RobotF>(*hiredFriend);
    return finish(layer);
}

BattleHeroLayer* BattleHeroLayer::createSOS(StartFightResp*, GetNpcResp* challenge, BattleMapLayer* map,
                                            BattleSceneDelegate* battleScene) {
    BattleHeroLayer* layer = new BattleHeroLayer(2, map, battleScene);
    if (challenge) layer->sosNpcResp = std::make_unique<GetNpcResp>(*challenge);
    return finish(layer);
}

BattleHeroLayer* BattleHeroLayer::createPVP(StartFightResp*, StartRobResp* rob, BattleMapLayer* map,
                                            BattleSceneDelegate* battleScene) {
    BattleHeroLayer* layer = new BattleHeroLayer(3, map, battleScene);
    if (rob) layer->pvpResp = std::make_unique<StartRobResp>(*rob);
    return finish(layer);
}

BattleHeroLayer* BattleHeroLayer::createStartGuide(BattleMapLayer* map, BattleSceneDelegate* battleScene) {
    return finish(new BattleHeroLayer(kTutorial, map, battleScene));
}

BattleHeroLayer::~BattleHeroLayer() {
    CCSpriteFrameCache* cache = CCSpriteFrameCache::sharedSpriteFrameCache();
    for (const char* sheet : kDroppedSheets) cache->removeSpriteFramesFromFile(sheet);
    for (const char* sheet : kKeptSheets) cache->addSpriteFramesWithFile(sheet);
    // A fighter that something else still retains can outlive the layer. Its pointer back is
    // cleared before the arrays let go, so it is not left aiming at a destroyed object. The helper
    // all() accepts a null array, which covers a layer whose init failed early.
    for (BattleFighter* f : all(heroArray)) f->setAtkCallBackObject(nullptr);
    for (BattleFighter* f : all(npcArray)) f->setAtkCallBackObject(nullptr);
    if (bossSprite) bossSprite->setAtkCallBackObject(nullptr);
    CC_SAFE_RELEASE(npcWeaponArray);
    CC_SAFE_RELEASE(heroWeaponArray);
    CC_SAFE_RELEASE(heroArray);
    CC_SAFE_RELEASE(npcArray);
    CC_SAFE_RELEASE(bossSprite);
    CCLog("BattleHeroLayer 析构函数");
}

bool BattleHeroLayer::init() {
    if (!WzLayer::init()) return false;
    // The priority is kept in a field too, because registerWithTouchDispatcher reads it from
    // there.
    touchPriority = kTouchPriority;
    setTouchPriority(touchPriority);
    setTouchEnabled(true);
    loadPlistResoure();
    return true;
}

void BattleHeroLayer::loadPlistResoure() {
    CCSpriteFrameCache* cache = CCSpriteFrameCache::sharedSpriteFrameCache();
    // The frames have to be in the cache before the fighters are built and load their figures, so
    // the sheets are loaded first and the callback follows in the same call.
    for (const char* sheet : kSheets) cache->addSpriteFramesWithFile(sheet);
    loadPlistResoureCallBack();
}

void BattleHeroLayer::loadPlistResoureCallBack() {
    // The fighters must exist before loadDBResoure can walk them. All of this still runs inside
    // the factory, so loadingFinish reaches the scene before the scene has been handed the new
    // layer. The tutorial skips that signal and starts itself in onEnter.
    initHeroNpc();
    loadDBResoure();
    if (battleType != kTutorial && scene) scene->loadingFinish();
}

// The result points into the login data itself, so it is valid only while that list stays
// unchanged. Null without a login or without a match.
RobotF* BattleHeroLayer::getRobotFById(int id) {
    LoginResp* login = WzModelCenter::getSingleton()->getLoginInfo();
    if (!login) return nullptr;
    for (RobotF& r : *login->mutable_robotfs())
        if (r.robot().id() == id) return &r;
    return nullptr;
}

// Builds both sides in a fixed order: collect the sources, let BattleTeams choose members and
// numbers, create and place the sprites, set up the referee, then make the target lists, which
// need the holes of both sides.
void BattleHeroLayer::initHeroNpc() {
    if (!heroArray) (heroArray = CCArray::create())->retain();
    if (!npcArray) (npcArray = CCArray::create())->retain();
    BattleTeams::Sources sources;
    sources.battleType = battleType;
    sources.login = WzModelCenter::getSingleton()->getLoginInfo();
    sources.hiredFriend = hiredRobot.get();
    sources.scene = sceneRecord;
    sources.challenge = sosNpcResp.get();
    sources.rob = pvpResp.get();
    // A named empty list that both references can bind to when there is no map; it lives until the
    // end of the method, as they do.
    std::vector<CCPoint> none;
    const std::vector<CCPoint>& left = mapLayer ? *mapLayer->getLeftMapPoints() : none;
    const std::vector<CCPoint>& right = mapLayer ? *mapLayer->getRightMapPoints() : none;
    // The builder is told how many points each side has, because pointIndex is used below to index
    // left and right directly and has to be smaller than these sizes.
    sources.leftPoints = left.size();
    sources.rightPoints = right.size();
    teams = BattleTeams::build(sources);
    fightPower = teams.fightPower;

    for (TeamMember& m : teams.heroes) {
        HeroBattleSprite* hero = HeroBattleSprite::createBattleHero(m.model.get(), true);
        // A member whose sprite cannot be created is left out; the hole lists further down are
        // built from the sprites that exist, so nobody aims at it.
        if (!hero) continue;
        hero->setAtkCallBackObject(this);
        hero->setHolePostion(m.hole);
        hero->setPosition(left[static_cast<size_t>(m.pointIndex)]);
        if (battleType == kTutorial) hero->setBattleType(kTutorial);
        // The array and the parent each hold a reference: the array serves for walking the side,
        // the parent for drawing and updates.
        heroArray->addObject(hero);
        addChild(hero, m.zOrder);
    }
    for (TeamMember& m : teams.npcs) {
        NpcBattleSprite* npc =
            NpcBattleSprite::createBattleHero(m.hero, m.level, m.hitPoints, m.attack, m.speed, m.robot);
        if (!npc) continue;
        npc->setAtkCallBackObject(this);
        npc->setHolePostion(m.hole);
        npc->setPosition(right[static_cast<size_t>(m.pointIndex)]);
        if (battleType == kTutorial) {
            npc->setBattleType(kTutorial);
            npc->setOrder(m.guideOrder);
        }
        npcArray->addObject(npc);
        addChild(npc, m.zOrder);
    }
    if (teams.boss) {
        const TeamMember& m = *teams.boss;
        // The boss stays out of npcArray and has its own pointer and retain. So activeNpcs and the
        // round 1 checks do not count it, and code that means the boss must name it.
        bossHole = m.hole;
        bossSprite =
            NpcBattleSprite::createBattleHero(m.hero, m.level, m.hitPoints, m.attack, m.speed, nullptr);
        if (bossSprite) {
            bossSprite->retain();
            bossSprite->setAtkCallBackObject(this);
            bossSprite->setHolePostion(bossHole);
            bossSprite->setPosition(right[static_cast<size_t>(m.pointIndex)]);
            // Hidden until its drop: nothing reaches the boss before round 2.
            bossSprite->setVisible(false);
            addChild(bossSprite, m.zOrder);
        }
    }
    // Without a boss sprite the fight gets one round, whatever the team data says, so that it does
    // not wait for an opponent that is not there.
    referee = BattleReferee(battleType, bossSprite ? teams.roundCount : 1, scene);
    referee.sceneRecord = sceneRecord;
    if (battleType == kCampaign)
        referee.afterTalkRows = static_cast<int>(
            sceneSays_sceneSays::stageTalk(sceneRecord, sceneSays_sceneSays::kAfterWonFight).size());

    // Both hole lists are complete before the first target list is made, since each list is
    // computed against the whole opposing side.
    std::vector<int> heroHoles, npcHoles;
    for (BattleFighter* f : all(heroArray)) heroHoles.push_back(f->getHolePostion());
    for (BattleFighter* f : all(npcArray)) npcHoles.push_back(f->getHolePostion());
    for (BattleFighter* f : all(heroArray)) {
        int h = f->getHolePostion();
        // The map layer counts holes from 0 here, hence h - 1. Lists are made once and not changed
        // when fighters fall; the attack skips the fallen. emplace keeps the first entry if two
        // fighters share a hole.
        if (mapLayer) heroTargetMap.emplace(h, mapLayer->getRightAttackTargetVector(h - 1, npcHoles));
        heroHoleMap.emplace(h, static_cast<HeroBattleSprite*>(f));
    }
    for (BattleFighter* f : all(npcArray)) {
        int h = f->getHolePostion();
        if (mapLayer) npcTargetMap.emplace(h, mapLayer->getLeftAttackTargetVector(h - 1, heroHoles));
        npcHoleMap.emplace(h, static_cast<NpcBattleSprite*>(f));
    }
    if (referee.roundCount == 2 && mapLayer)
        bossTargetList = mapLayer->getLeftAttackTargetVector(7, heroHoles);
    stopBGSound(true);
    playBGSound("bg/fight.mp3");
}

void BattleHeroLayer::loadDBResoure() {
    // Loading the figures is the last step of a fighter's set-up, after callback object, hole and
    // battle type, which is why it is a second walk and not part of the creation loop.
    for (BattleFighter* f : all(heroArray)) f->loadRes();
    for (BattleFighter* f : all(npcArray)) f->loadRes();
    if (referee.roundCount == 2 && bossSprite) bossSprite->loadRes();
}

// Returns a new vector, so a loop over it is not disturbed when a call inside it changes the
// array. A null array gives an empty result.
std::vector<BattleFighter*> BattleHeroLayer::all(CCArray* array) const {
    std::vector<BattleFighter*> out;
    for (unsigned i = 0; array && i < array->count(); ++i)
        out.push_back(static_cast<BattleFighter*>(array->objectAtIndex(i)));
    return out;
}

std::vector<BattleFighter*> BattleHeroLayer::activeHeroes() const {
    std::vector<BattleFighter*> out;
    for (BattleFighter* f : all(heroArray))
        if (f->isActive()) out.push_back(f);
    return out;
}

std::vector<BattleFighter*> BattleHeroLayer::activeNpcs() const {
    std::vector<BattleFighter*> out;
    for (BattleFighter* f : all(npcArray))
        if (f->isActive()) out.push_back(f);
    return out;
}

std::vector<BattleFighter*> BattleHeroLayer::enemyGroup() const {
    // The boss is returned without the isActive test that the NPCs get, so in round 2 the group
    // can hold a fallen boss.
    if (referee.currentRound == 2)
        return bossSprite ? std::vector<BattleFighter*>{bossSprite} : std::vector<BattleFighter*>{};
    return activeNpcs();
}

// --- Flow and outcome ---

void BattleHeroLayer::onEnter() {
    WzLayer::onEnter();
    // The tutorial has no talk before the fight that would call startBattleBeforeSay, so it starts
    // on its own shortly after the layer appears.
    if (battleType == kTutorial) scheduleOnce(schedule_selector(BattleHeroLayer::startRoundBattle), 0.2f);
}

void BattleHeroLayer::startRoundBattle(float) {
    if (battleType == kTutorial) {
        for (BattleFighter* f : all(heroArray)) f->startGuideEnterScene();
        for (BattleFighter* f : all(npcArray)) f->startGuideEnterScene();
        // The guide opens one second after the entrances have begun, through guideStartTick.
        scheduleOnce(schedule_selector(BattleHeroLayer::guideStartTick), 1.0f);
        return;
    }
    // A side without fighters is decided now, not by the clock.
    BattleReferee::Outcome early =
        referee.atStart(static_cast<int>(heroArray->count()), static_cast<int>(npcArray->count()));
    if (early != BattleReferee::Outcome::None) {
        CCLog("battle: %u heroes against %u NPCs; decided at the start", heroArray->count(),
              npcArray->count());
        conclude(early);
        return;
    }
    for (BattleFighter* f : all(heroArray)) f->startEnterScene();
    for (BattleFighter* f : all(npcArray)) f->startEnterScene(1);
    if (scene) scene->startFistScence();
}

void BattleHeroLayer::guideStartTick(float) {
    if (scene) scene->addStartGuideBattle();
}

void BattleHeroLayer::startBattleBeforeSay() {
    startRoundBattle(0);
}

void BattleHeroLayer::startSecondBossSayFinish() {
    // Mode 2 is the boss's entrance after the talk. The round is checked because the call comes
    // from outside, and a boss brought in during round 1 would stand among the NPCs.
    if (referee.currentRound == 2 && battleType == kCampaign && bossSprite) bossSprite->startEnterScene(2);
}

void BattleHeroLayer::startBattleAfterSay() {
    referee.startBattleAfterSay();
}

void BattleHeroLayer::timeOutHeroDeal() {
    // The referee accepts the time-out or refuses it, and a refusal changes nothing. After it the
    // enemies celebrate while the heroes stand; dropping their selectors keeps an attack timer
    // from going off in a fight that is over.
    if (!referee.timeOut()) return;
    for (BattleFighter* f : activeNpcs()) f->wined();
    if (bossSprite && bossSprite->isActive()) bossSprite->wined();
    for (BattleFighter* f : activeHeroes()) {
        f->stand();
        f->unscheduleAllSelectors();
    }
}

void BattleHeroLayer::startSecondRoundBattleCallBack() {
    // A fight decided during the boss's drop starts no round.
    if (referee.currentRound != 2 || referee.isBattleOver) return;
    for (BattleFighter* f : activeHeroes()) f->startSecondBattleCount();
    if (bossSprite) bossSprite->startSecondBattleCount();
    if (scene) scene->startSecondScence();
}

// The boss is not a hero, so its fall goes through checkNpc as well. By then the NPCs are gone,
// the loop there passes, and the referee judges the result.
void BattleHeroLayer::fighterDown(BattleFighter* fighter) {
    if (fighter->isHero())
        checkHero();
    else
        checkNpc();
}

bool BattleHeroLayer::checkHero() {
    // A fighter counts as down once it is both dead and hidden. With two heroes gone and a third
    // dead but still visible the answer is false, and the side falls with a later call, when the
    // third has vanished.
    for (BattleFighter* f : all(heroArray))
        if (!(f->isDie() && !f->isVisible())) return false;
    conclude(referee.heroSideDown());
    return true;
}

bool BattleHeroLayer::checkNpc() {
    // In the tutorial the fall of the NPCs decides nothing: the volleys go on as scripted, and the
    // caller gets true without any outcome being concluded.
    if (battleType == kTutorial) return true;
    for (BattleFighter* f : all(npcArray))
        if (!(f->isDie() && !f->isVisible())) return false;
    conclude(referee.npcSideDown());
    return true;
}

// First the fighters react, then the referee is told. Outcomes that the switch does not name still
// reach the referee.
void BattleHeroLayer::conclude(BattleReferee::Outcome outcome) {
    using Outcome = BattleReferee::Outcome;
    switch (outcome) {
        case Outcome::TutorialEnd:
            for (BattleFighter* f : all(npcArray)) f->win();
            break;
        case Outcome::Lost:
            for (BattleFighter* f : activeNpcs()) f->wined();
            if (bossSprite && bossSprite->isActive() && referee.currentRound == 2) bossSprite->wined();
            break;
        case Outcome::Won:
            for (BattleFighter* f : activeHeroes()) f->wined();
            playSound("ui/crowed.mp3", false);
            break;
        case Outcome::BossRound:
            endRoundOne();
            break;
        default:
            break;
    }
    referee.conclude(outcome);
}

void BattleHeroLayer::endRoundOne() {
    // A held fighter is let go before it is told to stand, so that the prop's hold is not carried
    // into the boss round; afterwards its timers are dropped until startSecondBattleCount.
    for (BattleFighter* f : activeHeroes()) {
        if (f->getPropPause()) f->propResume();
        f->stand();
        f->unscheduleAllSelectors();
    }
    // The loop walks a copy, because removeOverlay erases from propOverlays. Removal with cleanup
    // stops the overlay's actions, so a prop that ends through them never reaches its ending, and
    // what it would have undone is undone below.
    for (CCNode* overlay : std::vector<CCNode*>(propOverlays)) removeOverlay(overlay);
    // The boss round starts with no prop of round 1: no sleep to honour, no paw holding the
    // layer, nobody raised above an overlay.
    stopActionByTag(kSheepWakeTag);
    // Outside the tutorial the wake-up runs on this node, not on the layer, so stopping the
    // layer's action alone would leave it ticking.
    if (sheepClock) sheepClock->stopAllActions();
    pawHolding = false;
    sheepSleeping = false;
    guideSheepPending = false;
    resumeSchedulerAndActions();
    // The z order is set outright, not lowered by 20: the endings that would have lowered the
    // fighters no longer run, and a fighter under two props may have been raised twice.
    for (BattleFighter* f : all(heroArray))
        if (f->getParent()) reorderChild(f, f->getHolePostion());
    clearWeapons();
    // Dashes under way vanish too, so no returning strike re-arms a timer during the boss talk.
    std::vector<CCNode*> dashes;
    CCArray* children = getChildren();
    for (unsigned i = 0; children && i < children->count(); ++i) {
        auto* node = static_cast<CCNode*>(children->objectAtIndex(i));
        // Dashes are kept in no list, so they are recognised among the children: the strike by
        // type and z order, the shadow by z order and weapon tag. Skill projectiles share the
        // shadow's z order but get no weapon tag, so they are not picked.
        bool strike = dynamic_cast<FighterBody*>(node) && node->getZOrder() == kMeleeEffectZOrder;
        bool shadow = !dynamic_cast<BattleFighter*>(node) && node->getZOrder() == effectZOrder &&
                      (node->getTag() == kHeroWeaponTag || node->getTag() == kNpcWeaponTag);
        if (strike || shadow) dashes.push_back(node);
    }
    // Removal waits until the walk is done, because it changes the children array being walked.
    for (CCNode* node : dashes) node->removeFromParentAndCleanup(true);
    // The strike's return would have taken the ready picture away and shown the figure again. With
    // the strikes gone, that is done here, or a hero caught in mid-dash would stay hidden.
    for (BattleFighter* f : activeHeroes()) {
        if (f->getChildByTag(BattleFighter::kReadyImageTag))
            f->removeChildByTag(BattleFighter::kReadyImageTag, true);
        if (f->getArmature()) f->getArmature()->setVisible(true);
    }
}

void BattleHeroLayer::clearWeapons() {
    for (CCArray* list : {npcWeaponArray, heroWeaponArray}) {
        if (!list) continue;
        // Cleanup stops the shot's actions and with them the landing callback, so a cleared shot
        // does no damage. The list still holds its reference during the loop and is emptied
        // afterwards.
        for (unsigned i = 0; i < list->count(); ++i)
            static_cast<CCNode*>(list->objectAtIndex(i))->removeFromParentAndCleanup(true);
        list->removeAllObjects();
    }
}

// --- The tutorial ---

void BattleHeroLayer::startFistRoundAttack(CCObject*) {
    // Undoes the guide's pause from the outside in. The layer has to run again before the volley
    // starts, because the volley is a selector on the layer.
    if (scene) scene->removeGuideLayer();
    resumeSchedulerAndActions();
    guideResumeAllChild();
    if (scene) {
        scene->resumeHud();
        scene->startFistScence();
    }
    startVolley(1);
}

void BattleHeroLayer::startSecondRoundAttack(CCObject*) {
    if (scene) {
        scene->removeGuideLayer();
        scene->guideSecondScence();
    }
    startVolley(2);
}

void BattleHeroLayer::startGuideThreeRoundAttack() {
    startVolley(3);
}

void BattleHeroLayer::startVolley(int which) {
    // The step is 0 between volleys, so this makes it 1, the first guide order. The tick sets it
    // back to 0 at its end; without that the next volley would start in the middle.
    ++guideAttackStep;
    volley = which;
    schedule(schedule_selector(BattleHeroLayer::guideVolleyTick), kVolleyTick);
}

// Runs one guide order per tick. Past the last order it stops itself and triggers what belongs to
// the volley just finished: the first opens a guide layer, the third strikes all heroes with the
// kill flag, the second ends without anything further.
void BattleHeroLayer::guideVolleyTick(float) {
    if (guideAttackStep > kVolleySteps) {
        guideAttackStep = 0;
        unschedule(schedule_selector(BattleHeroLayer::guideVolleyTick));
        if (volley == 1 && scene) scene->addGuideLayer(4, 0, 0);
        if (volley == 3)
            for (BattleFighter* f : all(heroArray)) f->damageHP(10, true);
        return;
    }
    // Several fighters of both sides may share an order and then act in the same tick; an order
    // that nobody active has is simply half a second of pause.
    for (BattleFighter* f : all(heroArray))
        if (f->isActive() &&
            static_cast<HeroBattleSprite*>(f)->getModel()->getGuideOrder() == guideAttackStep)
            volley == 3 ? f->skill() : f->attack();
    for (BattleFighter* f : all(npcArray))
        if (f->isActive() && static_cast<NpcBattleSprite*>(f)->getOrder() == guideAttackStep)
            volley == 3 ? f->skill() : f->attack();
    ++guideAttackStep;
}

void BattleHeroLayer::guidePauseAllChild() {
    if (battleType == kTutorial) {
        // The tutorial's script holds its fighters with the props' hold and lets them go itself.
        for (BattleFighter* f : activeNpcs()) {
            f->pauseSchedulerAndActions();
            f->propPause(true);
        }
        for (BattleFighter* f : activeHeroes()) {
            f->pauseSchedulerAndActions();
            f->propPause(true);
        }
    } else {
        // The guide's hold is separate from the props' hold. guideHolding remembers it for the
        // layer and the shots, which have no such hold of their own, so that a paw ending
        // meanwhile does not set them moving.
        for (BattleFighter* f : activeNpcs()) f->guidePause();
        for (BattleFighter* f : activeHeroes()) f->guidePause();
        guideHolding = true;
    }
    pasueWeaponeArray();
    // Pausing a cocos2d node does not pause its children, so the sleep's clock needs its own call
    // although it is a child of this layer.
    if (sheepClock) sheepClock->pauseSchedulerAndActions();
}

void BattleHeroLayer::guideResumeAllChild() {
    if (battleType == kTutorial) {
        // A prop pressed at the step holds the fight on: its own end lets the fighters go.
        if (propOverlays.empty()) {
            for (BattleFighter* f : activeNpcs()) {
                f->resumeSchedulerAndActions();
                f->propResume();
            }
            for (BattleFighter* f : activeHeroes()) {
                f->resumeSchedulerAndActions();
                f->propResume();
            }
        }
    } else {
        // Only the step's own hold ends here: a prop's, begun before the step or under it,
        // ends with the prop.
        for (BattleFighter* f : all(npcArray)) f->guideResume();
        // Every fighter is released, though only the active ones were held: one that fell during
        // the step must lose its hold too.
        for (BattleFighter* f : all(heroArray)) f->guideResume();
        guideHolding = false;
    }
    // Whoever ends last resumes the shots. If a paw starts, a guide step starts and the step ends
    // first, pawHolding is still true and nothing moves; the paw's end then finds guideHolding
    // false and resumes them.
    if (!pawHolding) resumeWeaponArray();
    if (sheepClock) sheepClock->resumeSchedulerAndActions();
}

// --- Touch: the layer never claims one ---

bool BattleHeroLayer::ccTouchBegan(CCTouch*, CCEvent*) {
    return false;
}

void BattleHeroLayer::ccTouchMoved(CCTouch*, CCEvent*) {}

void BattleHeroLayer::ccTouchEnded(CCTouch*, CCEvent*) {}

void BattleHeroLayer::ccTouchCancelled(CCTouch*, CCEvent*) {}

void BattleHeroLayer::registerWithTouchDispatcher() {
    // The last argument, false, means that touches are not swallowed.
    CCDirector::sharedDirector()->getTouchDispatcher()->addTargetedDelegate(this, touchPriority, false);
}

// --- Normal attacks and heals ---

BattleFighter* BattleHeroLayer::normalAttackTarget(BattleFighter* attacker, CCPoint& point, int aimKind) {
    // Finds the first opponent that can still be hit and writes the aim into point. aimKind 2
    // lifts the aim from the feet to the body, for shots; dashes pass 1 and run along the ground.
    // When the result is null, point is left untouched.
    if (attacker->isHero()) {
        if (referee.currentRound == 2) {
            // For heroes in round 2 the boss is the one target, whatever their lists say, and it
            // is taken without an isActive test. The lift is a fixed 150, not half the height as
            // for others.
            if (!bossSprite || referee.roundCount != 2) return nullptr;
            point = bossSprite->getPosition();
            if (aimKind == 2) point.y += 150;
            return bossSprite;
        }
    }
    const std::vector<int>* list = nullptr;
    // Static, so that the pointer to it holds beyond this branch; a fighter without a list then
    // finds no target instead of needing a null test.
    static const std::vector<int> kNone;
    if (attacker->isHero()) {
        auto it = heroTargetMap.find(attacker->getHolePostion());
        list = it != heroTargetMap.end() ? &it->second : &kNone;
    } else if (referee.currentRound == 1) {
        auto it = npcTargetMap.find(attacker->getHolePostion());
        list = it != npcTargetMap.end() ? &it->second : &kNone;
    } else if (referee.currentRound == 2) {
        list = &bossTargetList;
    } else {
        list = &kNone;
    }
    // The order of the list is the preference. With 2, 5, 8 and hole 2 fallen, the fighter at hole
    // 5 is hit.
    for (int hole : *list) {
        BattleFighter* target = attacker->isHero() ? activeAt(npcHoleMap, hole) : activeAt(heroHoleMap, hole);
        if (!target) continue;
        const std::vector<CCPoint>* points =
            attacker->isHero() ? mapLayer->getRightMapPoints() : mapLayer->getLeftMapPoints();
        if (static_cast<size_t>(hole) <= points->size()) {
            point = (*points)[static_cast<size_t>(hole - 1)];
            if (aimKind == 2) point.y += target->getContentSize().height / 2;
        }
        return target;
    }
    return nullptr;
}

void BattleHeroLayer::fighterRangedAttack(BattleFighter* attacker, int kind) {
    if (kind == 0 || referee.isBattleOver || !mapLayer) return;
    CCPoint aim;
    BattleFighter* target = normalAttackTarget(attacker, aim, 2);
    // The fighter is the target, not the point: a point on an axis is still aimed at.
    if (!target || kind < 1 || kind > 3) return;
    bool hero = attacker->isHero();
    CCNode* shot = projectileNode("effects/remoteAttackWeapons/" + attacker->heroRow()._img_weapon);
    // Any non-zero boss flag halves the offset at which most of the shots start: a figure 200 high
    // shoots from 50 above its position, not from 100.
    float s = attacker->heroRow()._flag_boss != 0 ? 0.5f : 1.0f;
    if (!hero && referee.currentRound == 2) shot->setScale(2.0f);
    shot->setTag(hero ? kHeroWeaponTag : kNpcWeaponTag);
    CCPoint at = attacker->getPosition();
    CCSize size = attacker->getContentSize();
    float dx = aim.x - at.x, dy = aim.y - at.y;
    CCFiniteTimeAction* motion = nullptr;
    if (kind == 1) {
        shot->setAnchorPoint(hero ? CCPoint(1, 0.5f) : CCPoint(0, 0.5f));
        // Negates the present scale and does not set -1, because the boss's shot has been doubled
        // already: 2 becomes -2 and keeps its size.
        if (!hero) shot->setScaleX(-shot->getScaleX());
        shot->setPosition(hero ? CCPoint(at.x + size.width / 2 * s + 10, at.y + size.height / 2 * s)
                               : CCPoint(at.x, at.y + size.height / 2 * s));
        shot->setRotation(hero ? heroAngle(dx, dy) : npcAngle(dx, dy));
        // Time is distance over speed, so far targets are hit later. A spawn lasts as long as its
        // longer part, so the fade makes even the shortest flight land no earlier than 0.4 s.
        motion = CCSpawn::create(CCMoveTo::create(distance(dx, dy) / weaponSpeed, aim),
                                 CCFadeIn::create(0.4f), nullptr);
    } else if (kind == 2) {
        if (!hero) shot->setScaleX(-shot->getScaleX());
        CCPoint start = hero ? CCPoint(at.x - 20, at.y + size.height / 2 * s)
                             : CCPoint(at.x - 40, at.y - 20 + size.height / 2 * s);
        shot->setPosition(start);
        // The arc turns the shot as it flies: a hero's goes from -70 through 100 degrees to 30, so
        // it points up at the start and down at the end.
        shot->setRotation(hero ? -70.0f : 70.0f);
        ccBezierConfig arc;
        arc.controlPoint_1 = start;
        // The second control point lies near the middle, raised by 200. From (100, 200) to an aim
        // of (700, 200) it is (425, 475), and a hero's shot ends at (670, 267).
        arc.controlPoint_2 = CCPoint((start.x + aim.x + 50) / 2, (start.y + aim.y + 150) / 2 + 200);
        arc.endPosition = CCPoint(aim.x - 30, aim.y + (hero ? 67 : 134));
        motion = CCSpawn::create(CCBezierTo::create(0.5f, arc),
                                 CCRotateBy::create(0.5f, hero ? 100.0f : -100.0f), nullptr);
    } else if (hero) {
        // The right end is the fixed one, so the shot stretches back towards the hero while it
        // moves to the aim, then shrinks onto the target. The factor d / 8 spans the distance for
        // a node 8 wide: d = 400 gives 50. The hit comes after both parts, at 0.55 s.
        shot->setAnchorPoint(CCPoint(1, 0.5f));
        shot->setPosition(CCPoint(at.x, at.y + size.height / 2));
        float dy2 = aim.y - (at.y + size.height / 2);
        shot->setRotation(heroAngle(dx, dy2));
        float d = distance(dx, dy2);
        motion = CCSequence::create(
            CCSpawn::create(CCScaleTo::create(0.35f, d / 8, 1), CCMoveTo::create(0.35f, aim), nullptr),
            CCScaleTo::create(0.2f, 1, 1), nullptr);
    } else {
        shot->setAnchorPoint(CCPoint(0, 0.5f));
        shot->setPosition(CCPoint(at.x, at.y + size.height / 2 * s));
        CCPoint far(aim.x - size.width / 2, aim.y + size.height / 2);
        // dx is negative towards a hero on the left, so the scale mirrors the shot and stretches
        // it that way: dx = -300 gives -50. Between the two parts the anchor changes to the far
        // end and the node is moved there; otherwise it would shrink back to the shooter and not
        // onto the target.
        motion = CCSequence::create(CCScaleTo::create(0.2f, dx / 6, 1), BattleCall::create([shot, far] {
                                        shot->setAnchorPoint(CCPoint(1, 0.5f));
                                        shot->setPosition(far);
                                    }),
                                    CCScaleTo::create(0.2f, 1, 1), nullptr);
    }
    // A reference to the member, so that the array made for a side's first shot is kept in the
    // layer. The destructor releases it.
    CCArray*& list = hero ? heroWeaponArray : npcWeaponArray;
    if (!list) (list = CCArray::create())->retain();
    list->addObject(shot);
    addChild(shot, hero && kind == 3 ? attacker->getZOrder() + effectZOrder - 1 : effectZOrder);
    CCArray* inFlight = list;
    // The damage falls when the flight ends, on the fighter chosen at launch, but with the attack
    // value read at that moment. The shot leaves the list together with the layer, so pausing and
    // clearing no longer meet it.
    shot->runAction(CCSequence::create(motion, BattleCall::create([this, shot, attacker, target, inFlight] {
                                           const std::string& hit = attacker->heroRow()._sound_atk_after;
                                           std::string sound = hit.empty() ? "" : "attack/" + hit;
                                           target->attacked(attacker->getAtk(),
                                                            hit.empty() ? nullptr : sound.c_str());
                                           inFlight->removeObject(shot);
                                           shot->removeFromParentAndCleanup(true);
                                       }),
                                       nullptr));
}

// A dash has three stages: a shadow runs to the target in 0.1 s, a strike figure appears there and
// deals the damage at once, and after its movement it glides back and returns the attacker to
// standing. Until then a ready picture takes the attacker's place.
void BattleHeroLayer::fighterMeleeAttack(BattleFighter* attacker) {
    if (referee.isBattleOver || !mapLayer) return;
    CCPoint aim;
    BattleFighter* target = normalAttackTarget(attacker, aim, 1);
    if (!target) return;
    bool hero = attacker->isHero();
    const std::string& name = attacker->heroRow()._img_atk;
    CCPoint at = attacker->getPosition();
    CCSize size = attacker->getContentSize();
    // The dash runs without its picture too.
    CCNode* shadow = projectileNode("effects/" + name + "_shadow.png");
    if (hero) shadow->setScaleX(-1);
    shadow->setPosition(hero ? CCPoint(at.x + 60, at.y) : CCPoint(at.x - 60, at.y));
    // The dash stops short of the target by the attacker's width, so that the figures do not
    // overlap: a hero 120 wide aiming at x = 800 stops at 680. The boss comes closer: 300 wide and
    // aiming at 200 it stops at 200 + 150 - 40 = 310.
    CCPoint end = hero ? CCPoint(aim.x - size.width, aim.y)
                       : (referee.currentRound == 2 ? CCPoint(aim.x + size.width / 2 - 40, aim.y)
                                                    : CCPoint(aim.x + size.width, aim.y));
    shadow->setAnchorPoint(attacker->getAnchorPoint());
    shadow->setTag(hero ? kHeroWeaponTag : kNpcWeaponTag);
    addChild(shadow, effectZOrder);
    if (CCSprite* ready = BattleArt::image("effects/" + name + "_ready.png")) {
        if (hero) ready->setScaleX(-1);
        ready->setAnchorPoint(CCPoint(0.5f, 0));
        ready->setPosition(CCPoint(size.width / 2, 5));
        if (!hero && referee.currentRound == 2) ready->setScale(2.0f);
        // The tag lets the strike's return and endRoundOne find the picture. The figure is hidden
        // only when there is a picture to replace it; otherwise the fighter would vanish during
        // its dash.
        attacker->addChild(ready, 0, BattleFighter::kReadyImageTag);
        if (attacker->getArmature()) attacker->getArmature()->setVisible(false);
    }
    shadow->runAction(CCSequence::create(
        CCMoveTo::create(0.1f, end), BattleCall::create([this, shadow, attacker, target, hero, name] {
            FighterBody* strike = FighterBody::create("effects", name);
            addChild(strike, kMeleeEffectZOrder);
            if (hero) {
                strike->setScaleX(-1);
                if (attacker->heroRow()._flag_boss == 1) {
                    // setScale writes both axes and so wipes out the mirroring done just before;
                    // the x scale has to be made negative again.
                    strike->setScale(0.5f);
                    strike->setScaleX(-0.5f);
                }
            } else if (attacker->heroRow()._flag_boss == 1) {
                strike->setScale(0.5f);
            }
            strike->setTag(hero ? kHeroWeaponTag : kNpcWeaponTag);
            strike->setPosition(shadow->getPosition());
            strike->setHandler([this, strike, attacker](bool complete, const std::string& movement,
                                                        const std::string&) {
                // The handler hears every label and the end of every movement; the way back starts
                // only when the attack movement is over.
                if (!complete || movement != "attack") return;
                strike->runAction(CCSequence::create(
                    CCSpawn::create(CCMoveTo::create(0.2f, attacker->getPosition()), CCFadeOut::create(0.1f),
                                    nullptr),
                    BattleCall::create([this, strike, attacker] {
                        // An attacker that died during the strike gets neither pose nor timer. For
                        // the others the next attack is counted from this return, not from the
                        // start of the dash; in the tutorial the volleys set the pace instead.
                        if (attacker->isActive()) {
                            attacker->stand();
                            if (battleType != kTutorial) attacker->startTimer();
                            if (attacker->getChildByTag(BattleFighter::kReadyImageTag))
                                attacker->removeChildByTag(BattleFighter::kReadyImageTag, true);
                            // An NPC under a prop's hold may have been hidden on purpose, as the
                            // sheep prop does, so its figure is not shown here. A hero's figure
                            // is.
                            if (attacker->getArmature() && (attacker->isHero() || !attacker->getPropPause()))
                                attacker->getArmature()->setVisible(true);
                        }
                        strike->removeFromParentAndCleanup(true);
                    }),
                    nullptr));
            });
            // Started after the handler is set, so that the end of the movement is heard.
            strike->gotoAndPlay("attack");
            const std::string& hit = attacker->heroRow()._sound_atk_after;
            std::string sound = hit.empty() ? "" : "attack/" + hit;
            target->attacked(attacker->getAtk(), hit.empty() ? nullptr : sound.c_str());
            shadow->removeFromParentAndCleanup(true);
        }),
        nullptr));
}

void BattleHeroLayer::fighterTreat(BattleFighter* healer) {
    const skills_skills& skill = healer->skillRow();
    if (referee.isBattleOver || skill._target_obj != 1) return;
    int amount = healer->getSkillDamage();
    if (!healer->isHero() && referee.currentRound == 2) {
        // In round 2 the boss has no allies, so its heal goes to itself whatever the number of
        // targets.
        if (bossSprite) bossSprite->treated(skill._hit_effect, skill._hit_effect_2, amount, false);
        return;
    }
    std::vector<BattleFighter*> side = all(healer->isHero() ? heroArray : npcArray);
    // The number only separates one from everybody: 3 heals the whole side just as 9 does.
    if (skill._target_num > 1) {
        for (BattleFighter* f : side) f->treated(skill._hit_effect, skill._hit_effect_2, amount, false);
        return;
    }
    // The lowest full hit points, on purpose: the weakest ally, not the most hurt one.
    BattleFighter* weakest = nullptr;
    // The comparison is strict, so the first in the array wins a tie: with 900, 700 and 700 the
    // second fighter is healed.
    for (BattleFighter* f : side)
        if (f->isActive() && (!weakest || f->getHp() < weakest->getHp())) weakest = f;
    if (weakest) weakest->treated(skill._hit_effect, skill._hit_effect_2, amount, false);
}

// --- Skills ---

BattleField BattleHeroLayer::field() const {
    // A copy of the fight's state at this moment, so that choosing targets needs no sprites. It is
    // taken anew for every cast, because who is visible or dead changes between casts.
    BattleField f;
    f.currentRound = referee.currentRound;
    auto view = [](BattleFighter* fighter) {
        FieldFighter v;
        v.hole = fighter->getHolePostion();
        v.visible = fighter->isVisible();
        v.dead = fighter->isDie();
        v.fullHp = fighter->getHp();
        return v;
    };
    for (BattleFighter* h : all(heroArray)) f.heroes.push_back(view(h));
    for (BattleFighter* n : all(npcArray)) f.npcs.push_back(view(n));
    // Has to follow the two loops, since it works on the fighters they have filled in.
    f.indexHoles();
    f.heroTargetMap = heroTargetMap;
    f.npcTargetMap = npcTargetMap;
    f.bossTargetList = bossTargetList;
    f.bossHole = bossHole ? bossHole : BattleTeams::kBossHole;
    f.map = mapLayer;
    return f;
}

// Gives hole numbers, not fighters; the caller looks each one up again and drops those where
// nobody active stands.
std::vector<int> BattleHeroLayer::skillTargets(BattleFighter* caster, int side) const {
    const skills_skills& skill = caster->skillRow();
    BattleField f = field();
    return caster->isHero() ? SkillTargeting::forHero(f, caster->getHolePostion(), skill._target_num,
                                                      skill._target_area, side)
                            : SkillTargeting::forNpc(f, caster->getHolePostion(), skill._target_num,
                                                     skill._target_area, side);
}

// The single way by which a skill takes effect, at once or on landing. The caster's damage and
// poison numbers are read here, so for a projectile they are those of the landing.
void BattleHeroLayer::skillHit(BattleFighter* caster, BattleFighter* target, int effectKind, bool boss) {
    const skills_skills& skill = caster->skillRow();
    target->skilled(skill._hit_effect, skill._hit_effect_2, skill._sound_hit, caster->getSkillDamage(),
                    effectKind, skill._poison_time, skill._poison_interval, boss);
}

// Delivery type 1 takes effect at once on foes or friends; types 2 to 4 send one projectile to
// each chosen foe.
void BattleHeroLayer::fighterSkill(BattleFighter* caster) {
    if (referee.isBattleOver) return;
    const skills_skills& skill = caster->skillRow();
    int kind = skill._delivery_type;
    int side = skill._target_obj;
    bool hero = caster->isHero();
    bool bossRound = referee.currentRound == 2;
    // Every path carries the skill's own effect, so a damage-and-poison skill always harms.
    int effect = skill._effect_type;
    bool bossFlag = !hero && bossRound;
    // The fighter standing at a hole of the caster's foes (side 2) or friends (side 1); in the
    // boss round the boss stands for the whole of the heroes' foes.
    auto foeAt = [&](int hole) -> BattleFighter* {
        // Every hole leads to the boss, so the boss is hit once for each hole that the target list
        // contains.
        if (hero && bossRound) return bossSprite;
        return hero ? activeAt(npcHoleMap, hole) : activeAt(heroHoleMap, hole);
    };
    auto friendAt = [&](int hole) -> BattleFighter* {
        if (!hero && bossRound) return bossSprite;
        return hero ? activeAt(heroHoleMap, hole) : activeAt(npcHoleMap, hole);
    };
    if (kind == 1) {
        if (side != 1 && side != 2) return;
        for (int hole : skillTargets(caster, side)) {
            BattleFighter* target = side == 2 ? foeAt(hole) : friendAt(hole);
            if (target) skillHit(caster, target, effect, bossFlag);
        }
        return;
    }
    // Projectiles fly at foes only, so one aimed at the caster's own side does nothing. Type 4,
    // the beam, exists for heroes only.
    if (side != 2 || kind < 2 || kind > 4 || (kind == 4 && !hero)) return;
    for (int hole : skillTargets(caster, 2)) {
        if (BattleFighter* target = foeAt(hole)) launchSkillProjectile(caster, target, kind);
    }
}

void BattleHeroLayer::launchSkillProjectile(BattleFighter* caster, BattleFighter* target, int kind) {
    const skills_skills& skill = caster->skillRow();
    bool hero = caster->isHero();
    bool bossRound = referee.currentRound == 2;
    int hole = target->getHolePostion();
    CCPoint aim;
    if (hero && bossRound) {
        // The boss stands on hole 8's point: fly there, not to hole 7's.
        aim = target->getPosition();
    } else {
        const std::vector<CCPoint>* points =
            hero ? mapLayer->getRightMapPoints() : mapLayer->getLeftMapPoints();
        // A hole without a point gets no projectile and therefore no effect either, since the
        // effect hangs on the landing.
        if (hole < 1 || static_cast<size_t>(hole) > points->size()) return;
        aim = (*points)[static_cast<size_t>(hole - 1)];
    }
    float h = target->getContentSize().height;
    // Aims at the body and not at the feet. With a boss flag the content height counts half as
    // much: a height of 240 gives 60 above the point, otherwise 120.
    aim.y += target->heroRow()._flag_boss != 0 ? h / 4 : h / 2;
    CCPoint at = caster->getPosition();
    float ch = caster->getContentSize().height;
    bool orvane = skill._weapon_effect == "orvane_skill_weapon";
    int effect = skill._effect_type;
    bool bossFlag = !hero && bossRound;
    // Shared by the beam and the projectiles. Target, effect kind and boss flag are fixed at
    // launch, so a change of round in mid-flight does not alter them. The node is a parameter
    // because it is created only after this.
    auto land = [this, caster, target, effect, bossFlag](CCNode* node) {
        skillHit(caster, target, effect, bossFlag);
        node->removeFromParentAndCleanup(true);
    };
    if (kind == 4) {
        // The frames of the beam's picture and animation come from this sheet, so it is loaded
        // before they are asked for.
        CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile(
            ("skill/" + skill._weapon_effect + ".plist").c_str());
        CCNode* beam = CCNode::create();
        CCSprite* sprite = BattleArt::frame("tamsel_skilled_weapon_0001.png");
        addChild(beam, effectZOrder);
        beam->setAnchorPoint(CCPoint(1, 0.5f));
        // Without the frame the beam keeps its size of zero and nothing is seen, but it still
        // travels and lands.
        if (sprite) {
            beam->setContentSize(sprite->getContentSize());
            sprite->setAnchorPoint(CCPoint(1, 0.5f));
            sprite->setPosition(CCPoint(beam->getContentSize().width, beam->getContentSize().height / 2));
            beam->addChild(sprite);
            if (CCFiniteTimeAction* loop =
                    BattleArt::animate("tamsel_skilled_weapon_000%d.png", 6, 1.0f / 15))
                sprite->runAction(CCRepeatForever::create(static_cast<CCActionInterval*>(loop)));
        }
        beam->setPosition(
            CCPoint(at.x + beam->getContentSize().width / 2, at.y + caster->getContentSize().height / 2));
        float dx = aim.x - at.x, dy = aim.y - beam->getPosition().y;
        beam->setRotation(heroAngle(dx, dy));
        float d = distance(dx, dy);
        // The stretch takes 0.1 s longer than the way, and the hit waits for the longer of the
        // two. For d = 416 the beam grows to 4 times its length, arrives after 0.52 s and hits
        // after 0.62 s.
        beam->runAction(CCSequence::create(CCSpawn::create(CCScaleTo::create(d / 800 + 0.1f, d / 104, 1),
                                                           CCMoveTo::create(d / 800, aim), nullptr),
                                           BattleCall::create([land, beam] { land(beam); }), nullptr));
        return;
    }
    FighterBody* shot = FighterBody::create("skill", skill._weapon_effect);
    addChild(shot, effectZOrder);
    shot->gotoAndPlay(skill._weapon_effect);
    if (!hero) shot->setScaleX(-1);
    // The launch height depends on side and weapon. For a caster 200 high a hero starts at 100 and
    // an NPC at 200, and the orvane weapon swaps the two; the next line puts a hero's arc back to
    // half the height in any case.
    float lift = hero ? (orvane ? ch : ch / 2) : (orvane ? ch / 2 : ch);
    if (kind == 3 && hero) lift = ch / 2;
    CCPoint start(at.x, at.y + lift);
    shot->setPosition(start);
    CCFiniteTimeAction* motion;
    if (kind == 2) {
        float dx = aim.x - at.x, dy = aim.y - start.y;
        shot->setRotation(hero ? heroAngle(dx, dy) : npcAngle(dx, dy));
        // A constant 800 points per second: a target 400 away is hit after half a second.
        motion = CCMoveTo::create(distance(dx, dy) / 800, aim);
    } else {
        shot->setRotation(hero ? -70.0f : 70.0f);
        ccBezierConfig arc;
        arc.controlPoint_1 = start;
        // Half the way from start to a point beside the aim, then raised by 200: with start.x =
        // 100 and aim.x = 700 that is 100 + 650 * 0.5 = 425.
        arc.controlPoint_2 = CCPoint(start.x + ((aim.x + 50) - start.x) * 0.5f,
                                     start.y + ((aim.y + 150) - start.y) * 0.5f + 200);
        arc.endPosition =
            CCPoint(aim.x - 30, aim.y + (skill._weapon_effect == "kelbit_skill_weapon" ? 0 : 67));
        motion = CCSpawn::create(CCBezierTo::create(0.5f, arc),
                                 CCRotateBy::create(0.5f, hero ? 100.0f : -100.0f), nullptr);
    }
    shot->runAction(CCSequence::create(motion, BattleCall::create([land, shot] { land(shot); }), nullptr));
}

// --- Props ---

int BattleHeroLayer::getFightPropsAtkByAtkFactor(int factor) const {
    // The count is that of the whole hero array, fallen ones included, so a prop does not change
    // its strength as heroes die.
    return PropRules::power(battleType, fightPower, factor,
                            heroArray ? static_cast<int>(heroArray->count()) : 0);
}

CCNode* BattleHeroLayer::addOverlay(bool reddish) {
    CCLayerColor* overlay =
        CCLayerColor::create(reddish ? ccc4(86, 0, 0, 130) : ccc4(0, 0, 0, 130), 1136, 640);
    if (!overlay) return nullptr;
    addChild(overlay, kOverlayZOrder, kOverlayTag);
    // All overlays have the same tag, so this list and the pointer tell them apart. An overlay in
    // the list stands for a prop still running, and delayed callbacks ask for it before they act.
    propOverlays.push_back(overlay);
    return overlay;
}

void BattleHeroLayer::removeOverlay(CCNode* overlay) {
    auto it = std::find(propOverlays.begin(), propOverlays.end(), overlay);
    // An overlay can be ended from more than one place; the second call finds it gone from the
    // list and does nothing.
    if (it == propOverlays.end()) return;
    propOverlays.erase(it);
    if (overlay == sheepOverlay) sheepOverlay = nullptr;
    overlay->removeFromParentAndCleanup(true);
}

namespace {

bool present(const std::vector<CCNode*>& overlays, CCNode* overlay) {
    // Compares addresses without touching the overlay, so a late callback may ask about one that
    // has already been destroyed.
    return std::find(overlays.begin(), overlays.end(), overlay) != overlays.end();
}

// The change is relative, so each raise needs a matching one with the opposite sign; two props
// over one fighter then add up and come apart in any order.
void raise(BattleFighter* f, int by) {
    if (f->getParent()) f->getParent()->reorderChild(f, f->getZOrder() + by);
}

}  // namespace

void BattleHeroLayer::propTreat(int factor) {
    if (factor < 1 || referee.isBattleOver) return;
    playSound("stage/blood.mp3", false);
    CCNode* overlay = addOverlay(false);
    if (!overlay) return;
    for (BattleFighter* f : activeNpcs()) f->propPause(true);
    std::vector<BattleFighter*> heroes = activeHeroes();
    int power = getFightPropsAtkByAtkFactor(factor);
    for (BattleFighter* f : heroes) {
        // With a fight power of 0 there is nothing to heal with: the heroes are then neither held
        // nor treated, but they are still lifted above the overlay.
        if (fightPower != 0) {
            f->propPause(true);
            f->propsTreated("blood_prop", power);
        }
        raise(f, 20);
    }
    // The timing runs on the overlay, so when the overlay is removed early this ending goes with
    // it. The captured list makes sure that the heroes lowered are those that were raised, even if
    // some have died.
    overlay->runAction(CCSequence::create(CCDelayTime::create(1.0f),
                                          BattleCall::create([this, overlay, heroes] {
                                              removeOverlay(overlay);
                                              // While the sheep's sleep lasts the NPCs must stay
                                              // held; their waking releases them.
                                              if (!sheepSleeping) {
                                                  // The round is read at the end of the prop, not at
                                                  // its start, so the side that is let go is the one
                                                  // now fighting.
                                                  if (referee.currentRound == 2) {
                                                      if (bossSprite && bossSprite->isActive())
                                                          bossSprite->propResume();
                                                  } else {
                                                      for (BattleFighter* f : activeNpcs()) f->propResume();
                                                  }
                                              }
                                              for (BattleFighter* f : heroes) {
                                                  if (f->isActive()) f->propResume();
                                                  raise(f, -20);
                                              }
                                              resumeSchedulerAndActions();
                                          }),
                                          nullptr));
}

void BattleHeroLayer::propCatAttack(int factor) {
    if (factor < 1 || referee.isBattleOver) return;
    playSound("stage/hand.mp3", false);
    CCNode* overlay = addOverlay(true);
    std::vector<BattleFighter*> enemies = enemyGroup();
    int power = getFightPropsAtkByAtkFactor(factor);
    for (BattleFighter* f : enemies) {
        f->propPause(true);
        f->attacked(power, nullptr);
        raise(f, 20);
    }
    for (BattleFighter* f : activeHeroes()) f->propPause(true);
    pasueWeaponeArray();
    // Tells guideResumeAllChild that the layer and the shots are stopped for the paw and must stay
    // so.
    pawHolding = true;
    // The shake runs on the scene, because this layer has just been paused and would not carry out
    // its own actions. The moves add up to zero on both axes, 30 - 60 + 30, so the scene is back
    // in its place after 0.4 s.
    if (CCNode* running = CCDirector::sharedDirector()->getRunningScene())
        running->runAction(CCSequence::create(
            CCMoveBy::create(0.05f, CCPoint(30, 0)), CCMoveBy::create(0.1f, CCPoint(-60, 0)),
            CCMoveBy::create(0.05f, CCPoint(30, 0)), CCMoveBy::create(0.05f, CCPoint(0, 30)),
            CCMoveBy::create(0.1f, CCPoint(0, -60)), CCMoveBy::create(0.05f, CCPoint(0, 30)), nullptr));
    auto end = [this, overlay, enemies](FighterBody* paw) {
        if (paw) paw->removeFromParentAndCleanup(true);
        if (!overlay || !present(propOverlays, overlay)) return;
        removeOverlay(overlay);
        // Sleeping enemies remain held after the paw; the heroes go on in either case.
        if (!sheepSleeping)
            for (BattleFighter* f : enemies) {
                if (f->isActive()) f->propResume();
                raise(f, -20);
            }
        for (BattleFighter* f : activeHeroes()) f->propResume();
        pawHolding = false;
        if (!guideHolding) resumeWeaponArray();
    };
    if (!overlay) {
        // Without the overlay there is no paw to end the prop: it ends at once.
        end(nullptr);
        return;
    }
    // A missing paw armature plays its stand-in time and still ends the prop.
    FighterBody* paw = FighterBody::create("props", "maozhua_prop");
    addChild(paw, kPawZOrder);
    paw->setPosition(CCPoint(visibleCenter.x + winSize.width / 4, visibleCenter.y));
    // Labels within the movement are ignored; the prop ends when the movement does.
    paw->setHandler([end, paw](bool complete, const std::string&, const std::string&) {
        if (complete) end(paw);
    });
    paw->gotoAndPlay("maozhua_prop");
}

void BattleHeroLayer::propSheepSkill(int ms) {
    // The sheep has no effect in the boss round, so the boss cannot be put to sleep.
    if (ms <= 0 || referee.isBattleOver || referee.currentRound == 2) return;
    if (battleType == kTutorial) guideSheepPending = true;
    sheepSleeping = true;
    playSound("stage/sheep.caf", false);
    // The sleepers are fixed now, and the wake-up goes to these same fighters, leaving out those
    // that have fallen since.
    std::vector<BattleFighter*> sleepers = activeNpcs();
    CCFiniteTimeAction* wake = CCSequence::create(CCDelayTime::create(PropRules::sheepSleepSeconds(ms)),
                                                  BattleCall::create([this, sleepers] {
                                                      // In round 2 there is nobody left to wake, so just
                                                      // the flags are reset.
                                                      if (referee.currentRound == 1)
                                                          for (BattleFighter* f : sleepers)
                                                              if (f->isActive()) {
                                                                  f->propSheepResume();
                                                                  raise(f, -20);
                                                              }
                                                      sheepSleeping = false;
                                                      // In the tutorial the third volley follows the
                                                      // waking. The flag is cleared first, so that it
                                                      // starts once for each sleep.
                                                      if (battleType == kTutorial && guideSheepPending) {
                                                          guideSheepPending = false;
                                                          startGuideThreeRoundAttack();
                                                      }
                                                  }),
                                                  nullptr);
    wake->setTag(kSheepWakeTag);
    // The tutorial's script holds the sleep with the layer. Elsewhere the sleep keeps its own
    // time: a paw, which holds the layer, neither lengthens it nor leaves it running for good.
    if (battleType == kTutorial) {
        runAction(wake);
    } else {
        // Made at the first sheep and used again afterwards. It is a separate node, so its time
        // stops only when it is paused by name, as the guide steps do.
        if (!sheepClock) {
            sheepClock = CCNode::create();
            addChild(sheepClock);
        }
        sheepClock->runAction(wake);
    }
    CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile("props/sheep_smoke.plist");
    CCNode* overlay = addOverlay(false);
    if (!overlay) return;
    sheepOverlay = overlay;
    for (BattleFighter* f : sleepers) {
        f->propSheepPauseSmoke();
        raise(f, 20);
        // Tested first, so that a figure hidden already, for instance by a ready picture, is not
        // hidden a second time.
        if (f->getArmature() && f->getArmature()->isVisible()) f->propVisible(false);
    }
    // Nobody to fall asleep: the overlay goes at once. Else it goes when the first puff ends,
    // and outside the tutorial at the puff's own time also when another prop holds every
    // sleeper (or the sleepers die) before their puffs end.
    if (sleepers.empty()) {
        propSheepWeakUpHero();
    } else if (battleType != kTutorial) {
        overlay->runAction(CCSequence::create(CCDelayTime::create(BattleFighter::kSheepPuffSeconds),
                                              BattleCall::create([this] { propSheepWeakUpHero(); }),
                                              nullptr));
    }
}

void BattleHeroLayer::propSheepWeakUpHero() {
    // The first puff to end and the overlay's own delay may both call this; the second call finds
    // no overlay. It ends the darkening and frees the heroes, while the NPCs sleep on until the
    // wake-up.
    if (!sheepOverlay) return;
    removeOverlay(sheepOverlay);
    for (BattleFighter* f : activeHeroes()) f->propResume();
}

void BattleHeroLayer::propWhistleSkill(props_props& row) {
    if (referee.isBattleOver) return;
    playSound("stage/whistling.caf", false);
    CCNode* overlay = addOverlay(false);
    if (!overlay) return;
    std::vector<BattleFighter*> raised = enemyGroup();
    for (BattleFighter* f : raised) {
        f->propPause(true);
        raise(f, 20);
    }
    for (BattleFighter* f : activeHeroes()) f->propPause(true);
    int id = row.pickWhistleHero(random);
    // A private copy, since some of its text and number fields are overwritten below to carry the
    // strike's effects, sound and factor from one callback to the next. It is shared because these
    // callbacks run after this method has returned.
    auto copy = std::make_shared<heros_heros>(heros_heros::findDataById(id));
    if (id == 0 || copy->_id == kRecordNotFound) {
        CCLog("props_props %d: whistle hero %d not found; the prop ends at once", row._id, id);
        // With no hero to show, no attack movement would ever end the prop, so everything just
        // held is released here.
        whistleFinish(overlay, raised);
        return;
    }
    copy->_sell_id = row._effect_attack_factor;
    CCNode* shadow = BattleArt::image("props/props_black_shadow.png");
    if (!shadow) {
        shadow = CCNode::create();
        // The size is needed for the layout: with a width of 200 the shadow starts at x = -100,
        // just outside the left edge.
        shadow->setContentSize(CCSize(200, 300));
    }
    // The tags are the way later callbacks find the parts: 1 is the shadow, 2 the figure, 10 and
    // 11 the cast effects.
    overlay->addChild(shadow, 1, 1);
    shadow->setPosition(CCPoint(-shadow->getContentSize().width / 2, visibleCenter.y));
    FighterBody* figure = FighterBody::create("effects", copy->_img_atk);
    overlay->addChild(figure, 50, 2);
    figure->setScaleX(-1);
    figure->setPosition(
        CCPoint(shadow->getPositionX(), shadow->getPositionY() - shadow->getContentSize().height / 2));
    figure->gotoAndPlay("stand");
    figure->runAction(CCSpawn::create(CCMoveBy::create(0.4f, CCPoint(winSize.width / 2, 0)),
                                      CCFadeIn::create(0.4f), nullptr));
    figure->setContentSize(shadow->getContentSize());
    // The slide takes 0.4 s, then the shadow hides and waits for 0.5 s, so whistleFaceIn runs 0.9
    // s after the start. Running on the shadow, a child of the overlay, it ends if the overlay is
    // removed.
    shadow->runAction(CCSequence::create(
        CCSpawn::create(CCMoveBy::create(0.4f, CCPoint(winSize.width / 2, 0)), CCFadeIn::create(0.4f),
                        nullptr),
        CCHide::create(), CCDelayTime::create(0.5f),
        BattleCall::create([this, overlay, copy] { whistleFaceIn(overlay, copy); }), nullptr));
    // The strike waits for the shadow hero's attack; the overlay's own end follows.
    figure->setHandler(
        [this, overlay, copy, raised](bool complete, const std::string& movement, const std::string&) {
            // The figure's standing movement reports its end here as well, so only the attack
            // counts, and only while the prop is still running.
            if (!complete || movement != "attack" || !present(propOverlays, overlay)) return;
            overlay->removeChildByTag(10, true);
            overlay->removeChildByTag(11, true);
            int power = getFightPropsAtkByAtkFactor(copy->_sell_id);
            // The enemies are asked for again, so that NPCs fallen since the start are not struck.
            // The list raised serves just to release and lower the fighters held at the start.
            for (BattleFighter* f : enemyGroup())
                f->propsWhistleAttack(copy->_description, copy->_img_head, copy->_race_desc, power);
            overlay->runAction(CCSequence::create(
                CCDelayTime::create(1.0f),
                BattleCall::create([this, overlay, raised] { whistleFinish(overlay, raised); }), nullptr));
        });
}

void BattleHeroLayer::whistleFaceIn(CCNode* overlay, std::shared_ptr<heros_heros> copy) {
    if (!present(propOverlays, overlay)) return;
    overlay->removeChildByTag(1, true);
    auto* figure = static_cast<FighterBody*>(overlay->getChildByTag(2));
    if (!figure) return;
    skills_skills skill = skills_skills::findDataById(copy->_skill_id);
    // Stored before the attack movement begins, because its end reads these fields for the strike.
    copy->_description = skill._hit_effect;
    copy->_img_head = skill._hit_effect_2;
    copy->_race_desc = skill._sound_hit;
    int tag = 10;
    for (const std::string& name : {skill._cast_effect, skill._cast_effect_2}) {
        if (!name.empty()) {
            FighterBody* effect = FighterBody::create("skill", name);
            effect->setScale(2.0f);
            effect->setPosition(figure->getPosition());
            overlay->addChild(effect, 50, tag);
            effect->gotoAndPlay(name);
        }
        // Counts on for an empty name too, so the second effect has tag 11 whether or not there is
        // a first.
        ++tag;
    }
    figure->gotoAndPlay("attack");
    if (!skill._sound_skill.empty()) playSound(("skill/" + skill._sound_skill).c_str(), false);
    if (!skill._sound_hero.empty()) playSound(("voic/" + skill._sound_hero).c_str(), false);
}

void BattleHeroLayer::whistleFinish(CCNode* overlay, std::vector<BattleFighter*> raised) {
    removeOverlay(overlay);
    // Four ways to end. In the tutorial with a sleep pending, the guide and the heroes go on and
    // the waking starts the third volley; without one, that volley starts now. Elsewhere a running
    // sleep keeps the NPCs held and frees the heroes, and otherwise both sides are let go.
    if (battleType == kTutorial && guideSheepPending) {
        if (scene) {
            scene->resumeHud();
            scene->guideResume();
        }
        for (BattleFighter* f : all(heroArray)) f->propResume();
        resumeSchedulerAndActions();
    } else if (battleType == kTutorial) {
        startGuideThreeRoundAttack();
    } else if (sheepSleeping) {
        for (BattleFighter* f : all(heroArray)) f->propResume();
    } else {
        for (BattleFighter* f : raised) {
            f->propResume();
            raise(f, -20);
        }
        for (BattleFighter* f : all(heroArray)) f->propResume();
    }
}

void BattleHeroLayer::pasueWeaponeArray() {
    // Pausing the layer does not reach its children, so each shot in the lists is paused by
    // itself. In the tutorial the shots fly on and just the layer stops. Skill projectiles are in
    // neither list and are not stopped here.
    if (battleType != kTutorial)
        for (CCArray* list : {npcWeaponArray, heroWeaponArray})
            for (unsigned i = 0; list && i < list->count(); ++i)
                static_cast<CCNode*>(list->objectAtIndex(i))->pauseSchedulerAndActions();
    pauseSchedulerAndActions();
}

// The counterpart of pasueWeaponeArray, with the same exception for the tutorial. It does not
// check who else holds the shots; callers test pawHolding or guideHolding before they call it.
void BattleHeroLayer::resumeWeaponArray() {
    if (battleType != kTutorial)
        for (CCArray* list : {npcWeaponArray, heroWeaponArray})
            for (unsigned i = 0; list && i < list->count(); ++i)
                static_cast<CCNode*>(list->objectAtIndex(i))->resumeSchedulerAndActions();
    resumeSchedulerAndActions();
}
