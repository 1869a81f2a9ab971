/*
 * Runs one fighter: its body, attack timer, hit points, effects and holds. An expiring timer only
 * starts a movement; that movement's events then hand the blow to BattleHeroLayer and, for ranged
 * attacks and skills, arm the next wait. Damage and heals go through `life` and start a bar run,
 * and death is decided when a run ends. Props and guide steps can hold the fighter at the same
 * time, so each has its own flag, while isPropPause tells the actions that some hold is on.
 * loadRes() must come first: without its nodes, shots and damage are dropped.
 */
#include "BattleFighter.h"

#include "BattleArt.h"
#include "BattleCall.h"
#include "BattleHeroLayer.h"
#include "FighterBody.h"
#include "PoisonTicker.h"
#include "SoundUtil.h"
#include "WzHeroSprite.h"
#include "atkTimes_atkTimes.h"

#include "CCDirector.h"
#include "CCScheduler.h"
#include "layers_scenes_transitions_nodes/CCScene.h"
#include "actions/CCActionInstant.h"
#include "actions/CCActionInterval.h"
#include "misc_nodes/CCProgressFromTo.h"
#include "misc_nodes/CCProgressTimer.h"
#include "sprite_nodes/CCSprite.h"

using namespace cocos2d;

namespace {

// The battle type in which finished attacks and skills do not arm the next wait, and a heal on a
// hero changes no hit points.
constexpr int kTutorial = 4;
const CCSize kFigureSize(80, 135);
const CCSize kBigFigureSize(343, 270);
// Fifteen frames a second: the six entrance frames last 0.4 s, the nine of a sheep's puff 0.6 s.
constexpr float kFrameTime = 1.0f / 15;
constexpr int kEntranceFrames = 6;
constexpr float kBarHideDelay = 2.0f;
constexpr float kDeathFade = 1.0f;

// The second smoke of an entrance: shows 0.3 s in, plays its ten frames once and goes.
void secondSmoke(CCNode* fighter, float scale) {
    // The sprite joins the fighter only once its animation is complete. With the 0.3 s wait and
    // ten frames it is gone after about 0.97 s.
    CCSprite* smoke = BattleArt::frame("chuchang2_1.png");
    CCFiniteTimeAction* run = smoke ? BattleArt::animate("chuchang2_%d.png", 10, kFrameTime) : nullptr;
    if (!run) return;
    smoke->setScale(scale);
    smoke->setVisible(false);
    smoke->setPosition(CCPoint(fighter->getContentSize().width / 2, 10));
    fighter->addChild(smoke, -1);
    smoke->runAction(CCSequence::create(CCDelayTime::create(0.3f), CCShow::create(), run,
                                        CCRemoveSelf::create(true), nullptr));
}

void sound(const std::string& folder, const std::string& name) {
    // A row without a sound name stays silent; the folder alone must not be played.
    if (!name.empty()) playSound((folder + name).c_str(), false);
}

}  // namespace

BattleFighter::~BattleFighter() = default;

bool BattleFighter::init() {
    if (!CCNode::init()) return false;
    setContentSize(kFigureSize);
    // The node's position is the middle of its bottom edge, while children count from its lower
    // left corner. So a child at (width / 2, 0) stands exactly on the fighter's point.
    setAnchorPoint(CCPoint(0.5f, 0));
    return true;
}

void BattleFighter::setHolePostion(int hole) {
    // The delay is looked up by side as well as hole, so isHero() must already answer for this
    // fighter. Only the first-shot delay changes; period and speed stay.
    holePostion = hole;
    rhythm.firstDelayMs = atkTimes_atkTimes::forHole(
                              isHero() ? atkTimes_atkTimes::kHeroSide : atkTimes_atkTimes::kNpcSide, hole)
                              .first_atk_delay;
}

void BattleFighter::setBattleType(int type) {
    // Zero means no type given and keeps the present one.
    if (type != 0) battleType = type;
}

float BattleFighter::bodyHeight() const {
    return getContentSize().height;
}

CCPoint BattleFighter::boxCentre() const {
    return CCPoint(getContentSize().width / 2, getContentSize().height / 2);
}

