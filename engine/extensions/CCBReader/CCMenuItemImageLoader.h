#pragma once
// Loads CCMenuItemImage nodes: normalSpriteFrame, selectedSpriteFrame and disabledSpriteFrame
// (a missing frame leaves that image out).
#include "extensions/CCBReader/CCMenuItemLoader.h"
#include "menu_nodes/CCMenuItemImage.h"

namespace cocos2d {
namespace extension {

class CCMenuItemImageLoader : public CCMenuItemLoader {
public:
    CCB_STATIC_NEW_AUTORELEASE_OBJECT_METHOD(CCMenuItemImageLoader, loader)

protected:
    CCB_VIRTUAL_NEW_AUTORELEASE_CREATECCNODE_METHOD(CCMenuItemImage)
    void onHandlePropTypeSpriteFrame(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                     CCSpriteFrame* pCCSpriteFrame, CCBReader* pCCBReader) override;
};

}  // namespace extension
}  // namespace cocos2d
