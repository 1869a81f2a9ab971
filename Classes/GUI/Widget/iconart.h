#pragma once
// What the hero, equipment and material icons share: their sprite-frame and file names,
// their tints, and small builders that leave out a picture that does not load (the
// engine's loader has said why) and build the rest.
#include <string>

#include "cocoa/CCGeometry.h"
#include "include/ccTypes.h"

namespace cocos2d {
class CCLabelTTF;
class CCNode;
class CCSprite;
}  // namespace cocos2d

namespace iconart {

// The frame of a hero or fragment quality 1 to 5; any other value gives the white one.
const char* heroQualityFrame(int quality);
// The race mark of a race 1 to 3; null for any other value.
const char* raceMarkFrame(int race);
// The equipment frame of a quality 1 to 4; null for any other value.
const char* weaponQualityFrame(int quality);
// "material/NAME", with ".png" added unless the name already holds it.
std::string materialImagePath(const std::string& name);

extern const char* const kLeaderFrame;
extern const char* const kFragmentFrame;
extern const char* const kLevelDigits;
extern const int kLevelDigitWidth;
extern const int kLevelDigitHeight;
extern const char* const kCountBadge;
extern const char* const kCountBadgeGrey;
// Where a count badge's top-right corner sits.
extern const cocos2d::CCPoint kBadgePosition;
extern const char* const kMaterialFrame;
extern const char* const kMaterialFrameGrey;
extern const char* const kCountFont;
extern const float kCountFontSize;
extern const char* const kGradeFont;
extern const float kGradeFontSize;
// The children an icon's frame and race mark are found by.
extern const int kFrameTag;
extern const int kRaceTag;
// Portrait and equipment icons grey darker than fragments and materials (the engine's grey).
extern const cocos2d::ccColor3B kPortraitGrey;
extern const cocos2d::ccColor3B kItemGrey;

// New sprites, or null when the picture cannot be had.
cocos2d::CCSprite* frameSprite(const char* frameName);
cocos2d::CCSprite* fileSprite(const std::string& path);
// Shows a sprite frame or a whole image file as the sprite's own picture; false, and the
// sprite unchanged, when it cannot be had.
bool showFrame(cocos2d::CCSprite* sprite, const char* frameName);
bool showFile(cocos2d::CCSprite* sprite, const std::string& path);
// A count label: "%d" in the count font, black.
cocos2d::CCLabelTTF* countLabel(int count);
// The "+n" label of an evolution grade from 10 on (n = grade − 9).
cocos2d::CCLabelTTF* gradeLabel(int grade);
// Race mark and grade label take turns in one corner: each shows, fades in over `step`,
// waits `step`, fades out over `step`, hides, and waits 3 × `step`; the label runs half a
// cycle behind, starting hidden. Either may be null.
void alternate(cocos2d::CCNode* raceMark, cocos2d::CCNode* gradeMark, float step);

}  // namespace iconart