void BattleFighter::loadRes() {
    heros_heros& row = heroRow();
    // Done before the size is read below, since the body, the effects and the bar are all placed
    // from it.
    if (bigFigure()) setContentSize(kBigFigureSize);
    // Written back into the row itself, so later readers of the row see the default name too.
    if (row._img_atk.empty()) row._img_atk = WzHeroSprite::defaultArmatureName();
    CCSize size = getContentSize();
    armature = FighterBody::create("effects", row._img_atk);
    if (isHero()) {
        if (isFlipX) armature->setScaleX(-1);
        // A boss on the hero's side is mirrored whether or not isFlipX is set. setScale() writes
        // both axes, so the mirrored x has to come after it.
        if (row._flag_boss == 1) {
            armature->setScale(0.5f);
            armature->setScaleX(-0.5f);
        }
    } else if (row._flag_boss == 1) {
        armature->setScale(0.5f);
    }
    // Attacks and skills depend on this handler: the blow and the next wait come from the body's
    // labels and movement ends.
    armature->setHandler([this](bool complete, const std::string& movement, const std::string& label) {
        onBodyEvent(complete, movement, label);
    });
    armature->setContentSize(size);
    armature->setPosition(CCPoint(size.width / 2, 0));
    // Hidden until an entrance or the second round shows it.
    armature->setVisible(false);
    addChild(armature, 0);
    const skills_skills& skill = skillRow();
    // The caster's own effects. The first shares depth 0 with the body but is added later, so it
    // draws over it; the second lies behind at -1.
    if (!skill._cast_effect.empty()) {
        skillArmature1 = FighterBody::create("skill", skill._cast_effect);
        skillArmature1->setVisible(false);
        skillArmature1->setPosition(CCPoint(size.width / 2, 0));
        addChild(skillArmature1, 0);
    }
    if (!skill._cast_effect_2.empty()) {
        skillArmature2 = FighterBody::create("skill", skill._cast_effect_2);
        skillArmature2->setVisible(false);
        skillArmature2->setPosition(CCPoint(size.width / 2, 0));
        addChild(skillArmature2, -1);
    }
    // Holders for the effects of skills that strike this fighter, one in front and one behind.
    // Keeping them together lets hold() and letGo() reach them without a list.
    skilledNode1 = CCNode::create();
    addChild(skilledNode1, 1);
    skilledNode2 = CCNode::create();
    addChild(skilledNode2, -1);
    // Bar runs are timed on this node because pausing or stopping the fighter's own actions does
    // not touch a child's. A run thus ends, and a death is noticed, even while the fighter is held
    // or the bar has no art.
    barClock = CCNode::create();
    addChild(barClock);
    hpBarFrame = BattleArt::frame("lineup_blood_bg.png");
    if (hpBarFrame) {
        CCSprite* fill = BattleArt::frame(isHero() ? "lineup_blood1.png" : "lineup_blood3.png");
        if (fill) {
            hpBar = CCProgressTimer::create(fill);
            hpBar->setType(kCCProgressTimerTypeBar);
            // A midpoint at the left with a change rate on x alone makes the bar shrink towards
            // the left edge.
            hpBar->setMidpoint(CCPoint(0, 0));
            hpBar->setBarChangeRate(CCPoint(1, 0));
            hpBar->setPercentage(100);
            hpBar->setAnchorPoint(CCPoint(0, 0.5f));
            hpBar->setPosition(CCPoint(0, hpBarFrame->getContentSize().height / 2));
            hpBarFrame->addChild(hpBar);
        }
        hpBarFrame->setVisible(false);
        hpBarFrame->setPosition(CCPoint(size.width / 2, size.height + hpBarFrame->getContentSize().height));
        addChild(hpBarFrame, 2);
    }
}

// --- Entrances and the timer ---

void BattleFighter::startEnterScene(int mode) {
    CCSize size = getContentSize();
    int smokeZ = isHero() ? 0 : 5;
    if (mode == 2) {
        // The boss drops from the top of the window onto its point.
        setVisible(true);
        if (armature) armature->setVisible(true);
        // Taken before the fighter is lifted, as the drop must end on this point.
        CCPoint home = getPosition();
        setPosition(CCPoint(home.x, CCDirector::sharedDirector()->getWinSize().height));
        // No wait is armed on landing; the layer is called after the shake and starts the second
        // round.
        runAction(CCSequence::create(CCMoveTo::create(0.25f, home),
                                     BattleCall::create([this] { startBossDownAniCallBack(); }), nullptr));
        BattleArt::playOnce(this, "chuchang_1_%d.png", kEntranceFrames, kFrameTime,
                            CCPoint(size.width / 2, 0), 1, smokeZ);
        secondSmoke(this, 1);
        return;
    }
    if (CCSprite* smoke = BattleArt::playOnce(this, "chuchang_1_%d.png", kEntranceFrames, kFrameTime,
                                              CCPoint(size.width / 2, 0), 0.5f, smokeZ))
        smoke->setAnchorPoint(CCPoint(0.5f, 0));
    secondSmoke(this, 0.5f);
    // The figure shows when the first smoke ends, with or without its frames.
    runAction(CCSequence::create(CCDelayTime::create(kEntranceFrames * kFrameTime),
                                 BattleCall::create([this] { startBattleCountTime(false); }), nullptr));
}

// The same entrance with the guide flag set: the figure appears and stands, but no wait is armed.
void BattleFighter::startGuideEnterScene() {
    CCSize size = getContentSize();
    if (CCSprite* smoke = BattleArt::playOnce(this, "chuchang_1_%d.png", kEntranceFrames, kFrameTime,
                                              CCPoint(size.width / 2, 0), 0.5f, isHero() ? 0 : 5))
        smoke->setAnchorPoint(CCPoint(0.5f, 0));
    secondSmoke(this, isHero() ? 0.5f : 1.0f);
    runAction(CCSequence::create(CCDelayTime::create(kEntranceFrames * kFrameTime),
                                 BattleCall::create([this] { startBattleCountTime(true); }), nullptr));
}

