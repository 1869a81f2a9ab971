#pragma once
// Builds the engine node of one scene-file node: createCCNode makes the node, then every
// property in file order is converted by the reader (positions and sizes against the parent's
// size, resolution scale, sprite frames and textures loaded) and handed to the handler of its
// type, which sets what the node's class knows and ignores the rest. This base loader makes a
// CCNode and handles what every node has: position, contentSize, anchorPoint, scale, rotation,
// skew, tag, visible and ignoreAnchorPointForPosition.
//
// Loaders for other classes derive from the loader of their node's base class, override
// createCCNode (CCB_VIRTUAL_NEW_AUTORELEASE_CREATECCNODE_METHOD) and the handlers of their
// properties, calling the base handler for names they do not know. Properties of the Mac
// platform, custom (extra) properties and selector blocks are not handed to any handler: the
// system finds nodes by tag and wires its buttons in code.
#include "base_nodes/CCNode.h"
#include "cocoa/CCObject.h"
#include "extensions/CCBReader/CCBDocument.h"
#include "include/ccTypes.h"

namespace cocos2d {

class CCSpriteFrame;
class CCTexture2D;

namespace extension {

class CCBReader;

// A loader class's static "loader()" factory, returning an autoreleased loader.
#define CCB_STATIC_NEW_AUTORELEASE_OBJECT_METHOD(T, METHOD) \
    static T* METHOD() {                                    \
        T* t = new T();                                     \
        t->autorelease();                                   \
        return t;                                           \
    }

// A loader's createCCNode through the node class's create().
#define CCB_VIRTUAL_NEW_AUTORELEASE_CREATECCNODE_METHOD(T)                                             \
    cocos2d::CCNode* createCCNode(cocos2d::CCNode* pParent, cocos2d::extension::CCBReader* pCCBReader) \
        override {                                                                                     \
        (void)pParent;                                                                                 \
        (void)pCCBReader;                                                                              \
        return T::create();                                                                            \
    }

class CCNodeLoader : public CCObject {
public:
    CCB_STATIC_NEW_AUTORELEASE_OBJECT_METHOD(CCNodeLoader, loader)

    // The node (autoreleased) with the properties of info applied; children are the reader's
    // business. Null when createCCNode gives none.
    virtual CCNode* loadCCNode(CCNode* pParent, CCBReader* pCCBReader, const CCBNodeInfo& info);
    virtual void parseProperties(CCNode* pNode, CCNode* pParent, CCBReader* pCCBReader,
                                 const CCBNodeInfo& info);

    virtual CCNode* createCCNode(CCNode* pParent, CCBReader* pCCBReader);

    // Handlers, one per property type, with the value converted to engine terms.
    virtual void onHandlePropTypePosition(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                          CCPoint pPosition, CCBReader* pCCBReader);
    virtual void onHandlePropTypePoint(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                       CCPoint pPoint, CCBReader* pCCBReader);
    virtual void onHandlePropTypePointLock(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                           CCPoint pPointLock, CCBReader* pCCBReader);
    virtual void onHandlePropTypeSize(CCNode* pNode, CCNode* pParent, const char* pPropertyName, CCSize pSize,
                                      CCBReader* pCCBReader);
    // scaleX, scaleY
    virtual void onHandlePropTypeScaleLock(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                           float* pScaleLock, CCBReader* pCCBReader);
    virtual void onHandlePropTypeFloat(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                       float pFloat, CCBReader* pCCBReader);
    virtual void onHandlePropTypeDegrees(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                         float pDegrees, CCBReader* pCCBReader);
    virtual void onHandlePropTypeFloatScale(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                            float pFloatScale, CCBReader* pCCBReader);
    // two floats (skew)
    virtual void onHandlePropTypeFloatXY(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                         float* pFloat, CCBReader* pCCBReader);
    virtual void onHandlePropTypeInteger(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                         int pInteger, CCBReader* pCCBReader);
    virtual void onHandlePropTypeIntegerLabeled(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                                int pIntegerLabeled, CCBReader* pCCBReader);
    // value, variance
    virtual void onHandlePropTypeFloatVar(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                          float* pFloatVar, CCBReader* pCCBReader);
    virtual void onHandlePropTypeCheck(CCNode* pNode, CCNode* pParent, const char* pPropertyName, bool pCheck,
                                       CCBReader* pCCBReader);
    // Null when the frame or picture could not be had (logged once by the reader).
    virtual void onHandlePropTypeSpriteFrame(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                             CCSpriteFrame* pCCSpriteFrame, CCBReader* pCCBReader);
    virtual void onHandlePropTypeTexture(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                         CCTexture2D* pCCTexture2D, CCBReader* pCCBReader);
    virtual void onHandlePropTypeByte(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                      unsigned char pByte, CCBReader* pCCBReader);
    virtual void onHandlePropTypeColor3(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                        ccColor3B pCCColor3B, CCBReader* pCCBReader);
    // colour, variance
    virtual void onHandlePropTypeColor4FVar(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                            ccColor4F* pCCColor4FVar, CCBReader* pCCBReader);
    // flip x, flip y
    virtual void onHandlePropTypeFlip(CCNode* pNode, CCNode* pParent, const char* pPropertyName, bool* pFlip,
                                      CCBReader* pCCBReader);
    virtual void onHandlePropTypeBlendFunc(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                           ccBlendFunc pCCBlendFunc, CCBReader* pCCBReader);
    virtual void onHandlePropTypeFntFile(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                         const char* pFntFile, CCBReader* pCCBReader);
    virtual void onHandlePropTypeString(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                        const char* pString, CCBReader* pCCBReader);
    virtual void onHandlePropTypeText(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                      const char* pText, CCBReader* pCCBReader);
    virtual void onHandlePropTypeFontTTF(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                         const char* pFontTTF, CCBReader* pCCBReader);
    // The root node of the sub-file, read through CCBReader::readNodeGraphFromFile; null when
    // it could not be read (logged).
    virtual void onHandlePropTypeCCBFile(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                         CCNode* pCCBFileNode, CCBReader* pCCBReader);

protected:
    // Hands one property to its handler.
    void dispatchProperty(CCNode* pNode, CCNode* pParent, const CCBProperty& property, CCBReader* pCCBReader);
};

}  // namespace extension
}  // namespace cocos2d
