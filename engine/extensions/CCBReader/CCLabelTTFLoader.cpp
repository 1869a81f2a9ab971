/*
 * Applies the font, size, alignment and dimensions properties that only TTF labels have. Each
 * handler is called for one property type, checks the name, and either sets the label or falls
 * back to CCNodeLoader. The unchecked casts rely on the inherited createCCNode, which makes a
 * CCLabelTTF.
 */
#include "extensions/CCBReader/CCLabelTTFLoader.h"

#include <cstring>

namespace cocos2d {
namespace extension {

void CCLabelTTFLoader::onHandlePropTypeFontTTF(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                               const char* pFontTTF, CCBReader* pCCBReader) {
    if (std::strcmp(pPropertyName, "fontName") == 0) {
        static_cast<CCLabelTTF*>(pNode)->setFontName(pFontTTF);
    } else {
        CCNodeLoader::onHandlePropTypeFontTTF(pNode, pParent, pPropertyName, pFontTTF, pCCBReader);
    }
}

void CCLabelTTFLoader::onHandlePropTypeFloatScale(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                                  float pFloatScale, CCBReader* pCCBReader) {
    // The reader has already put the value through convertFloatScale, so it is set as it comes,
    // with no further scaling here.
    if (std::strcmp(pPropertyName, "fontSize") == 0) {
        static_cast<CCLabelTTF*>(pNode)->setFontSize(pFloatScale);
    } else {
        CCNodeLoader::onHandlePropTypeFloatScale(pNode, pParent, pPropertyName, pFloatScale, pCCBReader);
    }
}

void CCLabelTTFLoader::onHandlePropTypeIntegerLabeled(CCNode* pNode, CCNode* pParent,
                                                      const char* pPropertyName, int pIntegerLabeled,
                                                      CCBReader* pCCBReader) {
    CCLabelTTF* label = static_cast<CCLabelTTF*>(pNode);
    if (std::strcmp(pPropertyName, "horizontalAlignment") == 0) {
        // The file's integer becomes the enum value directly, without a range check, so the
        // numbers in the file must match the enumerators' values.
        label->setHorizontalAlignment(static_cast<CCTextAlignment>(pIntegerLabeled));
    } else if (std::strcmp(pPropertyName, "verticalAlignment") == 0) {
        label->setVerticalAlignment(static_cast<CCVerticalTextAlignment>(pIntegerLabeled));
    } else {
        CCNodeLoader::onHandlePropTypeIntegerLabeled(pNode, pParent, pPropertyName, pIntegerLabeled,
                                                     pCCBReader);
    }
}

void CCLabelTTFLoader::onHandlePropTypeSize(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                            CCSize pSize, CCBReader* pCCBReader) {
    // Two size properties can arrive here: "dimensions" goes to the label, while "contentSize"
    // must reach the base handler or it would be lost.
    if (std::strcmp(pPropertyName, "dimensions") == 0) {
        static_cast<CCLabelTTF*>(pNode)->setDimensions(pSize);
    } else {
        CCNodeLoader::onHandlePropTypeSize(pNode, pParent, pPropertyName, pSize, pCCBReader);
    }
}

}  // namespace extension
}  // namespace cocos2d