void BattleFighter::startBattleCountTime(bool guide) {
    if (armature) armature->setVisible(true);
    // Drops a wait left from before, so the entrance begins with a single timer.
    unscheduleAllSelectors();
    if (guide) {
        stand();
        return;
    }
    // The arming after the first action uses the first-shot delay again.
    armTimer(rhythm.entranceDelay());
    stand();
}

void BattleFighter::startBossDownAniCallBack() {
    playSound("ui/bossapperance.m4a", false);
    if (CCSprite* crack = BattleArt::image("fight/dilie.png")) {
        crack->setPosition(CCPoint(getContentSize().width / 2, 10));
        addChild(crack, -1, kEntranceTag);
    }
    // The whole running scene shakes, not just the boss.
    CCNode* shaken = CCDirector::sharedDirector()->getRunningScene();
    // The moves cancel out, 30 - 60 + 30 on each axis, so the scene ends where it was. Each axis
    // takes 0.2 s, which gives the 0.4 s waited below.
    CCFiniteTimeAction* shake = CCSequence::create(
        CCMoveBy::create(0.05f, CCPoint(30, 0)), CCMoveBy::create(0.1f, CCPoint(-60, 0)),
        CCMoveBy::create(0.05f, CCPoint(30, 0)), CCMoveBy::create(0.05f, CCPoint(0, 30)),
        CCMoveBy::create(0.1f, CCPoint(0, -60)), CCMoveBy::create(0.05f, CCPoint(0, 30)), nullptr);
    if (shaken) shaken->runAction(shake);
    // The round starts when the shake ends, on this fighter's own clock.
    runAction(CCSequence::create(CCDelayTime::create(0.4f), BattleCall::create([this] {
                                     removeChildByTag(kEntranceTag, true);
                                     if (atkCallBackObject)
                                         atkCallBackObject->startSecondRoundBattleCallBack();
                                 }),
                                 nullptr));
}

void BattleFighter::startTimer() {
    armTimer(rhythm.nextDelay());
}

// Entrances, the second round and startTimer() all arm through here, so the rule for held fighters
// covers each of them.
void BattleFighter::armTimer(float delay) {
    scheduleOnce(schedule_selector(BattleFighter::attackTimeEnd), delay);
    // A timer armed under a prop (a dash returning) waits for the prop's end with the rest;
    // run now, it would find the fighter paused and nothing would arm it again.
    if (isPropPause) CCDirector::sharedDirector()->getScheduler()->pauseTarget(this);
}

void BattleFighter::attackTimeEnd(float) {
    if (!armature) return;
    rhythm.isTiming = false;
    unschedule(schedule_selector(BattleFighter::attackTimeEnd));
    // A fighter that is hidden or dead loses its timers here, and this path arms no new one.
    if (!isVisible() || isDie()) {
        unscheduleAllSelectors();
        return;
    }
    // Neither branch arms the next wait. A ranged attack or a skill does so when its movement ends
    // in onBodyEvent(), so outside the tutorial the period runs from the end of one action to the
    // start of the next. A melee "ready" is handed to the layer instead.
    if (rhythm.expire())
        skill();
    else
        attack();
}

void BattleFighter::startSecondBattleCount() {
    if (armature) armature->setVisible(true);
    unscheduleAllSelectors();
    // A quarter of the first-shot delay: 1200 ms gives 0.3 s.
    armTimer(rhythm.secondRoundDelay());
    stand();
    rhythm.isFirstTimer = false;
}

// --- Actions ---

void BattleFighter::stand() {
    if (!isVisible() || isDie() || isWined || isPropPause || !armature) return;
    // attacked() checks this name and flinches only from "stand", so an attack under way is not
    // cut off by a hit.
    actionName = "stand";
    armature->gotoAndPlay("stand");
}

void BattleFighter::anger() {
    if (!isVisible() || isDie() || isWined || !armature) return;
    // actionName is left alone, so a fighter that was standing can still be made to flinch.
    armature->gotoAndPlay("anger");
}

void BattleFighter::win() {
    if (!armature) return;
    // A hero cheers in any state as long as it has a body; the other side must be visible, alive
    // and not yet marked as having won.
    if (!isHero() && (!isVisible() || isDie() || isWined)) return;
    armature->gotoAndPlay("win");
}

void BattleFighter::wined() {
    // Comes before isWined is set, because win() refuses a non-hero that already carries the mark.
    win();
    // The loop takes the addresses of the members so that it can null them as well; hold(),
    // letGo() and skill() test these pointers later.
    for (FighterBody** effect : {&skillArmature1, &skillArmature2, &propEffectArmature})
        if (*effect) {
            (*effect)->dispose();
            (*effect)->removeFromParentAndCleanup(true);
            *effect = nullptr;
        }
    // Only the picture goes. barRun() checks for the bar and still times the change on barClock.
    if (hpBar) {
        hpBar->removeFromParentAndCleanup(true);
        hpBar = nullptr;
    }
    unscheduleAllSelectors();
    rhythm.isTiming = false;
    isWined = true;
}

