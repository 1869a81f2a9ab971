/*
 * Loads scene files into node trees and wires up the buttons and labels found in them. A missing
 * file or button comes back as null, which callers must check before use.
 */
#include "SceneFiles.h"

#include "missingart.h"
#include "extensions/CCBReader/CCBReader.h"
#include "extensions/CCBReader/CCNodeLoaderLibrary.h"
#include "extensions/GUI/CCControlExtension/CCControlButton.h"
#include "include/CCProtocols.h"

#include <cstdio>

using namespace cocos2d;
using namespace cocos2d::extension;

namespace scenefiles {

CCNode* read(const char* file, CCObject* owner) {
    if (missingart::known(file)) return nullptr;
    CCBReader* reader = new CCBReader(CCNodeLoaderLibrary::newDefaultCCNodeLoaderLibrary());
    CCNode* root = reader->readNodeGraphFromFile(file, owner);
    // Balances the new above; without it each read would leak a reader.
    reader->release();
    if (!root) missingart::note(file, "battle scene", "the screen shows without it");
    return root;
}

CCControlButton* button(CCNode* parent, int tag, int priority, CCObject* target,
                        SEL_CCControlHandler handler) {
    CCControlButton* found = parent ? dynamic_cast<CCControlButton*>(parent->getChildByTag(tag)) : nullptr;
    if (!found) return nullptr;
    found->setTouchPriority(priority);
    found->addTargetWithActionForControlEvents(target, handler, CCControlEventTouchUpInside);
    return found;
}

void setText(CCNode* node, const std::string& text) {
    // CCLabelProtocol is not derived from CCNode, so it takes a dynamic cast to cross over; a null
    // node casts to null.
    if (auto* label = dynamic_cast<CCLabelProtocol*>(node)) label->setString(text.c_str());
}

std::string number(int value) {
    char text[24];
    std::snprintf(text, sizeof text, "%d", value);
    return text;
}

}  // namespace scenefiles
