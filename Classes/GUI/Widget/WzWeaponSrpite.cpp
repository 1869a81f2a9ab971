/*
 * Composes an equipment icon in one pass over a borrowed row: quality frame first, then the image
 * centred by the frame's size, then an optional grey tint on both.
 */
#include "WzWeaponSrpite.h"

#include "equips_equips.h"
#include "iconart.h"

#include "support/CCPointExtension.h"

using namespace cocos2d;

WzWeaponSrpite* WzWeaponSrpite::createWeaponIcon(const equips_equips* equip, bool grey) {
    WzWeaponSrpite* icon = new WzWeaponSrpite();
    if (icon->initWeaponIcon(equip, grey)) {
        icon->autorelease();
        return icon;
    }
    delete icon;
    return nullptr;
}

bool WzWeaponSrpite::initWeaponIcon(const equips_equips* equip, bool grey) {
    if (!CCSprite::init()) return false;
    m_equip = equip;
    loadWeaponIcon(grey);
    m_equip = nullptr;
    return true;
}

void WzWeaponSrpite::loadWeaponIcon(bool grey) {
    if (!m_equip) return;
    iconart::showFrame(this, iconart::weaponQualityFrame(m_equip->quality));
    // The icon name is used as it stands; unlike materialImagePath, nothing here adds a file
    // extension.
    CCSprite* image = iconart::fileSprite("weapons/" + m_equip->icon);
    if (image) {
        image->setPosition(ccp(getContentSize().width / 2, getContentSize().height / 2));
        addChild(image);
    }
    if (grey) {
        setColor(iconart::kPortraitGrey);
        // The child needs its own tint, since a sprite's colour does not pass down by default.
        if (image) image->setColor(iconart::kPortraitGrey);
    }
}