void BattleFighter::attack() {
    if (!isVisible() || isDie() || isWined || isPropPause || !armature) return;
    rhythm.isTiming = false;
    // A ranged fighter plays "attack", whose label "a" releases the shot. A melee fighter plays
    // "ready", and the end of that movement gives the blow to the layer.
    bool ranged = heroRow()._atk_type == 1;
    actionName = ranged ? "attack" : "ready";
    armature->gotoAndPlay(actionName);
    if (ranged) sound("attack/", heroRow()._sound_atk_before);
}

void BattleFighter::skill() {
    if (!isVisible() || isDie() || isWined || isPropPause) return;
    const skills_skills& row = skillRow();
    for (FighterBody* effect : {skillArmature1, skillArmature2}) {
        if (!effect) continue;
        effect->setVisible(true);
        // The effects are mirrored for the non-hero side, and doubled as well for a big figure.
        if (!isHero()) {
            if (bigFigure()) {
                effect->setScaleX(-2);
                effect->setScaleY(2);
            } else {
                effect->setScaleX(-1);
            }
        }
        effect->gotoAndPlay(effect == skillArmature1 ? row._cast_effect : row._cast_effect_2);
    }
    if (armature) {
        rhythm.isTiming = false;
        // Each cast starts undelivered; onBodyEvent() sets the flag so that further labels or the
        // movement's end cannot strike twice.
        skillDelivered = false;
        // An effect type of 2 plays "treat", which heals at its end; others play "skill", which
        // strikes at label "s" or at its end.
        armature->gotoAndPlay(row._effect_type == 2 ? "treat" : "skill");
    }
    sound("skill/", row._sound_skill);
    sound("voic/", row._sound_hero);
}

void BattleFighter::onBodyEvent(bool complete, const std::string& movement, const std::string& label) {
    BattleHeroLayer* layer = atkCallBackObject;
    // Without a layer nobody can receive the blow, and neither the next wait nor the standing pose
    // follows.
    if (!layer) return;
    bool ranged = heroRow()._atk_type == 1;
    // Either the fighter's own type or the layer's is enough to make this a tutorial.
    bool tutorial = battleType == kTutorial || layer->getBattleType() == kTutorial;
    if (!complete) {
        if (label == "a" && ranged) {
            layer->fighterRangedAttack(this, heroRow()._long_rang_atk_type);
        } else if (label == "s" && movement == "skill" && !skillDelivered) {
            // One delivery per cast, whatever labels the movement carries.
            if (skillRow()._delivery_type != 1) {
                skillDelivered = true;
                layer->fighterSkill(this);
            }
        }
        return;
    }
    if (movement == "attack") {
        if (!tutorial && ranged) startTimer();
        stand();
    } else if (movement == "ready") {
        if (!ranged) layer->fighterMeleeAttack(this);
    } else if (movement == "attacked") {
        // If a wait was running when the hit landed, attacked() only paused it: with 0.8 s left
        // then, 0.8 s are still to come now. If none was running, a new one is armed.
        if (rhythm.isTiming)
            CCDirector::sharedDirector()->getScheduler()->resumeTarget(this);
        else
            startTimer();
        stand();
    } else if (movement == "skill") {
        // In the tutorial a hero's skill of delivery type 1 plays without striking; the other
        // side's still does.
        bool deliver = skillRow()._delivery_type == 1 && !skillDelivered && (!tutorial || !isHero());
        if (deliver) {
            skillDelivered = true;
            layer->fighterSkill(this);
        }
        if (!tutorial) startTimer();
        stand();
    } else if (movement == "treat") {
        layer->fighterTreat(this);
        // Unlike an attack or a skill, a heal arms the next wait in the tutorial too.
        startTimer();
        stand();
    }
}

void BattleFighter::propPause(bool showFigure) {
    // A second prop during a prop's hold changes nothing, so the first one's choice of a shown or
    // hidden figure stays.
    if (isDie() || !isVisible() || isWined || propHeld) return;
    propHeld = true;
    hold(showFigure);
}

void BattleFighter::propResume() {
    if (isDie() || !isVisible() || isWined || !propHeld) return;
    propHeld = false;
    // A guide step up now lets the fighter go at its own end.
    if (!guideHeld) letGo();
}

void BattleFighter::guidePause() {
    // Stands before the checks, so that a dead or hidden fighter stops as well, and a repeated
    // call also stops it if it was resumed since.
    pauseSchedulerAndActions();
    if (guideHeld) return;
    guideHeld = true;
    // A prop's hold already in force is left as it is, so a figure hidden by a sheep stays hidden
    // under the guide step.
    if (!isPropPause && !isDie() && isVisible() && !isWined) hold(true);
}

