/*
 * Builds hero pictures of two kinds: flat icons made of a portrait, a quality frame and marks, and
 * figures on a plate with a DragonBones armature. The creators go through made, which joins
 * construction, init and ownership. Icons drop the borrowed hero row once they are built, whereas
 * figures keep the current armature in m_armature for later control. Animation changes go through
 * play, and a timer or a COMPLETE event brings a figure back to its stand after a move. The calls
 * that steer a figure do nothing while it has no armature.
 */
#include "WzHeroSprite.h"

#include "GameRandom.h"
#include "HeroModel.h"
#include "Settings.h"
#include "StringUtil.h"
#include "heros_heros.h"
#include "iconart.h"
#include "items_items.h"
#include "dragonbones/AnimationEvent.h"
#include "dragonbones/CCDragonBones.h"
#include "label_nodes/CCLabelAtlas.h"
#include "label_nodes/CCLabelTTF.h"
#include "platform/CCCommon.h"

#include "support/CCPointExtension.h"

using namespace cocos2d;
using dragonBones::CCDragonBones;

namespace {

// Icons.
const CCPoint kLeaderPosition(0, 100);
// Distance of the level digits from the top and right edges of the icon.
const float kLevelInset = 10;
const float kRaceInsetX = 4;
const float kRaceY = 12;
const float kGradeInsetX = 30;
const float kGradeY = 25;
const float kFrameDrop = 2;
const float kIconGradeStep = 0.7f;

// Figures.
const char* const kPlateFormat = "%dstar_sign.png";
// Plate used by the row form when the hero's star count is outside 1 to 5.
const int kRowFormFallbackQuality = 5;
const char* const kNameFont = "FZLTHJW--GB1-0";
const float kNameFontSize = 24;
const CCPoint kNameOffset(22, -25);
const float kModelRaceDrop = 22;
const float kRowRaceDrop = 20;
const float kGradeDrop = 23;
const float kMarkX = 13;
const char* const kLevelFont = "Arial-BoldMT";
const float kModelLevelFontSize = 20;
const float kRowLevelFontSize = 24;
const CCPoint kLevelPosition(22, 20);
const CCPoint kFigureLeaderPosition(10, 0);
const float kFigureGradeStep = 1.0f;
// How far below the plate's lower edge the armature's own origin is placed, for the model form
// here and for the row form in the next constant.
const float kStandDrop = 160;
const float kRowDrop = 180;
// The _flag_boss value that selects the half-size armature and the smaller highlight.
const int kHalfSizeClass = 1;
const float kHalfSize = 0.5f;
const float kStillScale = 1.0f;
const float kHighlightScale = 1.08f;
const float kHalfSizeHighlightScale = 1.06f;
// Seconds between random moves. Keep it longer than kWinStep, so that a win move is back at the
// stand before the next move starts.
const float kIdlePeriod = 3.0f;
const float kCelebration = 2.0f;
const float kWinStep = 1.0f;
const char* const kAngerKey = "anger";
const char* const kAttackKey = "attack";

// On success the object is autoreleased, so the caller must retain it or add it to a parent. On
// failure it is deleted directly, since no pool holds it yet. The argument types are deduced from
// both the init pointer and the values, so the two must agree exactly: a false for bool and a
// plain int for int.
template <class T, class... Args>
T* made(T* object, bool (T::*init)(Args...), Args... args) {
    if ((object->*init)(args...)) {
        object->autorelease();
        return object;
    }
    delete object;
    return nullptr;
}

}  // namespace

std::string WzHeroSprite::defaultArmatureName() {
    return wz::Settings::instance().get(kDefaultArmatureSetting, kDefaultArmatureName);
}

// The name "knight" gives effects/knight_skeleton.xml, and atlasFile pairs it with
// effects/knight_texture.xml.
std::string WzHeroSprite::skeletonFile(const std::string& armatureName) {
    return StringUtil::Format("effects/%s_skeleton.xml", armatureName.c_str());
}

std::string WzHeroSprite::atlasFile(const std::string& armatureName) {
    return StringUtil::Format("effects/%s_texture.xml", armatureName.c_str());
}

// The armature is a child, so the node tree releases it; here the pointer is just cleared.
WzHeroSprite::~WzHeroSprite() {
    unschedule(schedule_selector(WzHeroSprite::AniChangeMoveState));
    m_armature = nullptr;
}

// Icon forms

WzHeroSprite* WzHeroSprite::createHeroIcon(heros_heros* hero, bool grey, int level, bool leader) {
    return made(new WzHeroSprite(), &WzHeroSprite::initHeroIcon, hero, grey, level, leader);
}

