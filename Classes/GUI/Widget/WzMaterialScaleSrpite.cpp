/*
 * Builds a nine-slice icon from a frame, the material's image and a count badge. The factory
 * initialises the sprite, lends it the row and loads the pictures in one pass. The count, from the
 * caller or else from the login reply's bag, decides together with the grey flag between coloured
 * and grey art.
 */
#include "WzMaterialScaleSrpite.h"

#include "WzMaterialSrpite.h"
#include "WzModelCenter.h"
#include "iconart.h"
#include "items_items.h"
#include "label_nodes/CCLabelTTF.h"
#include "sprite_nodes/CCSprite.h"
#include "sprite_nodes/CCSpriteFrameCache.h"

#include "support/CCPointExtension.h"

using namespace cocos2d;

namespace {

struct GreyImage {
    int itemId;
    const char* path;
};
const GreyImage kGreyImages[] = {{20002, "material/material_1_gray.png"},
                                 {20005, "material/material_2_gray.png"},
                                 {20007, "material/material_3_gray.png"},
                                 {20010, "material/material_4_gray.png"}};

}  // namespace

WzMaterialScaleSrpite* WzMaterialScaleSrpite::createMaterialIcon(const items_items* item, int count,
                                                                 bool grey) {
    WzMaterialScaleSrpite* icon = new WzMaterialScaleSrpite();
    if (icon->initMaterialIcon(item, count, grey)) {
        icon->autorelease();
        return icon;
    }
    delete icon;
    return nullptr;
}

bool WzMaterialScaleSrpite::initMaterialIcon(const items_items* item, int count, bool grey) {
    if (!CCScale9Sprite::init()) return false;
    m_item = item;
    loadMaterialIcon(count, grey);
    // With the row cleared, a later direct call of loadMaterialIcon returns at once and adds no
    // second set of children.
    m_item = nullptr;
    return true;
}

void WzMaterialScaleSrpite::loadMaterialIcon(int count, bool grey) {
    if (!m_item || m_item->type != WzMaterialSrpite::kMaterialKind) return;
    int shown = bagCount(m_item->id);
    // Zero means no count was given. With grey false and 5 in the bag, count 0 shows 5 in colour
    // and count 3 shows 3; with none in the bag, count 0 shows 0 in grey.
    if (count != 0) shown = count;
    const bool greyForm = grey || shown == 0;
    if (CCSpriteFrame* frame = CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(
            greyForm ? iconart::kMaterialFrameGrey : iconart::kMaterialFrame)) {
        setSpriteFrame(frame);
    }
    // Read after the frame is set, because a new frame changes the size the image is centred in.
    const CCSize size = getContentSize();
    // A grey icon whose id is not in the table gets no image, just frame and badge: 20005 finds
    // one, 20003 does not.
    const char* greyPath = greyImage(m_item->id);
    CCSprite* image = nullptr;
    if (!greyForm) {
        image = iconart::fileSprite(iconart::materialImagePath(m_item->icon));
    } else if (greyPath) {
        image = iconart::fileSprite(greyPath);
    }
    if (image) {
        image->setPosition(ccp(size.width / 2, size.height / 2));
        addChild(image);
    }
    if (CCSprite* badge = iconart::fileSprite(greyForm ? iconart::kCountBadgeGrey : iconart::kCountBadge)) {
        badge->setAnchorPoint(ccp(1, 1));
        badge->setPosition(iconart::kBadgePosition);
        if (CCLabelTTF* number = iconart::countLabel(shown)) {
            number->setPosition(ccp(badge->getContentSize().width / 2, badge->getContentSize().height / 2));
            badge->addChild(number);
        }
        addChild(badge);
    }
}

int WzMaterialScaleSrpite::bagCount(int itemId) {
    LoginResp* login = WzModelCenter::getSingleton()->getLoginInfo();
    int count = 0;
    if (!login) return count;
    for (const CharBag& entry : login->bagitems()) {
        // The loop runs on after a match, so a later entry replaces the count instead of adding to
        // it: 4 then 7 gives 7.
        if (entry.itemid() == itemId) count = entry.count();
    }
    return count;
}

const char* WzMaterialScaleSrpite::greyImage(int itemId) {
    for (const GreyImage& grey : kGreyImages) {
        if (grey.itemId == itemId) return grey.path;
    }
    return nullptr;
}