// The hold lasts until both sides have let go. If a prop ends during the step, propResume() only
// clears its flag and letGo() runs here; if the step ends first, this returns and the prop's end
// calls letGo().
void BattleFighter::guideResume() {
    if (!guideHeld) return;
    guideHeld = false;
    // A prop's hold, begun before the step or under it, ends with the prop.
    if (propHeld) return;
    resumeSchedulerAndActions();
    // A fighter that was not fully held, because it was hidden or had won, needs only the resume
    // above.
    if (isPropPause && !isDie()) letGo();
}

void BattleFighter::hold(bool showFigure) {
    isPropPause = true;
    if (armature) {
        // The body is stopped separately because the pause at the end reaches the fighter's own
        // timers and actions, not its children's.
        armature->stop();
        armature->setVisible(showFigure);
    }
    for (FighterBody* effect : {skillArmature1, skillArmature2})
        if (effect) {
            effect->stop();
            effect->setVisible(false);
        }
    for (CCNode* holder : {skilledNode1, skilledNode2}) {
        if (!holder) continue;
        CCArray* children = holder->getChildren();
        for (unsigned i = 0; children && i < children->count(); ++i) {
            auto* effect = static_cast<CCNode*>(children->objectAtIndex(i));
            if (auto* body = dynamic_cast<FighterBody*>(effect)) body->stop();
            // Effects on a hero vanish in any hold; on the other side they follow the figure.
            effect->setVisible(isHero() ? false : showFigure);
        }
    }
    if (propEffectArmature) {
        propEffectArmature->stop();
        propEffectArmature->setVisible(false);
    }
    if (!isHero())
        if (CCNode* ready = getChildByTag(kReadyImageTag)) ready->setVisible(false);
    // Paused and not cancelled: the attack wait keeps its remaining time. Bar runs and poison
    // ticks sit on child nodes and go on.
    pauseSchedulerAndActions();
}

void BattleFighter::letGo() {
    isPropPause = false;
    if (armature) {
        armature->play();
        // While a child with the ready-image tag is present the body stays hidden, so the two are
        // not seen together.
        armature->setVisible(getChildByTag(kReadyImageTag) == nullptr);
    }
    // hold() hid both cast effects. Only one that has been shown again since, as propVisible(true)
    // does, plays on.
    for (FighterBody* effect : {skillArmature1, skillArmature2})
        if (effect && effect->isVisible()) effect->play();
    for (CCNode* holder : {skilledNode1, skilledNode2}) {
        if (!holder) continue;
        CCArray* children = holder->getChildren();
        for (unsigned i = 0; children && i < children->count(); ++i) {
            auto* effect = static_cast<CCNode*>(children->objectAtIndex(i));
            if (auto* body = dynamic_cast<FighterBody*>(effect)) body->play();
            effect->setVisible(true);
        }
    }
    if (propEffectArmature) {
        propEffectArmature->play();
        propEffectArmature->setVisible(true);
    }
    if (!isHero())
        if (CCNode* ready = getChildByTag(kReadyImageTag)) ready->setVisible(true);
    resumeSchedulerAndActions();
}

// Changes only what is seen: movements, timers and the hold flags go on as they were, so this can
// be used with or without a hold.
void BattleFighter::propVisible(bool visible) {
    auto show = [visible](CCNode* node) {
        if (node && node->isVisible() != visible) node->setVisible(visible);
    };
    show(armature);
    show(skillArmature1);
    show(skillArmature2);
    for (CCNode* holder : {skilledNode1, skilledNode2}) {
        if (!holder) continue;
        CCArray* children = holder->getChildren();
        for (unsigned i = 0; children && i < children->count(); ++i)
            show(static_cast<CCNode*>(children->objectAtIndex(i)));
    }
    show(propEffectArmature);
    if (!isHero()) show(getChildByTag(kReadyImageTag));
}

// --- Hits, hit points and death ---

void BattleFighter::attacked(int damage, const char* hitSound) {
    if (damage < 1 || isDie() || !isVisible()) return;
    // A hero still takes damage after it is marked as having won; the other side does not.
    if (!isHero() && isWined) return;
    if (hpBarFrame) hpBarFrame->setVisible(true);
    if (armature)
        BattleArt::number(this, "fight/skilldamageNumber.png", 28, 34, damage,
                          CCPoint(getContentSize().width / 2, bodyHeight()), 1.0f);
    // Counted before the hold check, so hits on a held fighter also bring its skill closer.
    rhythm.countHit();
    // A held hero shows the number but loses nothing, while a held non-hero loses the points
    // without flinching. A blow of 120 therefore shows 120 on both and costs only the second.
    if (isPropPause) {
        if (!isHero()) damageHP(damage);
        return;
    }
    if (armature && actionName == "stand") {
        // Pauses the running attack wait during the flinch; onBodyEvent() resumes it when
        // "attacked" ends. The fighter's actions are not paused by this call.
        if (rhythm.isTiming) CCDirector::sharedDirector()->getScheduler()->pauseTarget(this);
        actionName = "attacked";
        armature->gotoAndPlay("attacked");
    }
    BattleArt::playOnce(this, "simpl_killed_000%d.png", 3, kFrameTime, boxCentre(), 1);
    if (hitSound && hitSound[0]) playSound(hitSound, false);
    damageHP(damage);
}

