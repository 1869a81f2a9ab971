/*
 * Builds and runs the hero reveal. create calls initInfo, which puts the layer into the root
 * layer's tip container, loads the sprite sheets, reads the hero's row and lays out the pieces,
 * leaving the animated figure to loadHero. Pieces whose art cannot be made are left out and the
 * rest is still shown. The layer stays until a touch reaches ccTouchBegan, which empties the tip
 * container.
 */
#include "CCNewHeroAniLayer.h"

#include "RootLayer.h"
#include "SoundUtil.h"
#include "StringUtil.h"
#include "WzHeroSprite.h"
#include "heros_heros.h"
#include "personui.h"
#include "skills_skills.h"
#include "CCDirector.h"
#include "actions/CCActionInterval.h"
#include "dragonbones/CCDragonBones.h"
#include "label_nodes/CCLabelTTF.h"
#include "particle_nodes/CCParticleSystemQuad.h"
#include "platform/CCCommon.h"
#include "sprite_nodes/CCSprite.h"
#include "sprite_nodes/CCSpriteFrameCache.h"
#include "touch_dispatcher/CCTouchDispatcher.h"

using namespace cocos2d;
using dragonBones::CCDragonBones;

namespace {
const char* const kWho = "CCNewHeroAniLayer";

// A stat icon with its caption on the left and its value on the right.
void addStat(CCNode* parent, const char* frame, const char* caption, int value, const CCPoint& at) {
    CCSprite* icon = personui::frameSprite(frame, kWho);
    if (!icon) return;
    const CCSize s = icon->getContentSize();
    CCLabelTTF* c = personui::label(caption, personui::kFont, 24);
    c->setAnchorPoint(CCPoint(1, 0.5f));
    c->setPosition(CCPoint(-5, s.height / 2));
    icon->addChild(c);
    CCLabelTTF* v = personui::label(StringUtil::Format("%d", value), personui::kNumberFont, 24);
    v->setAnchorPoint(CCPoint(0, 0.5f));
    v->setPosition(CCPoint(s.width + 5, s.height / 2));
    icon->addChild(v);
    icon->setPosition(at);
    parent->addChild(icon, 30);
}
}  // namespace

