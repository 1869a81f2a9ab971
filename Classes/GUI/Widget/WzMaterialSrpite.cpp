/*
 * Composes a material icon in one pass: the factory initialises the sprite, lends it the row, sets
 * the frame and adds the image. The frame goes on first because it gives the sprite the size by
 * which the image is centred.
 */
#include "WzMaterialSrpite.h"

#include "iconart.h"
#include "items_items.h"

#include "support/CCPointExtension.h"

using namespace cocos2d;

WzMaterialSrpite* WzMaterialSrpite::createMaterialIcon(const items_items* item, bool grey) {
    WzMaterialSrpite* icon = new WzMaterialSrpite();
    if (icon->initMaterialIcon(item, grey)) {
        icon->autorelease();
        return icon;
    }
    delete icon;
    return nullptr;
}

bool WzMaterialSrpite::initMaterialIcon(const items_items* item, bool grey) {
    if (!CCSprite::init()) return false;
    m_item = item;
    loadMaterialIcon(grey);
    m_item = nullptr;
    return true;
}

void WzMaterialSrpite::loadMaterialIcon(bool grey) {
    if (!m_item || m_item->type != kMaterialKind) return;
    iconart::showFrame(this, iconart::kMaterialFrame);
    CCSprite* image = iconart::fileSprite(iconart::materialImagePath(m_item->icon));
    if (image) {
        image->setPosition(ccp(getContentSize().width * 0.5f, getContentSize().height * 0.5f));
        addChild(image);
    }
    if (grey) {
        setColor(iconart::kItemGrey);
        // By default a sprite's colour does not reach its children, so the image is tinted by
        // itself.
        if (image) image->setColor(iconart::kItemGrey);
    }
}
