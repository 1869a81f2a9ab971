/*
 * Builds three layouts of a hero panel from one borrowed model, using shared helpers for the stat
 * rows, the fight power and the experience bar. Each init sets the background first, because later
 * pieces hang on it and take their positions from its size. Level, experience and the small form's
 * stats come from the network record through robotOf, while the stats box reads the model's own
 * getters. The percentage, bar plan and fight power rules are pure functions that touch no nodes,
 * so they can be checked without a scene.
 */
#include "WzHeroInfo.h"

#include "HeroModel.h"
#include "missingart.h"
#include "actions/CCActionEase.h"
#include "actions/CCActionInterval.h"
#include "cocoa/CCArray.h"
#include "label_nodes/CCLabelTTF.h"
#include "misc_nodes/CCProgressFromTo.h"
#include "misc_nodes/CCProgressTimer.h"
#include "sprite_nodes/CCSprite.h"

#include <algorithm>
#include <cstdio>
#include <string>

using namespace cocos2d;

namespace {

constexpr float kFullBar = 100;
constexpr float kWholeLevelSeconds = kFullBar / WzHeroInfo::kBarSpeed;
const ccColor3B kBonusColour = {171, 226, 70};

// snprintf cuts a result that would not fit in the buffer. The return value copies the text into a
// string before the local array goes out of scope. The pattern must hold exactly one int
// conversion.
std::string format(const char* pattern, int a) {
    char text[64];
    std::snprintf(text, sizeof text, pattern, a);
    return text;
}

std::string format(const char* pattern, int a, int b) {
    char text[64];
    std::snprintf(text, sizeof text, pattern, a, b);
    return text;
}

// The position is in the parent's coordinates, counted from its lower left corner. The parent
// keeps the label alive, so the returned pointer is borrowed.
CCLabelTTF* label(CCNode* parent, const std::string& text, const char* font, float size,
                  const CCPoint& anchor, const CCPoint& at) {
    CCLabelTTF* l = CCLabelTTF::create(text.c_str(), font, size);
    l->setAnchorPoint(anchor);
    l->setPosition(at);
    parent->addChild(l);
    return l;
}

// A null model and a model without a record both end at protobuf's shared default message, so
// callers read fields without a null test. The reference belongs to the record and must not
// outlive it.
const Robot& robotOf(const HeroModel* model) {
    const RobotF* record = model ? model->getRobotNet() : nullptr;
    return record ? record->robot() : Robot::default_instance();
}

}  // namespace

// ---------------------------------------------------------------------------
// Rules

float WzHeroInfo::experiencePercent(int exp, int expMax) {
    // Keeps zero out of the division below. Converting to float before dividing keeps the
    // fraction: 30 of 120 gives 25. The result is not clamped here.
    if (expMax <= 0) return kFullBar;
    return kFullBar * static_cast<float>(exp) / static_cast<float>(expMax);
}

WzHeroInfo::BarPlan WzHeroInfo::planBar(float startPercent, int oldLevel, int level, float percent) {
    BarPlan plan{percent, {}, false};
    // A start of exactly 0 means no animation, so the bar stands at the final percentage at once.
    if (startPercent == 0) return plan;
    plan.shown = startPercent;
    if (level < oldLevel) return plan;
    if (level == oldLevel) {
        // A percentage below the start would give a negative duration; max turns it into 0 s. From
        // 20 to 70 takes 1 s.
        plan.runs.push_back({startPercent, percent, std::max(0.0f, (percent - startPercent) / kBarSpeed)});
        return plan;
    }
    plan.runs.push_back({startPercent, kFullBar, std::max(0.0f, (kFullBar - startPercent) / kBarSpeed)});
    // One full run for each level strictly between the two. A gain of a single level adds none
    // here, just the closing and opening runs around the loop.
    for (int n = oldLevel + 1; n < level; ++n) plan.runs.push_back({0, kFullBar, kWholeLevelSeconds});
    plan.runs.push_back({0, percent, std::max(0.0f, percent / kBarSpeed)});
    plan.eased = true;
    return plan;
}

// Example: atk 100, hp 255, spd 31 gives 125.5 + 51.67 = 177.17, cut to 177. Changing the types or
// the order of the sums can move a result that lies close to a whole number.
int WzHeroInfo::midFightPower(int atk, int hp, int spd) {
    const float base = static_cast<float>(atk) + static_cast<float>(hp) / 10.0f;
    return static_cast<int>(static_cast<double>(base) + spd / 0.6);
}

