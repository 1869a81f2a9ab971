/*
 * Puts the "string" text property on the label through setString; a text property of another name
 * goes to CCNodeLoader, whose handler for this type does nothing.
 */
#include "extensions/CCBReader/CCLabelNodeLoader.h"

#include <cstring>

namespace cocos2d {
namespace extension {

void CCLabelNodeLoader::onHandlePropTypeText(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                             const char* pText, CCBReader* pCCBReader) {
    if (std::strcmp(pPropertyName, "string") == 0) {
        static_cast<CCLabelTTF*>(pNode)->setString(pText);
    } else {
        CCNodeLoader::onHandlePropTypeText(pNode, pParent, pPropertyName, pText, pCCBReader);
    }
}

}  // namespace extension
}  // namespace cocos2d
