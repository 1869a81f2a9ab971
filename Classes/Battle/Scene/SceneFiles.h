#pragma once
// Small helpers the battle scene's screens share for their scene files and controls.
#include "cocoa/CCControlSelector.h"

#include <string>

namespace cocos2d {
class CCNode;
class CCObject;
namespace extension {
class CCControlButton;
}
}  // namespace cocos2d

namespace scenefiles {

// Reads a scene file with `owner` as owner; null (logged once) when it cannot be read.
cocos2d::CCNode* read(const char* file, cocos2d::CCObject* owner);
// The control button at `tag` under `parent`, given the priority and the touch-up-inside
// handler; null when there is none.
cocos2d::extension::CCControlButton* button(cocos2d::CCNode* parent, int tag, int priority,
                                            cocos2d::CCObject* target,
                                            cocos2d::extension::SEL_CCControlHandler handler);
// Sets the text of a label node; nothing for another node or none.
void setText(cocos2d::CCNode* node, const std::string& text);
std::string number(int value);

}  // namespace scenefiles
