/*
 * Sends the font file name of a bitmap font label to setFontName of the CCLabelTTF that stands in
 * for it, and passes other names to the base handler.
 */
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

}  // namespace extension
}  // namespace cocos2d
