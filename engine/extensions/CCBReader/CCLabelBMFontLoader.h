#pragma once
// Loads CCLabelBMFont nodes as plain TTF labels (size 12) whose font name is the font file:
// string, fntFile, color, opacity and blendFunc. Bitmap fonts are not drawn headless.
#include "extensions/CCBReader/CCLabelNodeLoader.h"
#include "label_nodes/CCLabelTTF.h"

namespace cocos2d {
namespace extension {

class CCLabelBMFontLoader : public CCLabelNodeLoader {
public:
    CCB_STATIC_NEW_AUTORELEASE_OBJECT_METHOD(CCLabelBMFontLoader, loader)

protected:
    void onHandlePropTypeFntFile(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                 const char* pFntFile, CCBReader* pCCBReader) override;
};

}  // namespace extension
}  // namespace cocos2d
