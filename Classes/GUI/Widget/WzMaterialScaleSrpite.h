#pragma once
// The nine-slice icon of a material with a count badge. The count shown is the player's
// (the bag of the stored login reply) unless the caller gives one; a grey form, with the
// material's grey image where it has one, stands for a material not held or not usable.
// Only items of kind 2 (materials) get content; the row is read only while the icon is built.
#include "sprite_nodes/CCScale9Sprite.h"

class items_items;

class WzMaterialScaleSrpite : public cocos2d::extension::CCScale9Sprite {
public:
    WzMaterialScaleSrpite() = default;
    ~WzMaterialScaleSrpite() override = default;

    // Autoreleased, null only when the sprite cannot be initialised. A non-zero count
    // replaces the bag's; grey or a count of 0 gives the grey form.
    static WzMaterialScaleSrpite* createMaterialIcon(const items_items* item, int count, bool grey);
    bool initMaterialIcon(const items_items* item, int count, bool grey);
    void loadMaterialIcon(int count, bool grey);

    // The player's count of an item: the last bag entry of that item wins; 0 without one.
    static int bagCount(int itemId);
    // The grey image of a material id, or null when it has none.
    static const char* greyImage(int itemId);

private:
    const items_items* m_item = nullptr;  // borrowed while the icon is built, then cleared
};