// ---------------------------------------------------------------------------
// Factories and set-up

WzHeroInfo* WzHeroInfo::createSmallInfo(HeroModel* model, float startPercent, int oldLevel, bool levelledUp) {
    if (!model) return nullptr;
    WzHeroInfo* panel = new WzHeroInfo(model);
    return ccAutoreleaseIfInit(panel, panel->initSmallInfo(startPercent, oldLevel, levelledUp));
}

WzHeroInfo* WzHeroInfo::createMidInfo(HeroModel* model) {
    if (!model) return nullptr;
    WzHeroInfo* panel = new WzHeroInfo(model);
    return ccAutoreleaseIfInit(panel, panel->initMidInfo());
}

// The parameter hides the field of the same name, hence this->. A null model leaves the field
// null, which the init methods test before they build.
WzHeroInfo::WzHeroInfo(HeroModel* model) {
    if (model) this->model = model;
}

WzHeroInfo::~WzHeroInfo() = default;

// A name already known as missing skips the lookup. Callers use the result without a null test, so
// the blank sprite is needed; its size is zero, which makes offsets measured from it collapse to
// zero.
CCSprite* WzHeroInfo::frameOrBlank(const char* frame) {
    CCSprite* sprite = missingart::known(frame) ? nullptr : CCSprite::createWithSpriteFrameName(frame);
    if (sprite) return sprite;
    missingart::note(frame, "WzHeroInfo", "that picture is left out");
    return CCSprite::create();
}

CCSprite* WzHeroInfo::fileOrBlank(const char* file) {
    CCSprite* sprite = missingart::known(file) ? nullptr : CCSprite::create(file);
    if (sprite) return sprite;
    missingart::note(file, "WzHeroInfo", "that picture is left out");
    return CCSprite::create();
}

bool WzHeroInfo::addBackground(CCSprite* sprite) {
    background = sprite;
    setContentSize(background->getContentSize());
    background->setPosition(CCPointZero);
    addChild(background);
    return true;
}

// Needs a model, which the init methods have checked by then; level() below copes without one
// through robotOf.
int WzHeroInfo::maxLevel() const {
    return model->getHeroRecord()._level_limit;
}

int WzHeroInfo::level() const {
    return robotOf(model).level();
}

// Caption, value and bonus hang on the icon, so callers move a whole row by placing the icon. With
// a 40 wide icon, a gap of 15 and a 60 wide number, the caption ends at -5, the number runs from
// 55 to 115 and the bonus starts at 120. A null bonus adds no label, while a bonus of 0 shows as
// (+0).
CCSprite* WzHeroInfo::addStatRow(CCNode* parent, const char* iconFrame, const char* caption, int value,
                                 const int* bonus, float fontSize, float valueGap) {
    CCSprite* icon = frameOrBlank(iconFrame);
    const CCSize s = icon->getContentSize();
    label(icon, caption, kTextFont, fontSize, CCPoint(1, 0.5f), CCPoint(-5, s.height / 2));
    CCLabelTTF* number = label(icon, format("%d", value), kNumberFont, fontSize, CCPoint(0, 0.5f),
                               CCPoint(s.width + valueGap, s.height / 2));
    if (bonus) {
        CCLabelTTF* extra = label(icon, format(kBonusFormat, *bonus), kNumberFont, 24, CCPoint(0, 0.5f),
                                  CCPoint(s.width + 20 + number->getContentSize().width, s.height / 2));
        extra->setColor(kBonusColour);
    }
    parent->addChild(icon);
    return icon;
}

void WzHeroInfo::addFightPower(const CCPoint& at, const char* number, float fontSize) {
    CCSprite* caption = frameOrBlank(kFightPowerCaption);
    caption->setAnchorPoint(CCPoint(0, 0.5f));
    caption->setPosition(at);
    background->addChild(caption);
    const CCSize c = caption->getContentSize();
    // The number starts at the caption's right edge; with a blank caption that edge is the
    // position itself.
    fightPowerLabel =
        label(caption, number, kNumberFont, fontSize, CCPoint(0, 0.5f), CCPoint(c.width, c.height / 2));
}

