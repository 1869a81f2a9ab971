#pragma once
// Small node helpers the hero screens and the item popup share: pictures that cost only
// themselves when their art is missing, labels, buttons over nine-slice frames, the
// re-skinning of a button's normal look, and the guide notification. Main thread only.
#include "cocoa/CCGeometry.h"
#include "extensions/GUI/CCControlExtension/CCControl.h"
#include "mesk.pb.h"

#include <string>
#include <vector>

namespace cocos2d {
class CCNode;
class CCSprite;
class CCLabelTTF;
namespace extension {
class CCControlButton;
class CCScale9Sprite;
}  // namespace extension
}  // namespace cocos2d

namespace personui {

constexpr const char* kFont = "FZLTHJW--GB1-0";
constexpr const char* kNumberFont = "Arial-BoldMT";

// A sprite of a frame in the frame cache, or null (noted once) when it is missing.
cocos2d::CCSprite* frameSprite(const char* frame, const char* who);
// A sprite of an image file, or null (noted once) when it is missing.
cocos2d::CCSprite* fileSprite(const std::string& path, const char* who);
// A nine-slice sprite of a frame; an empty one (noted once) when the frame is missing.
cocos2d::extension::CCScale9Sprite* frameScale9(const char* frame, const char* who);
cocos2d::CCLabelTTF* label(const std::string& text, const char* font, float size);
// A button over the nine-slice frame: preferred size, touch priority and the touch-up-inside
// handler (null: none). Autoreleased.
cocos2d::extension::CCControlButton* frameButton(const char* frame, const cocos2d::CCSize& size, int priority,
                                                 cocos2d::CCObject* target,
                                                 cocos2d::extension::SEL_CCControlHandler handler,
                                                 const char* who);
// Gives the button a new normal-state background from a frame; the button keeps its place,
// size, priority and handlers.
void setNormalFrame(cocos2d::extension::CCControlButton* button, const char* frame, const char* who);
// Wires touch-up-inside, removing the same target and handler first so it is never added twice.
void wire(cocos2d::CCNode* control, cocos2d::CCObject* target,
          cocos2d::extension::SEL_CCControlHandler handler, int priority);
// Runs the frames `format` % n for each n of `frames` at `delay` seconds a frame on the
// sprite, then calls `done` with it (when given). With a frame missing the sprite waits as long
// instead.Missing frames are skipped.
void playFrames(cocos2d::CCSprite* sprite, const char* format, const std::vector<int>& frames, float delay,
                cocos2d::CCObject* target, cocos2d::SEL_CallFuncN done);
// The box of a material slot: the nine-slice "fragment.png" with the item's mirrored small
// image behind it, its quality frame and race text, the "person_used.png" mark when `usedMark`
// is set, and the count badge. `grey` tints every part grey except the count, which stays black.
cocos2d::extension::CCScale9Sprite* materialBox(int itemId, int count, bool grey, bool usedMark,
                                                const char* who);
// Posts "ClickGuideBack" while the newbie guide runs.
void guideClickBack();
// The stored record of the hero with that Robot.id, or null (no login, no such hero).
RobotF* storedHero(int robotId);
// A hero's record as a reply sends it, written over the stored one field by field: what the
// reply leaves out keeps its stored value, and an empty equipment list is one it left out (a
// hero's pieces are only ever replaced).
void storeHeroRecord(RobotF* stored, const RobotF& reply);
// Whether a reply's record of the hero a request named (`sentId`) may be stored: the reply
// carries it, it names that hero and the hero is stored, and its kind (Robot.robotId) is
// `kind` (where the reply names one; an evolution passes the next form and requires it). When
// it may not: the tip at the design centre, with a log line naming `action`.
bool acceptHeroRecord(const char* action, int sentId, bool carried, const RobotF& reply, int kind,
                      bool kindRequired);
// A label's text, or "" for a node that is not a label (tests and logs).
std::string textOf(cocos2d::CCNode* node);

}  // namespace personui
