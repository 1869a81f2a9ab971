/*
 * Applies the properties of a nine-part sprite from a scene file: its frame, tint, opacity, size
 * and insets. Each handler compares the property name, calls the matching setter, and passes names
 * it does not know to CCNodeLoader. The size handler differs in that it also drops one name on
 * purpose.
 */
#include "extensions/CCBReader/CCScale9SpriteLoader.h"

#include <cstring>

namespace cocos2d {
namespace extension {

void CCScale9SpriteLoader::onHandlePropTypeSpriteFrame(CCNode* pNode, CCNode* pParent,
                                                       const char* pPropertyName,
                                                       CCSpriteFrame* pCCSpriteFrame, CCBReader* pCCBReader) {
    if (std::strcmp(pPropertyName, "spriteFrame") == 0) {
        // A missing frame skips the setter, so the sprite stays as it was created, and the
        // property is not offered to the base handler.
        if (pCCSpriteFrame) static_cast<CCScale9Sprite*>(pNode)->setSpriteFrame(pCCSpriteFrame);
    } else {
        CCNodeLoader::onHandlePropTypeSpriteFrame(pNode, pParent, pPropertyName, pCCSpriteFrame, pCCBReader);
    }
}

void CCScale9SpriteLoader::onHandlePropTypeColor3(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                                  ccColor3B pCCColor3B, CCBReader* pCCBReader) {
    if (std::strcmp(pPropertyName, "color") == 0) {
        static_cast<CCScale9Sprite*>(pNode)->setColor(pCCColor3B);
    } else {
        CCNodeLoader::onHandlePropTypeColor3(pNode, pParent, pPropertyName, pCCColor3B, pCCBReader);
    }
}

void CCScale9SpriteLoader::onHandlePropTypeByte(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                                unsigned char pByte, CCBReader* pCCBReader) {
    if (std::strcmp(pPropertyName, "opacity") == 0) {
        static_cast<CCScale9Sprite*>(pNode)->setOpacity(pByte);
    } else {
        CCNodeLoader::onHandlePropTypeByte(pNode, pParent, pPropertyName, pByte, pCCBReader);
    }
}

void CCScale9SpriteLoader::onHandlePropTypeSize(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                                CCSize pSize, CCBReader* pCCBReader) {
    // Returning here also keeps contentSize from the base handler, so the result does not depend
    // on which size comes first in the file. With contentSize 100x40 and preferedSize 200x80, the
    // sprite gets one call, setPreferredSize with 200x80.
    if (std::strcmp(pPropertyName, "contentSize") == 0) return;  // the preferred size decides
    // The misspelt name has to match the file exactly; correcting it here would send the property
    // to the base handler.
    if (std::strcmp(pPropertyName, "preferedSize") == 0) {
        static_cast<CCScale9Sprite*>(pNode)->setPreferredSize(pSize);
    } else {
        CCNodeLoader::onHandlePropTypeSize(pNode, pParent, pPropertyName, pSize, pCCBReader);
    }
}

void CCScale9SpriteLoader::onHandlePropTypeFloat(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                                 float pFloat, CCBReader* pCCBReader) {
    CCScale9Sprite* sprite = static_cast<CCScale9Sprite*>(pNode);
    // The insets arrive as four separate float properties, in whatever order the file lists them,
    // and each call changes one side.
    if (std::strcmp(pPropertyName, "insetLeft") == 0) {
        sprite->setInsetLeft(pFloat);
    } else if (std::strcmp(pPropertyName, "insetTop") == 0) {
        sprite->setInsetTop(pFloat);
    } else if (std::strcmp(pPropertyName, "insetRight") == 0) {
        sprite->setInsetRight(pFloat);
    } else if (std::strcmp(pPropertyName, "insetBottom") == 0) {
        sprite->setInsetBottom(pFloat);
    } else {
        CCNodeLoader::onHandlePropTypeFloat(pNode, pParent, pPropertyName, pFloat, pCCBReader);
    }
}

}  // namespace extension
}  // namespace cocos2d
