/*
 * Shows a menu item through child nodes, one slot per state. The image setters pass through
 * replaceImage(), which keeps the slot pointers and the child list in step, and then through
 * updateImagesVisibility(), which picks the picture for an item that is not pressed. selected()
 * and unselected() switch the pictures directly while the base class records the press.
 */
#include "menu_nodes/CCMenuItemSprite.h"

#include "platform/CCCommon.h"

namespace cocos2d {

CCMenuItemSprite::CCMenuItemSprite() = default;

CCMenuItemSprite::~CCMenuItemSprite() = default;

CCMenuItemSprite* CCMenuItemSprite::create(CCNode* normalSprite, CCNode* selectedSprite,
                                           CCNode* disabledSprite) {
    return create(normalSprite, selectedSprite, disabledSprite, nullptr, nullptr);
}

CCMenuItemSprite* CCMenuItemSprite::create(CCNode* normalSprite, CCNode* selectedSprite, CCObject* target,
                                           SEL_MenuHandler selector) {
    return create(normalSprite, selectedSprite, nullptr, target, selector);
}

CCMenuItemSprite* CCMenuItemSprite::create(CCNode* normalSprite, CCNode* selectedSprite,
                                           CCNode* disabledSprite, CCObject* target,
                                           SEL_MenuHandler selector) {
    CCMenuItemSprite* item = new CCMenuItemSprite();
    if (item->initWithNormalSprite(normalSprite, selectedSprite, disabledSprite, target, selector)) {
        item->autorelease();
        return item;
    }
    delete item;
    return nullptr;
}

bool CCMenuItemSprite::initWithNormalSprite(CCNode* normalSprite, CCNode* selectedSprite,
                                            CCNode* disabledSprite, CCObject* target,
                                            SEL_MenuHandler selector) {
    // Must come first: the setters below add children and read m_bEnabled, so the node has to be
    // initialised by then.
    if (!initWithTarget(target, selector)) return false;
    setNormalImage(normalSprite);
    setSelectedImage(selectedSprite);
    setDisabledImage(disabledSprite);
    if (m_pNormalImage) setContentSize(m_pNormalImage->getContentSize());
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);
    return true;
}

void CCMenuItemSprite::replaceImage(CCNode*& slot, CCNode* image, int tag) {
    if (image == slot) return;
    if (image) {
        // Checked before anything changes, so a refused image leaves the old one in place. It also
        // means one node cannot fill two slots: with the same node as normal and selected image,
        // the second call is refused and the selected slot stays null.
        if (image->getParent()) {
            CCLog("CCMenuItemSprite: an image that already has a parent");
            return;
        }
        addChild(image, 0, tag);
        image->setAnchorPoint(CCPoint(0, 0));
    }
    // Removal drops the parent's hold on the old node, so the slot is overwritten right after and
    // the old pointer is not used again.
    if (slot) removeChild(slot, true);
    slot = image;
}

void CCMenuItemSprite::setNormalImage(CCNode* image) {
    replaceImage(m_pNormalImage, image, kNormalTag);
    // The comparison fails when replaceImage() refused the image, and the size then stays that of
    // the old one. A null image empties the slot but also keeps the last size.
    if (image && image == m_pNormalImage) setContentSize(image->getContentSize());
    updateImagesVisibility();
}

void CCMenuItemSprite::setSelectedImage(CCNode* image) {
    replaceImage(m_pSelectedImage, image, kSelectedTag);
    updateImagesVisibility();
}

void CCMenuItemSprite::setDisabledImage(CCNode* image) {
    replaceImage(m_pDisabledImage, image, kDisableTag);
    updateImagesVisibility();
}

void CCMenuItemSprite::selected() {
    CCMenuItem::selected();
    // The press is already recorded by the base call; without a normal image no picture is
    // switched.
    if (!m_pNormalImage) return;
    if (m_pDisabledImage) m_pDisabledImage->setVisible(false);
    if (m_pSelectedImage) {
        m_pNormalImage->setVisible(false);
        m_pSelectedImage->setVisible(true);
    } else {
        m_pNormalImage->setVisible(true);
    }
}

void CCMenuItemSprite::unselected() {
    CCMenuItem::unselected();
    if (!m_pNormalImage) return;
    m_pNormalImage->setVisible(true);
    if (m_pSelectedImage) m_pSelectedImage->setVisible(false);
    if (m_pDisabledImage) m_pDisabledImage->setVisible(false);
}

void CCMenuItemSprite::setEnabled(bool bEnabled) {
    // Repeating the current value must not reach the update below, which would hide the selected
    // image of an item being pressed.
    if (m_bEnabled == bEnabled) return;
    CCMenuItem::setEnabled(bEnabled);
    updateImagesVisibility();
}

void CCMenuItemSprite::updateImagesVisibility() {
    // A disabled item without a disabled image keeps showing its normal one. A newly added image
    // also gets its visibility here, so it does not show on top of the others.
    bool showDisabled = !m_bEnabled && m_pDisabledImage;
    if (m_pNormalImage) m_pNormalImage->setVisible(!showDisabled);
    if (m_pSelectedImage) m_pSelectedImage->setVisible(false);
    if (m_pDisabledImage) m_pDisabledImage->setVisible(showDisabled);
}

}  // namespace cocos2d
