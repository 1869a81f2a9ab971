#pragma once
// The base of touchable controls (buttons, edit boxes, grid items). A control has a state
// (normal, highlighted, disabled, selected), a list of target/handler pairs per control
// event, and its own touch priority (1 unless set). With touches on it registers as a
// swallowing targeted handler at that priority.
//
// A control claims a touch only when it is enabled, it and all its ancestors are visible,
// and the touch is inside its bounding box. While it tracks the touch it is highlighted
// and reports TouchDown, then drag-enter/inside/exit/outside on moves, and TouchUpInside
// or TouchUpOutside (or TouchCancel) at the end.
//
// Targets are borrowed, not retained: a screen usually owns the control that calls it back,
// and retaining it would make a cycle. A target must remove itself (or outlive the control).
// Adding the same target and handler twice calls it twice, as the engine does.
#include <map>
#include <vector>

#include "cocoa/CCControlSelector.h"
#include "layers_scenes_transitions_nodes/CCLayerRGBA.h"

namespace cocos2d {

class CCTouch;

namespace extension {

// Control events, one bit each.
enum {
    CCControlEventTouchDown = 1 << 0,
    CCControlEventTouchDragInside = 1 << 1,
    CCControlEventTouchDragOutside = 1 << 2,
    CCControlEventTouchDragEnter = 1 << 3,
    CCControlEventTouchDragExit = 1 << 4,
    CCControlEventTouchUpInside = 1 << 5,
    CCControlEventTouchUpOutside = 1 << 6,
    CCControlEventTouchCancel = 1 << 7,
    CCControlEventValueChanged = 1 << 8,
};
// Number of distinct control events above.
enum { kControlEventTotalNumber = 9 };

// Control states, one bit each; a state-keyed look falls back to the normal state's.
enum {
    CCControlStateNormal = 1 << 0,
    CCControlStateHighlighted = 1 << 1,
    CCControlStateDisabled = 1 << 2,
    CCControlStateSelected = 1 << 3,
};
typedef unsigned int CCControlState;

// Touch priority a control starts with.
constexpr int kCCControlDefaultTouchPriority = 1;

class CCControl : public CCLayerRGBA {
public:
    CCControl();
    ~CCControl() override;
    bool init() override;
    static CCControl* create();

    // State. Enabling sets the state to normal, disabling to disabled; every change asks
    // for a new layout.
    virtual void setEnabled(bool bEnabled);
    virtual bool isEnabled();
    virtual void setSelected(bool bSelected);
    virtual bool isSelected();
    virtual void setHighlighted(bool bHighlighted);
    virtual bool isHighlighted();
    virtual CCControlState getState() const { return m_eState; }
    // True when every ancestor is visible (the control's own flag is not looked at).
    bool hasVisibleParents();
    // Updates the control's look after a change of state or content; nothing by default.
    virtual void needsLayout() {}

    // Events. Each bit of controlEvents is handled on its own, lowest bit first; handlers of
    // one event run in the order they were added. The control stays alive during the
    // calls, and a handler may add or remove handlers (that changes the next dispatch).
    virtual void sendActionsForControlEvents(CCControlEvent controlEvents);
    // A null target or an empty handler is refused with a log line.
    virtual void addTargetWithActionForControlEvents(CCObject* target, SEL_CCControlHandler action,
                                                     CCControlEvent controlEvents);
    // For each event: with neither target nor action every handler goes; otherwise those
    // matching the given target (any when null) and action (any when empty).
    virtual void removeTargetWithActionForControlEvents(CCObject* target, SEL_CCControlHandler action,
                                                        CCControlEvent controlEvents);
    // Number of handlers registered for one event (tests and diagnostics).
    unsigned int handlerCount(CCControlEvent controlEvent) const;

    // Touches: the touch's location in the control's own space, and whether it lies in the
    // control's bounding box.
    virtual CCPoint getTouchLocation(CCTouch* touch);
    virtual bool isTouchInside(CCTouch* touch);
    // Whether a new touch may be claimed (the rule in the header paragraph).
    virtual bool canClaimTouch(CCTouch* touch);

    void registerWithTouchDispatcher() override;
    bool ccTouchBegan(CCTouch* pTouch, CCEvent* pEvent) override;
    void ccTouchMoved(CCTouch* pTouch, CCEvent* pEvent) override;
    void ccTouchEnded(CCTouch* pTouch, CCEvent* pEvent) override;
    void ccTouchCancelled(CCTouch* pTouch, CCEvent* pEvent) override;

    // Opacity-modifies-RGB is kept and handed to the children that take colour.
    void setOpacityModifyRGB(bool bOpacityModifyRGB) override;
    bool isOpacityModifyRGB() override { return m_bIsOpacityModifyRGB; }

    std::string describe() override;

protected:
    struct Invocation {
        CCObject* target;  // borrowed, see the header paragraph
        SEL_CCControlHandler action;
    };

    CCControlState m_eState = CCControlStateNormal;
    bool m_bEnabled = true;
    bool m_bSelected = false;
    bool m_bHighlighted = false;
    bool m_bIsOpacityModifyRGB = false;

private:
    std::map<CCControlEvent, std::vector<Invocation>> m_dispatchTable;
};

}  // namespace extension
}  // namespace cocos2d
