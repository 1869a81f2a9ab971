/*
 * Turns touches on a control into control events and calls the handlers registered for them.
 * Handlers are stored in a table keyed by one event bit each; adding, removing and sending split a
 * mask into its bits. A touch is claimed in ccTouchBegan, and the highlighted flag then remembers
 * whether the finger was last inside, which tells entering and leaving apart from staying.
 * Handlers may drop the last outside reference to the control, so the touch methods send as their
 * final step.
 */
#include "extensions/GUI/CCControlExtension/CCControl.h"

#include <algorithm>
#include <cstdio>

#include "CCDirector.h"
#include "platform/CCCommon.h"
#include "touch_dispatcher/CCTouch.h"
#include "touch_dispatcher/CCTouchDispatcher.h"

namespace cocos2d {
namespace extension {

CCControl::CCControl() = default;

CCControl::~CCControl() = default;

bool CCControl::init() {
    if (!CCLayerRGBA::init()) return false;
    m_eState = CCControlStateNormal;
    m_bEnabled = true;
    m_bSelected = false;
    m_bHighlighted = false;
    setTouchPriority(kCCControlDefaultTouchPriority);
    m_dispatchTable.clear();
    return true;
}

CCControl* CCControl::create() {
    CCControl* control = new CCControl();
    if (control->init()) {
        control->autorelease();
        return control;
    }
    delete control;
    return nullptr;
}

void CCControl::setEnabled(bool bEnabled) {
    m_bEnabled = bEnabled;
    // Enabling puts the state back to normal. The fields are stored before needsLayout so that the
    // layout sees the new values.
    m_eState = m_bEnabled ? CCControlStateNormal : CCControlStateDisabled;
    needsLayout();
}

bool CCControl::isEnabled() {
    return m_bEnabled;
}

void CCControl::setSelected(bool bSelected) {
    m_bSelected = bSelected;
    needsLayout();
}

bool CCControl::isSelected() {
    return m_bSelected;
}

void CCControl::setHighlighted(bool bHighlighted) {
    m_bHighlighted = bHighlighted;
    needsLayout();
}

bool CCControl::isHighlighted() {
    return m_bHighlighted;
}

bool CCControl::hasVisibleParents() {
    // The walk starts at the parent, so the control's own visibility is not covered. A control
    // without a parent passes.
    for (CCNode* node = getParent(); node; node = node->getParent()) {
        if (!node->isVisible()) return false;
    }
    return true;
}

void CCControl::sendActionsForControlEvents(CCControlEvent controlEvents) {
    // A handler may close the screen that holds this control.
    retain();
    // Bits are handled from lowest to highest, not in order of registration. A mask of 5 calls the
    // handlers of event 1, then those of event 4.
    for (int i = 0; i < kControlEventTotalNumber; ++i) {
        CCControlEvent event = 1u << i;
        if (!(controlEvents & event)) continue;
        auto found = m_dispatchTable.find(event);
        if (found == m_dispatchTable.end()) continue;
        // A copy: handlers may add or remove handlers while we call them.
        std::vector<Invocation> invocations = found->second;
        for (const Invocation& invocation : invocations) {
            invocation.action.invoke(invocation.target, this, event);
        }
    }
    // This may destroy the control, so nothing after it may touch a member.
    release();
}

void CCControl::addTargetWithActionForControlEvents(CCObject* target, SEL_CCControlHandler action,
                                                    CCControlEvent controlEvents) {
    if (!target || !action) {
        CCLog("CCControl::addTargetWithActionForControlEvents: null target or empty handler ignored");
        return;
    }
    for (int i = 0; i < kControlEventTotalNumber; ++i) {
        CCControlEvent event = 1u << i;
        // Duplicates are kept: a pair added twice is called twice.
        if (controlEvents & event) m_dispatchTable[event].push_back(Invocation{target, action});
    }
}

void CCControl::removeTargetWithActionForControlEvents(CCObject* target, SEL_CCControlHandler action,
                                                       CCControlEvent controlEvents) {
    for (int i = 0; i < kControlEventTotalNumber; ++i) {
        CCControlEvent event = 1u << i;
        if (!(controlEvents & event)) continue;
        auto found = m_dispatchTable.find(event);
        if (found == m_dispatchTable.end()) continue;
        std::vector<Invocation>& list = found->second;
        // Null acts as a wildcard. A target with a null action removes all of that target's
        // handlers for the event, a null target with an action removes that action for every
        // target, and two nulls empty the list.
        if (!target && !action) {
            list.clear();
            continue;
        }
        list.erase(std::remove_if(list.begin(), list.end(),
                                  [&](const Invocation& invocation) {
                                      bool matches = !target || invocation.target == target;
                                      if (action) matches = matches && invocation.action == action;
                                      return matches;
                                  }),
                   list.end());
    }
}

// Expects a single event bit. A combined mask such as 3 is never a key in the table and gives 0.
unsigned int CCControl::handlerCount(CCControlEvent controlEvent) const {
    auto found = m_dispatchTable.find(controlEvent);
    return found == m_dispatchTable.end() ? 0u : static_cast<unsigned int>(found->second.size());
}

CCPoint CCControl::getTouchLocation(CCTouch* touch) {
    if (!touch) return CCPointZero;
    return convertToNodeSpace(touch->getLocation());
}

bool CCControl::isTouchInside(CCTouch* touch) {
    if (!touch) return false;
    CCPoint location = touch->getLocation();
    // Without a parent the bounding box is already in world space.
    if (getParent()) location = getParent()->convertToNodeSpace(location);
    return boundingBox().containsPoint(location);
}

bool CCControl::canClaimTouch(CCTouch* touch) {
    return isEnabled() && isVisible() && hasVisibleParents() && isTouchInside(touch);
}

void CCControl::registerWithTouchDispatcher() {
    // The last argument makes the dispatcher swallow a claimed touch, so delegates after this one
    // do not get it.
    CCDirector::sharedDirector()->getTouchDispatcher()->addTargetedDelegate(this, getTouchPriority(), true);
}

bool CCControl::ccTouchBegan(CCTouch* pTouch, CCEvent*) {
    if (!canClaimTouch(pTouch)) return false;
    setHighlighted(true);
    sendActionsForControlEvents(CCControlEventTouchDown);
    return true;
}

void CCControl::ccTouchMoved(CCTouch* pTouch, CCEvent*) {
    // A control disabled or selected in mid-drag loses its highlight without sending a drag event.
    if (!isEnabled() || isSelected()) {
        if (isHighlighted()) setHighlighted(false);
        return;
    }
    bool inside = isTouchInside(pTouch);
    // After a touch begins the flag is on. Moving out sends DragExit, moving on outside sends
    // DragOutside, coming back sends DragEnter and further moves inside send DragInside.
    if (inside && !isHighlighted()) {
        setHighlighted(true);
        sendActionsForControlEvents(CCControlEventTouchDragEnter);
    } else if (inside) {
        sendActionsForControlEvents(CCControlEventTouchDragInside);
    } else if (isHighlighted()) {
        setHighlighted(false);
        sendActionsForControlEvents(CCControlEventTouchDragExit);
    } else {
        sendActionsForControlEvents(CCControlEventTouchDragOutside);
    }
}

void CCControl::ccTouchEnded(CCTouch* pTouch, CCEvent*) {
    // The highlight goes off before the event is sent, so handlers see the released state.
    setHighlighted(false);
    sendActionsForControlEvents(isTouchInside(pTouch) ? CCControlEventTouchUpInside
                                                      : CCControlEventTouchUpOutside);
}

void CCControl::ccTouchCancelled(CCTouch*, CCEvent*) {
    setHighlighted(false);
    sendActionsForControlEvents(CCControlEventTouchCancel);
}

void CCControl::setOpacityModifyRGB(bool bOpacityModifyRGB) {
    m_bIsOpacityModifyRGB = bOpacityModifyRGB;
    CCArray* children = getChildren();
    for (CCObject* child : children->data()) {
        // Children that do not implement CCRGBAProtocol give a null cast and are skipped.
        if (CCRGBAProtocol* rgba = dynamic_cast<CCRGBAProtocol*>(child))
            rgba->setOpacityModifyRGB(bOpacityModifyRGB);
    }
}

std::string CCControl::describe() {
    // The longest text, with a ten-digit state, takes 53 bytes with its terminator, so it fits.
    // Check this again when adding a field, as snprintf cuts off the excess.
    char buf[96];
    std::snprintf(buf, sizeof buf, " state=%u enabled=%d highlighted=%d selected=%d", m_eState,
                  m_bEnabled ? 1 : 0, m_bHighlighted ? 1 : 0, m_bSelected ? 1 : 0);
    return CCLayerRGBA::describe() + buf;
}

}  // namespace extension
}  // namespace cocos2d
