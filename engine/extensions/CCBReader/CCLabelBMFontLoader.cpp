#include "extensions/CCBReader/CCLabelBMFontLoader.h"

#include <cstring>

namespace cocos2d {
namespace extension {

void CCLabelBMFontLoader::onHandlePropTypeColor3(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                                 ccColor3B pCCColor3B, CCBReader* pCCBReader) {
    if (std::strcmp(pPropertyName, "color") == 0) {
        static_cast<CCLabelTTF*>(pNode)->setColor(pCCColor3B);
    } else {
        CCNodeLoader::onHandlePropTypeColor3(pNode, pParent, pPropertyName, pCCColor3B, pCCBReader);
    }
}

void CCLabelBMFontLoader::onHandlePropTypeByte(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                               unsigned char pByte, CCBReader* pCCBReader) {
    if (std::strcmp(pPropertyName, "opacity") == 0) {
        static_cast<CCLabelTTF*>(pNode)->setOpacity(pByte);
    } else {
        CCNodeLoader::onHandlePropTypeByte(pNode, pParent, pPropertyName, pByte, pCCBReader);
    }
}

void CCLabelBMFontLoader::onHandlePropTypeBlendFunc(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                                    ccBlendFunc pCCBlendFunc, CCBReader* pCCBReader) {
    if (std::strcmp(pPropertyName, "blendFunc") == 0) {
        static_cast<CCLabelTTF*>(pNode)->setBlendFunc(pCCBlendFunc);
    } else {
        CCNodeLoader::onHandlePropTypeBlendFunc(pNode, pParent, pPropertyName, pCCBlendFunc, pCCBReader);
    }
}

void CCLabelBMFontLoader::onHandlePropTypeFntFile(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                                  const char* pFntFile, CCBReader* pCCBReader) {
    if (std::strcmp(pPropertyName, "fntFile") == 0) {
        static_cast<CCLabelTTF*>(pNode)->setFontName(pFntFile);
    } else {
        CCNodeLoader::onHandlePropTypeFntFile(pNode, pParent, pPropertyName, pFntFile, pCCBReader);
    }
}

void CCLabelBMFontLoader::onHandlePropTypeText(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                               const char* pText, CCBReader* pCCBReader) {
    if (std::strcmp(pPropertyName, "string") == 0) {
        static_cast<CCLabelTTF*>(pNode)->setString(pText);
    } else {
        CCNodeLoader::onHandlePropTypeText(pNode, pParent, pPropertyName, pText, pCCBReader);
    }
}

}  // namespace extension
}  // namespace cocos2d
