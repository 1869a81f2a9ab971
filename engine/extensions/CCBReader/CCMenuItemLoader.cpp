/*
 * Applies "isEnabled" to a menu item and passes other boolean properties, such as "visible", to
 * CCNodeLoader, so that they still take effect on the item.
 */
#include "extensions/CCBReader/CCMenuItemLoader.h"

#include <cstring>

namespace cocos2d {
namespace extension {

void CCMenuItemLoader::onHandlePropTypeCheck(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                             bool pCheck, CCBReader* pCCBReader) {
    if (std::strcmp(pPropertyName, "isEnabled") == 0) {
        static_cast<CCMenuItem*>(pNode)->setEnabled(pCheck);
    } else {
        CCNodeLoader::onHandlePropTypeCheck(pNode, pParent, pPropertyName, pCheck, pCCBReader);
    }
}

}  // namespace extension
}  // namespace cocos2d
