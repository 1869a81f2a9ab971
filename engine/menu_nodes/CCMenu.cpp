/*
 * Turns touches into selecting and activating menu items with two states. ccTouchBegan() goes from
 * waiting to tracking once it finds an item, ccTouchMoved() exchanges the selected item, and
 * ccTouchEnded() or ccTouchCancelled() goes back to waiting; outside tracking these three do
 * nothing. m_pSelectedItem is not retained, so removeChild() forgets it when that child goes. The
 * align methods stand apart from this and just position the children.
 */
#include "menu_nodes/CCMenu.h"

#include <cstdarg>

#include "CCDirector.h"
#include "menu_nodes/CCMenuItem.h"
#include "platform/CCCommon.h"
#include "touch_dispatcher/CCTouchDispatcher.h"

namespace cocos2d {

namespace {

const float kDefaultPadding = 5;

// Autoreleases the menu only after init succeeds; a failed one is deleted here and null is
// returned.
template <typename Init>
CCMenu* makeMenu(Init init) {
    CCMenu* menu = new CCMenu();
    if (init(menu)) {
        menu->autorelease();
        return menu;
    }
    delete menu;
    return nullptr;
}

}  // namespace

CCMenu::CCMenu() = default;

CCMenu::~CCMenu() = default;

CCMenu* CCMenu::create() {
    return createWithArray(nullptr);
}

CCMenu* CCMenu::create(CCMenuItem* item, ...) {
    va_list args;
    va_start(args, item);
    CCMenu* menu = createWithItems(item, args);
    va_end(args);
    return menu;
}

CCMenu* CCMenu::createWithArray(CCArray* pArrayOfItems) {
    return makeMenu([&](CCMenu* m) { return m->initWithArray(pArrayOfItems); });
}

CCMenu* CCMenu::createWithItem(CCMenuItem* item) {
    return create(item, nullptr);
}

CCMenu* CCMenu::createWithItems(CCMenuItem* firstItem, va_list args) {
    CCArray* items = CCArray::create();
    // A null first item gives an empty menu, and args is then not read.
    for (CCMenuItem* item = firstItem; item; item = va_arg(args, CCMenuItem*)) items->addObject(item);
    return createWithArray(items);
}

bool CCMenu::init() {
    return initWithArray(nullptr);
}

bool CCMenu::initWithArray(CCArray* pArrayOfItems) {
    if (!CCLayerRGBA::init()) return false;
    // Priority and mode come before touches are switched on, so on a new menu neither setter
    // causes a registration of its own.
    setTouchPriority(kCCMenuHandlerPriority);
    setTouchMode(kCCTouchesOneByOne);
    setTouchEnabled(true);
    m_bEnabled = true;
    CCSize winSize = CCDirector::sharedDirector()->getWinSize();
    ignoreAnchorPointForPosition(true);
    setAnchorPoint(CCPoint(0.5f, 0.5f));
    setContentSize(winSize);
    // With the anchor ignored, this puts the menu's origin at the window's centre, for example
    // (240, 160) in a 480 by 320 window. The align methods rely on it when they lay items out
    // around (0, 0).
    setPosition(CCPoint(winSize.width / 2, winSize.height / 2));
    if (pArrayOfItems) {
        int z = 0;
        for (CCObject* object : pArrayOfItems->data()) addChild(static_cast<CCNode*>(object), z++);
    }
    m_pSelectedItem = nullptr;
    m_eState = kCCMenuStateWaiting;
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);
    return true;
}

// Each shorter form takes one missing argument from the child, so all three meet in the last one.
// A null child is passed on to the base class.
void CCMenu::addChild(CCNode* child) {
    addChild(child, child ? child->getZOrder() : 0);
}

void CCMenu::addChild(CCNode* child, int zOrder) {
    addChild(child, zOrder, child ? child->getTag() : -1);
}

void CCMenu::addChild(CCNode* child, int zOrder, int tag) {
    // Such a child is still added and laid out with the rest; itemForTouch() passes over it.
    if (child && !dynamic_cast<CCMenuItem*>(child)) {
        CCLog("CCMenu: a %s child is not a menu item and takes no touches", child->typeName().c_str());
    }
    CCLayerRGBA::addChild(child, zOrder, tag);
}

void CCMenu::removeChild(CCNode* child, bool cleanup) {
    if (child && child == m_pSelectedItem) {
        // Ends the touch in progress along with the item: its later moves and its end do nothing,
        // and a new touch can begin.
        m_pSelectedItem = nullptr;
        m_eState = kCCMenuStateWaiting;
    }
    CCLayerRGBA::removeChild(child, cleanup);
}

void CCMenu::alignItemsVertically() {
    alignItemsVerticallyWithPadding(kDefaultPadding);
}

void CCMenu::alignItemsVerticallyWithPadding(float padding) {
    // Starting at minus one padding cancels the extra one the loop adds. Heights 20 and 30 with
    // padding 5 give -5 + 25 + 35 = 55, so y starts at 27.5 and the items land at 17.5 and -12.5.
    // These are the items' middles if their anchors are centred.
    float height = -padding;
    for (CCObject* object : getChildren()->data()) {
        CCNode* child = static_cast<CCNode*>(object);
        height += child->getContentSize().height * child->getScaleY() + padding;
    }
    float y = height / 2.0f;
    for (CCObject* object : getChildren()->data()) {
        CCNode* child = static_cast<CCNode*>(object);
        float h = child->getContentSize().height * child->getScaleY();
        child->setPosition(CCPoint(0, y - h / 2.0f));
        y -= h + padding;
    }
}

