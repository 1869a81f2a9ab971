/*
 * Hit-tests a new touch against the shown table's world rectangle and inverts the answer in
 * ccTouchBegan, so a touch outside is claimed and, through the swallowing registration, goes no
 * further.
 */
#include "CellTouchGuard.h"

#include "CCDirector.h"
#include "extensions/GUI/CCScrollView/CCScrollView.h"
#include "touch_dispatcher/CCTouch.h"
#include "touch_dispatcher/CCTouchDispatcher.h"

using namespace cocos2d;

CellTouchGuard* CellTouchGuard::create(int priority) {
    auto* guard = new CellTouchGuard();
    if (!guard->init()) {
        delete guard;
        return nullptr;
    }
    // Must be set before the layer enters the stage, because registration reads it then.
    guard->priority = priority;
    guard->setTouchEnabled(true);
    guard->autorelease();
    return guard;
}

bool CellTouchGuard::reachesRows(const CCPoint& world) const {
    // With no usable table nothing is let through.
    if (!shown || !shown->isVisible() || !shown->getParent()) return false;
    const CCPoint origin = shown->getParent()->convertToWorldSpace(shown->getPosition());
    const CCSize size = shown->getViewSize();
    return CCRect(origin.x, origin.y, size.width, size.height).containsPoint(world);
}

bool CellTouchGuard::ccTouchBegan(CCTouch* touch, CCEvent*) {
    return !reachesRows(touch->getLocation());
}

void CellTouchGuard::registerWithTouchDispatcher() {
    CCDirector::sharedDirector()->getTouchDispatcher()->addTargetedDelegate(this, priority, true);
}
