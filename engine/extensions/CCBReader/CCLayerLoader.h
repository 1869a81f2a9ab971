#pragma once
// Loads CCLayer nodes: touchEnabled, accelerometerEnabled and keyboardEnabled (keypad).
#include "extensions/CCBReader/CCNodeLoader.h"
#include "layers_scenes_transitions_nodes/CCLayer.h"

namespace cocos2d {
namespace extension {

class CCLayerLoader : public CCNodeLoader {
public:
    CCB_STATIC_NEW_AUTORELEASE_OBJECT_METHOD(CCLayerLoader, loader)

protected:
    CCB_VIRTUAL_NEW_AUTORELEASE_CREATECCNODE_METHOD(CCLayer)
    void onHandlePropTypeCheck(CCNode* pNode, CCNode* pParent, const char* pPropertyName, bool pCheck,
                               CCBReader* pCCBReader) override;
};

}  // namespace extension
}  // namespace cocos2d
