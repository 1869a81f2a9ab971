/*
 * Declares the loader that adds TTF font and layout properties to what CCLabelNodeLoader already
 * applies to a label.
 */
#pragma once
// Loads CCLabelTTF nodes: string, fontName, fontSize, dimensions, horizontalAlignment,
// verticalAlignment, color, opacity and blendFunc.
#include "extensions/CCBReader/CCLabelNodeLoader.h"
#include "label_nodes/CCLabelTTF.h"

namespace cocos2d {
namespace extension {

// Node creation is inherited, so the handlers below can count on a CCLabelTTF. An override must
// keep passing unknown names to its base, since the dispatcher calls just one handler per
// property.
class CCLabelTTFLoader : public CCLabelNodeLoader {
public:
    CCB_STATIC_NEW_AUTORELEASE_OBJECT_METHOD(CCLabelTTFLoader, loader)

protected:
    void onHandlePropTypeFontTTF(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                 const char* pFontTTF, CCBReader* pCCBReader) override;
    void onHandlePropTypeFloatScale(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                    float pFloatScale, CCBReader* pCCBReader) override;
    void onHandlePropTypeIntegerLabeled(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                        int pIntegerLabeled, CCBReader* pCCBReader) override;
    void onHandlePropTypeSize(CCNode* pNode, CCNode* pParent, const char* pPropertyName, CCSize pSize,
                              CCBReader* pCCBReader) override;
};

}  // namespace extension
}  // namespace cocos2d
