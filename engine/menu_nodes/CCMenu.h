#pragma once
// A layer of menu items that takes touches as one swallowing targeted handler at the menu
// priority (kCCMenuHandlerPriority, -128, served before ordinary layers). A touch is claimed
// when the menu and all its ancestors are visible, the menu is enabled and the touch falls
// on a visible, enabled item; that item is selected while the finger is on it, follows the
// finger to other items, and is activated when the touch ends on it. Full-window, centred,
// ignoring its anchor for positioning; colour and opacity cascade to the items.
#include <cstdarg>

#include "cocoa/CCArray.h"
#include "layers_scenes_transitions_nodes/CCLayerRGBA.h"

namespace cocos2d {

class CCMenuItem;

enum {
    // Touch priority of menus.
    kCCMenuHandlerPriority = -128,
};

typedef enum {
    kCCMenuStateWaiting,
    kCCMenuStateTrackingTouch,
} tCCMenuState;

class CCMenu : public CCLayerRGBA {
public:
    CCMenu();
    ~CCMenu() override;

    // Autoreleased. The list form ends with null.
    static CCMenu* create();
    static CCMenu* create(CCMenuItem* item, ...);
    static CCMenu* createWithArray(CCArray* pArrayOfItems);
    static CCMenu* createWithItem(CCMenuItem* item);
    static CCMenu* createWithItems(CCMenuItem* firstItem, va_list args);

    bool init() override;
    bool initWithArray(CCArray* pArrayOfItems);

    // Items go in at increasing z-order in the array's order.
    void addChild(CCNode* child) override;
    void addChild(CCNode* child, int zOrder) override;
    void addChild(CCNode* child, int zOrder, int tag) override;
    void removeChild(CCNode* child, bool cleanup) override;
    using CCNode::removeChild;

    // Layouts around the menu's origin, in child order (default padding 5).
    void alignItemsVertically();
    void alignItemsVerticallyWithPadding(float padding);
    void alignItemsHorizontally();
    void alignItemsHorizontallyWithPadding(float padding);

    // Moves the menu's touch handler to another priority.
    void setHandlerPriority(int newPriority);

    void registerWithTouchDispatcher() override;
    bool ccTouchBegan(CCTouch* touch, CCEvent* event) override;
    void ccTouchEnded(CCTouch* touch, CCEvent* event) override;
    void ccTouchCancelled(CCTouch* touch, CCEvent* event) override;
    void ccTouchMoved(CCTouch* touch, CCEvent* event) override;

    void onExit() override;

    virtual bool isEnabled() { return m_bEnabled; }
    virtual void setEnabled(bool value) { m_bEnabled = value; }
    tCCMenuState getState() const { return m_eState; }
    CCMenuItem* getSelectedItem() const { return m_pSelectedItem; }

    std::string describe() override;

protected:
    // The first visible, enabled item in child order under the touch, or null.
    CCMenuItem* itemForTouch(CCTouch* touch);

    tCCMenuState m_eState = kCCMenuStateWaiting;
    CCMenuItem* m_pSelectedItem = nullptr;  // a child, borrowed
    bool m_bEnabled = true;
};

}  // namespace cocos2d
