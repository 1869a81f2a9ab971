/*
 * Runs the bar of a fight: it drops suns, adds tapped ones to the balance, spends them on props
 * and keeps the clock and the rolling tips going. The board decides what a slot may do and
 * showSlot copies that into the buttons, so a change goes to the board first and is shown
 * afterwards. Timers start clock ticks and drops, while falls, flights, cooldowns and locks are
 * actions on nodes that report back through a callback with the node. The fight port has to be set
 * before the first phase starts, because without it no timer is scheduled. Calls from the scene
 * then lead through first round, break, second round and end.
 */
#include "BattleSkillLayer.h"

#include "BattleFightPort.h"
#include "GameRandom.h"
#include "BattleSceneLayer.h"
#include "DatabaseHelper.h"
#include "RootLayer.h"
#include "SceneFiles.h"
#include "WzModelCenter.h"
#include "scenes_scenes.h"
#include "soss_soss.h"
#include "systemTipss_systemTipss.h"
#include "CCDirector.h"
#include "actions/CCActionInstant.h"
#include "actions/CCActionInterval.h"
#include "extensions/GUI/CCControlExtension/CCControlButton.h"
#include "label_nodes/CCLabelTTF.h"
#include "misc_nodes/CCProgressFromTo.h"
#include "misc_nodes/CCProgressTimer.h"
#include "sprite_nodes/CCAnimate.h"
#include "sprite_nodes/CCAnimation.h"
#include "sprite_nodes/CCScale9Sprite.h"
#include "sprite_nodes/CCSprite.h"
#include "sprite_nodes/CCSpriteFrame.h"
#include "sprite_nodes/CCSpriteFrameCache.h"
#include "support/CCNotificationCenter.h"
#include "support/user_default/CCUserDefault.h"
#include "textures/CCTextureCache.h"
#include "touch_dispatcher/CCTouch.h"
#include "touch_dispatcher/CCTouchDispatcher.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>

using namespace cocos2d;
using namespace cocos2d::extension;

namespace {

constexpr int kTutorial = 4;
// The guidestatus of the stored character at which a fight other than the tutorial becomes the
// props lesson.
constexpr int kLessonGuide = 5;
// Size of a lesson wave until the first sun has come to rest; after that the count is drawn from
// the drop row as in other fights.
constexpr int kLessonWave = 3;
constexpr float kButtonSize = 105;
constexpr int kSparkleZ = 100;
const ccColor3B kRed = {247, 49, 29};
const ccColor3B kWhite = {255, 255, 255};
// A token without its picture still has a place to be tapped.
constexpr float kSunFallbackSize = 60;
// Picked by an index below 8 in upDataRollingLabelDer, so the length of the table and that bound
// must change together.
const ccColor3B kTipColours[8] = {{127, 248, 20},  {124, 253, 255}, {255, 227, 39},  {39, 255, 197},
                                  {235, 124, 255}, {140, 194, 255}, {202, 202, 202}, {255, 255, 255}};

// "name_%d.png" frames 1 to count, 1/15 s each; null without the first frame.
CCAnimate* sparkleAnimation(const char* format, int count, float delay) {
    CCArray* frames = CCArray::create();
    CCSpriteFrameCache* cache = CCSpriteFrameCache::sharedSpriteFrameCache();
    // A frame missing from the cache is skipped, which makes the animation shorter but does not
    // stop it. Null comes back when no frame at all was found, so callers test the result before
    // running it.
    for (int i = 1; i <= count; ++i) {
        char name[64];
        std::snprintf(name, sizeof name, format, i);
        if (CCSpriteFrame* frame = cache->spriteFrameByName(name)) frames->addObject(frame);
    }
    if (frames->count() == 0) return nullptr;
    return CCAnimate::create(CCAnimation::createWithSpriteFrames(frames, delay));
}

// The cache is asked first because createWithSpriteFrameName asserts on an unknown name. The
// fallback is an empty sprite, so callers can position and add the result without a null check.
CCSprite* frameOrEmpty(const char* frame) {
    CCSprite* sprite = CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(frame)
                           ? CCSprite::createWithSpriteFrameName(frame)
                           : nullptr;
    return sprite ? sprite : CCSprite::create();
}

// A radial cover over a slot: at 100 percent it hides the whole picture, at 0 nothing. Running it
// from 100 to 0 uncovers the slot as time passes.
CCProgressTimer* overlay(float percent) {
    CCProgressTimer* timer = CCProgressTimer::create(frameOrEmpty(BattleSkillLayer::kMaskFrame));
    timer->setType(kCCProgressTimerTypeRadial);
    timer->setAnchorPoint(CCPoint(0.5f, 0.5f));
    timer->setPercentage(percent);
    return timer;
}

}  // namespace

// The reply is copied, so the caller's object need not outlive the bar. It may be null, as in the
// tutorial, and readers of it then fall back to a countdown of 0 and no VIP sun. For battle type 1
// the id names the stage row and for type 2 the soss row; type 3 finds its row through
// sceneForSun.
BattleSkillLayer::BattleSkillLayer(StartFightResp* startReply, int id, int type, int sceneForSun)
    : fightId(id), battleType(type), robSceneId(sceneForSun) {
    if (startReply) {
        reply = std::make_unique<StartFightResp>();
        reply->CopyFrom(*startReply);
    }
}

BattleSkillLayer::~BattleSkillLayer() {
    // Both lists hold one reference per sun, taken in dropSun or when a sun changes lists, and a
    // bar destroyed in mid-fight still has to give them back.
    for (CCSprite* sun : falling) sun->release();
    for (CCSprite* sun : flying) sun->release();
    CCSpriteFrameCache* cache = CCSpriteFrameCache::sharedSpriteFrameCache();
    cache->removeSpriteFramesFromFile(kSunSheet);
    cache->removeSpriteFramesFromFile(kDoubleSunSheet);
    cache->removeSpriteFramesFromFile(kButtonSheet);
    CCTextureCache::sharedTextureCache()->removeTextureForKey("fight/yeahlight.png");
}

