/*
 * Sets the frame and the mirroring of a CCSprite from scene-file properties, leaving other names
 * to CCNodeLoader.
 */
#include "extensions/CCBReader/CCSpriteLoader.h"

#include <cstring>

namespace cocos2d {
namespace extension {

void CCSpriteLoader::onHandlePropTypeSpriteFrame(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                                 CCSpriteFrame* pCCSpriteFrame, CCBReader* pCCBReader) {
    if (std::strcmp(pPropertyName, "displayFrame") == 0) {
        if (pCCSpriteFrame) static_cast<CCSprite*>(pNode)->setDisplayFrame(pCCSpriteFrame);
    } else {
        // The call names CCNodeLoader, not the direct base CCColoredNodeLoader, so an override of
        // this handler added to that template would be skipped here.
        CCNodeLoader::onHandlePropTypeSpriteFrame(pNode, pParent, pPropertyName, pCCSpriteFrame, pCCBReader);
    }
}

void CCSpriteLoader::onHandlePropTypeFlip(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                          bool* pFlip, CCBReader* pCCBReader) {
    if (std::strcmp(pPropertyName, "flip") == 0) {
        // pFlip must hold two values, horizontal first and vertical second.
        static_cast<CCSprite*>(pNode)->setFlipX(pFlip[0]);
        static_cast<CCSprite*>(pNode)->setFlipY(pFlip[1]);
    } else {
        CCNodeLoader::onHandlePropTypeFlip(pNode, pParent, pPropertyName, pFlip, pCCBReader);
    }
}

}  // namespace extension
}  // namespace cocos2d
