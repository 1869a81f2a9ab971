#pragma once
// A menu item shown by up to three image nodes (normal, selected, disabled), which become its
// children (tags kNormalTag, kSelectedTag, kDisableTag) anchored at (0, 0); the item takes
// the normal image's size. Exactly one image shows: the disabled one while disabled (when
// there is one), the selected one while pressed (when there is one), else the normal one.
// Colour and opacity cascade to the images.
#include "menu_nodes/CCMenuItem.h"

namespace cocos2d {

enum {
    kNormalTag = 0x1,
    kSelectedTag = 0x2,
    kDisableTag = 0x3,
};

class CCMenuItemSprite : public CCMenuItem {
public:
    CCMenuItemSprite();
    ~CCMenuItemSprite() override;

    // Autoreleased; the images may be null.
    static CCMenuItemSprite* create(CCNode* normalSprite, CCNode* selectedSprite,
                                    CCNode* disabledSprite = nullptr);
    static CCMenuItemSprite* create(CCNode* normalSprite, CCNode* selectedSprite, CCObject* target,
                                    SEL_MenuHandler selector);
    static CCMenuItemSprite* create(CCNode* normalSprite, CCNode* selectedSprite, CCNode* disabledSprite,
                                    CCObject* target, SEL_MenuHandler selector);
    bool initWithNormalSprite(CCNode* normalSprite, CCNode* selectedSprite, CCNode* disabledSprite,
                              CCObject* target, SEL_MenuHandler selector);

    CCNode* getNormalImage() const { return m_pNormalImage; }
    void setNormalImage(CCNode* image);
    CCNode* getSelectedImage() const { return m_pSelectedImage; }
    void setSelectedImage(CCNode* image);
    CCNode* getDisabledImage() const { return m_pDisabledImage; }
    void setDisabledImage(CCNode* image);

    void selected() override;
    void unselected() override;
    void setEnabled(bool bEnabled) override;

protected:
    void updateImagesVisibility();
    // Swaps one image slot: the old node leaves (cleaned up), the new one joins with the tag.
    void replaceImage(CCNode*& slot, CCNode* image, int tag);

    CCNode* m_pNormalImage = nullptr;    // a child
    CCNode* m_pSelectedImage = nullptr;  // a child
    CCNode* m_pDisabledImage = nullptr;  // a child
};

}  // namespace cocos2d
