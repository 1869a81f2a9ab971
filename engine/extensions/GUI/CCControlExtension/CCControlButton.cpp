/*
 * Keeps one table for each kind of look (title, colour, label, background), keyed by control
 * state, and shows the entries for the current state. The per-state setters change a table and,
 * when the state they touch is the current one, call needsLayout, which picks the looks, fills in
 * the label, sizes the background and then the button. A claimed touch sets the pushed flag and
 * highlights the button, which switches the state and so the look, before TouchDown is sent.
 * initWithLabelAndBackgroundSprite has to run first, because layout does nothing until it has set
 * m_bParentInited.
 */
#include "extensions/GUI/CCControlExtension/CCControlButton.h"

#include <algorithm>
#include <cstdio>

#include "actions/CCActionInterval.h"
#include "label_nodes/CCLabelTTF.h"
#include "platform/CCCommon.h"
#include "sprite_nodes/CCScale9Sprite.h"

namespace cocos2d {
namespace extension {

namespace {

// Fonts of the labels a button makes for itself.
const char* const kDefaultTitleFont = "Helvetica";
const float kDefaultTitleFontSize = 12;
const char* const kBackgroundOnlyTitleFont = "Arial";
const float kBackgroundOnlyTitleFontSize = 30;
const float kTTFForStateFontSize = 12;

// Tries the state itself, then the normal state. With only a normal entry, asking for the disabled
// state gives the normal one; null comes back only when neither is there, as in the first layouts
// during init, so callers must check.
template <typename T>
T* lookUp(const std::map<CCControlState, T*>& table, CCControlState state) {
    auto found = table.find(state);
    if (found != table.end()) return found->second;
    found = table.find(CCControlStateNormal);
    return found != table.end() ? found->second : nullptr;
}

}  // namespace

CCControlButton::CCControlButton() = default;

// Gives back one retain per table entry. A label that serves two states was retained twice and is
// released twice here. m_titleLabel and m_backgroundSprite hold no retain of their own, so they
// are not released.
CCControlButton::~CCControlButton() {
    CC_SAFE_RELEASE(m_currentTitle);
    for (auto& entry : m_titles) entry.second->release();
    for (auto& entry : m_titleLabels) entry.second->release();
    for (auto& entry : m_backgroundSprites) entry.second->release();
}

// A button whose init fails has not been autoreleased yet, so it is deleted directly; doing both
// would free it twice. The other factories follow the same pattern.
CCControlButton* CCControlButton::create() {
    CCControlButton* button = new CCControlButton();
    if (button->init()) {
        button->autorelease();
        return button;
    }
    delete button;
    return nullptr;
}

CCControlButton* CCControlButton::create(CCNode* label, CCScale9Sprite* backgroundSprite) {
    CCControlButton* button = new CCControlButton();
    if (button->initWithLabelAndBackgroundSprite(label, backgroundSprite)) {
        button->autorelease();
        return button;
    }
    delete button;
    return nullptr;
}

CCControlButton* CCControlButton::create(std::string title, const char* fontName, float fontSize) {
    CCControlButton* button = new CCControlButton();
    if (button->initWithTitleAndFontNameAndFontSize(title, fontName, fontSize)) {
        button->autorelease();
        return button;
    }
    delete button;
    return nullptr;
}

CCControlButton* CCControlButton::create(CCScale9Sprite* sprite) {
    CCControlButton* button = new CCControlButton();
    if (button->initWithBackgroundSprite(sprite)) {
        button->autorelease();
        return button;
    }
    delete button;
    return nullptr;
}

bool CCControlButton::init() {
    return initWithLabelAndBackgroundSprite(CCLabelTTF::create("", kDefaultTitleFont, kDefaultTitleFontSize),
                                            CCScale9Sprite::create());
}

// Every other init ends up here. The label supplies the normal state's first title and colour, so
// the first layouts write back what it already showed.
bool CCControlButton::initWithLabelAndBackgroundSprite(CCNode* label, CCScale9Sprite* backgroundSprite) {
    if (!CCControl::init()) return false;
    if (!label) {
        CCLog("CCControlButton: no title label; an empty one stands in");
        label = CCLabelTTF::create("", kDefaultTitleFont, kDefaultTitleFontSize);
    }
    if (!backgroundSprite) {
        CCLog("CCControlButton: no background sprite (a missing picture?); an empty one stands in");
        backgroundSprite = CCScale9Sprite::create();
    }
    if (!label || !backgroundSprite) return false;
    // From here on needsLayout works, so each setter below for the normal state lays the button
    // out at once. These early layouts find some tables still empty and must cope with a null
    // label or background.
    m_bParentInited = true;
    m_isPushed = false;
    m_zoomOnTouchDown = true;
    m_doesAdjustBackgroundImage = true;
    m_preferredSize = CCSizeZero;
    // A layer ignores its anchor point when positioned unless told otherwise. With this off and
    // the anchor in the middle, the button's position names its centre, and the zoom grows evenly
    // on all sides.
    ignoreAnchorPointForPosition(false);
    setAnchorPoint(CCPoint(0.5f, 0.5f));
    setTouchEnabled(true);
    m_titleLabel = label;
    m_backgroundSprite = backgroundSprite;
    // A label that lacks one of these interfaces is still accepted: the title then starts empty,
    // or the colour white.
    CCLabelProtocol* text = dynamic_cast<CCLabelProtocol*>(label);
    CCRGBAProtocol* colour = dynamic_cast<CCRGBAProtocol*>(label);
    setTitleForState(CCString::create(text ? text->getString() : ""), CCControlStateNormal);
    setTitleColorForState(colour ? colour->getColor() : ccWHITE, CCControlStateNormal);
    setTitleLabelForState(label, CCControlStateNormal);
    setBackgroundSpriteForState(backgroundSprite, CCControlStateNormal);
    setLabelAnchorPoint(CCPoint(0.5f, 0.5f));
    needsLayout();
    return true;
}

bool CCControlButton::initWithTitleAndFontNameAndFontSize(std::string title, const char* fontName,
                                                          float fontSize) {
    return initWithLabelAndBackgroundSprite(CCLabelTTF::create(title.c_str(), fontName, fontSize),
                                            CCScale9Sprite::create());
}

bool CCControlButton::initWithBackgroundSprite(CCScale9Sprite* sprite) {
    return initWithLabelAndBackgroundSprite(
        CCLabelTTF::create("", kBackgroundOnlyTitleFont, kBackgroundOnlyTitleFontSize), sprite);
}

void CCControlButton::needsLayout() {
    // The base class may ask for a layout while it is still being initialised, before there are
    // any looks to show.
    if (!m_bParentInited) return;
    // The old pair is hidden before the lookups, since the new state may use other nodes;
    // whichever are chosen are shown again at the end.
    if (m_titleLabel) m_titleLabel->setVisible(false);
    if (m_backgroundSprite) m_backgroundSprite->setVisible(false);

    CCString* title = getTitleForState(m_eState);
    // m_currentTitle has its own retain, so it stays valid after setTitleForState drops the same
    // string from the table. Retaining before releasing matters when both are the same object.
    CC_SAFE_RETAIN(title);
    CC_SAFE_RELEASE(m_currentTitle);
    m_currentTitle = title;
    m_currentTitleColor = getTitleColorForState(m_eState);

    m_titleLabel = getTitleLabelForState(m_eState);
    if (CCLabelProtocol* text = dynamic_cast<CCLabelProtocol*>(m_titleLabel)) {
        // With no title for this state or the normal one, the label keeps the text it has.
        if (m_currentTitle) text->setString(m_currentTitle->getCString());
    }
    if (CCRGBAProtocol* colour = dynamic_cast<CCRGBAProtocol*>(m_titleLabel))
        colour->setColor(m_currentTitleColor);

    m_backgroundSprite = getBackgroundSpriteForState(m_eState);
    // Measured only after the text is set, since the text decides the size. The bounding box also
    // counts the label's own scale.
    CCSize titleSize = m_titleLabel ? m_titleLabel->boundingBox().size : CCSizeZero;
    if (m_backgroundSprite) {
        if (m_doesAdjustBackgroundImage) {
            // A 40x14 title with the default margins of 8 and 2 gives a 56x18 background.
            m_backgroundSprite->setContentSize(
                CCSize(titleSize.width + m_marginH * 2, titleSize.height + m_marginV * 2));
        } else {
            // The size comes from the sprite, not from m_preferredSize, so setPreferredSize has to
            // hand it to the sprites before layout. A preferred size of 120x0 around a 40x14 title
            // gives 120x14; margins play no part here.
            CCSize preferred = m_backgroundSprite->getPreferredSize();
            if (preferred.width <= 0) preferred.width = titleSize.width;
            if (preferred.height <= 0) preferred.height = titleSize.height;
            m_backgroundSprite->setContentSize(preferred);
        }
    }

    // Both are centred on the same point, so the union is the larger of each side.
    CCSize backgroundSize = m_backgroundSprite ? m_backgroundSprite->boundingBox().size : CCSizeZero;
    setContentSize(CCSize(std::max(titleSize.width, backgroundSize.width),
                          std::max(titleSize.height, backgroundSize.height)));
    // For a 56x18 button both nodes are placed at (28, 9).
    CCPoint middle(getContentSize().width / 2, getContentSize().height / 2);
    if (m_titleLabel) {
        m_titleLabel->setPosition(middle);
        m_titleLabel->setVisible(true);
    }
    if (m_backgroundSprite) {
        m_backgroundSprite->setPosition(middle);
        m_backgroundSprite->setVisible(true);
    }
}

// The base sets the state first, because the layout picks its looks from m_eState.
void CCControlButton::setEnabled(bool enabled) {
    CCControl::setEnabled(enabled);
    needsLayout();
}

void CCControlButton::setSelected(bool enabled) {
    CCControl::setSelected(enabled);
    needsLayout();
}

void CCControlButton::setHighlighted(bool enabled) {
    // The state is set before the base call so that a layout requested from there already sees the
    // new one.
    m_eState = enabled ? CCControlStateHighlighted : CCControlStateNormal;
    CCControl::setHighlighted(enabled);
    // Ends a zoom still under way, so that a quick press and release does not leave two actions
    // driving the scale.
    stopActionByTag(kCCControlButtonZoomActionTag);
    needsLayout();
    if (m_zoomOnTouchDown) {
        // The target is an absolute scale, so a release returns to 1 from wherever a cut-off zoom
        // had got to. A disabled or selected button does not grow.
        float scale = (isHighlighted() && isEnabled() && !isSelected()) ? kCCControlButtonZoomScale : 1.0f;
        CCAction* zoom = CCScaleTo::create(kCCControlButtonZoomDuration, scale);
        zoom->setTag(kCCControlButtonZoomActionTag);
        runAction(zoom);
    }
}

CCString* CCControlButton::getTitleForState(CCControlState state) {
    return lookUp(m_titles, state);
}

// A null title removes the state's entry, and the state then falls back to the normal title. This
// differs from labels and backgrounds, where null is ignored.
void CCControlButton::setTitleForState(CCString* title, CCControlState state) {
    auto found = m_titles.find(state);
    if (found != m_titles.end()) {
        found->second->release();
        m_titles.erase(found);
    }
    if (title) {
        title->retain();
        m_titles[state] = title;
    }
    if (getState() == state) needsLayout();
}

// White is the answer when neither the state nor the normal state has a colour.
ccColor3B CCControlButton::getTitleColorForState(CCControlState state) {
    auto found = m_titleColors.find(state);
    if (found != m_titleColors.end()) return found->second;
    found = m_titleColors.find(CCControlStateNormal);
    return found != m_titleColors.end() ? found->second : ccWHITE;
}

void CCControlButton::setTitleColorForState(ccColor3B color, CCControlState state) {
    m_titleColors[state] = color;
    if (getState() == state) needsLayout();
}

CCNode* CCControlButton::getTitleLabelForState(CCControlState state) {
    return lookUp(m_titleLabels, state);
}

void CCControlButton::setTitleLabelForState(CCNode* label, CCControlState state) {
    if (!label) {
        CCLog("CCControlButton::setTitleLabelForState: null label ignored");
        return;
    }
    auto found = m_titleLabels.find(state);
    if (found != m_titleLabels.end()) {
        CCNode* previous = found->second;
        if (previous == label) return;
        // Erased before the search below, so that only the other states count as users.
        m_titleLabels.erase(found);
        // A label may serve several states; it leaves the button with its last state.
        bool stillUsed = std::any_of(m_titleLabels.begin(), m_titleLabels.end(),
                                     [&](const auto& entry) { return entry.second == previous; });
        // The table's retain is given back last, so the label stays valid through its removal from
        // the children and the pointer check.
        if (!stillUsed) removeChild(previous, true);
        // Clearing the pointer keeps the next layout from hiding a label that may be gone.
        if (m_titleLabel == previous) m_titleLabel = nullptr;
        previous->release();
    }
    label->retain();
    m_titleLabels[state] = label;
    label->setVisible(false);
    label->setAnchorPoint(m_labelAnchorPoint);
    // A label already serving another state is a child already and must not be added twice.
    // Z-order 1 draws titles over the backgrounds, which go in at the default order.
    if (label->getParent() != this) addChild(label, 1);
    if (getState() == state) needsLayout();
}

// Makes a new label each time, so a size set earlier for this state is lost; set the font first
// and the size after it.
void CCControlButton::setTitleTTFForState(const char* fntFile, CCControlState state) {
    CCString* title = getTitleForState(state);
    setTitleLabelForState(CCLabelTTF::create(title ? title->getCString() : "", fntFile, kTTFForStateFontSize),
                          state);
}

const char* CCControlButton::getTitleTTFForState(CCControlState state) {
    CCLabelTTF* label = dynamic_cast<CCLabelTTF*>(getTitleLabelForState(state));
    return label ? label->getFontName() : "";
}

// The lookup falls back, so for a state without a label of its own this resizes the normal label,
// which other states may share. Labels that are not CCLabelTTF are left alone.
void CCControlButton::setTitleTTFSizeForState(float size, CCControlState state) {
    if (CCLabelTTF* label = dynamic_cast<CCLabelTTF*>(getTitleLabelForState(state))) {
        label->setFontSize(size);
        if (getState() == state) needsLayout();
    }
}

float CCControlButton::getTitleTTFSizeForState(CCControlState state) {
    CCLabelTTF* label = dynamic_cast<CCLabelTTF*>(getTitleLabelForState(state));
    return label ? label->getFontSize() : 0;
}

CCScale9Sprite* CCControlButton::getBackgroundSpriteForState(CCControlState state) {
    return lookUp(m_backgroundSprites, state);
}

// Follows the same replacement steps as setTitleLabelForState: a sprite shared by several states
// stays a child until its last state lets go.
void CCControlButton::setBackgroundSpriteForState(CCScale9Sprite* sprite, CCControlState state) {
    if (!sprite) {
        CCLog(
            "CCControlButton::setBackgroundSpriteForState: no sprite (a missing picture?); state %u keeps "
            "its look",
            state);
        return;
    }
    auto found = m_backgroundSprites.find(state);
    if (found != m_backgroundSprites.end()) {
        CCScale9Sprite* previous = found->second;
        if (previous == sprite) return;
        m_backgroundSprites.erase(found);
        bool stillUsed = std::any_of(m_backgroundSprites.begin(), m_backgroundSprites.end(),
                                     [&](const auto& entry) { return entry.second == previous; });
        if (!stillUsed) removeChild(previous, true);
        if (m_backgroundSprite == previous) m_backgroundSprite = nullptr;
        previous->release();
    }
    sprite->retain();
    m_backgroundSprites[state] = sprite;
    sprite->setVisible(false);
    sprite->setAnchorPoint(CCPoint(0.5f, 0.5f));
    if (sprite->getParent() != this) addChild(sprite);
    // Passes on a preferred size set earlier, so backgrounds and preferred size can be given in
    // either order.
    if (m_preferredSize.width != 0 || m_preferredSize.height != 0) sprite->setPreferredSize(m_preferredSize);
    if (getState() == state) needsLayout();
}

void CCControlButton::setBackgroundSpriteFrameForState(CCSpriteFrame* spriteFrame, CCControlState state) {
    if (!spriteFrame) {
        CCLog("CCControlButton::setBackgroundSpriteFrameForState: no sprite frame; state %u keeps its look",
              state);
        return;
    }
    setBackgroundSpriteForState(CCScale9Sprite::createWithSpriteFrame(spriteFrame), state);
}

// Only 0x0 makes the background follow the title again. One non-zero side is enough to fix the
// size, and the zero side is filled in from the title during layout.
void CCControlButton::setPreferredSize(CCSize size) {
    if (size.width == 0 && size.height == 0) {
        m_doesAdjustBackgroundImage = true;
    } else {
        m_doesAdjustBackgroundImage = false;
        for (auto& entry : m_backgroundSprites) entry.second->setPreferredSize(size);
    }
    m_preferredSize = size;
    needsLayout();
}

// Turning this off without a preferred size makes layout use whatever preferred size the sprite
// itself reports.
void CCControlButton::setAdjustBackgroundImage(bool adjustBackgroundImage) {
    m_doesAdjustBackgroundImage = adjustBackgroundImage;
    needsLayout();
}

// Stored for labels added later as well. No layout is needed, as the anchor changes neither the
// label's size nor the position it is given; an anchor off the middle shifts the title from the
// button's centre.
void CCControlButton::setLabelAnchorPoint(CCPoint labelAnchorPoint) {
    m_labelAnchorPoint = labelAnchorPoint;
    for (auto& entry : m_titleLabels) entry.second->setAnchorPoint(labelAnchorPoint);
}

// The margins count only while the background follows the title.
void CCControlButton::setMargins(int marginH, int marginV) {
    m_marginH = marginH;
    m_marginV = marginV;
    needsLayout();
}

// Hidden backgrounds are set too, so a change of state does not bring up one with the old opacity.
void CCControlButton::setOpacity(GLubyte var) {
    CCControl::setOpacity(var);
    for (auto& entry : m_backgroundSprites) entry.second->setOpacity(var);
}

void CCControlButton::setColor(const ccColor3B& color) {
    CCControl::setColor(color);
    for (auto& entry : m_backgroundSprites) entry.second->setColor(color);
}

bool CCControlButton::ccTouchBegan(CCTouch* pTouch, CCEvent*) {
    if (!canClaimTouch(pTouch)) return false;
    // Flag and highlight come before the event, so a TouchDown handler already finds the button
    // pushed and highlighted.
    m_isPushed = true;
    setHighlighted(true);
    sendActionsForControlEvents(CCControlEventTouchDown);
    return true;
}

void CCControlButton::ccTouchMoved(CCTouch* pTouch, CCEvent* pEvent) {
    // A handler may disable or select the button in mid-touch; the highlight is then dropped and
    // this move reports no drag events.
    if (!isEnabled() || !isPushed() || isSelected()) {
        if (isHighlighted()) setHighlighted(false);
        return;
    }
    CCControl::ccTouchMoved(pTouch, pEvent);
}

void CCControlButton::ccTouchEnded(CCTouch* pTouch, CCEvent* pEvent) {
    // Cleared before the base reports the end of the touch, so handlers of that event see
    // isPushed() as false.
    m_isPushed = false;
    CCControl::ccTouchEnded(pTouch, pEvent);
}

void CCControlButton::ccTouchCancelled(CCTouch* pTouch, CCEvent* pEvent) {
    m_isPushed = false;
    CCControl::ccTouchCancelled(pTouch, pEvent);
}

std::string CCControlButton::describe() {
    char buf[32];
    std::snprintf(buf, sizeof buf, " pushed=%d", m_isPushed ? 1 : 0);
    return CCControl::describe() + buf;
}

}  // namespace extension
}  // namespace cocos2d
