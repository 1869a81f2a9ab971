#pragma once
// Small helpers the friend screens share: reading a scene file with a missing-art fallback,
// setting label texts, wiring scene buttons (once, at a given priority), the level number and
// the leader's icon. Main thread only.
#include "extensions/GUI/CCControlExtension/CCControl.h"

#include <string>

namespace cocos2d {
class CCNode;
class CCObject;
}  // namespace cocos2d

namespace friendui {

// The root of the scene file read with `owner` as owner, or an empty node (noted once) when
// the file is missing or unreadable: the screen keeps its rules without its art.
cocos2d::CCNode* readScene(const char* file, cocos2d::CCObject* owner, const char* who);
// Sets the text of a label node; anything else is left alone.
void setText(cocos2d::CCNode* node, const std::string& text);
std::string textOf(cocos2d::CCNode* node);
void setFont(cocos2d::CCNode* node, const char* font);
cocos2d::extension::CCControl* control(cocos2d::CCNode* node);
// Wires a scene button to `handler` on touch-up-inside at `priority`, removing the same
// target and handler first. Null when the node is not a control.
cocos2d::extension::CCControl* wire(cocos2d::CCNode* node, cocos2d::CCObject* target,
                                    cocos2d::extension::SEL_CCControlHandler handler, int priority);
void show(cocos2d::CCNode* node, bool shown);
void enable(cocos2d::CCNode* node, bool enabled);
// "%d" in "public/levelNumber.png" glyphs, anchored (0, 0.5).
cocos2d::CCNode* levelLabel(int level);
// A floating tip on `parent` at the position of `at` (in parent's space); at the parent's
// centre without `at`.
void tipAt(cocos2d::CCNode* parent, cocos2d::CCNode* at, const char* text);
// The small portrait of the hero row `heroId`, or null (logged once) without its art.
cocos2d::CCNode* heroIcon(int heroId, int level = 0);
// The armature name of a hero row: column 26, or the default hero armature when empty.
std::string armatureName(int heroId);
// Whether the hero row draws its figure at half size (column 22 is 1).
bool halfSize(int heroId);
// A standing, mirrored figure of the hero row (half size when the row says so), or null.
cocos2d::CCNode* heroFigure(int heroId);

}  // namespace friendui
