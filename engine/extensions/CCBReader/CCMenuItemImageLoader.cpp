/*
 * Hands each loaded sprite frame to the matching state of a menu item image: normal, selected or
 * disabled. The states are set one by one, in whatever order the properties come.
 */
#include "extensions/CCBReader/CCMenuItemImageLoader.h"

#include <cstring>

namespace cocos2d {
namespace extension {

void CCMenuItemImageLoader::onHandlePropTypeSpriteFrame(CCNode* pNode, CCNode* pParent,
                                                        const char* pPropertyName,
                                                        CCSpriteFrame* pCCSpriteFrame,
                                                        CCBReader* pCCBReader) {
    CCMenuItemImage* item = static_cast<CCMenuItemImage*>(pNode);
    if (std::strcmp(pPropertyName, "normalSpriteFrame") == 0) {
        // The frame may be null when the reader could not load it, and it is passed on without a
        // check, here and in the two branches below.
        item->setNormalSpriteFrame(pCCSpriteFrame);
    } else if (std::strcmp(pPropertyName, "selectedSpriteFrame") == 0) {
        item->setSelectedSpriteFrame(pCCSpriteFrame);
    } else if (std::strcmp(pPropertyName, "disabledSpriteFrame") == 0) {
        item->setDisabledSpriteFrame(pCCSpriteFrame);
    } else {
        CCMenuItemLoader::onHandlePropTypeSpriteFrame(pNode, pParent, pPropertyName, pCCSpriteFrame,
                                                      pCCBReader);
    }
}

}  // namespace extension
}  // namespace cocos2d
