#pragma once
// Loads CCBFile nodes: the sub-file the ccbFile property names. The reader then puts the
// sub-file's root in the CCBFile node's place.
#include "extensions/CCBReader/CCNodeLoader.h"
#include "extensions/CCBReader/CCBFile.h"

namespace cocos2d {
namespace extension {

class CCBFileLoader : public CCNodeLoader {
public:
    CCB_STATIC_NEW_AUTORELEASE_OBJECT_METHOD(CCBFileLoader, loader)

protected:
    CCB_VIRTUAL_NEW_AUTORELEASE_CREATECCNODE_METHOD(CCBFile)
    void onHandlePropTypeCCBFile(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                 CCNode* pCCBFileNode, CCBReader* pCCBReader) override;
};

}  // namespace extension
}  // namespace cocos2d
