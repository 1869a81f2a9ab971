#include "extensions/CCBReader/CCLayerGradientLoader.h"

#include <cstring>

#include "layers_scenes_transitions_nodes/CCLayerColor.h"

namespace cocos2d {
namespace extension {

CCNode* CCLayerGradientLoader::createCCNode(CCNode* pParent, CCBReader* pCCBReader) {
    (void)pParent;
    (void)pCCBReader;
    // A gradient starts opaque black, as the engine makes it.
    return CCLayerColor::create(ccc4(0, 0, 0, 255));
}

void CCLayerGradientLoader::onHandlePropTypeColor3(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                                   ccColor3B pCCColor3B, CCBReader* pCCBReader) {
    if (std::strcmp(pPropertyName, "startColor") == 0) {
        static_cast<CCLayerColor*>(pNode)->setColor(pCCColor3B);
    } else {
        CCLayerLoader::onHandlePropTypeColor3(pNode, pParent, pPropertyName, pCCColor3B, pCCBReader);
    }
}

void CCLayerGradientLoader::onHandlePropTypeByte(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                                 unsigned char pByte, CCBReader* pCCBReader) {
    if (std::strcmp(pPropertyName, "startOpacity") == 0) {
        static_cast<CCLayerColor*>(pNode)->setOpacity(pByte);
    } else {
        CCLayerLoader::onHandlePropTypeByte(pNode, pParent, pPropertyName, pByte, pCCBReader);
    }
}

void CCLayerGradientLoader::onHandlePropTypeBlendFunc(CCNode* pNode, CCNode* pParent,
                                                      const char* pPropertyName, ccBlendFunc pCCBlendFunc,
                                                      CCBReader* pCCBReader) {
    if (std::strcmp(pPropertyName, "blendFunc") == 0) {
        static_cast<CCLayerColor*>(pNode)->setBlendFunc(pCCBlendFunc);
    } else {
        CCLayerLoader::onHandlePropTypeBlendFunc(pNode, pParent, pPropertyName, pCCBlendFunc, pCCBReader);
    }
}

}  // namespace extension
}  // namespace cocos2d
