#pragma once
// A sprite menu item made from image files (or, afterwards, sprite frames). A named image
// that cannot be loaded makes init fail; a null or empty name leaves that image out.
#include "menu_nodes/CCMenuItemSprite.h"

namespace cocos2d {

class CCSpriteFrame;

class CCMenuItemImage : public CCMenuItemSprite {
public:
    CCMenuItemImage();
    ~CCMenuItemImage() override;

    // Autoreleased, or null when a named image cannot be loaded (the loader logs why).
    static CCMenuItemImage* create();
    static CCMenuItemImage* create(const char* normalImage, const char* selectedImage);
    static CCMenuItemImage* create(const char* normalImage, const char* selectedImage,
                                   const char* disabledImage);
    static CCMenuItemImage* create(const char* normalImage, const char* selectedImage, CCObject* target,
                                   SEL_MenuHandler selector);
    static CCMenuItemImage* create(const char* normalImage, const char* selectedImage,
                                   const char* disabledImage, CCObject* target, SEL_MenuHandler selector);

    bool init();
    bool initWithNormalImage(const char* normalImage, const char* selectedImage, const char* disabledImage,
                             CCObject* target, SEL_MenuHandler selector);

    // Each makes a sprite of the frame the image of that state; a null frame is ignored.
    void setNormalSpriteFrame(CCSpriteFrame* frame);
    void setSelectedSpriteFrame(CCSpriteFrame* frame);
    void setDisabledSpriteFrame(CCSpriteFrame* frame);
};

}  // namespace cocos2d