void CCMenu::alignItemsHorizontally() {
    alignItemsHorizontallyWithPadding(kDefaultPadding);
}

void CCMenu::alignItemsHorizontallyWithPadding(float padding) {
    // The same scheme from left to right: widths 40 and 60 with padding 5 give 105, so x starts at
    // -52.5 and the items land at -32.5 and 22.5.
    float width = -padding;
    for (CCObject* object : getChildren()->data()) {
        CCNode* child = static_cast<CCNode*>(object);
        width += child->getContentSize().width * child->getScaleX() + padding;
    }
    float x = -width / 2.0f;
    for (CCObject* object : getChildren()->data()) {
        CCNode* child = static_cast<CCNode*>(object);
        float w = child->getContentSize().width * child->getScaleX();
        child->setPosition(CCPoint(x + w / 2.0f, 0));
        x += w + padding;
    }
}

// Changes the dispatcher's entry alone. getTouchPriority() keeps its value, and the next
// registration uses that value.
void CCMenu::setHandlerPriority(int newPriority) {
    CCDirector::sharedDirector()->getTouchDispatcher()->setPriority(newPriority, this);
}

// Does not look at the touch mode, so the menu registers as a targeted handler whatever
// setTouchMode() was given.
void CCMenu::registerWithTouchDispatcher() {
    CCDirector::sharedDirector()->getTouchDispatcher()->addTargetedDelegate(this, getTouchPriority(), true);
}

bool CCMenu::ccTouchBegan(CCTouch* touch, CCEvent* event) {
    (void)event;
    // Refusing a touch while tracking keeps the menu to one finger at a time.
    if (m_eState != kCCMenuStateWaiting || !m_bVisible || !m_bEnabled) return false;
    // A hidden ancestor does not change the menu's own flag, so the whole chain has to be checked.
    for (CCNode* ancestor = m_pParent; ancestor; ancestor = ancestor->getParent()) {
        if (!ancestor->isVisible()) return false;
    }
    m_pSelectedItem = itemForTouch(touch);
    if (!m_pSelectedItem) return false;
    m_eState = kCCMenuStateTrackingTouch;
    m_pSelectedItem->selected();
    return true;
}

void CCMenu::ccTouchEnded(CCTouch* touch, CCEvent* event) {
    (void)touch;
    (void)event;
    if (m_eState != kCCMenuStateTrackingTouch) return;
    // Reset before the handler runs, so if it removes the menu, onExit() finds no touch to undo.
    m_eState = kCCMenuStateWaiting;
    // The handler may remove the menu or the item: keep both alive through the call.
    CCMenuItem* item = m_pSelectedItem;
    // Null when the finger was lifted off every item: nothing is activated.
    if (!item) return;
    retain();
    item->retain();
    item->unselected();
    item->activate();
    item->release();
    // May destroy the menu if the handler removed it, so no member may be used after this.
    release();
}

void CCMenu::ccTouchCancelled(CCTouch* touch, CCEvent* event) {
    (void)touch;
    (void)event;
    if (m_eState != kCCMenuStateTrackingTouch) return;
    if (m_pSelectedItem) m_pSelectedItem->unselected();
    m_eState = kCCMenuStateWaiting;
}

void CCMenu::ccTouchMoved(CCTouch* touch, CCEvent* event) {
    (void)event;
    if (m_eState != kCCMenuStateTrackingTouch) return;
    CCMenuItem* current = itemForTouch(touch);
    if (current == m_pSelectedItem) return;
    if (m_pSelectedItem) m_pSelectedItem->unselected();
    // Becomes null when the finger leaves the items. Tracking goes on, so sliding back onto an
    // item selects it again.
    m_pSelectedItem = current;
    if (m_pSelectedItem) m_pSelectedItem->selected();
}

void CCMenu::onExit() {
    // Once the menu is unregistered, the end of this touch no longer arrives. Without the reset
    // the menu would stay in tracking and refuse every touch after entering a scene again.
    if (m_eState == kCCMenuStateTrackingTouch) {
        if (m_pSelectedItem) {
            m_pSelectedItem->unselected();
            m_pSelectedItem = nullptr;
        }
        m_eState = kCCMenuStateWaiting;
    }
    CCLayerRGBA::onExit();
}

std::string CCMenu::describe() {
    std::string out = CCLayerRGBA::describe();
    if (!m_bEnabled) out += " disabled";
    return out;
}

CCMenuItem* CCMenu::itemForTouch(CCTouch* touch) {
    CCPoint location = touch->getLocation();
    for (CCObject* object : getChildren()->data()) {
        CCMenuItem* item = dynamic_cast<CCMenuItem*>(object);
        // A hidden or disabled item does not block the search, so a later item under the same
        // point can still take the touch.
        if (!item || !item->isVisible() || !item->isEnabled()) continue;
        CCPoint local = item->convertToNodeSpace(location);
        CCRect box = item->rect();
        // The touch is already in the item's own space, so only the size of the box counts: for an
        // 80 by 30 item, (70, 10) hits and (90, 10) misses.
        box.origin = CCPointZero;
        if (box.containsPoint(local)) return item;
    }
    return nullptr;
}

}  // namespace cocos2d