// A null hero still gives a valid sprite, without portrait or frame but with the leader mark and
// level digits if asked for.
bool WzHeroSprite::initHeroIcon(heros_heros* hero, bool grey, int level, bool leader) {
    if (hero) m_heroRow = hero;
    if (!CCSprite::init()) return false;
    // The portrait comes first, because the frame and the digits below are placed by this sprite's
    // content size.
    if (m_heroRow) iconart::showFile(this, "rolesmall/" + m_heroRow->_img_head);
    loadHeroIcon(grey);
    if (leader) {
        if (CCSprite* mark = iconart::frameSprite(iconart::kLeaderFrame)) {
            mark->setAnchorPoint(ccp(0, 1));
            mark->setPosition(kLeaderPosition);
            addChild(mark);
        }
    }
    // Level 0 means no digits.
    if (level != 0) {
        if (CCLabelAtlas* digits =
                CCLabelAtlas::create(StringUtil::Format("%d", level).c_str(), iconart::kLevelDigits,
                                     iconart::kLevelDigitWidth, iconart::kLevelDigitHeight, '0')) {
            // The anchor is the top right corner, so longer numbers grow to the left. On a 100 by
            // 100 icon the digits end at (90, 90).
            digits->setAnchorPoint(ccp(1, 1));
            digits->setPosition(
                ccp(getContentSize().width - kLevelInset, getContentSize().height - kLevelInset));
            addChild(digits);
        }
    }
    // The row is borrowed for the build only. Clearing the pointer keeps the sprite from reading a
    // row its owner may have freed since.
    m_heroRow = nullptr;
    return true;
}

WzHeroSprite* WzHeroSprite::createBattleHeroIcon(heros_heros* hero, int level) {
    return made(new WzHeroSprite(), &WzHeroSprite::initBattleHeroIcon, hero, level);
}

// Works like initHeroIcon, but is never grey, has no leader mark and writes level 0 as a digit
// instead of leaving it out.
bool WzHeroSprite::initBattleHeroIcon(heros_heros* hero, int level) {
    if (hero) m_heroRow = hero;
    if (!CCSprite::init()) return false;
    if (m_heroRow) iconart::showFile(this, "rolesmall/" + m_heroRow->_img_head);
    loadHeroIcon(false);
    if (CCLabelAtlas* digits =
            CCLabelAtlas::create(StringUtil::Format("%d", level).c_str(), iconart::kLevelDigits,
                                 iconart::kLevelDigitWidth, iconart::kLevelDigitHeight, '0')) {
        digits->setAnchorPoint(ccp(1, 1));
        digits->setPosition(ccp(getContentSize().width - kLevelInset, getContentSize().height - kLevelInset));
        addChild(digits);
    }
    m_heroRow = nullptr;
    return true;
}

WzHeroSprite* WzHeroSprite::createFragmentHeroIcon(items_items* item, int count, bool grey) {
    return made(new WzHeroSprite(), &WzHeroSprite::initFragmentHeroIcon, item, count, grey);
}

bool WzHeroSprite::initFragmentHeroIcon(items_items* item, int count, bool grey) {
    if (!CCSprite::init()) return false;
    // Without an item the result is an empty sprite and not a failure, so the creator still
    // returns an object.
    if (!item) return true;
    // The portrait is mirrored once it has been shown. The flip affects this sprite's own picture
    // and not the children added below.
    if (iconart::showFile(this, "rolesmall/" + item->icon)) setFlipX(true);
    const CCSize size = getContentSize();
    if (CCSprite* mark = iconart::frameSprite(iconart::kFragmentFrame)) {
        mark->setPosition(ccp(size.width / 2, size.height / 2));
        // Colour does not pass down to child sprites by default, so each piece is tinted on its
        // own here and below.
        if (grey) mark->setColor(iconart::kItemGrey);
        addChild(mark);
    }
    CCSprite* frame = iconart::frameSprite(iconart::heroQualityFrame(item->star));
    // The race mark and the count badge are children of the frame, so without a frame neither
    // appears.
    if (frame) {
        if (CCSprite* race = iconart::frameSprite(iconart::raceMarkFrame(item->race))) {
            race->setAnchorPoint(ccp(1, 0));
            race->setPosition(ccp(frame->getContentSize().width - kRaceInsetX, kRaceY));
            if (grey) race->setColor(iconart::kItemGrey);
            frame->addChild(race, 0, iconart::kRaceTag);
        }
        frame->setPosition(ccp(size.width / 2, size.height / 2 - kFrameDrop));
        addChild(frame, 0, iconart::kFrameTag);
        // A count of 0 shows no badge.
        if (count != 0) {
            if (CCSprite* badge = iconart::fileSprite(iconart::kCountBadge)) {
                badge->setAnchorPoint(ccp(1, 1));
                badge->setPosition(iconart::kBadgePosition);
                if (CCLabelTTF* number = iconart::countLabel(count)) {
                    number->setPosition(
                        ccp(badge->getContentSize().width / 2, badge->getContentSize().height / 2));
                    badge->addChild(number);
                }
                if (grey) badge->setColor(iconart::kItemGrey);
                frame->addChild(badge);
            }
        }
        if (grey) frame->setColor(iconart::kItemGrey);
    }
    if (grey) setColor(iconart::kItemGrey);
    return true;
}

