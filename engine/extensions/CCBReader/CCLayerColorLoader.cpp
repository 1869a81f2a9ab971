/*
 * Sets colour, opacity and blend function on a CCLayerColor, matching each by property name within
 * its type. Names that do not match go to the CCLayerLoader handlers, which for these three types
 * are the empty ones inherited from CCNodeLoader, so such a property has no effect.
 */
#include "extensions/CCBReader/CCLayerColorLoader.h"

#include <cstring>

namespace cocos2d {
namespace extension {

void CCLayerColorLoader::onHandlePropTypeColor3(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                                ccColor3B pCCColor3B, CCBReader* pCCBReader) {
    if (std::strcmp(pPropertyName, "color") == 0) {
        static_cast<CCLayerColor*>(pNode)->setColor(pCCColor3B);
    } else {
        CCLayerLoader::onHandlePropTypeColor3(pNode, pParent, pPropertyName, pCCColor3B, pCCBReader);
    }
}

void CCLayerColorLoader::onHandlePropTypeByte(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                              unsigned char pByte, CCBReader* pCCBReader) {
    // Opacity comes as one byte, so it runs from 0 to 255 and needs no clamping or scaling.
    if (std::strcmp(pPropertyName, "opacity") == 0) {
        static_cast<CCLayerColor*>(pNode)->setOpacity(pByte);
    } else {
        CCLayerLoader::onHandlePropTypeByte(pNode, pParent, pPropertyName, pByte, pCCBReader);
    }
}

void CCLayerColorLoader::onHandlePropTypeBlendFunc(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                                   ccBlendFunc pCCBlendFunc, CCBReader* pCCBReader) {
    if (std::strcmp(pPropertyName, "blendFunc") == 0) {
        static_cast<CCLayerColor*>(pNode)->setBlendFunc(pCCBlendFunc);
    } else {
        CCLayerLoader::onHandlePropTypeBlendFunc(pNode, pParent, pPropertyName, pCCBlendFunc, pCCBReader);
    }
}

}  // namespace extension
}  // namespace cocos2d