void BattleFighter::damageHP(int damage, bool kill) {
    // The kill flag counts for heroes alone. When `life` answers false, no run starts and no death
    // check follows.
    if (!barClock || !life.damage(damage, kill && isHero())) return;
    float seconds = HitPoints::kNpcRun;
    if (isHero())
        seconds = atkCallBackObject && atkCallBackObject->getBattleType() == kTutorial
                      ? HitPoints::kHeroTutorialRun
                      : HitPoints::kHeroRun;
    barRun(seconds);
}

void BattleFighter::treatedHP(int amount) {
    if (!barClock || !life.heal(amount)) return;
    barRun(HitPoints::kHealRun);
}

void BattleFighter::barRun(float seconds) {
    // Begins at the percentage shown now, so a hit during an earlier run moves on from there and
    // the bar does not jump back.
    if (hpBar) hpBar->runAction(CCProgressFromTo::create(seconds, hpBar->getPercentage(), life.percent()));
    // Each change ends in its own call; the rule does not wait for the picture.
    barClock->runAction(CCSequence::create(CCDelayTime::create(seconds),
                                           BattleCall::create([this] { barRunEnded(); }), nullptr));
}

void BattleFighter::barRunEnded() {
    if (hpBarFrame)
        hpBarFrame->runAction(
            CCSequence::create(CCDelayTime::create(kBarHideDelay), CCHide::create(), nullptr));
    // Reached once for each finished run. The fighter dies here and not when the blow lands, so
    // the methods that deal damage can go on using the body after damageHP().
    if (life.runEnded()) die();
}

void BattleFighter::die() {
    isWined = false;
    // A death is final whatever holds the fighter. No prop's end resumes the dead, so the fade
    // must not join a held fighter's paused actions; what the fighter was doing (its entrance,
    // the boss's drop, a sheep's puff) ends here.
    isPropPause = false;
    propHeld = false;
    sheepPuffPending = false;
    // Must come before the fade is started below, or it would remove the fade too.
    stopAllActions();
    resumeSchedulerAndActions();
    BattleArt::playOnce(this, "die000%d.png", 9, kFrameTime, boxCentre(), 0.7f);
    // The layer hears of the death only after this second, when the fighter is already hidden.
    runAction(CCSequence::create(CCDelayTime::create(kDeathFade), CCHide::create(),
                                 BattleCall::create([this] {
                                     if (atkCallBackObject) atkCallBackObject->fighterDown(this);
                                 }),
                                 nullptr));
    // The body and effects go at once, so what remains to be seen during the fade is the burst of
    // frames added above. Nulling the members makes a late attackTimeEnd() or stand() return
    // early.
    for (FighterBody** body : {&armature, &skillArmature1, &skillArmature2, &propEffectArmature})
        if (*body) {
            (*body)->dispose();
            (*body)->removeFromParentAndCleanup(true);
            *body = nullptr;
        }
    if (hpBar) {
        hpBar->removeFromParentAndCleanup(true);
        hpBar = nullptr;
    }
    // Runs of other hits may still be pending; dropping them keeps die() from running a second
    // time.
    barClock->stopAllActions();
    // The resume above also woke the attack wait, so it has to be cancelled here.
    unscheduleAllSelectors();
    rhythm.isTiming = false;
    sound("die/", heroRow()._sound_dead);
}

// Only draws the number, at the left edge instead of the middle where attacked() puts its own. The
// hit points are changed by the caller.
void BattleFighter::damageHPUpNumber(int value) {
    if (value < 1 || !armature) return;
    BattleArt::number(this, "fight/skilldamageNumber.png", 28, 34, value, CCPoint(0, bodyHeight()), 1.0f);
}

// --- Skills, poison, heals and props ---

void BattleFighter::playHitEffect(const std::string& name, bool front, bool boss, bool onSelf) {
    if (name.empty()) return;
    FighterBody* effect = FighterBody::create("skill", name);
    // An effect on the fighter itself is its direct child, at depth 1 or -1. The others go into
    // the front or back holder, whose depth already places them.
    CCNode* holder = onSelf ? static_cast<CCNode*>(this) : (front ? skilledNode1 : skilledNode2);
    if (!holder) return;
    if (onSelf) {
        effect->setScale(2);
    } else if (isHero()) {
        if (boss) {
            // setScale() writes both axes, so the mirrored x is set afterwards.
            effect->setScale(2);
            effect->setScaleX(-2);
        } else {
            effect->setScaleX(-1);
        }
    } else if (boss) {
        effect->setScale(2);
    }
    effect->setPosition(CCPoint(getContentSize().width / 2, 0));
    holder->addChild(effect, onSelf ? (front ? 1 : -1) : 0);
    // The effect takes itself out when its movement ends, so nobody needs to keep it. The handler
    // is in place before the movement starts.
    effect->setHandler([effect](bool complete, const std::string&, const std::string&) {
        if (complete) effect->removeFromParentAndCleanup(true);
    });
    effect->gotoAndPlay(name);
}

