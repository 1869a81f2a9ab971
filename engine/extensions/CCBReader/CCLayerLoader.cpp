/*
 * Applies a layer's input switches from its boolean properties and leaves the other names, such as
 * "visible", to CCNodeLoader.
 */
#include "extensions/CCBReader/CCLayerLoader.h"

#include <cstring>

namespace cocos2d {
namespace extension {

void CCLayerLoader::onHandlePropTypeCheck(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                          bool pCheck, CCBReader* pCCBReader) {
    CCLayer* layer = static_cast<CCLayer*>(pNode);
    if (std::strcmp(pPropertyName, "touchEnabled") == 0) {
        layer->setTouchEnabled(pCheck);
    } else if (std::strcmp(pPropertyName, "accelerometerEnabled") == 0) {
        layer->setAccelerometerEnabled(pCheck);
    } else if (std::strcmp(pPropertyName, "keyboardEnabled") == 0) {
        // The file's keyboard switch drives the layer's keypad setting.
        layer->setKeypadEnabled(pCheck);
    } else if (std::strcmp(pPropertyName, "mouseEnabled") != 0) {
        CCNodeLoader::onHandlePropTypeCheck(pNode, pParent, pPropertyName, pCheck, pCCBReader);
    }
}

}  // namespace extension
}  // namespace cocos2d
