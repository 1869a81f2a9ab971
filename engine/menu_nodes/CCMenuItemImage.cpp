/*
 * Builds a sprite menu item from file names by turning each name into a sprite and handing the
 * sprites to the base class's initWithNormalSprite(). The create() overloads and init() fill in
 * nulls for what they lack and end in initWithNormalImage(), so the loading rules sit in one
 * place. Later changes by sprite frame go through the base setters, which swap the child nodes.
 */
#include "menu_nodes/CCMenuItemImage.h"

#include "sprite_nodes/CCSprite.h"

namespace cocos2d {

namespace {

// The sprite of a named image; null with ok false when the name is set but cannot load.
CCSprite* spriteOf(const char* name, bool& ok) {
    // Leaves ok untouched, because an image left out is not a failure. The null result alone could
    // not tell the caller which of the two cases it met.
    if (!name || !*name) return nullptr;
    CCSprite* sprite = CCSprite::create(name);
    if (!sprite) ok = false;
    return sprite;
}

}  // namespace

CCMenuItemImage::CCMenuItemImage() = default;

CCMenuItemImage::~CCMenuItemImage() = default;

CCMenuItemImage* CCMenuItemImage::create() {
    return create(nullptr, nullptr, nullptr, nullptr, nullptr);
}

CCMenuItemImage* CCMenuItemImage::create(const char* normalImage, const char* selectedImage) {
    return create(normalImage, selectedImage, nullptr, nullptr, nullptr);
}

CCMenuItemImage* CCMenuItemImage::create(const char* normalImage, const char* selectedImage,
                                         const char* disabledImage) {
    return create(normalImage, selectedImage, disabledImage, nullptr, nullptr);
}

CCMenuItemImage* CCMenuItemImage::create(const char* normalImage, const char* selectedImage, CCObject* target,
                                         SEL_MenuHandler selector) {
    return create(normalImage, selectedImage, nullptr, target, selector);
}

CCMenuItemImage* CCMenuItemImage::create(const char* normalImage, const char* selectedImage,
                                         const char* disabledImage, CCObject* target,
                                         SEL_MenuHandler selector) {
    CCMenuItemImage* item = new CCMenuItemImage();
    if (item->initWithNormalImage(normalImage, selectedImage, disabledImage, target, selector)) {
        item->autorelease();
        return item;
    }
    delete item;
    return nullptr;
}

bool CCMenuItemImage::init() {
    return initWithNormalImage(nullptr, nullptr, nullptr, nullptr, nullptr);
}

bool CCMenuItemImage::initWithNormalImage(const char* normalImage, const char* selectedImage,
                                          const char* disabledImage, CCObject* target,
                                          SEL_MenuHandler selector) {
    bool ok = true;
    CCSprite* normal = spriteOf(normalImage, ok);
    CCSprite* selected = spriteOf(selectedImage, ok);
    CCSprite* disabled = spriteOf(disabledImage, ok);
    // The flag can only go from true to false, so one check covers all three loads. It comes
    // before the base init: a failed item has no target, size or children yet, and create()
    // deletes it.
    if (!ok) return false;
    return initWithNormalSprite(normal, selected, disabled, target, selector);
}

void CCMenuItemImage::setNormalSpriteFrame(CCSpriteFrame* frame) {
    // The new sprite has no parent, which replaceImage() requires, and the item takes over its
    // size. Since a null frame changes nothing, removing the image takes setNormalImage(nullptr).
    if (frame) setNormalImage(CCSprite::createWithSpriteFrame(frame));
}

void CCMenuItemImage::setSelectedSpriteFrame(CCSpriteFrame* frame) {
    // Unlike the normal image, this one leaves the item's size alone.
    if (frame) setSelectedImage(CCSprite::createWithSpriteFrame(frame));
}

void CCMenuItemImage::setDisabledSpriteFrame(CCSpriteFrame* frame) {
    if (frame) setDisabledImage(CCSprite::createWithSpriteFrame(frame));
}

}  // namespace cocos2d