CCNewHeroAniLayer* CCNewHeroAniLayer::create(int heroId, int kind) {
    auto* layer = new CCNewHeroAniLayer();
    if (layer->initInfo(heroId, kind)) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

CCNewHeroAniLayer::~CCNewHeroAniLayer() {
    // Only the reveal's own sheet leaves the frame cache; the person sheet, also loaded by
    // initInfo, stays there.
    CCSpriteFrameCache::sharedSpriteFrameCache()->removeSpriteFramesFromFile(kShowSheet);
}

int CCNewHeroAniLayer::basePower(int atk, int hp, int spd) {
    // Both divisions drop their fraction: atk 120, hp 1055 and spd 100 give 120 + 105 + 166 = 391.
    return atk + hp / 10 + static_cast<int>(static_cast<float>(spd) / 0.6f);
}

float CCNewHeroAniLayer::starX(float centreX, int n, int k) {
    // Stars stand 25 apart and the row is centred as a whole: around 480, three stars fall at 455,
    // 480 and 505, two at 467.5 and 492.5.
    return centreX - 12.5f * (n - 1) + 25.0f * k;
}

bool CCNewHeroAniLayer::initInfo(int heroId, int kind) {
    if (!WzLayer::init()) return false;
    RootLayer::getInstance()->addTipDialog(this, false, 0);
    // WzLayer::init has set the priority to 1, so this must follow it. The field goes first
    // because registerWithTouchDispatcher reads it, and setTouchPriority may register the layer
    // again at once.
    touchPriority = kTouchPriority;
    setTouchPriority(kTouchPriority);
    setTouchEnabled(true);
    CCSpriteFrameCache* cache = CCSpriteFrameCache::sharedSpriteFrameCache();
    // Both sheets must be in the cache before the sprites below ask for their frames by name.
    cache->addSpriteFramesWithFile(kShowSheet);
    cache->addSpriteFramesWithFile(kPersonSheet);
    const float W = winSize.width;
    const float H = winSize.height;

    background = personui::fileSprite("person/show_bg.png", kWho);
    if (background) {
        background->setPosition(visibleCenter);
        addChild(background);
    }
    heros_heros row = heros_heros::findDataById(heroId);
    // A missing row is only logged; the layout carries on with the record as returned.
    if (row._id == kRecordNotFound) CCLog("%s: hero %d has no row; shown without its figures", kWho, heroId);
    if (CCParticleSystemQuad* ring = CCParticleSystemQuad::create("person/show_circle.plist")) {
        ring->setPosition(CCPoint(W / 2, 0));
        addChild(ring);
    }
    CCSprite* title = personui::frameSprite(kind == kNewHeroKind ? "show_text2.png" : "show_text.png", kWho);
    // The power, level, stats and skill are shown for every kind except kNewHeroKind, which gets
    // just its own title picture.
    if (kind != kNewHeroKind) {
        if (CCSprite* sign = personui::frameSprite("battle_text.png", kWho)) {
            sign->setAnchorPoint(CCPoint(0, 0.5f));
            const CCSize s = sign->getContentSize();
            CCLabelTTF* power = personui::label(
                StringUtil::Format("%d", basePower(row._atk_initial, row._hp_initial, row._spd_initial)),
                personui::kNumberFont, 30);
            power->setAnchorPoint(CCPoint(0, 0.5f));
            // The number is a child of the sign and starts at its right edge, so the two move as
            // one.
            power->setPosition(CCPoint(s.width, s.height / 2));
            sign->addChild(power);
            sign->setPosition(CCPoint(W / 2 + 163, 390));
            addChild(sign, 30);
        }
        CCLabelTTF* levels = personui::label(
            StringUtil::Format("LV%d/%d", row._level_begin, row._level_limit), personui::kNumberFont, 24);
        levels->setAnchorPoint(CCPoint(0, 1));
        levels->setPosition(CCPoint(W / 2 + 167, 440));
        addChild(levels, 30);
        addStat(this, "life_icon.png", "生命:", row._hp_initial, CCPoint(W / 2 + 250, 350));
        addStat(this, "attack_icon.png", "攻击:", row._atk_initial, CCPoint(W / 2 + 250, 310));
        addStat(this, "speed_icon.png", "敏捷:", row._spd_initial, CCPoint(W / 2 + 250, 270));
        CCLabelTTF* skill = personui::label("技能:", personui::kFont, 24);
        skill->setAnchorPoint(CCPoint(0, 0.5f));
        skill->setPosition(CCPoint(W / 2 + 167, 230));
        addChild(skill, 10);
        skills_skills skillRow = skills_skills::findDataById(row._skill_id);
        if (CCSprite* icon = personui::fileSprite("skill_icon/" + skillRow._icon, kWho)) {
            icon->setPosition(CCPoint(W / 2 + 267, 230));
            icon->setTag(kSkillIconTag);
            icon->setScale(0.9f);
            addChild(icon, 30);
        }
    }
    if (title) {
        title->setPosition(CCPoint(W / 2 - 2, 550));
        addChild(title);
    }
    if (CCSprite* plate = personui::frameSprite("show_name.png", kWho)) {
        plate->setPosition(CCPoint(W / 2, H / 2 - 180));
        CCLabelTTF* name = personui::label(row._name, personui::kFont, 24);
        name->setColor(ccc3(102, 16, 49));
        name->setPosition(CCPoint(plate->getContentSize().width / 2, plate->getContentSize().height / 2));
        plate->addChild(name);
        addChild(plate);
    }
    // Pulses between 1.0 and 1.4 once a second. Children of equal order draw as added, so the
    // light lies behind the platform and the stars.
    if (CCSprite* light = personui::frameSprite("friend_light.png", kWho)) {
        light->setPosition(CCPoint(W / 2, H / 2));
        light->runAction(CCRepeatForever::create(
            CCSequence::create(CCScaleTo::create(0.5f, 1.4f), CCScaleTo::create(0.5f, 1.0f), nullptr)));
        addChild(light);
    }
    if (CCSprite* platform = personui::frameSprite("show_platform.png", kWho)) {
        platform->setPosition(CCPoint(W / 2, H / 2 - 80));
        addChild(platform);
    }
    // Star counts outside 1 to 99 draw no stars, which bounds the loop against a bad row.
    const int stars = row._star > 0 && row._star < 100 ? row._star : 0;
    for (int k = 0; k < stars; ++k) {
        CCSprite* star = personui::frameSprite("person_star.png", kWho);
        // Every star uses the same frame, so if one cannot be made the others are not tried.
        if (!star) break;
        const float x = starX(W / 2, stars, k);
        CCLog("starSpr,%f", x);
        star->setPosition(CCPoint(x, H / 2 - 100));
        addChild(star);
    }
    CCLabelTTF* next = personui::label("点击继续>>", personui::kFont, 24);
    next->setColor(ccc3(220, 116, 75));
    next->setPosition(CCPoint(W / 2, 50));
    next->setTag(kContinueTag);
    addChild(next);
    loadHero(heroId);
    // The pop-in starts from nothing. The two actions run side by side and both end at scale 1,
    // the sequence after 0.25 s and the plain one after 0.3 s.
    setScale(0);
    runAction(CCScaleTo::create(0.3f, 1.0f));
    runAction(CCSequence::create(CCScaleTo::create(0.15f, 1.25f), CCScaleTo::create(0.1f, 1.0f), nullptr));
    playSound("ui/have_person.caf", false);
    return true;
}

void CCNewHeroAniLayer::loadHero(int heroId) {
    // A second call replaces the figure: the old one leaves the layer first, and the pointer is
    // cleared so that it does not dangle if the new one cannot be made.
    if (figure) {
        figure->removeFromParentAndCleanup(true);
        figure = nullptr;
    }
    heros_heros row = heros_heros::findDataById(heroId);
    // A row without an armature name falls back to the default one, from which both file names are
    // then derived.
    if (row._img_atk.empty()) row._img_atk = WzHeroSprite::defaultArmatureName();
    const std::string skeleton = WzHeroSprite::skeletonFile(row._img_atk);
    const std::string atlas = WzHeroSprite::atlasFile(row._img_atk);
    figure = CCDragonBones::create(skeleton, atlas, row._img_atk, row._img_atk, "");
    if (!figure) return;
    figure->setPosition(CCPoint(winSize.width / 2, winSize.height / 2 - 60));
    // The negative x scale mirrors the figure to face the other way.
    figure->setScaleX(-1.3f);
    figure->setScaleY(1.3f);
    figure->gotoAndPlay(WzHeroSprite::kStand);
    // Order 13 puts the figure above the pieces added at the default order and below the stats at
    // 30.
    addChild(figure, kFigureZ);
    // Bosses are drawn at half the usual size, still mirrored.
    if (row._flag_boss == 1) {
        figure->setScaleX(-0.65f);
        figure->setScaleY(0.65f);
    }
}

bool CCNewHeroAniLayer::ccTouchBegan(CCTouch*, CCEvent*) {
    retain();  // emptying the tip container may drop the last reference
    // The layer may already be off the scene when this returns, so after release() nothing here
    // may touch a member.
    RootLayer::getInstance()->removeTip();
    personui::guideClickBack();
    release();
    return true;
}

void CCNewHeroAniLayer::ccTouchMoved(CCTouch*, CCEvent*) {}

void CCNewHeroAniLayer::ccTouchEnded(CCTouch*, CCEvent*) {}

void CCNewHeroAniLayer::ccTouchCancelled(CCTouch*, CCEvent*) {}

void CCNewHeroAniLayer::registerWithTouchDispatcher() {
    // Swallowing keeps the closing touch from also reaching handlers with a higher priority
    // number.
    CCDirector::sharedDirector()->getTouchDispatcher()->addTargetedDelegate(this, touchPriority, true);
}
