#pragma once
// The icon of a piece of equipment: its quality frame as the sprite's own picture and the
// equipment image at the centre. The row is read only while the icon is built.
#include "sprite_nodes/CCSprite.h"

class equips_equips;

class WzWeaponSrpite : public cocos2d::CCSprite {
public:
    WzWeaponSrpite() = default;
    ~WzWeaponSrpite() override = default;

    // Autoreleased, null only when the sprite cannot be initialised. A quality outside 1
    // to 4 leaves the sprite without a frame; a null row gives an empty sprite.
    static WzWeaponSrpite* createWeaponIcon(const equips_equips* equip, bool grey);
    bool initWeaponIcon(const equips_equips* equip, bool grey);
    void loadWeaponIcon(bool grey);

private:
    const equips_equips* m_equip = nullptr;  // borrowed while the icon is built, then cleared
};