// Null when init fails. The result is autoreleased, so it lives on only if the caller adds it to
// the tree or retains it.
BattleSkillLayer* BattleSkillLayer::create(StartFightResp* startReply, int id, int type, int sceneForSun) {
    BattleSkillLayer* layer = new BattleSkillLayer(startReply, id, type, sceneForSun);
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

BattleSkillLayer* BattleSkillLayer::createStartGuide() {
    return create(nullptr, 0, kTutorial, 0);
}

bool BattleSkillLayer::init() {
    if (!WzLayer::init()) return false;
    touchPriority = kTouchPriority;
    setTouchPriority(kTouchPriority);
    setTouchEnabled(true);
    CCSpriteFrameCache* cache = CCSpriteFrameCache::sharedSpriteFrameCache();
    cache->addSpriteFramesWithFile(kSunSheet);
    cache->addSpriteFramesWithFile(kDoubleSunSheet);
    cache->addSpriteFramesWithFile(kButtonSheet);
    // The board has to know the tutorial and its starting suns before props and slots are set up,
    // since the sun label below is filled from the board.
    board.tutorial = isTutorial();
    if (isTutorial()) board.sun = kTutorialSun;
    // Must come before initSlots, which removes the node of a slot that has no prop on the board.
    initSkillData();
    clock.reset(reply ? reply->countdown() : 0, isTutorial());

    // Finds the row that times the sun waves: through the stage for types 1 and 3, through the
    // soss row for type 2. The tutorial gets none, as its suns come from fixed timers and guide
    // calls.
    if (battleType == 1 || battleType == 3) {
        scenes_scenes scene = scenes_scenes::findDataById(battleType == 1 ? fightId : robSceneId);
        if (scene.id != kRecordNotFound) sunDrops = sunDrops_sunDrops::findDataById(scene.sun_drop_id);
    } else if (battleType == 2) {
        soss_soss sos = soss_soss::findDataById(fightId);
        if (sos.id != kRecordNotFound) sunDrops = sunDrops_sunDrops::findDataById(sos.sun_drop_id);
    }
    // A row that was not found is dropped here, so the later code can test sunDrops alone before
    // it schedules a wave.
    if (sunDrops && sunDrops->id == kRecordNotFound) sunDrops.reset();

    sceneRoot = scenefiles::read(kSceneFile, this);
    // If the scene file cannot be read, labels and slot nodes stay null and the later code checks
    // for that; clock and suns run on without them.
    if (sceneRoot) {
        sceneRoot->setPosition(designOffset);
        addChild(sceneRoot);
    }
    initSlots();
    sunLabel = sceneRoot ? dynamic_cast<CCLabelTTF*>(sceneRoot->getChildByTag(kSunLabelTag)) : nullptr;
    clockLabel = sceneRoot ? dynamic_cast<CCLabelTTF*>(sceneRoot->getChildByTag(kClockTag)) : nullptr;
    if (sunLabel) sunLabel->setString(scenefiles::number(board.sun).c_str());

    // The tutorial shows a fixed time and has neither a pause nor a tips button. It leaves before
    // the stored tips setting is read, which is why battleEnd must not write that setting for it.
    if (isTutorial()) {
        if (clockLabel) clockLabel->setString(BattleClock::format(BattleClock::kTutorialSeconds).c_str());
        if (sceneRoot) {
            sceneRoot->removeChildByTag(kPauseTag, true);
            sceneRoot->removeChildByTag(kTipsTag, true);
        }
        return true;
    }
    if (clockLabel) clockLabel->setString(BattleClock::format(reply ? reply->countdown() : 0).c_str());
    // Lower priorities are served first in cocos2d-x. One below the layer's own value lets the
    // buttons see a touch before this layer, which swallows whatever reaches it.
    pauseButton = scenefiles::button(sceneRoot, kPauseTag, touchPriority - 1, this,
                                     cccontrol_selector(BattleSkillLayer::pauseButtonCallBack));
    tipsButton = scenefiles::button(sceneRoot, kTipsTag, touchPriority - 1, this,
                                    cccontrol_selector(BattleSkillLayer::topButtonCallBack));
    // Tips are on until the player has switched them off. The choice is written back in battleEnd,
    // not at the moment of the tap.
    tipsOff = CCUserDefault::sharedUserDefault()->getBoolForKey(kTipsKey, false);
    if (tipsOff) {
        if (tipsButton)
            tipsButton->setBackgroundSpriteForState(CCScale9Sprite::createWithSpriteFrameName(kTipsOffFrame),
                                                    CCControlStateNormal);
    } else if (!tipsContainer) {
        // The container exists while tips are switched on, and startTopRolling does nothing
        // without it.
        tipsContainer = CCNode::create();
        addChild(tipsContainer, kTipsZ);
    }
    tipRowCount = DatabaseHelper::getSingleton()->count(systemTipss_systemTipss::tableName());
    // With no rows (or no table) the pool stays empty: no modulo by zero.
    tipPool = systemTipss_systemTipss::drawRollingTips(GameRandom::source());
    return true;
}

void BattleSkillLayer::onEnter() {
    WzLayer::onEnter();
}

// Fills the board before a button exists. The tutorial takes its fixed list, where slot 1 is entry
// 0; other fights take the props of the stored login by position. Without a login the board stays
// empty and initSlots then removes the slot nodes.
void BattleSkillLayer::initSkillData() {
    if (isTutorial()) {
        for (int slot = 1; slot <= PropBoard::kSlots; ++slot) {
            props_props row = props_props::findDataById(props_props::kTutorialProps[slot - 1]);
            if (row._id != kRecordNotFound) board.setProp(slot, row);
        }
        return;
    }
    LoginResp* login = WzModelCenter::getSingleton()->getLoginInfo();
    if (!login) return;
    for (const CharPropsStatus& status : login->props()) {
        const int position = status.position();
        // Slots count from 1, so position 0 and positions past the last slot have no place in the
        // bar and are passed over.
        if (position < 1 || position > PropBoard::kSlots) continue;
        props_props row = props_props::findDataById(status.prop().propxmlid());
        if (row._id == kRecordNotFound) {
            // Without its row the slot would fire with unset columns: it stays empty.
            CCLog("in-battle bar: props_props %d not found, slot %d left empty", status.prop().propxmlid(),
                  position);
            continue;
        }
        board.setProp(position, row);
    }
}

void BattleSkillLayer::initSlots() {
    for (int slot = 1; slot <= PropBoard::kSlots; ++slot) {
        SlotView& view = views[static_cast<size_t>(slot - 1)];
        // In the scene file a slot's node carries the slot number as its tag, while views is
        // indexed from 0.
        view.node = sceneRoot ? sceneRoot->getChildByTag(slot) : nullptr;
        if (!board.slot(slot)->prop) {
            if (view.node) view.node->removeFromParentAndCleanup(true);
            view.node = nullptr;
            continue;
        }
        buildSlot(slot);
    }
}

void BattleSkillLayer::buildSlot(int slot) {
    SlotView& view = views[static_cast<size_t>(slot - 1)];
    const props_props& row = *board.slot(slot)->prop;
    if (!view.node) return;
    CCScale9Sprite* background =
        CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(row._icon_bg.c_str())
            ? CCScale9Sprite::createWithSpriteFrameName(row._icon_bg.c_str())
            : CCScale9Sprite::create();
    view.button = CCControlButton::create(background);
    view.button->setPreferredSize(CCSize(kButtonSize, kButtonSize));
    // Slot 1 gets tag 5, slot 2 tag 6 and so on; skillsButtonCallBack subtracts the same 4 to find
    // the slot again.
    view.button->setTag(slot + 4);
    view.button->setTouchPriority(touchPriority - 1);
    // Off until the board enables the slot and showSlot passes that on.
    view.button->setEnabled(false);
    view.button->addTargetWithActionForControlEvents(
        this, cccontrol_selector(BattleSkillLayer::skillsButtonCallBack), CCControlEventTouchUpInside);
    // Drawn behind the node's other children, so the cost label stays readable on top of the
    // button.
    view.node->addChild(view.button, -1);
    const CCPoint centre(kButtonSize / 2, kButtonSize / 2);
    CCSprite* icon = frameOrEmpty(row._img_file.c_str());
    icon->setPosition(centre);
    view.button->addChild(icon);
    // Icon, mask, cooldown and lock share one z-order and are therefore drawn in the order they
    // are added, the covers above the picture.
    view.mask = frameOrEmpty(kMaskFrame);
    view.mask->setPosition(centre);
    view.button->addChild(view.mask);
    view.cooldown = overlay(100);
    view.cooldown->setPosition(centre);
    // The callback at the end of a cooldown or lock receives just the node, so the tag has to
    // carry the slot number.
    view.cooldown->setTag(slot);
    view.button->addChild(view.cooldown);
    view.lock = overlay(0);
    view.lock->setPosition(centre);
    view.lock->setTag(slot);
    view.button->addChild(view.lock);
    view.cost = dynamic_cast<CCLabelTTF*>(view.node->getChildByTag(kCostTag));
    if (view.cost) {
        view.cost->setString(scenefiles::number(row._consume_num).c_str());
        // Red until showSlot finds that the board can afford the slot.
        view.cost->setColor(kRed);
    }
}

// Null for a slot outside the range as well as for one that was left empty, so callers can loop
// over all slots and test the result.
CCControlButton* BattleSkillLayer::getPropButton(int slot) const {
    return slot >= 1 && slot <= PropBoard::kSlots ? views[static_cast<size_t>(slot - 1)].button : nullptr;
}

// A null is ignored, so an engine once set cannot be taken away again through this call.
void BattleSkillLayer::setPropHeroLayer(BattleFightPort* layer) {
    if (layer) heroLayer = layer;
}

// Read from the login at each call and not stored: when guidestatus changes during a fight, the
// drops and callbacks that follow behave as in an ordinary fight.
bool BattleSkillLayer::propsLesson() const {
    if (isTutorial()) return false;
    LoginResp* login = WzModelCenter::getSingleton()->getLoginInfo();
    return login && login->characters().guidestatus() == kLessonGuide;
}

bool BattleSkillLayer::guideRunning() const {
    return WzModelCenter::getSingleton()->guideEnabled;
}

void BattleSkillLayer::postGuideClick() const {
    if (guideRunning())
        CCNotificationCenter::sharedNotificationCenter()->postNotification("ClickGuideBack", nullptr);
}

// Uses existing() so that asking for a guide step never creates a battle scene; without one the
// request is dropped.
void BattleSkillLayer::requestGuide(int step, float x, float y) const {
    if (BattleSceneLayer* scene = BattleSceneLayer::existing()) scene->addGuideLayer(step, x, y);
}

// Slots on screen.

void BattleSkillLayer::addSparkle(int slot) {
    // The tag keeps it to one sparkle per slot. showSlot calls this on each refresh, and a sparkle
    // that is already there goes on with its animation undisturbed.
    SlotView& view = views[static_cast<size_t>(slot - 1)];
    if (!view.node || !view.button || view.node->getChildByTag(kSparkleTag)) return;
    CCSprite* sparkle = frameOrEmpty("djts_1.png");
    sparkle->setPosition(view.button->getPosition());
    if (CCAnimate* animate = sparkleAnimation("djts_%d.png", 10, 1.0f / 15))
        sparkle->runAction(CCRepeatForever::create(animate));
    view.node->addChild(sparkle, kSparkleZ, kSparkleTag);
}

void BattleSkillLayer::removeSparkle(int slot) {
    SlotView& view = views[static_cast<size_t>(slot - 1)];
    if (view.node) view.node->removeChildByTag(kSparkleTag, true);
}

// Copies one slot's state from the board to its nodes and decides nothing but the cost colour. It
// has to run after a change to the board, or the button keeps showing the old state.
void BattleSkillLayer::showSlot(int slot) {
    const PropBoard::Slot& state = *board.slot(slot);
    SlotView& view = views[static_cast<size_t>(slot - 1)];
    if (!state.prop || !view.button) return;
    view.button->setEnabled(state.enabled);
    view.mask->setVisible(state.masked);
    view.cooldown->setVisible(state.cooldownVisible);
    if (view.cost) view.cost->setColor(board.affordable(slot) ? kWhite : kRed);
    if (!state.sparkle) {
        removeSparkle(slot);
    } else {
        addSparkle(slot);
        // A hidden sparkle stays in the tree, so it can come back without being rebuilt; removal
        // is for a slot that should not sparkle at all.
        if (CCNode* sparkle = view.node->getChildByTag(kSparkleTag))
            sparkle->setVisible(!state.sparkleHidden);
    }
}

void BattleSkillLayer::showAll() {
    for (int slot = 1; slot <= PropBoard::kSlots; ++slot) showSlot(slot);
}

// Runs the cover from full to empty over the prop's _cd, which is in milliseconds: 8000 gives 8
// seconds. An earlier run is stopped first, so its end callback cannot open the slot too soon. The
// board is told as well, or the next showSlot would hide the cover again.
void BattleSkillLayer::startCooldown(int slot) {
    SlotView& view = views[static_cast<size_t>(slot - 1)];
    const PropBoard::Slot& state = *board.slot(slot);
    if (!view.cooldown || !state.prop) return;
    view.cooldown->stopAllActions();
    view.cooldown->setPercentage(100);
    view.cooldown->setVisible(true);
    board.slot(slot)->cooldownVisible = true;
    view.cooldown->runAction(CCSequence::createWithTwoActions(
        CCProgressFromTo::create(state.prop->_cd / 1000.0f, 100, 0),
        CCCallFuncN::create(this, callfuncN_selector(BattleSkillLayer::skillsButtonTimeCallBack))));
}

// After a press the other slots are covered for kLockSeconds. A cooldown running there is paused
// and goes on from the same point when the lock ends, so the lock adds to the waiting time. A
// second lock during the first one restarts the count.
void BattleSkillLayer::startLock(int slot) {
    SlotView& view = views[static_cast<size_t>(slot - 1)];
    if (!view.lock) return;
    view.lock->stopAllActions();
    view.lock->runAction(CCSequence::createWithTwoActions(
        CCProgressFromTo::create(PropBoard::kLockSeconds, 100, 0),
        CCCallFuncN::create(this, callfuncN_selector(BattleSkillLayer::skillsAfterTimeCallBack))));
    if (view.cooldown && view.cooldown->isRunning()) view.cooldown->pauseSchedulerAndActions();
    if (CCNode* sparkle = view.node ? view.node->getChildByTag(kSparkleTag) : nullptr)
        sparkle->pauseSchedulerAndActions();
}

// Phases.

void BattleSkillLayer::startFistScence() {
    // Without an engine no cooldown, sun or clock timer starts, yet the board still opens below.
    if (heroLayer) {
        if (isTutorial()) {
            // The tutorial plays with slots 2 and 4; its first sun follows after one second and
            // the later steps wait for the guide.
            startCooldown(2);
            startCooldown(4);
            scheduleOnce(schedule_selector(BattleSkillLayer::tutorialSunTimeEnd), 1.0f);
        } else {
            for (int slot = 1; slot <= PropBoard::kSlots; ++slot) startCooldown(slot);
            if (sunDrops)
                scheduleOnce(schedule_selector(BattleSkillLayer::commonSunCountTimeEnd),
                             sunDrops->firstDropDelay());
            if (reply && reply->vipsunnum() > 0)
                scheduleOnce(schedule_selector(BattleSkillLayer::VIPSunCountTimeEnd), 3.0f);
        }
        schedule(schedule_selector(BattleSkillLayer::battleCountTimeCallBack), 1.0f);
    }
    // An end that came before the start keeps the board closed.
    board.open = !ended;
    if (isTutorial()) return;
    board.round = 1;
    if (!tipsOff) startTopRolling();
}

// Puts the bar to rest between the rounds. Stopping the selectors halts clock, drops and tips, but
// cooldowns and locks are actions on nodes and run on through the break.
void BattleSkillLayer::endFistScence() {
    unscheduleAllSelectors();
    clearSuns();
    // commonSunCountTimeEnd refuses a wave while either counter is not zero. The cleared suns will
    // never report back, so a half-finished wave left standing here would block all waves of the
    // next round.
    waveSize = waveGone = 0;
    // Has to be read before the next line clears it.
    roundOneTime = clock.elapsed();
    clock.clearElapsed();
    // Until the boss round starts no prop can be pressed: the ends of running cooldowns and
    // locks leave the buttons off.
    board.open = false;
    for (int slot = 1; slot <= PropBoard::kSlots; ++slot) {
        if (board.slot(slot)->prop) board.slot(slot)->enabled = false;
        if (CCControlButton* button = getPropButton(slot)) button->setEnabled(false);
    }
    removeTips();
}

// Opens the boss round with a fresh wave count, a full countdown and new cooldowns. It does
// nothing once the fight has ended, so a late call cannot restart the timers.
void BattleSkillLayer::startSecondScence() {
    if (!heroLayer || ended) return;
    board.round = 2;
    board.open = true;
    for (int slot = 1; slot <= PropBoard::kSlots; ++slot) {
        if (board.slot(slot)->prop && board.slot(slot)->kind() != PropBoard::kSheepKind) startCooldown(slot);
    }
    waveSize = waveGone = 0;
    if (sunDrops)
        scheduleOnce(schedule_selector(BattleSkillLayer::commonSunCountTimeEnd), sunDrops->firstDropDelay());
    if (reply && reply->vipsunnum() > 0)
        scheduleOnce(schedule_selector(BattleSkillLayer::VIPSunCountTimeEnd), 3.0f);
    schedule(schedule_selector(BattleSkillLayer::battleCountTimeCallBack), 1.0f);
    clock.reset(reply ? reply->countdown() : 0, isTutorial());
    for (int slot = 1; slot <= PropBoard::kSlots; ++slot) {
        PropBoard::Slot* state = board.slot(slot);
        if (!state->prop) continue;
        if (state->kind() == PropBoard::kSheepKind) {
            // The sheep prop is masked for the whole boss round, which is also why it got no
            // cooldown above.
            state->masked = true;
            state->enabled = false;
        } else {
            // This lets a tap through to skillsButtonCallBack, where board.press still decides
            // whether the prop is used.
            state->enabled = true;
        }
        showSlot(slot);
    }
    if (!tipsOff) {
        // endFistScence removed the container together with its labels, so the second round needs
        // a new one.
        if (!tipsContainer) {
            tipsContainer = CCNode::create();
            addChild(tipsContainer, kTipsZ);
        }
        startTopRolling();
    }
}

void BattleSkillLayer::stopEverything() {
    board.open = false;
    unscheduleAllSelectors();
    clearSuns();
    for (int slot = 1; slot <= PropBoard::kSlots; ++slot) {
        if (board.slot(slot)->prop) board.slot(slot)->enabled = false;
        if (CCControlButton* button = getPropButton(slot)) button->setEnabled(false);
    }
    removeTips();
}

// The flag is set before anything is stopped, because the sun callbacks test it before they
// schedule another drop. A second call, such as one from the scene after a time-out, finds
// everything stopped already.
void BattleSkillLayer::battleEnd() {
    ended = true;
    stopEverything();
    if (!isTutorial()) {
        // The pool exists in every server fight, also empty when there are no tip rows.
        tipPool.clear();
        CCUserDefault::sharedUserDefault()->setBoolForKey(kTipsKey, tipsOff);
    }
}

// In the tutorial the double sun comes when the scene asks for it, not from a timer of the first
// round.
void BattleSkillLayer::guideSecondScence() {
    if (!isTutorial()) return;
    scheduleOnce(schedule_selector(BattleSkillLayer::VIPSunCountTimeEnd), 1.0f);
}

// Holds the cooldowns alone. Suns, locks and the clock are not touched, so a sun can go on falling
// while a guide step holds the fight.
void BattleSkillLayer::guidePause() {
    for (SlotView& view : views)
        if (view.cooldown) view.cooldown->pauseSchedulerAndActions();
}

void BattleSkillLayer::guideResume() {
    for (SlotView& view : views)
        if (view.cooldown) view.cooldown->resumeSchedulerAndActions();
}

// Points the guide at the sun that was dropped first among those still in the list. False tells
// the caller that there is no sun to point at and no step was requested.
bool BattleSkillLayer::guideFistBattleTouchSun() {
    if (falling.empty()) return false;
    const CCPoint at = falling.front()->getPosition();
    requestGuide(9, at.x, at.y);
    return true;
}

void BattleSkillLayer::guideSunVisible() {
    board.makeUsable(2);
    showSlot(2);
}

// The clock.

void BattleSkillLayer::battleCountTimeCallBack(float) {
    const BattleClock::Tick tick = clock.tick();
    if (!tick.label.empty()) {
        if (clockLabel) clockLabel->setString(tick.label.c_str());
        return;
    }
    if (!tick.timedOut) return;
    BattleSceneLayer* scene = BattleSceneLayer::existing();
    if (scene && scene->getHeroLayer()) scene->getHeroLayer()->timeOutHeroDeal();
    if (scene) scene->sendBattleEnd(0);
    battleEnd();
}

// Suns.

CCSprite* BattleSkillLayer::sunSprite(int value) const {
    const char* frame = value == kDoubleSun ? "sun_double_1.png" : "sun_single_1.png";
    CCSprite* sun = CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(frame)
                        ? CCSprite::createWithSpriteFrameName(frame)
                        : nullptr;
    if (!sun) {
        sun = CCSprite::create();
        sun->setContentSize(CCSize(kSunFallbackSize, kSunFallbackSize));
    }
    // The tag is the sun's worth: ccTouchBegan adds it to the balance, and the callbacks use it to
    // tell a single sun from a double one.
    sun->setTag(value);
    return sun;
}

// Creates one sun, lets it wait, fall to restY and then report through atRest. Animation repeats
// run beside the fall and have no part in its timing.
void BattleSkillLayer::dropSun(int value, float delay, float fallSeconds, float restY, int sparkles,
                               bool tutorial) {
    CCSprite* sun = sunSprite(value);
    const CCSize size = sun->getContentSize();
    const bool single = value == kSingleSun;
    // The tutorial's and the double sun's spread use the whole width; a wave's single suns half a sun less.
    const float span = single && !tutorial ? winSize.width - size.width / 2 : winSize.width - size.width;
    // x is the sun's centre. With a window 960 wide and a sun 80 wide, a double or tutorial sun
    // lands between 40 and 919, a wave's single sun between 40 and 959.
    const float x = static_cast<float>(GameRandom::below(static_cast<int>(span))) + size.width / 2;
    // A wave's single sun may have to wait for its turn, so it starts a full height above the edge
    // and out of sight. The others are dropped without a delay and start on the edge.
    const float startY = visibleOrigin.y + winSize.height + (single && !tutorial ? size.height : 0);
    sun->setPosition(CCPoint(x, startY));
    addChild(sun, kSunZ, value);
    // The falling list holds its own reference; forget, clearSuns or the destructor gives it back.
    sun->retain();
    falling.push_back(sun);
    SEL_CallFuncN atRest = callfuncN_selector(BattleSkillLayer::sunDownCallBack);
    // The tutorial's double sun leads to a guide step of its own when it stops.
    if (tutorial && !single) atRest = callfuncN_selector(BattleSkillLayer::guideSecondMoveSun);
    CCArray* steps = CCArray::create();
    if (delay > 0) steps->addObject(CCDelayTime::create(delay));
    steps->addObject(CCMoveTo::create(fallSeconds, CCPoint(x, visibleOrigin.y + restY)));
    steps->addObject(CCCallFuncN::create(this, atRest));
    sun->runAction(CCSequence::create(steps));
    // The repeats count from now, not from the start of the fall. Fifteen frames take one second,
    // so a sun with a delay of 4 seconds has used four of its eight repeats before it moves.
    if (CCAnimate* animate =
            sparkleAnimation(single ? "sun_single_%d.png" : "sun_double_%d.png", single ? 15 : 14, 1.0f / 15))
        sun->runAction(CCRepeat::create(animate, static_cast<unsigned int>(sparkles)));
}

void BattleSkillLayer::clearSuns() {
    for (std::vector<CCSprite*>* list : {&falling, &flying}) {
        for (CCSprite* sun : *list) {
            // Removal with cleanup also stops the sun's actions, so no callback arrives later for
            // a sun that has been released.
            sun->removeFromParentAndCleanup(true);
            sun->release();
        }
        list->clear();
    }
    // The set holds bare pointers. If they stayed, a new sun created at an old address would count
    // as collected and could not be tapped.
    collected.clear();
}

// While pending is set, ccTouchBegan takes no sun in the tutorial; the tap has to wait until the
// sun rests and the guide points at it.
void BattleSkillLayer::tutorialSunTimeEnd(float) {
    pending = true;
    dropSun(kSingleSun, 0, 2.5f, 450, 2, true);
}

void BattleSkillLayer::commonSunCountTimeEnd(float) {
    unschedule(schedule_selector(BattleSkillLayer::commonSunCountTimeEnd));
    if (isTutorial()) {
        tutorialSunTimeEnd(0);
        return;
    }
    // One wave at a time: the next is let in after the last sun of the current one has been
    // collected or has faded, which resets both counters.
    if (!sunDrops || waveSize != 0 || waveGone != 0) return;
    const bool lesson = propsLesson();
    waveSize = lesson && !frozen ? kLessonWave : sunDrops->dropCount(GameRandom::next(), false);
    // An ordinary wave of three starts at 0, 2 and 4 seconds and its last sun comes to rest after
    // 12. The lesson drops its suns closer together, faster and to a higher resting place.
    for (int k = 0; k < waveSize; ++k) {
        if (lesson) {
            dropSun(kSingleSun, 1.0f * k, 6.0f, 250, 4, false);
        } else {
            dropSun(kSingleSun, 2.0f * k, 8.0f, 150, 8, false);
        }
    }
}

// Drops one double sun. Outside the tutorial its successor is scheduled when this one is gone, so
// two are never out together by this path.
void BattleSkillLayer::VIPSunCountTimeEnd(float) {
    unschedule(schedule_selector(BattleSkillLayer::VIPSunCountTimeEnd));
    pending = true;
    if (isTutorial()) {
        dropSun(kDoubleSun, 0, 2.0f, 450, 2, true);
    } else {
        dropSun(kDoubleSun, 0, 8.0f, 150, 8, false);
    }
}

void BattleSkillLayer::sunDownCallBack(CCNode* sun) {
    if (collected.count(sun)) return;
    if (isTutorial() && sun->getTag() == kSingleSun) {
        // The tutorial's sun now waits where it is, without fading, until it is tapped.
        pending = false;
        requestGuide(2, sun->getPositionX(), sun->getPositionY());
        return;
    }
    // The first sun to land in the lesson stops the suns still falling, once per bar. If none was
    // tapped, the first lands after 6 seconds and the other two halt in mid-air with 1 and 2
    // seconds of their fall left. They stay there for the guide's tapping steps.
    if (propsLesson() && !frozen) {
        frozen = true;
        requestGuide(9, sun->getPositionX(), sun->getPositionY());
        for (CCSprite* each : falling) each->stopAllActions();
        return;
    }
    // An untouched sun sinks and fades for one second and can still be tapped meanwhile. It ends
    // in the same callback as a collected one, so it counts towards its wave too.
    sun->runAction(CCSequence::createWithTwoActions(
        CCSpawn::createWithTwoActions(CCMoveBy::create(1.0f, CCPoint(0, -70)), CCFadeOut::create(1.0f)),
        CCCallFuncN::create(this, callfuncN_selector(BattleSkillLayer::sunDownFadeOutFinishCallBack))));
}

void BattleSkillLayer::guideSecondMoveSun(CCNode* sun) {
    requestGuide(6, sun->getPositionX(), sun->getPositionY());
    pending = false;
}

bool BattleSkillLayer::inFalling(CCNode* sun) const {
    return std::find(falling.begin(), falling.end(), sun) != falling.end();
}

// Gives up the list's reference. A caller that goes on using the sun must hold one of its own; a
// sun that is not in the list is left alone.
void BattleSkillLayer::forget(CCNode* sun) {
    auto at = std::find(falling.begin(), falling.end(), sun);
    if (at == falling.end()) return;
    falling.erase(at);
    sun->release();
}

// The common end of every sun that is not cleared away, whether it reached the counter or faded
// out. It updates the display, decides what drops next and then lets go of the sun.
void BattleSkillLayer::sunDownFadeOutFinishCallBack(CCNode* sun) {
    // The list and the parent give up their references below while the tag is still needed, so the
    // sun is kept alive until the last line.
    sun->retain();
    collected.erase(sun);
    auto away = std::find(flying.begin(), flying.end(), sun);
    if (away != flying.end()) {
        flying.erase(away);
        sun->release();
    }
    // The balance already rose at the tap. The label and the slots follow here, when the sun
    // arrives at the counter.
    changeSunNumeber();
    const bool lesson = propsLesson();
    if (isTutorial() && sun->getTag() == kDoubleSun) {
        // The tutorial's second prop becomes usable together with the guide step that points at
        // it.
        requestGuide(7, designOffset.x + 854.0f, 51.8f);
        board.makeUsable(4);
        showSlot(4);
    } else if (!isTutorial() && sun->getTag() == kDoubleSun) {
        if (!ended) scheduleOnce(schedule_selector(BattleSkillLayer::VIPSunCountTimeEnd), 6.0f);
    } else if (!isTutorial()) {
        // With a wave of three, the third sun to go resets the counters and schedules the next
        // wave. In the lesson no further wave is scheduled from here.
        ++waveGone;
        if (waveGone >= waveSize) {
            waveSize = waveGone = 0;
            if (!lesson) {
                if (sunDrops && !ended)
                    scheduleOnce(schedule_selector(BattleSkillLayer::commonSunCountTimeEnd),
                                 sunDrops->nextDropDelay());
            } else if (!propStep && board.sun >= 3 && board.slot(1)->prop && !board.slot(1)->masked) {
                // The lesson's step for pressing slot 1 can be reached from here or from the end
                // of that slot's cooldown. propStep makes sure that one of the two requests it and
                // the other does not repeat it.
                propStep = true;
                requestGuide(11, designOffset.x + 377.4f, 51.8f);
            }
        }
    }
    forget(sun);
    sun->removeFromParentAndCleanup(true);
    sun->release();
}

// One touch takes at most one sun, the oldest one under the finger. True is returned even when no
// sun was hit, so with swallowing on, nothing behind the bar receives the touch.
bool BattleSkillLayer::ccTouchBegan(CCTouch* touch, CCEvent*) {
    if (isTutorial() && pending) return true;
    const CCPoint at = convertToNodeSpace(touch->getLocation());
    for (CCSprite* sun : falling) {
        if (collected.count(sun) || !sun->boundingBox().containsPoint(at)) continue;
        // A collected sun is gone exactly once: its fall (and the rest that would follow)
        // stops, and it flies to the counter.
        collected.insert(sun);
        sun->stopAllActions();
        const CCPoint counter(kCounterX + designOffset.x, kCounterY + designOffset.y);
        // The time follows from the distance, so suns fly at the same speed from anywhere: 300
        // across and 400 up is 500 divided by kSunSpeed.
        const float seconds =
            std::hypot(counter.x - sun->getPositionX(), counter.y - sun->getPositionY()) / kSunSpeed;
        sun->runAction(CCSequence::createWithTwoActions(
            CCSpawn::createWithTwoActions(CCMoveTo::create(seconds, counter),
                                          CCScaleTo::create(seconds, 0.5f)),
            CCCallFuncN::create(this, callfuncN_selector(BattleSkillLayer::sunDownFadeOutFinishCallBack))));
        // Added at once, so a press made during the flight can already spend it.
        board.sun += sun->getTag();
        const bool lesson = propsLesson();
        if (lesson && frozen) {
            // In the lesson the sun moves to the flying list, so guideFistBattleTouchSun points at
            // the next one still waiting. The extra reference passes to that list. Erasing from
            // falling inside the loop works because the function returns before the loop
            // continues.
            sun->retain();  // the flight's end still needs it
            forget(sun);
            flying.push_back(sun);
        }
        if (isTutorial() || lesson) postGuideClick();
        return true;
    }
    return true;
}

void BattleSkillLayer::ccTouchMoved(CCTouch*, CCEvent*) {}
void BattleSkillLayer::ccTouchEnded(CCTouch*, CCEvent*) {}
void BattleSkillLayer::ccTouchCancelled(CCTouch*, CCEvent*) {}

void BattleSkillLayer::registerWithTouchDispatcher() {
    CCDirector::sharedDirector()->getTouchDispatcher()->addTargetedDelegate(this, touchPriority, true);
}

// Props.

void BattleSkillLayer::changeSunNumeber() {
    if (sunLabel) sunLabel->setString(scenefiles::number(board.sun).c_str());
    board.refresh();
    showAll();
}

void BattleSkillLayer::skillsButtonCallBack(CCObject* sender, unsigned int*) {
    CCNode* button = dynamic_cast<CCNode*>(sender);
    if (!button) return;
    const int slot = button->getTag() - 4;
    PropBoard::Slot* state = board.slot(slot);
    if (!state || !state->prop) return;
    props_props row = *state->prop;
    // press may change the slot's state, so it is asked once per tap and before anything is paid
    // or started. A closed board, an empty slot or a missing balance ends the tap without a
    // message.
    const PropBoard::Press press = board.press(slot);
    if (press == PropBoard::Press::Unaffordable || press == PropBoard::Press::NoProp ||
        press == PropBoard::Press::Closed)
        return;
    // A refused sheep costs nothing and starts no cooldown; the player gets a tip beside the
    // button instead.
    if (press == PropBoard::Press::SheepRefused) {
        CCNode* node = views[static_cast<size_t>(slot - 1)].node;
        const CCSize size = button->getContentSize();
        RootLayer::getInstance()->BounchTip(this, kSheepRefused,
                                            (node ? node->getPositionX() : 0) + size.width,
                                            (node ? node->getPositionY() : 0) + size.height / 2, false);
        return;
    }
    startCooldown(slot);
    // The tutorial sets no locks, since the guide decides there which slot comes next.
    if (!isTutorial()) {
        for (int other = 1; other <= PropBoard::kSlots; ++other)
            if (other != slot && board.slot(other)->prop) startLock(other);
    }
    propSkillDeal(&row);
    showAll();
    if (isTutorial() || propsLesson()) postGuideClick();
}

// Pays for the prop and hands its effect to the engine. Refusing a prop is not done here, so a
// caller must have asked board.press first.
void BattleSkillLayer::propSkillDeal(props_props* row) {
    if (!row) return;
    if (board.sun >= row->_consume_num) {
        board.sun -= row->_consume_num;
        changeSunNumeber();
    }
    if (!heroLayer) return;
    // Cat attack and treatment read the attack factor and the sheep reads the control column,
    // while the whistle needs the whole row.
    switch (row->effect()) {
        case PropEffect::CatAttack:
            heroLayer->propCatAttack(row->_effect_attack_factor);
            break;
        case PropEffect::Sheep:
            heroLayer->propSheepSkill(row->_effect_control);
            break;
        case PropEffect::Treatment:
            heroLayer->propTreat(row->_effect_attack_factor);
            break;
        case PropEffect::Whistle:
            heroLayer->propWhistleSkill(*row);
            break;
        case PropEffect::None:
            break;
    }
}

void BattleSkillLayer::skillsButtonTimeCallBack(CCNode* node) {
    // In the tutorial the end of a cooldown opens nothing; the guide steps make the slots usable.
    if (isTutorial()) return;
    const int slot = node->getTag();
    if (!board.slot(slot)) return;
    node->setVisible(false);
    // Until its press step has been requested, the lesson keeps the other slots from opening when
    // their cooldowns end. Slot 1 alone is unmasked here, provided that the board is open and can
    // afford it.
    if (propsLesson() && !propStep) {
        board.slot(slot)->cooldownVisible = false;
        if (slot == 1 && board.open && board.affordable(1)) {
            propStep = true;
            board.slot(1)->masked = false;
            board.slot(1)->enabled = true;
            showSlot(1);
            requestGuide(11, designOffset.x + 377.4f, 51.8f);
        }
        return;
    }
    board.cooldownEnd(slot);
    showSlot(slot);
}

// Undoes startLock: the board drops the lock, then cooldown and sparkle go on from where they were
// paused. A cooldown with 5 seconds left before the lock still has 5 seconds to run.
void BattleSkillLayer::skillsAfterTimeCallBack(CCNode* node) {
    const int slot = node->getTag();
    if (!board.slot(slot)) return;
    board.lockEnd(slot);
    SlotView& view = views[static_cast<size_t>(slot - 1)];
    if (view.cooldown) view.cooldown->resumeSchedulerAndActions();
    if (CCNode* sparkle = view.node ? view.node->getChildByTag(kSparkleTag) : nullptr)
        sparkle->resumeSchedulerAndActions();
    showSlot(slot);
}

// Rolling tips.

void BattleSkillLayer::removeTips() {
    // Stops the timer before its container goes. The labels leave the tree with the container, and
    // the next start begins again with the first tip.
    unschedule(schedule_selector(BattleSkillLayer::upDataRollingLabelDer));
    if (tipsContainer) tipsContainer->removeFromParentAndCleanup(true);
    tipsContainer = nullptr;
    nextTip = 0;
}

void BattleSkillLayer::startTopRolling() {
    if (!tipsContainer) return;
    // The first batch appears at once, the following ones every kTipSeconds.
    upDataRollingLabelDer(0);
    schedule(schedule_selector(BattleSkillLayer::upDataRollingLabelDer), kTipSeconds);
}

void BattleSkillLayer::upDataRollingLabelDer(float) {
    if (!tipsContainer) return;
    // Two or three tips per batch.
    const int n = GameRandom::below(2) + 2;
    for (int i = 0; i < n; ++i) {
        const int index = nextTip + i;
        // The batch breaks off at the end of the pool and the next call starts over. With five
        // tips, nextTip 3 and n 3, tips 3 and 4 appear and index 5 resets the position. An empty
        // pool ends here too.
        if (index >= static_cast<int>(tipPool.size())) {
            nextTip = 0;
            return;
        }
        const float size = static_cast<float>(GameRandom::below(17) + 24);
        CCLabelTTF* label = textAddOutline(tipPool[static_cast<size_t>(index)].c_str(), kTipFont, size,
                                           kTipColours[GameRandom::below(8)], 3.0f);
        label->setAnchorPoint(CCPoint(0, 1));
        // The anchor is the top left corner, so the text starts just beyond the right edge,
        // between 205 and 51 below the top.
        label->setPosition(
            CCPoint(winSize.width, winSize.height - 205 + static_cast<float>(GameRandom::below(155))));
        tipsContainer->addChild(label, GameRandom::below(5));
        const float width = label->getContentSize().width;
        // In a window 960 wide a label of 200 travels 1360 to the left and stops at -400, fully
        // out of view. The random 5 to 24 seconds give the tips different speeds.
        label->runAction(CCMoveBy::create(static_cast<float>(GameRandom::below(20) + 5),
                                          CCPoint(-(2 * width + winSize.width), 0)));
    }
    nextTip += n;
}

CCLabelTTF* BattleSkillLayer::textAddOutline(const char* text, const char* font, float size,
                                             const ccColor3B& colour, float width) {
    CCLabelTTF* base = CCLabelTTF::create(text, font, size);
    base->setColor(ccc3(0, 0, 0));
    const CCSize s = base->getContentSize();
    // The coloured text sits one width to the right of the base. Seen from there, the base is the
    // outline's left side and the three copies are its right, upper and lower sides. With a width
    // of 3 each lies 3 away from the colour.
    const CCPoint places[3] = {CCPoint(s.width / 2 + 2 * width, s.height / 2),
                               CCPoint(s.width / 2 + width, s.height / 2 + width),
                               CCPoint(s.width / 2 + width, s.height / 2 - width)};
    for (const CCPoint& place : places) {
        CCLabelTTF* copy = CCLabelTTF::create(text, font, size);
        copy->setColor(ccc3(0, 0, 0));
        copy->setPosition(place);
        base->addChild(copy);
    }
    // Added last, so it is drawn above the black copies.
    CCLabelTTF* top = CCLabelTTF::create(text, font, size);
    top->setColor(colour);
    top->setPosition(CCPoint(s.width / 2 + width, s.height / 2));
    base->addChild(top);
    return base;
}

// Switches the tips on or off for the running fight. battleEnd stores the result for later fights.
void BattleSkillLayer::topButtonCallBack(CCObject*, unsigned int*) {
    if (!tipsOff) {
        if (tipsButton)
            tipsButton->setBackgroundSpriteForState(CCScale9Sprite::createWithSpriteFrameName(kTipsOffFrame),
                                                    CCControlStateNormal);
        tipsOff = true;
        if (tipsContainer) removeTips();
        return;
    }
    if (tipsButton)
        tipsButton->setBackgroundSpriteForState(CCScale9Sprite::createWithSpriteFrameName(kTipsOnFrame),
                                                CCControlStateNormal);
    tipsOff = false;
    // A container that already exists means that tips are set up, so a second timer start is
    // avoided.
    if (!tipsContainer) {
        tipsContainer = CCNode::create();
        addChild(tipsContainer, kTipsZ);
        startTopRolling();
    }
}

void BattleSkillLayer::pauseButtonCallBack(CCObject*, unsigned int*) {
    if (BattleSceneLayer* scene = BattleSceneLayer::existing()) scene->pauseBattle();
}
