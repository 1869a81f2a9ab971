#pragma once
// Puts a widget loader written as static functions over the neutral tree (createNode,
// applyProperty with a CCBLoaderContext, as the control button and scroll view loaders are)
// behind the CCNodeLoader interface. Each property is offered to the widget loader first; what
// it does not take goes to the common node properties. The context lends the reader's unit
// conversions, picture loading and sub-file reading, all against the node's parent.
#include "extensions/CCBReader/CCBReader.h"
#include "extensions/CCBReader/CCNodeLoader.h"
#include "extensions/GUI/CCBLoaderContext.h"

namespace cocos2d {
namespace extension {

template <typename WidgetLoader>
class CCWidgetNodeLoader : public CCNodeLoader {
public:
    CCB_STATIC_NEW_AUTORELEASE_OBJECT_METHOD(CCWidgetNodeLoader, loader)

    CCNode* createCCNode(CCNode* pParent, CCBReader* pCCBReader) override {
        (void)pParent;
        (void)pCCBReader;
        return WidgetLoader::createNode();
    }

    void parseProperties(CCNode* pNode, CCNode* pParent, CCBReader* pCCBReader, const CCBNodeInfo& info) override {
        CCBLoaderContext context;
        context.spriteFrame = [pCCBReader](const CCBSpriteFrameRef& ref) { return pCCBReader->loadSpriteFrame(ref); };
        context.size = [pCCBReader, pParent](const CCBSize& size) { return pCCBReader->convertSize(size, pParent); };
        context.floatScale = [pCCBReader](const CCBFloatScale& value) {
            return pCCBReader->convertFloatScale(value);
        };
        context.subFile = [pCCBReader, pParent](const std::string& name) {
            return pCCBReader->readSubFile(name, pParent);
        };
        auto* widget = static_cast<decltype(WidgetLoader::createNode())>(pNode);
        for (const CCBProperty& property : info.properties) {
            if (property.platform == CCBPlatform::Mac || property.extra) continue;
            if (WidgetLoader::applyProperty(widget, property, context)) continue;
            dispatchProperty(pNode, pParent, property, pCCBReader);
        }
    }
};

}  // namespace extension
}  // namespace cocos2d