void BattleFighter::skilled(const std::string& effect1, const std::string& effect2,
                            const std::string& hitSound, int damage, int effectKind, int poisonTime,
                            int poisonInterval, bool boss) {
    // Kind 0 does nothing at all. Kind 1 strikes, kind 3 strikes and poisons, and another kind
    // only counts as a hit and plays the sound.
    if (isDie() || !isVisible() || isWined || effectKind == 0) return;
    rhythm.countHit();
    if (effectKind == 1 || effectKind == 3) {
        if (hpBarFrame) hpBarFrame->setVisible(true);
        skilledAttack(effect1, effect2, damage, boss);
        if (effectKind == 3) skilledPoisoning(damage, poisonTime, poisonInterval);
    }
    sound("skill/", hitSound);
}

void BattleFighter::skilledAttack(const std::string& effect1, const std::string& effect2, int damage,
                                  bool boss) {
    damageHPUpNumber(damage);
    // Under a hold the number still shows, but neither side loses points, which differs from
    // attacked().
    if (isPropPause) return;
    playHitEffect(effect1, true, boss, false);
    playHitEffect(effect2, false, boss, false);
    BattleArt::playOnce(this, "skill_killed000%d.png", 4, kFrameTime, boxCentre(), 1);
    damageHP(damage);
}

void BattleFighter::skilledPoisoning(int damage, int duration, int interval) {
    if (isPropPause || !PoisonTicker::accepts(interval)) return;
    // One cloud serves all poisonings; it stays until the last of them has ended.
    if (!poisonCloud) {
        CCSprite* cloud = BattleArt::frame("duqi_1.png");
        CCFiniteTimeAction* loop = cloud ? BattleArt::animate("duqi_%d.png", 16, kFrameTime) : nullptr;
        if (loop) {
            cloud->setPosition(boxCentre());
            addChild(cloud, 3);
            // animate() gives a CCAnimate, which is a CCActionInterval, so the cast is valid.
            cloud->runAction(CCRepeatForever::create(static_cast<CCActionInterval*>(loop)));
            poisonCloud = cloud;
        }
    }
    if (!poisonTickers) {
        poisonTickers = CCNode::create();
        addChild(poisonTickers);
    }
    // Shared because each tick's callback passes the same ticker on to the next one; it is freed
    // with the last callback that holds it.
    auto ticker = std::make_shared<PoisonTicker>(damage, duration, interval);
    // Each poisoning has a clock node of its own, so several can overlap with different intervals.
    CCNode* node = CCNode::create();
    poisonTickers->addChild(node);
    ++poisonings;
    // The first tick comes after a full interval, not with the hit that brought the poison.
    node->runAction(CCSequence::create(CCDelayTime::create(ticker->intervalSeconds()),
                                       BattleCall::create([this, ticker, node] { poisonTick(ticker, node); }),
                                       nullptr));
}

void BattleFighter::poisonTick(std::shared_ptr<PoisonTicker> ticker, CCNode* node) {
    // Returning without a new action ends the chain, so a fighter that died, was hidden or has won
    // gets no further ticks.
    if (isDie() || !isVisible() || isWined) return;
    if (hpBarFrame && !hpBarFrame->isVisible()) hpBarFrame->setVisible(true);
    bool again = ticker->tick();
    damageHPUpNumber(ticker->damage);
    damageHP(ticker->damage);
    if (again) {
        // A sequence runs only once, so each further tick needs a new one on the same node.
        node->runAction(CCSequence::create(
            CCDelayTime::create(ticker->intervalSeconds()),
            BattleCall::create([this, ticker, node] { poisonTick(ticker, node); }), nullptr));
        return;
    }
    --poisonings;
    // This removes the node whose action is running. BattleCall works on a copy of its function,
    // so the captured values stay usable below.
    node->removeFromParentAndCleanup(true);
    // The last clock gone means no poison is left, so the cloud goes too and a later poisoning
    // builds both anew.
    if (poisonTickers && poisonTickers->getChildrenCount() == 0) {
        poisonTickers->removeFromParentAndCleanup(true);
        poisonTickers = nullptr;
        if (poisonCloud) poisonCloud->removeFromParentAndCleanup(true);
        poisonCloud = nullptr;
    }
}