void WzHeroInfo::addExpBar(const CCPoint& at, float shown) {
    if (!expBackground) expBackground = fileOrBlank(kExpBackgroundFile);
    expBackground->setAnchorPoint(CCPoint(0, 0.5f));
    expBackground->setPosition(at);
    background->addChild(expBackground);
    expBar = CCProgressTimer::create(fileOrBlank(kExpBarFile));
    expBar->setType(kCCProgressTimerTypeBar);
    // A midpoint at the left with a change rate of (1, 0) makes the bar grow rightwards and keeps
    // its full height.
    expBar->setMidpoint(CCPoint(0, 0));
    expBar->setBarChangeRate(CCPoint(1, 0));
    expBar->setAnchorPoint(CCPoint(0, 0.5f));
    expBar->setPosition(at);
    expBar->setPercentage(shown);
    // Order 1 keeps the bar above its background, which is added at order 0.
    background->addChild(expBar, 1);
}

bool WzHeroInfo::initSmallInfo(float startPercent, int oldLevel, bool) {
    if (!CCLayer::init() || !model) return false;
    addBackground(frameOrBlank(kSmallBackground));
    const CCSize b = background->getContentSize();
    const Robot& robot = robotOf(model);

    // Kept in locals because addStatRow takes the bonus by address.
    const int hpBonus = robot.hpbyequips(), atkBonus = robot.atkbyequips(), spdBonus = robot.spdbyequips();
    addStatRow(background, kLifeIcon, kLifeCaption, robot.hp(), &hpBonus, 24, 15)
        ->setPosition(CCPoint(130, 145));
    addStatRow(background, kAttackIcon, kAttackCaption, robot.atk(), &atkBonus, 24, 15)
        ->setPosition(CCPoint(130, 100));
    addStatRow(background, kSpeedIcon, kSpeedCaption, robot.spd(), &spdBonus, 24, 15)
        ->setPosition(CCPoint(130, 55));

    const RobotF* record = model->getRobotNet();
    // The temporary string lives until the call ends, and the label has been created from its text
    // by then.
    addFightPower(CCPoint(35, b.height / 2 + 50), format("%d", record ? record->fightpower() : 0).c_str(),
                  32);

    const float percent = experiencePercent(robot.exp(), robot.expmax());
    const BarPlan plan = planBar(startPercent, oldLevel, robot.level(), percent);
    // The first run starts from the same percentage as plan.shown, so the bar does not jump when
    // the animation begins.
    addExpBar(CCPoint(35, b.height / 2 + 85), plan.shown);
    if (!plan.runs.empty()) {
        CCArray* runs = CCArray::create();
        for (const BarRun& run : plan.runs)
            runs->addObject(CCProgressFromTo::create(run.seconds, run.from, run.to));
        CCActionInterval* sequence = CCSequence::create(runs);
        // The easing wraps the whole sequence, so the slowdown comes near the end of the last
        // level and not inside each one. The cast gives both branches one type.
        expBar->runAction(plan.eased ? static_cast<CCActionInterval*>(CCEaseSineOut::create(sequence))
                                     : sequence);
    }

    levelLabel = label(background, format(kLevelFormat, robot.level(), maxLevel()), kNumberFont, 24,
                       CCPoint(0, 0.5f), CCPoint(50, b.height / 2 + 120));
    return true;
}

bool WzHeroInfo::initMidInfo() {
    if (!CCLayer::init() || !model) return false;
    addBackground(frameOrBlank(kMidBackground));
    // The skill icon uses the same tag number, but it is a child of the background and this is a
    // child of the panel, so lookups by tag on each parent stay distinct.
    background->setTag(kMidBackgroundTag);
    const CCSize b = background->getContentSize();

    statsBox = frameOrBlank(kMidStatsBox);
    // Needs statsBox and background set, since it returns without the first and puts the skill
    // caption on the second. Rows are placed inside the box, so the box can be moved afterwards.
    initHeroInfoNumber(2);
    statsBox->setAnchorPoint(CCPoint(0.5f, 0.5f));
    statsBox->setPosition(CCPoint(b.width / 2, b.height / 2 - 30));
    background->addChild(statsBox);

    const Robot& robot = robotOf(model);
    // The box is centred 30 below the middle, so this line lies 30 above its top edge.
    addFightPower(CCPoint(40, b.height / 2 + statsBox->getContentSize().height / 2),
                  format("%d", midFightPower(robot.atk(), robot.hp(), robot.spd())).c_str(), 30);
    levelLabel = label(background, format(kLevelFormat, level(), maxLevel()), kNumberFont, 24, CCPoint(0, 1),
                       CCPoint(40, b.height - 30));

    const std::string iconName = model->getSkillItem()._icon;
    const std::string iconFile = kSkillIconFolder + iconName;
    // An empty name would leave just the folder as a path, so nothing is loaded or noted for it.
    // No blank sprite is added here either: without a picture, kSkillIconTag finds no child.
    if (!iconName.empty() && !missingart::known(iconFile)) {
        if (CCSprite* icon = CCSprite::create(iconFile.c_str())) {
            icon->setAnchorPoint(CCPoint(0.5f, 0.5f));
            icon->setPosition(CCPoint(130, 40));
            icon->setTag(kSkillIconTag);
            background->addChild(icon);
        } else {
            missingart::note(iconFile, "WzHeroInfo", "the skill shows no icon");
        }
    }
    return true;
}

