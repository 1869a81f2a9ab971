/*
 * Builds the screen for a fight's outcome, stores the reply's gains in the cached login data and
 * leads the player out. init picks the screen, then updates the cache; on a win the rest is driven
 * by actions: stars fly in, each landing is counted in starsLanded, and the landing that completes
 * the count fills the reward slots. A button computes a route from routingFight and hands it to
 * leave, which clears the battle scene, pops it and posts the route. A win with an upgrade takes
 * one more step, the level-up panel, before leave is reached.
 */
#include "BattleFinish.h"

#include "AnalyticsReporter.h"
#include "BattleFightPort.h"
#include "BattleSceneLayer.h"
#include "LevelUpPanel.h"
#include "NewbieguideLayer.h"
#include "RewardMerge.h"
#include "SceneFiles.h"
#include "ShareLayer.h"
#include "SoundUtil.h"
#include "Utils.h"
#include "WzHeroSprite.h"
#include "WzMaskLayer.h"
#include "WzMaterialScaleSrpite.h"
#include "WzModel.h"
#include "WzModelCenter.h"
#include "WzWeaponSrpite.h"
#include "equips_equips.h"
#include "items_items.h"
#include "platform/CCCommon.h"
#include "CCDirector.h"
#include "support/CCPointExtension.h"
#include "actions/CCActionInstant.h"
#include "actions/CCActionInterval.h"
#include "dragonbones/Cocos2dxFactory.h"
#include "sprite_nodes/CCSprite.h"
#include "support/CCNotificationCenter.h"
#include "touch_dispatcher/CCTouchDispatcher.h"

#include <string>

using namespace cocos2d;
using namespace cocos2d::extension;

namespace {

constexpr int kCampaign = 1;
constexpr int kChallenge = 2;
constexpr int kRaid = 3;
constexpr const char* kMapMusic = "bg/map_fight.mp3";
// Offsets from a star's resting place, not positions: the first star starts 143 to the left of its
// place and 60 above it, and flies down to it.
const CCPoint kStarStarts[3] = {CCPoint(-143, 60), CCPoint(0, 100), CCPoint(143, 60)};

}  // namespace

// Reads what the routing and the analytics need from the battle scene now, because leave clears
// that scene. Without a scene the header's defaults stand. The raid friend comes from the hero
// layer's kept reply, so a fight without one leaves raidReply false and raidFriend 0.
BattleFinish::BattleFinish(const EndFightResp& reply, bool wasDecoded) : decoded(wasDecoded) {
    result = std::make_unique<EndFightResp>();
    result->CopyFrom(reply);
    if (BattleSceneLayer* scene = BattleSceneLayer::existing()) {
        battleType = scene->getBattleType();
        sceneId = scene->getSceneId();
        const scenes_scenes& row = scene->getSceneRecord();
        stageId = row.id;
        stageType = row.type;
        chapter = row.chapter;
        stage = row.stage;
        StartRobResp* rob = scene->getHeroLayer() ? scene->getHeroLayer()->getPvpResp() : nullptr;
        raidReply = rob != nullptr;
        raidFriend = rob ? rob->friendcharid() : 0;
    }
}

// Judges the guide status as it is cached when the layer dies, thus after updateData or
// updateLoseData may have changed it. The post therefore comes after those of leave, which holds a
// reference until its own are done.
BattleFinish::~BattleFinish() {
    LoginResp* login = WzModelCenter::getSingleton()->getLoginInfo();
    if (login && ResultRouting::postsNewGuide(login->characters().guidestatus()))
        CCNotificationCenter::sharedNotificationCenter()->postNotification(ResultRouting::kNewGuide, nullptr);
}