void BattleFighter::treated(const std::string& effect1, const std::string& effect2, int amount, bool boss) {
    if (amount < 1 || isDie() || !isVisible()) return;
    if (!isHero() && isWined) return;
    if (hpBarFrame) hpBarFrame->setVisible(true);
    if (armature)
        BattleArt::number(this, "fight/treatNumber.png", 21, 23, amount, CCPoint(0, bodyHeight()), 1.0f);
    // A held fighter shows the number but gains no hit points.
    if (isPropPause) return;
    playHitEffect(effect1, true, !isHero() && boss, false);
    playHitEffect(effect2, false, !isHero() && boss, false);
    // In the tutorial a heal on a hero is shown only.
    if (isHero() && atkCallBackObject && atkCallBackObject->getBattleType() == kTutorial) return;
    treatedHP(amount);
}

void BattleFighter::propsTreated(const char* name, int amount) {
    if (amount < 1 || isDie() || !isVisible() || isWined) return;
    if (hpBarFrame) hpBarFrame->setVisible(true);
    if (armature)
        BattleArt::number(this, "fight/treatNumber.png", 21, 23, amount, CCPoint(0, bodyHeight()), 1.5f);
    FighterBody* effect = FighterBody::create("props", name);
    // A newer prop effect takes the place of the one still showing, as there is a single member
    // for it.
    if (propEffectArmature && propEffectArmature != effect) {
        propEffectArmature->removeFromParentAndCleanup(true);
    }
    propEffectArmature = effect;
    effect->setScaleX(-1);
    effect->setPosition(boxCentre());
    addChild(effect, 1);
    effect->setHandler([this, effect](bool complete, const std::string&, const std::string&) {
        if (!complete) return;
        effect->removeFromParentAndCleanup(true);
        // Cleared only if it is still this effect: a later prop may have put its own here, which
        // must stay.
        if (propEffectArmature == effect) propEffectArmature = nullptr;
    });
    effect->gotoAndPlay(name);
    // Unlike treated(), this does not ask about a hold, so the heal reaches a held fighter.
    treatedHP(amount);
}

void BattleFighter::propsWhistleAttack(const std::string& effect1, const std::string& effect2,
                                       const std::string& hitSound, int damage) {
    if (damage < 1 || isDie() || !isVisible() || isWined) return;
    if (hpBarFrame) hpBarFrame->setVisible(true);
    damageHPUpNumber(damage);
    // Also takes effect under a hold. The effects below can still be added, since death waits for
    // the bar run.
    damageHP(damage);
    playHitEffect(effect1, true, true, true);
    playHitEffect(effect2, false, true, true);
    sound("skill/", hitSound);
    BattleArt::playOnce(this, "skill_killed000%d.png", 4, kFrameTime, boxCentre(), 1);
}

void BattleFighter::propSheepPauseSmoke() {
    if (isDie() || !isVisible() || isWined) return;
    // Marks a sleep that is still to come; propSheepResume() clears it if the fighter is woken
    // before the puff is over.
    sheepPuffPending = true;
    BattleArt::playOnce(this, "sheep_%d.png", 9, kFrameTime, CCPoint(0, getContentSize().height / 2), 1);
    // The puff's 9 frames, with or without their pictures.
    runAction(CCSequence::create(CCDelayTime::create(kSheepPuffSeconds),
                                 BattleCall::create([this] { propSheepPause(); }), nullptr));
}

void BattleFighter::propSheepPause() {
    // Another prop's hold can make the puff end after the sheep has already woken the
    // fighter: the sleep is over then, and the fighter stays awake.
    const bool sleep = sheepPuffPending;
    sheepPuffPending = false;
    // The figure is hidden, as the sheep shown below takes its place.
    if (sleep && isActive() && !isWined) propPause(false);
    // The layer is told even when the sleep was called off.
    if (atkCallBackObject) atkCallBackObject->propSheepWeakUpHero();
    if (isDie() || !sleep) return;
    if (propEffectArmature) propEffectArmature->removeFromParentAndCleanup(true);
    // Made after the hold, because hold() stops and hides the prop effect it finds. It has no end
    // handler and stays until propSheepResume() or another change removes it.
    propEffectArmature = FighterBody::create("props", "sheep_prop");
    propEffectArmature->setPosition(boxCentre());
    addChild(propEffectArmature);
    propEffectArmature->gotoAndPlay("sheep_prop");
}

void BattleFighter::propSheepResume() {
    sheepPuffPending = false;
    // Removed before propResume(), because letGo() would otherwise play and show the sheep again.
    if (propEffectArmature) {
        propEffectArmature->dispose();
        propEffectArmature->removeFromParentAndCleanup(true);
        propEffectArmature = nullptr;
    }
    propResume();
    BattleArt::playOnce(this, "sheep_%d.png", 9, kFrameTime, CCPoint(0, getContentSize().height / 2), 1);
    // Tries once more after the puff. If the first call already ended the prop's hold, propHeld is
    // false and this changes nothing.
    runAction(CCSequence::create(CCDelayTime::create(kSheepPuffSeconds),
                                 BattleCall::create([this] { propResume(); }), nullptr));
}
