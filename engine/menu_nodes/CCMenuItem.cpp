/*
 * Keeps an item's callback pair and its enabled and selected flags, and fires the callback on
 * activate(). Both create() forms end in initWithTarget(), which resets the flags. Pressing merely
 * sets a flag; activate() does not look at it.
 */
#include "menu_nodes/CCMenuItem.h"

namespace cocos2d {

CCMenuItem::CCMenuItem() = default;

CCMenuItem::~CCMenuItem() = default;

CCMenuItem* CCMenuItem::create() {
    return create(nullptr, nullptr);
}

CCMenuItem* CCMenuItem::create(CCObject* rec, SEL_MenuHandler selector) {
    CCMenuItem* item = new CCMenuItem();
    if (item->initWithTarget(rec, selector)) {
        item->autorelease();
        return item;
    }
    delete item;
    return nullptr;
}

bool CCMenuItem::initWithTarget(CCObject* rec, SEL_MenuHandler selector) {
    if (!CCNodeRGBA::init()) return false;
    setAnchorPoint(CCPoint(0.5f, 0.5f));
    m_pListener = rec;
    m_pfnSelector = selector;
    m_bEnabled = true;
    m_bSelected = false;
    return true;
}

// Uses position, size and anchor but not scale or rotation: position (100, 50), size 40x20 and
// anchor (0.5, 0.5) give (80, 40, 40, 20).
CCRect CCMenuItem::rect() {
    return CCRect(m_obPosition.x - m_obContentSize.width * m_obAnchorPoint.x,
                  m_obPosition.y - m_obContentSize.height * m_obAnchorPoint.y, m_obContentSize.width,
                  m_obContentSize.height);
}

void CCMenuItem::activate() {
    // Tests the field itself, so overriding isEnabled() does not change what fires.
    if (m_bEnabled && m_pListener && m_pfnSelector) (m_pListener->*m_pfnSelector)(this);
}

void CCMenuItem::selected() {
    m_bSelected = true;
}

void CCMenuItem::unselected() {
    m_bSelected = false;
}

void CCMenuItem::setTarget(CCObject* rec, SEL_MenuHandler selector) {
    m_pListener = rec;
    m_pfnSelector = selector;
}

std::string CCMenuItem::describe() {
    std::string out = CCNodeRGBA::describe();
    if (!m_bEnabled) out += " disabled";
    if (m_bSelected) out += " selected";
    return out;
}

}  // namespace cocos2d
