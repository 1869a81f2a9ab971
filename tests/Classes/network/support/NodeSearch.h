#pragma once
// Reading what a screen shows: nodes found by type or by the text of a label.
#include "cocos2d.h"
#include "extensions/GUI/CCControlExtension/CCControlButton.h"
#include "label_nodes/CCLabelTTF.h"

#include <string>

namespace clienttest {

// A node below `root` (or root itself) that is a label showing `text`.
inline cocos2d::CCLabelTTF* findLabel(cocos2d::CCNode* root, const std::string& text) {
    if (!root) return nullptr;
    if (auto* label = dynamic_cast<cocos2d::CCLabelTTF*>(root)) {
        if (text == label->getString()) return label;
    }
    if (root->getChildrenCount() == 0) return nullptr;
    for (cocos2d::CCObject* child : root->getChildren()->data()) {
        if (cocos2d::CCLabelTTF* found = findLabel(static_cast<cocos2d::CCNode*>(child), text)) return found;
    }
    return nullptr;
}

// The string of a label, or "<no label>" when the node is none.
inline std::string text(cocos2d::CCNode* node) {
    auto* label = dynamic_cast<cocos2d::CCLabelTTF*>(node);
    return label ? label->getString() : "<no label>";
}

// The first node below `root` (or root itself, depth first) that is a T.
template <typename T>
T* findNode(cocos2d::CCNode* root) {
    if (!root) return nullptr;
    if (auto* found = dynamic_cast<T*>(root)) return found;
    if (root->getChildrenCount() == 0) return nullptr;
    for (cocos2d::CCObject* child : root->getChildren()->data())
        if (T* found = findNode<T>(static_cast<cocos2d::CCNode*>(child))) return found;
    return nullptr;
}

// The last node below `root` (or root itself, depth first) that is a T: the one drawn on top.
template <typename T>
T* lastNode(cocos2d::CCNode* root) {
    if (!root) return nullptr;
    T* found = dynamic_cast<T*>(root);
    if (root->getChildrenCount() == 0) return found;
    for (cocos2d::CCObject* child : root->getChildren()->data())
        if (T* below = lastNode<T>(static_cast<cocos2d::CCNode*>(child))) found = below;
    return found;
}

// Whether the node and every node above it are visible.
inline bool shown(cocos2d::CCNode* node) {
    for (cocos2d::CCNode* n = node; n; n = n->getParent())
        if (!n->isVisible()) return false;
    return node != nullptr;
}

// A shown control button with this tag, in a panel with that tag, below `node`.
inline cocos2d::CCNode* panelButton(cocos2d::CCNode* node, int panelTag, int tag) {
    if (!node) return nullptr;
    if (dynamic_cast<cocos2d::extension::CCControlButton*>(node) && node->getTag() == tag &&
        node->getParent() && node->getParent()->getTag() == panelTag && shown(node))
        return node;
    if (node->getChildrenCount() == 0) return nullptr;
    for (cocos2d::CCObject* c : node->getChildren()->data())
        if (cocos2d::CCNode* found = panelButton(static_cast<cocos2d::CCNode*>(c), panelTag, tag))
            return found;
    return nullptr;
}

}  // namespace clienttest