BattleFinish* BattleFinish::create(EndFightResp* reply, bool wasDecoded) {
    if (!reply) return nullptr;
    BattleFinish* layer = new BattleFinish(*reply, wasDecoded);
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

int BattleFinish::fightType() const {
    // An undecoded reply has no type of its own; the battle scene knows the fight's.
    return result->has_fighttype() ? static_cast<int>(result->fighttype()) : battleType;
}

// The screen is built before the cache is updated, so the init...CCBI methods still see the player
// as he was before this fight. The actions they start run on later frames and find the updated
// data.
bool BattleFinish::init() {
    if (!result || !WzLayer::init()) return false;
    touchPriority = kTouchPriority;
    setTouchPriority(kTouchPriority);
    setTouchEnabled(true);
    if (WzMaskLayer* mask = WzMaskLayer::createMaskWithColor(ccc4(0, 0, 0, 125))) {
        mask->setPosition(CCPointZero);
        addChild(mask);
    }
    const int type = fightType();
    // A campaign fight on stage row 12 is reported as "12", a challenge by its scene id. Every
    // other type, the tutorial included, uses raidFriend, which is 0 without a raid reply.
    const std::string levelId = std::to_string(type == kCampaign    ? stageId
                                               : type == kChallenge ? sceneId
                                                                    : raidFriend);
    // An undecoded reply falls to the lose branch whatever its won field says, and skips both
    // update methods and the energy counters below.
    if (decoded && result->won()) {
        if (type == kChallenge) {
            initSosWinCCBI();
        } else {
            initWinCCBI();
        }
        updateData();
        playSound("ui/win.mp3", false);
        wzplatform::AnalyticsReporter::shared().levelComplete(levelId);
    } else {
        initLoseCCBI();
        if (decoded) updateLoseData();
        playSound("ui/lose.mp3", false);
        wzplatform::AnalyticsReporter::shared().levelFail(levelId, kLostReason);
    }
    stopBGSound(true);
    // Observers run inside this call, so it comes after the character data is stored. The energy
    // counters are written after it.
    CCNotificationCenter::sharedNotificationCenter()->postNotification(kBattleData, nullptr);
    if (decoded) {
        if (LoginResp* login = WzModelCenter::getSingleton()->getLoginInfo()) {
            if (result->has_energycounter()) login->set_energycounter(result->energycounter());
            if (result->has_robenergycounter()) login->set_robenergycounter(result->robenergycounter());
        }
    }
    return true;
}

// False also when the file loads but has no child tagged kPanelTag. The picture is then on screen,
// yet panel is null, and the callers return before they wire buttons or touch a slot.
bool BattleFinish::readScene(const char* file) {
    sceneRoot = scenefiles::read(file, this);
    if (!sceneRoot) return false;
    sceneRoot->setPosition(designOffset);
    addChild(sceneRoot);
    panel = sceneRoot->getChildByTag(kPanelTag);
    return panel != nullptr;
}

void BattleFinish::initWinCCBI() {
    if (!readScene(kWinScene)) return;
    // Lower numbers are asked first by the touch dispatcher: at -20 the button gets a touch before
    // this layer, at -19, swallows it.
    scenefiles::button(panel, 1, touchPriority - 1, this,
                       cccontrol_selector(BattleFinish::goOnButtonCallBack));
    scenefiles::button(panel, 2, touchPriority - 1, this,
                       cccontrol_selector(BattleFinish::shareWeiboButtonCallBack));
    // A raid pays in robcoin: the nodes of the other rewards go, a coin picture takes the height
    // of node 22, and label 8, which shows gold in a campaign, is moved and shows the coins
    // instead.
    if (fightType() == kRaid) {
        for (int tag : {7, 20, 21}) panel->removeChildByTag(tag, true);
        if (CCNode* place = panel->getChildByTag(22)) {
            const float y = place->getPositionY();
            panel->removeChild(place, true);
            if (CCSprite* coin = CCSprite::createWithSpriteFrameName("heart_coin.png")) {
                coin->setPosition(CCPoint(203, y));
                panel->addChild(coin);
            }
        }
        if (CCNode* label = panel->getChildByTag(8)) {
            scenefiles::setText(label, scenefiles::number(result->robcoin()));
            label->setPositionX(245);
        }
    } else {
        scenefiles::setText(panel->getChildByTag(7), scenefiles::number(result->exp()));
        scenefiles::setText(panel->getChildByTag(8), scenefiles::number(result->gold()));
    }
    // The slots are hidden, not removed, because fillRewards later reads their positions to place
    // the icons.
    for (int tag = 9; tag <= 16; ++tag)
        if (CCNode* slot = panel->getChildByTag(tag)) slot->setVisible(false);
    // Both values are set before the stars fly, since the last landing calls fillRewards, which
    // walks tags 9 to 16 from them.
    rewardFirstTag = 9;
    rewardSlots = 8;
    flyStars(4);
    LoginResp* login = WzModelCenter::getSingleton()->getLoginInfo();
    // This is the status from before the win, as updateData has not run yet. The guide layer
    // belongs to the battle scene, so its position needs designOffset added by hand, whereas the
    // panel gets it through sceneRoot.
    if (login && login->characters().guidestatus() == 5) {
        if (BattleSceneLayer* scene = BattleSceneLayer::existing())
            scene->addGuideLayer(10, designOffset.x + 606.8f, designOffset.y + 51.8f);
    }
}

void BattleFinish::initSosWinCCBI() {
    if (!readScene(kSosWinScene)) return;
    scenefiles::button(panel, 1, touchPriority - 1, this,
                       cccontrol_selector(BattleFinish::goOnButtonCallBack));
    scenefiles::button(panel, 2, touchPriority - 1, this,
                       cccontrol_selector(BattleFinish::shareWeiboButtonCallBack));
    scenefiles::setText(panel->getChildByTag(7), scenefiles::number(result->exp()));
    // A challenge shows one kind of prize, with gold taking precedence over lancoin. Gold keeps
    // node 10 and lancoin node 9 beside the shared amount label 8; the item slots 11 to 14 go in
    // both cases. With neither, the amount goes and the slots stay for fillRewards, which the
    // stars tagged from 15 set off.
    if (result->gold() != 0) {
        scenefiles::setText(panel->getChildByTag(8), scenefiles::number(result->gold()));
        for (int tag : {9, 11, 12, 13, 14}) panel->removeChildByTag(tag, true);
    } else if (result->lancoin() != 0) {
        scenefiles::setText(panel->getChildByTag(8), scenefiles::number(result->lancoin()));
        for (int tag : {10, 11, 12, 13, 14}) panel->removeChildByTag(tag, true);
    } else {
        for (int tag : {8, 9, 10}) panel->removeChildByTag(tag, true);
        for (int tag = 11; tag <= 14; ++tag)
            if (CCNode* slot = panel->getChildByTag(tag)) slot->setVisible(false);
        rewardFirstTag = 11;
        rewardSlots = 4;
        flyStars(15);
    }
}

void BattleFinish::initLoseCCBI() {
    if (!readScene(kLoseScene)) return;
    scenefiles::button(panel, 1, touchPriority - 1, this,
                       cccontrol_selector(BattleFinish::loseGoOnButtonCallBack));
    scenefiles::button(panel, 2, touchPriority - 1, this,
                       cccontrol_selector(BattleFinish::loseTryButtonCallBack));
}

// Handles the nodes firstTag to firstTag + 2. With star() at 2, the first two fly and the third is
// removed. Star k waits 0.2 * k seconds, fades in for 0.2 and falls for 0.3, so the second lands
// after 0.7 seconds.
void BattleFinish::flyStars(int firstTag) {
    for (int k = 0; k < 3; ++k) {
        CCNode* star = panel->getChildByTag(firstTag + k);
        if (!star) continue;
        if (k >= result->star()) {
            panel->removeChild(star, true);
            continue;
        }
        // Read before the star is moved to its start: CCMoveTo needs the resting place as its
        // absolute target.
        const CCPoint place = star->getPosition();
        star->setScale(2.0f);
        star->setVisible(true);
        star->setPosition(ccpAdd(place, kStarStarts[k]));
        CCArray* steps = CCArray::create();
        if (k > 0) steps->addObject(CCDelayTime::create(0.2f * k));
        steps->addObject(CCFadeIn::create(0.2f));
        steps->addObject(
            CCSpawn::createWithTwoActions(CCScaleTo::create(0.3f, 1.0f), CCMoveTo::create(0.3f, place)));
        steps->addObject(CCCallFuncN::create(this, callfuncN_selector(BattleFinish::starDownSound)));
        star->runAction(CCSequence::create(steps));
    }
}

void BattleFinish::starDownSound(CCNode*) {
    playSound("ui/star.mp3", false);
    // Stars land one after another, so the rewards appear with the last one. The equality makes
    // this happen on a single landing.
    if (++starsLanded == result->star()) fillRewards();
}

// Replaces slot i by the icon of award i. A slot beyond the awards is removed, and awards beyond
// rewardSlots are not shown, though updateData still stores them. panel has to be checked because
// it is cleared when the player goes on to the level-up panel.
void BattleFinish::fillRewards() {
    if (!panel) return;
    for (int i = 0; i < rewardSlots; ++i) {
        CCNode* slot = panel->getChildByTag(rewardFirstTag + i);
        if (!slot) continue;
        if (i >= result->bagitemawards_size()) {
            panel->removeChild(slot, true);
            continue;
        }
        const Award& award = result->bagitemawards(i);
        CCNode* icon = nullptr;
        if (award.awardtype() == AWARD_ROBOT_FRAGMENT) {
            items_items item = items_items::findDataById(award.itemaward().itemid());
            icon = WzHeroSprite::createFragmentHeroIcon(&item, award.awardnum(), false);
        } else if (award.awardtype() == AWARD_ENHANCE_MATERIAL) {
            items_items item = items_items::findDataById(award.itemaward().itemid());
            icon = WzMaterialScaleSrpite::createMaterialIcon(&item, award.awardnum(), false);
        } else if (award.awardtype() == AWARD_EQUIP) {
            equips_equips equip = equips_equips::findDataById(award.equipaward().equipid());
            icon = WzWeaponSrpite::createWeaponIcon(&equip, false);
        }
        // An award of another type, or one whose icon cannot be made, leaves its place empty: the
        // slot is removed below either way.
        if (icon) {
            // The position is taken while the slot still exists. The icon starts at four times its
            // size and hidden, so it does not cover the panel while it waits; the fourth icon, i =
            // 3, waits 0.6 seconds and then shrinks into place.
            icon->setPosition(slot->getPosition());
            icon->setScale(4.0f);
            icon->setVisible(false);
            panel->addChild(icon);
            CCArray* steps = CCArray::create();
            if (i > 0) steps->addObject(CCDelayTime::create(0.2f * i));
            steps->addObject(CCShow::create());
            steps->addObject(
                CCSpawn::createWithTwoActions(CCScaleTo::create(0.4f, 1.0f), CCFadeIn::create(0.4f)));
            steps->addObject(CCCallFuncN::create(this, callfuncN_selector(BattleFinish::equipDownSound)));
            icon->runAction(CCSequence::create(steps));
        }
        panel->removeChild(slot, true);
    }
}

void BattleFinish::equipDownSound(CCNode*) {
    playSound("ui/star.mp3", false);
}

// Runs for a decoded win. The character fields are merged first, then the awards are added to the
// bag and equipment, then the progress lists are replaced.
void BattleFinish::updateData() {
    LoginResp* login = WzModelCenter::getSingleton()->getLoginInfo();
    if (!login) return;
    // A part the reply does not carry keeps the cached one: rob and challenge ends carry no
    // campaign progress, and an empty copy would wipe the player's chapters; a character
    // field left out (the gold, say) keeps the player's.
    if (result->has_character()) WzModel::storeCarried(result->character(), login->mutable_characters());
    for (const Award& award : result->bagitemawards()) {
        // An award without its item or piece adds nothing (no empty entry is stored).
        if (award.awardtype() == AWARD_EQUIP) {
            if (!RewardMerge::addEquip(*login, award)) CCLog("results: an equipment award without its piece");
        } else if (award.awardtype() == AWARD_ENHANCE_MATERIAL || award.awardtype() == AWARD_ROBOT_FRAGMENT) {
            if (!RewardMerge::addToBag(*login, award)) {
                CCLog("results: an item award without its item");
            } else if (award.awardtype() == AWARD_ROBOT_FRAGMENT) {
                // Reported when the piece was really added, so the count follows what the player
                // has. Enhance materials are stored without a report.
                wzplatform::AnalyticsReporter::shared().itemGained("灵魂石", "合成与召唤", award.awardnum(),
                                                                   "战斗掉落");
            }
        }
    }
    // Each progress list the win carries replaces the stored one; a player always has chapter
    // 1, so an empty list is one the reply left out.
    const FightWinInfo& progress = result->wininfo();
    if (progress.chapterstatuslist_size() > 0) {
        // Compared before the assignment below overwrites the stored list: 3 stored chapters
        // against 4 in the reply make newChapter true, while equal sizes leave it false. The
        // routing reads it later.
        newChapter = login->chapterstatuslist_size() < progress.chapterstatuslist_size();
        *login->mutable_chapterstatuslist() = progress.chapterstatuslist();
    }
    if (progress.stagesstatuslist_size() > 0)
        *login->mutable_stagesstatuslist() = progress.stagesstatuslist();
}

void BattleFinish::updateLoseData() {
    LoginResp* login = WzModelCenter::getSingleton()->getLoginInfo();
    if (!login) return;
    // Only what the reply carries: a guide status or energy left out keeps the stored one.
    Characters* c = login->mutable_characters();
    if (result->has_energy()) c->set_energy(result->energy());
    if (result->has_robenergy()) c->set_robenergy(result->robenergy());
    if (result->has_character() && result->character().has_guidestatus())
        c->set_guidestatus(result->character().guidestatus());
}

// Called at the press of a button, so the guide status is the one stored from the reply and
// newChapter is already decided. Without login data the status counts as 0.
ResultRouting::Fight BattleFinish::routingFight() const {
    ResultRouting::Fight fight;
    fight.fightType = fightType();
    LoginResp* login = WzModelCenter::getSingleton()->getLoginInfo();
    fight.guideStatus = login ? login->characters().guidestatus() : 0;
    fight.stageType = stageType;
    fight.chapter = chapter;
    fight.stage = stage;
    fight.newChapter = newChapter;
    fight.raidReply = raidReply;
    fight.upgradedLevel = result->upgradeinfo().upgradedlv();
    return fight;
}

// The one way out for all exit buttons. Callers compute the route first, as it depends on members
// and cached data. mapMusicFirst decides whether the map music starts before or after the posts,
// and enterPerson adds one more post after the route's.
void BattleFinish::leave(const ResultRouting::Route& route, bool mapMusicFirst, bool enterPerson) {
    // A second press while the scene is going would pop another scene and post the route twice.
    if (left) return;
    left = true;
    // The route is computed; this layer stays alive while the scene goes and the posts run.
    retain();
    dragonBones::Cocos2dxFactory::factory()->dispose(true);
    if (BattleSceneLayer* scene = BattleSceneLayer::existing()) scene->clearBattleScene();
    // The director swaps scenes on its next frame, so the posts below still run while the battle
    // scene is the current one.
    CCDirector::sharedDirector()->popScene();
    if (mapMusicFirst) {
        stopBGSound(true);
        playBGSound(kMapMusic);
    }
    ResultRouting::post(route);
    if (enterPerson)
        CCNotificationCenter::sharedNotificationCenter()->postNotification(ResultRouting::kEnterPerson,
                                                                           nullptr);
    if (!mapMusicFirst) {
        stopBGSound(true);
        playBGSound(kMapMusic);
    }
    release();
}

void BattleFinish::goOnButtonCallBack(CCObject*, unsigned int*) {
    // Continue on an upgrade does not leave yet: it swaps the win screen for the level-up panel,
    // whose own button calls leave.
    if (result->isupgrade()) {
        // The guide's step on continue ends with its use, as a guided control's does; the
        // panel that follows is the player's.
        if (WzModelCenter::getSingleton()->guideEnabled)
            CCNotificationCenter::sharedNotificationCenter()->postNotification(
                NewbieguideLayer::kClickGuideBack);
        if (sceneRoot) sceneRoot->removeFromParentAndCleanup(true);
        // Both pointers refer to nodes just removed. panel stays null until initUpgradeCCBI sets
        // it, so nothing can reach the old one in between.
        sceneRoot = nullptr;
        panel = nullptr;
        initUpgradeCCBI();
        return;
    }
    const ResultRouting::Route route = ResultRouting::win(routingFight());
    leave(route, false, false);
}

void BattleFinish::shareWeiboButtonCallBack(CCObject*, unsigned int*) {
    // The picture is requested before the share layer is added on top of the result.
    Utils::ScreenShoot();
    playButtonSound();
    if (ShareLayer* share = ShareLayer::create()) {
        share->setPosition(CCPointZero);
        addChild(share, kShareZ);
    }
}

void BattleFinish::loseGoOnButtonCallBack(CCObject*, unsigned int*) {
    const ResultRouting::Route route = ResultRouting::lose(routingFight());
    leave(route, true, false);
}

// Takes the same losing route as loseGoOnButtonCallBack, but posts kEnterPerson after it and
// starts the map music last.
void BattleFinish::loseTryButtonCallBack(CCObject*, unsigned int*) {
    const ResultRouting::Route route = ResultRouting::lose(routingFight());
    leave(route, false, true);
}

// The panel's button is bound to this layer, so the level-up exit shares the left guard in leave
// with the others.
void BattleFinish::initUpgradeCCBI() {
    LevelUpPanel::Built built = LevelUpPanel::build(
        this, result->upgradeinfo(), cccontrol_selector(BattleFinish::upgradeGoOnButtonCallBack));
    panel = built.panel;
}

void BattleFinish::upgradeGoOnButtonCallBack(CCObject*, unsigned int*) {
    playButtonSound();
    const ResultRouting::Route route = ResultRouting::levelUp(routingFight());
    leave(route, true, false);
}

// Claiming the touch makes the dispatcher swallow it, which keeps the fight below from reacting;
// the empty handlers complete the delegate.
bool BattleFinish::ccTouchBegan(CCTouch*, CCEvent*) {
    return true;
}
void BattleFinish::ccTouchMoved(CCTouch*, CCEvent*) {}
void BattleFinish::ccTouchEnded(CCTouch*, CCEvent*) {}
void BattleFinish::ccTouchCancelled(CCTouch*, CCEvent*) {}

void BattleFinish::registerWithTouchDispatcher() {
    CCDirector::sharedDirector()->getTouchDispatcher()->addTargetedDelegate(this, touchPriority, true);
}