// Reads m_heroRow, so the calling init must set it before and may clear it only afterwards.
void WzHeroSprite::loadHeroIcon(bool grey) {
    if (!m_heroRow) return;
    CCSprite* frame = iconart::frameSprite(iconart::heroQualityFrame(m_heroRow->_star));
    // Without a frame there is no place for the race mark or grade, and only the portrait can be
    // tinted.
    if (!frame) {
        if (grey) setColor(iconart::kPortraitGrey);
        return;
    }
    CCSprite* race = getRaceByHero(m_heroRow);
    if (race) {
        race->setAnchorPoint(ccp(1, 0));
        race->setPosition(ccp(frame->getContentSize().width - kRaceInsetX, kRaceY));
        frame->addChild(race, 0, iconart::kRaceTag);
    }
    // The grade needs a race mark, since both take nearly the same corner and are handed to
    // iconart::alternate as a pair. On a 100 wide frame the race mark ends at x 96 and the grade
    // starts at x 70.
    if (m_heroRow->_evo_state >= 10 && race) {
        if (CCLabelTTF* grade = iconart::gradeLabel(m_heroRow->_evo_state)) {
            grade->setAnchorPoint(ccp(0, 0.5f));
            grade->setPosition(ccp(frame->getContentSize().width - kGradeInsetX, kGradeY));
            frame->addChild(grade);
            iconart::alternate(race, grade, kIconGradeStep);
        }
    }
    frame->setPosition(ccp(getContentSize().width / 2, getContentSize().height / 2 - kFrameDrop));
    addChild(frame, 0, iconart::kFrameTag);
    if (grey) {
        setColor(iconart::kPortraitGrey);
        frame->setColor(iconart::kPortraitGrey);
        if (race) race->setColor(iconart::kPortraitGrey);
    }
}

// Gives null for a null hero, and callers test the result before they place it.
CCSprite* WzHeroSprite::getRaceByHero(heros_heros* hero) {
    return hero ? iconart::frameSprite(iconart::raceMarkFrame(hero->_race)) : nullptr;
}

// Opacity does not reach children by default, so it is passed on by tag, first to the frame and
// then to the race mark, which is the frame's child and not this sprite's. A cast of a null child
// gives null, so a frame without a race mark is fine.
void WzHeroSprite::setOpacity(GLubyte opacity) {
    CCSprite::setOpacity(opacity);
    CCNode* frame = getChildByTag(iconart::kFrameTag);
    if (!frame) return;
    if (auto* rgba = dynamic_cast<CCRGBAProtocol*>(frame)) rgba->setOpacity(opacity);
    if (auto* race = dynamic_cast<CCRGBAProtocol*>(frame->getChildByTag(iconart::kRaceTag)))
        race->setOpacity(opacity);
}

// Figure forms

WzHeroSprite* WzHeroSprite::createHeroSprite(HeroModel* model, bool still, bool celebrate) {
    return made(new WzHeroSprite(), &WzHeroSprite::initHeroSprite, model, still, celebrate);
}

