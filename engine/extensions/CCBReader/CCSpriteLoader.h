#pragma once
// Loads CCSprite nodes: displayFrame (a missing frame leaves an empty sprite), color,
// opacity, flip and blendFunc.
#include "extensions/CCBReader/CCColoredNodeLoader.h"
#include "extensions/CCBReader/CCNodeLoader.h"
#include "sprite_nodes/CCSprite.h"

namespace cocos2d {
namespace extension {

class CCSpriteLoader : public CCColoredNodeLoader<CCNodeLoader, CCSprite> {
public:
    CCB_STATIC_NEW_AUTORELEASE_OBJECT_METHOD(CCSpriteLoader, loader)

protected:
    CCB_VIRTUAL_NEW_AUTORELEASE_CREATECCNODE_METHOD(CCSprite)
    void onHandlePropTypeSpriteFrame(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                     CCSpriteFrame* pCCSpriteFrame, CCBReader* pCCBReader) override;
    void onHandlePropTypeFlip(CCNode* pNode, CCNode* pParent, const char* pPropertyName, bool* pFlip,
                              CCBReader* pCCBReader) override;
};

}  // namespace extension
}  // namespace cocos2d
