/*
 * Stores the sub-file root handed over with the ccbFile property in the CCBFile node, where
 * CCBReader::buildNode later collects it; other names go to the base loader.
 */
#include "extensions/CCBReader/CCBFileLoader.h"

#include <cstring>

namespace cocos2d {
namespace extension {

void CCBFileLoader::onHandlePropTypeCCBFile(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                            CCNode* pCCBFileNode, CCBReader* pCCBReader) {
    if (std::strcmp(pPropertyName, "ccbFile") == 0) {
        static_cast<CCBFile*>(pNode)->setCCBFileNode(pCCBFileNode);
    } else {
        CCNodeLoader::onHandlePropTypeCCBFile(pNode, pParent, pPropertyName, pCCBFileNode, pCCBReader);
    }
}

}  // namespace extension
}  // namespace cocos2d
