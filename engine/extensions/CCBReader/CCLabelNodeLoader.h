#pragma once
// What the label loaders share: the node made is a CCLabelTTF, and string, color, opacity and
// blendFunc go onto it. The font properties differ by label type and stay with each loader.
#include "extensions/CCBReader/CCColoredNodeLoader.h"
#include "extensions/CCBReader/CCNodeLoader.h"
#include "label_nodes/CCLabelTTF.h"

namespace cocos2d {
namespace extension {

class CCLabelNodeLoader : public CCColoredNodeLoader<CCNodeLoader, CCLabelTTF> {
protected:
    CCB_VIRTUAL_NEW_AUTORELEASE_CREATECCNODE_METHOD(CCLabelTTF)
    void onHandlePropTypeText(CCNode* pNode, CCNode* pParent, const char* pPropertyName, const char* pText,
                              CCBReader* pCCBReader) override;
};

}  // namespace extension
}  // namespace cocos2d
