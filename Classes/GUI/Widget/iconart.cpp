/*
 * Maps data-row values to art names and turns names into sprites, labels and animations for the
 * icon classes. The lookups answer an unknown value with a fallback or null, and the frame
 * builders take a null name as no picture, so the two can be chained without a check between them.
 * Sprite frames come from the frame cache, so their sheets must be loaded beforehand; image files
 * are loaded on demand.
 */
#include "iconart.h"

#include "StringUtil.h"
#include "actions/CCActionInstant.h"
#include "actions/CCActionInterval.h"
#include "label_nodes/CCLabelTTF.h"
#include "sprite_nodes/CCSprite.h"
#include "sprite_nodes/CCSpriteFrame.h"
#include "sprite_nodes/CCSpriteFrameCache.h"
#include "textures/CCTexture2D.h"
#include "textures/CCTextureCache.h"

using namespace cocos2d;

namespace iconart {

namespace {
// Indexed by quality minus 1, so the order of the names is part of the mapping.
const char* const kHeroQualityFrames[] = {"whiteStar_box.png", "greenStar_box.png", "blueStar_box.png",
                                          "purpleStar_box.png", "orangeStar_box.png"};
const char* const kRaceFrames[] = {"text_person.png", "text_demon.png", "text_god.png"};
const char* const kWeaponQualityFrames[] = {"weapon_white_weabox.png", "weapon_green_weabox.png",
                                            "weapon_blue_weabox.png", "weapon_purple_weabox.png"};
}  // namespace

// A const at namespace scope is private to its source file by default; the extern declarations in
// iconart.h are what let other files link to these.
const char* const kLeaderFrame = "leader.png";
const char* const kFragmentFrame = "fragment.png";
const char* const kLevelDigits = "public/levelNumber.png";
const int kLevelDigitWidth = 19;
const int kLevelDigitHeight = 25;
const char* const kCountBadge = "public/bag_num_bg.png";
const char* const kCountBadgeGrey = "public/bag_numgray_bg.png";
const CCPoint kBadgePosition(88, 90);
const char* const kMaterialFrame = "material_bg.png";
const char* const kMaterialFrameGrey = "material_bg_gray.png";
const char* const kCountFont = "Arial-BoldMT";
const float kCountFontSize = 14;
const char* const kGradeFont = "Arial-BoldMT";
const float kGradeFontSize = 20;
const int kFrameTag = 1;
const int kRaceTag = 1;
const ccColor3B kPortraitGrey = {100, 100, 100};
const ccColor3B kItemGrey = ccGRAY;

const char* heroQualityFrame(int quality) {
    // Quality 3 reads index 2, the blue frame; 0 and 6 both fall back to index 0.
    return quality >= 1 && quality <= 5 ? kHeroQualityFrames[quality - 1] : kHeroQualityFrames[0];
}

const char* raceMarkFrame(int race) {
    return race >= 1 && race <= 3 ? kRaceFrames[race - 1] : nullptr;
}

const char* weaponQualityFrame(int quality) {
    return quality >= 1 && quality <= 4 ? kWeaponQualityFrames[quality - 1] : nullptr;
}

std::string materialImagePath(const std::string& name) {
    return name.find(".png") != std::string::npos ? "material/" + name : "material/" + name + ".png";
}

CCSprite* frameSprite(const char* frameName) {
    return frameName ? CCSprite::createWithSpriteFrameName(frameName) : nullptr;
}

CCSprite* fileSprite(const std::string& path) {
    return CCSprite::create(path.c_str());
}

bool showFrame(CCSprite* sprite, const char* frameName) {
    if (!frameName) return false;
    CCSpriteFrame* frame = CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(frameName);
    if (!frame) return false;
    sprite->setDisplayFrame(frame);
    return true;
}

bool showFile(CCSprite* sprite, const std::string& path) {
    CCTexture2D* texture = CCTextureCache::sharedTextureCache()->addImage(path.c_str());
    if (!texture) return false;
    sprite->setTexture(texture);
    CCRect whole(0, 0, texture->getContentSize().width, texture->getContentSize().height);
    // setTexture leaves the old rectangle in place, so rectangle and size are set here to cover
    // the whole new image.
    sprite->setTextureRect(whole, false, whole.size);
    return true;
}

CCLabelTTF* countLabel(int count) {
    CCLabelTTF* label =
        CCLabelTTF::create(StringUtil::Format("%d", count).c_str(), kCountFont, kCountFontSize);
    if (label) label->setColor(ccBLACK);
    return label;
}

CCLabelTTF* gradeLabel(int grade) {
    // Grade 10 gives "+1" and grade 12 gives "+3"; grade 9 would read "+0", so callers should pass
    // 10 or more.
    return CCLabelTTF::create(StringUtil::Format("+%d", grade - 9).c_str(), kGradeFont, kGradeFontSize);
}

void alternate(CCNode* raceMark, CCNode* gradeMark, float step) {
    // Both loops last 6 steps and must stay equal in length, or the marks drift into each other.
    // With a step of 0.5 s the race mark is up from 0 to 1.5 s and the grade mark from 1.5 to 3 s.
    if (raceMark) {
        raceMark->runAction(CCRepeatForever::create(CCSequence::create(
            CCShow::create(), CCFadeIn::create(step), CCDelayTime::create(step), CCFadeOut::create(step),
            CCHide::create(), CCDelayTime::create(3 * step), nullptr)));
    }
    if (gradeMark) {
        // The label's loop opens with a wait, so without this it would stand over the race mark
        // for the first three steps.
        gradeMark->setVisible(false);
        gradeMark->runAction(CCRepeatForever::create(CCSequence::create(
            CCDelayTime::create(3 * step), CCShow::create(), CCFadeIn::create(step),
            CCDelayTime::create(step), CCFadeOut::create(step), CCHide::create(), nullptr)));
    }
}

}  // namespace iconart
