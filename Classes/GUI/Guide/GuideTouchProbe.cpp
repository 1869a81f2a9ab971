/*
 * Works out which touch handler would claim a touch at a world point, without sending one.
 * claimantAt walks the dispatcher's targeted delegates in order and returns the first that passes
 * takes, which picks its hit test by the node's type. Passing a result back as `after` continues
 * the search behind it.
 */
#include "GuideTouchProbe.h"

#include "CCDirector.h"
#include "extensions/GUI/CCControlExtension/CCControl.h"
#include "extensions/GUI/CCScrollView/CCScrollView.h"
#include "menu_nodes/CCMenu.h"
#include "menu_nodes/CCMenuItem.h"
#include "touch_dispatcher/CCTouchDelegateProtocol.h"
#include "touch_dispatcher/CCTouchDispatcher.h"

using namespace cocos2d;
using namespace cocos2d::extension;

namespace {

// A node's own flag is not enough: a visible button inside a hidden panel is not on screen.
bool shownWithParents(CCNode* node) {
    for (CCNode* n = node; n; n = n->getParent())
        if (!n->isVisible()) return false;
    return true;
}

bool boxHolds(CCNode* node, const CCPoint& world) {
    // boundingBox is given in the parent's space, so the point is converted there and not into the
    // node's own space.
    const CCPoint local = node->getParent() ? node->getParent()->convertToNodeSpace(world) : world;
    return node->boundingBox().containsPoint(local);
}

bool menuTakes(CCMenu* menu, const CCPoint& world) {
    if (!menu->isEnabled() || !shownWithParents(menu) || menu->getChildrenCount() == 0) return false;
    for (CCObject* object : menu->getChildren()->data()) {
        auto* item = dynamic_cast<CCMenuItem*>(object);
        if (!item || !item->isVisible() || !item->isEnabled()) continue;
        CCRect box = item->rect();
        // rect places the item within its menu, while the point is converted into the item's own
        // space, so the box has to start at zero.
        box.origin = CCPointZero;
        if (box.containsPoint(item->convertToNodeSpace(world))) return true;
    }
    return false;
}

bool takes(CCTouchDelegate* delegate, const CCPoint& world) {
    auto* node = dynamic_cast<CCNode*>(delegate);
    // A handler that is no node cannot be judged; it is passed over.
    if (!node || !node->isRunning()) return false;
    if (auto* control = dynamic_cast<CCControl*>(node))
        return control->isEnabled() && shownWithParents(control) && boxHolds(control, world);
    // CCMenu is itself a layer, so it must be caught before the size tests below; it claims a
    // touch only where one of its items does.
    if (auto* menu = dynamic_cast<CCMenu*>(node)) return menuTakes(menu, world);
    if (auto* scroll = dynamic_cast<CCScrollView*>(node))
        return scroll->isVisible() && scroll->getViewRect().containsPoint(world);
    // A layer that has no size of its own covers the window.
    if (node->getContentSize().width <= 0 || node->getContentSize().height <= 0) return true;
    return boxHolds(node, world);
}

}  // namespace

namespace guideprobe {

CCTouchDelegate* claimantAt(const CCPoint& world, const CCTouchDelegate* after) {
    bool past = after == nullptr;
    for (CCTouchDelegate* delegate :
         CCDirector::sharedDirector()->getTouchDispatcher()->targetedDelegatesInOrder()) {
        if (!past) {
            // `after` itself is skipped too. If it is no longer in the list, `past` stays false
            // and the result is null.
            past = delegate == after;
            continue;
        }
        if (takes(delegate, world)) return delegate;
    }
    return nullptr;
}

}  // namespace guideprobe
