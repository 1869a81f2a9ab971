/*
 * Declares the loader for nine-part sprites. The overrides take the sprite's own property names
 * and hand the others to CCNodeLoader, with contentSize as the exception that goes nowhere.
 */
#pragma once
// Loads CCScale9Sprite nodes: spriteFrame, preferedSize (the file's spelling; contentSize is
// left to it), the four insets, color and opacity.
#include "extensions/CCBReader/CCNodeLoader.h"
#include "sprite_nodes/CCScale9Sprite.h"

namespace cocos2d {
namespace extension {

class CCScale9SpriteLoader : public CCNodeLoader {
public:
    CCB_STATIC_NEW_AUTORELEASE_OBJECT_METHOD(CCScale9SpriteLoader, loader)

protected:
    // The handlers cast the node to CCScale9Sprite without a check, so this line and those casts
    // must name compatible types.
    CCB_VIRTUAL_NEW_AUTORELEASE_CREATECCNODE_METHOD(CCScale9Sprite)
    void onHandlePropTypeSpriteFrame(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                     CCSpriteFrame* pCCSpriteFrame, CCBReader* pCCBReader) override;
    void onHandlePropTypeColor3(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                ccColor3B pCCColor3B, CCBReader* pCCBReader) override;
    void onHandlePropTypeByte(CCNode* pNode, CCNode* pParent, const char* pPropertyName, unsigned char pByte,
                              CCBReader* pCCBReader) override;
    // Takes preferedSize and swallows contentSize; a size property with another name reaches the
    // base handler.
    void onHandlePropTypeSize(CCNode* pNode, CCNode* pParent, const char* pPropertyName, CCSize pSize,
                              CCBReader* pCCBReader) override;
    void onHandlePropTypeFloat(CCNode* pNode, CCNode* pParent, const char* pPropertyName, float pFloat,
                               CCBReader* pCCBReader) override;
};

}  // namespace extension
}  // namespace cocos2d