// Rows are one icon height plus the gap apart. In a box 200 high with icons 40 high, form 2 puts
// life, attack and speed at 140, 100 and 60; other forms put them at 150, 100 and 50.
void WzHeroInfo::initHeroInfoNumber(int form) {
    if (!statsBox) return;
    const float size = form == 2 ? 24 : 32;
    const float gap = form == 2 ? 0 : 10;
    const CCSize c = statsBox->getContentSize();
    CCSprite* life = addStatRow(statsBox, kLifeIcon, kLifeCaption, model->getHp(), nullptr, size, 5);
    CCSprite* attack = addStatRow(statsBox, kAttackIcon, kAttackCaption, model->getAtk(), nullptr, size, 5);
    CCSprite* speed = addStatRow(statsBox, kSpeedIcon, kSpeedCaption, model->getSpd(), nullptr, size, 5);
    const float x = c.width / 2 - 5;
    life->setPosition(CCPoint(x, c.height / 2 + life->getContentSize().height + gap));
    attack->setPosition(CCPoint(x, c.height / 2));
    speed->setPosition(CCPoint(x, c.height / 2 - speed->getContentSize().height - gap));
    if (form == 2 && background)
        label(background, kSkillCaption, kTextFont, 24, CCPoint(0, 0.5f), CCPoint(40, 40));
}

// Neither factory runs this form, so the caller constructs the panel and calls init itself. The
// stats box is anchored at its top edge and hangs down from the middle of the background.
bool WzHeroInfo::init() {
    if (!CCLayer::init() || !model) return false;
    addBackground(fileOrBlank(kDetailBackgroundFile));
    const CCSize b = background->getContentSize();
    CCSprite* title = frameOrBlank(kDetailTitle);
    title->setAnchorPoint(CCPoint(0, 1));
    title->setPosition(CCPoint(40, b.height - 30));
    background->addChild(title);
    CCLabelTTF* description = CCLabelTTF::create(kDetailDescription, kTextFont, 32, CCSize(280, 90),
                                                 kCCTextAlignmentLeft, kCCVerticalTextAlignmentTop);
    description->setPosition(CCPoint(b.width / 2, b.height - 140));
    background->addChild(description);
    CCSprite* line = frameOrBlank(kDetailLine);
    line->setPosition(CCPoint(b.width / 2, b.height / 2 + 100));
    background->addChild(line);
    statsBox = frameOrBlank(kDetailStatsBox);
    initHeroInfoNumber(1);
    statsBox->setAnchorPoint(CCPoint(0.5f, 1));
    statsBox->setPosition(CCPoint(b.width / 2, b.height / 2));
    background->addChild(statsBox);
    initFightExp(1);
    return true;
}

// Example with a background 600 high and a bar background 30 high: form 1 puts the caption at 370
// and the bar at 315, other forms at 550 and 510.
void WzHeroInfo::initFightExp(int form) {
    if (!background) return;
    const CCSize b = background->getContentSize();
    const float captionY = form == 1 ? b.height / 2 + 70 : b.height - 50;
    addFightPower(CCPoint(20, captionY), kDetailFightPower, 32);
    const Robot& robot = robotOf(model);
    // Made before addExpBar because the bar's position depends on its height. addExpBar then uses
    // this sprite and attaches it to the background.
    expBackground = fileOrBlank(kExpBackgroundFile);
    const float bgHeight = expBackground->getContentSize().height;
    const float y = form == 1 ? b.height / 2 + bgHeight - 15 : captionY - bgHeight - 10;
    addExpBar(CCPoint(20, y), experiencePercent(robot.exp(), robot.expmax()));
    // In this form levelLabel holds the experience text, so getLevelLabel returns that and not a
    // level.
    levelLabel = label(background, format("EXP:%d", robot.exp()), kNumberFont, 22, CCPoint(0, 0.5f),
                       CCPoint(20 + expBackground->getContentSize().width, y + 2));
}