// The plate is shown first because the marks, the name and the armature are all placed from the
// resulting content size. A null model gives an empty sprite and still counts as success.
bool WzHeroSprite::initHeroSprite(HeroModel* model, bool still, bool celebrate) {
    if (model) m_heroModel = model;
    if (!CCSprite::init()) return false;
    if (!m_heroModel) return true;
    heros_heros& row = m_heroModel->getHeroRecord();
    // Other star counts show no plate here, unlike the row form, which falls back to a fixed one.
    if (row._star >= 1 && row._star <= 5)
        iconart::showFrame(this, StringUtil::Format(kPlateFormat, row._star).c_str());
    const CCSize size = getContentSize();
    CCSprite* race = getRaceByHero(&row);
    if (race) {
        race->setAnchorPoint(ccp(0, 0.5f));
        race->setPosition(ccp(kMarkX, size.height / 2 - kModelRaceDrop));
        addChild(race);
    }
    if (row._evo_state >= 10) {
        CCLabelTTF* grade = iconart::gradeLabel(row._evo_state);
        if (grade) {
            grade->setAnchorPoint(ccp(0, 0.5f));
            grade->setPosition(ccp(kMarkX, size.height / 2 - kGradeDrop));
            addChild(grade);
        }
        // The race mark and the grade start at the same x, 22 and 23 below the middle, so they
        // would overlap if both were shown together.
        iconart::alternate(race, grade, kFigureGradeStep);
    }
    if (CCLabelTTF* name = CCLabelTTF::create(row._name.c_str(), kNameFont, kNameFontSize)) {
        name->setPosition(ccp(size.width / 2 + kNameOffset.x, size.height / 2 + kNameOffset.y));
        addChild(name);
    }
    // Must come before the celebration below, because play does nothing until there is an
    // armature.
    loadStandHeroSprite(row._id, still);
    // Without a network record the label reads LV0 and no leader mark is added.
    const Robot* robot = m_heroModel->getRobotNet() ? &m_heroModel->getRobotNet()->robot() : nullptr;
    const int level = robot ? robot->level() : 0;
    if (CCLabelTTF* label =
            CCLabelTTF::create(StringUtil::Format("LV%d", level).c_str(), kLevelFont, kModelLevelFontSize)) {
        label->setAnchorPoint(ccp(0, 0.5f));
        label->setPosition(kLevelPosition);
        addChild(label);
    }
    if (robot && robot->isleader()) {
        if (CCSprite* mark = iconart::frameSprite(iconart::kLeaderFrame)) {
            mark->setAnchorPoint(ccp(0, 1));
            mark->setPosition(kFigureLeaderPosition);
            addChild(mark);
        }
    }
    if (celebrate) {
        play(kWin);
        // Dropping an earlier timer first makes the 2 s count from now.
        unschedule(schedule_selector(WzHeroSprite::AniStand));
        scheduleOnce(schedule_selector(WzHeroSprite::AniStand), kCelebration);
    }
    return true;
}

WzHeroSprite* WzHeroSprite::createHeroSprite(heros_heros& hero, int level) {
    // The types are spelled out because deduction would read the row as a value from the argument
    // and as a reference from the init pointer. This way the row is passed by reference and not
    // copied.
    return made<WzHeroSprite, heros_heros&, int>(new WzHeroSprite(), &WzHeroSprite::initHeroSPrite, hero,
                                                 level);
}

bool WzHeroSprite::initHeroSPrite(heros_heros& hero, int level) {
    if (!CCSprite::init()) return false;
    // Star 3 gives 3star_sign.png; star 0 or 7 gives 5star_sign.png.
    const int quality = hero._star >= 1 && hero._star <= 5 ? hero._star : kRowFormFallbackQuality;
    iconart::showFrame(this, StringUtil::Format(kPlateFormat, quality).c_str());
    const CCSize size = getContentSize();
    if (CCSprite* race = getRaceByHero(&hero)) {
        race->setAnchorPoint(ccp(0, 0.5f));
        race->setPosition(ccp(kMarkX, size.height / 2 - kRowRaceDrop));
        addChild(race);
    }
    if (CCLabelTTF* name = CCLabelTTF::create(hero._name.c_str(), kNameFont, kNameFontSize)) {
        name->setPosition(ccp(size.width / 2 + kNameOffset.x, size.height / 2 + kNameOffset.y));
        addChild(name);
    }
    loadHeroSprite(hero);
    if (CCLabelTTF* label =
            CCLabelTTF::create(StringUtil::Format("LV%d", level).c_str(), kLevelFont, kRowLevelFontSize)) {
        label->setAnchorPoint(ccp(0, 0.5f));
        label->setPosition(kLevelPosition);
        addChild(label);
    }
    return true;
}

// One name serves both file paths and both name arguments of create. A hero without _img_atk takes
// the default armature. The result can be null, which both loaders test.
CCDragonBones* WzHeroSprite::makeArmature(heros_heros& row) {
    const std::string name = row._img_atk.empty() ? defaultArmatureName() : row._img_atk;
    const std::string skeleton = skeletonFile(name);
    const std::string atlas = atlasFile(name);
    CCLog("%s>>>>>>>>>>>>>>%s", skeleton.c_str(), atlas.c_str());
    return CCDragonBones::create(skeleton, atlas, name, name, "");
}

