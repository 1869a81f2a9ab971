#pragma once
// The icon of a material: the material frame as the sprite's own picture and the
// material's image at the centre. Only items of kind 2 (materials) get one; the row is
// read only while the icon is built.
#include "sprite_nodes/CCSprite.h"

class items_items;

class WzMaterialSrpite : public cocos2d::CCSprite {
public:
    static constexpr int kMaterialKind = 2;

    WzMaterialSrpite() = default;
    ~WzMaterialSrpite() override = default;

    // Autoreleased, null only when the sprite cannot be initialised. A null row or an item
    // that is not a material gives an empty sprite.
    static WzMaterialSrpite* createMaterialIcon(const items_items* item, bool grey);
    bool initMaterialIcon(const items_items* item, bool grey);
    void loadMaterialIcon(bool grey);

private:
    const items_items* m_item = nullptr;  // borrowed while the icon is built, then cleared
};
