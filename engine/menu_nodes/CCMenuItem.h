#pragma once
// The base of the items a CCMenu holds: a node with a target and a menu selector, called by
// activate() while the item is enabled. The target is borrowed, as in the engine: whoever
// sets it keeps it alive while the item may fire. Anchored at the centre.
#include "base_nodes/CCNodeRGBA.h"
#include "cocoa/CCObject.h"

namespace cocos2d {

class CCMenuItem : public CCNodeRGBA {
public:
    CCMenuItem();
    ~CCMenuItem() override;

    // Autoreleased.
    static CCMenuItem* create();
    static CCMenuItem* create(CCObject* rec, SEL_MenuHandler selector);
    bool initWithTarget(CCObject* rec, SEL_MenuHandler selector);

    // The item's box in its parent's space.
    CCRect rect();
    // Calls the selector with the item when enabled and both target and selector are set.
    virtual void activate();
    virtual void selected();
    virtual void unselected();
    virtual bool isEnabled() { return m_bEnabled; }
    virtual void setEnabled(bool value) { m_bEnabled = value; }
    virtual bool isSelected() { return m_bSelected; }
    void setTarget(CCObject* rec, SEL_MenuHandler selector);

    CCObject* getTarget() const { return m_pListener; }
    SEL_MenuHandler getSelector() const { return m_pfnSelector; }

    std::string describe() override;

protected:
    bool m_bSelected = false;
    bool m_bEnabled = true;
    CCObject* m_pListener = nullptr;  // borrowed
    SEL_MenuHandler m_pfnSelector = nullptr;
};

}  // namespace cocos2d