void WzHeroSprite::loadStandHeroSprite(int heroId, bool still) {
    // Remembered so that setStatusStandorStatic can look up the hero's size class later.
    m_heroId = heroId;
    heros_heros row = heros_heros::findDataById(heroId);
    CCDragonBones* armature = makeArmature(row);
    if (!armature) return;
    // The old armature goes only after the new one exists, so a failed load leaves the current
    // figure in place.
    if (m_armature && m_armature != armature) m_armature->removeFromParentAndCleanup(true);
    m_armature = armature;
    armature->setPosition(ccp(getContentSize().width / 2, -kStandDrop));
    // A negative x scale mirrors the figure; the half-size case below keeps the minus sign for the
    // same reason.
    armature->setScaleX(-1);
    armature->gotoAndPlay(kStand);
    // The stand is started before the stop, so that the figure freezes in that animation.
    if (still) armature->stop();
    addChild(armature);
    if (row._flag_boss == kHalfSizeClass) {
        armature->setScaleX(-kHalfSize);
        armature->setScaleY(kHalfSize);
    }
}

// Works from the row it is given, without a lookup by id. The figure sits 180 below the plate's
// edge instead of 160, and there is no still option.
void WzHeroSprite::loadHeroSprite(heros_heros hero) {
    CCDragonBones* armature = makeArmature(hero);
    if (!armature) return;
    if (m_armature && m_armature != armature) m_armature->removeFromParentAndCleanup(true);
    m_armature = armature;
    const CCPoint position(getContentSize().width / 2, -kRowDrop);
    armature->setPosition(position);
    armature->setScaleX(-1);
    armature->gotoAndPlay(kStand);
    addChild(armature);
    if (hero._flag_boss == kHalfSizeClass) {
        armature->setPosition(position);
        armature->setScaleX(-kHalfSize);
        armature->setScaleY(kHalfSize);
    }
}

// Action takes precedence over still and starts one random move at once. Otherwise still freezes
// the armature at scale 1, and the remaining case plays the stand and enlarges the sprite.
void WzHeroSprite::setStatusStandorStatic(bool still, bool action) {
    if (!m_armature) return;
    if (action) {
        m_armature->stopAllActions();
        AniChangeMoveState();
    } else if (still) {
        m_armature->stop();
        setScale(kStillScale);
    } else {
        heros_heros row = heros_heros::findDataById(m_heroId);
        play(kStand);
        // This scales the whole sprite, plate and labels included, on top of the armature's own
        // scale: a half-size figure ends at 0.5 × 1.06 = 0.53.
        setScale(row._flag_boss == kHalfSizeClass ? kHalfSizeHighlightScale : kHighlightScale);
    }
}

// The first move comes one full period after switching on. Switching off ends the repeating timer,
// but not a pending AniStand or the COMPLETE listeners, so a move already begun can still lead
// back to the stand.
void WzHeroSprite::FollowTimeAni(bool on) {
    if (!m_armature) return;
    if (on) {
        schedule(schedule_selector(WzHeroSprite::AniChangeMoveState), kIdlePeriod);
    } else {
        m_armature->stopAllActions();
        unschedule(schedule_selector(WzHeroSprite::AniChangeMoveState));
    }
}

void WzHeroSprite::AniChangeMoveState(float) {
    if (!m_armature) return;
    // The remainder picks the move: 8 gives 2 and the win, 7 gives 1 and anger, 9 gives 0 and the
    // attack. The win is ended by a timer, the other two by their COMPLETE event.
    switch (GameRandom::next() % 3) {
        case 2:
            play(kWin);
            unschedule(schedule_selector(WzHeroSprite::AniStand));
            scheduleOnce(schedule_selector(WzHeroSprite::AniStand), kWinStep);
            break;
        case 1:
            play(kAnger);
            m_armature->addEventListener(dragonBones::AnimationEvent::COMPLETE, kAngerKey, this,
                                         callfuncND_selector(WzHeroSprite::AniEnd));
            break;
        default:
            play(kAttack);
            m_armature->addEventListener(dragonBones::AnimationEvent::COMPLETE, kAttackKey, this,
                                         callfuncND_selector(WzHeroSprite::AniEnd));
            break;
    }
}

void WzHeroSprite::AniStand(float) {
    // Clears a pending timer as well when this is called directly, so the stand is not restarted a
    // moment later.
    unschedule(schedule_selector(WzHeroSprite::AniStand));
    play(kStand);
}

// The two unused parameters are there because callfuncND_selector requires this signature.
void WzHeroSprite::AniEnd(CCNode*, void*) {
    play(kStand);
}

// The null test lets timers and events arrive without harm when no armature could be loaded.
void WzHeroSprite::play(const char* animation) {
    if (m_armature) m_armature->gotoAndPlay(animation);
}
