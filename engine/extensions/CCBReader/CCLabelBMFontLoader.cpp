#include "extensions/CCBReader/CCLabelBMFontLoader.h"

#include <cstring>

namespace cocos2d {
namespace extension {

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
