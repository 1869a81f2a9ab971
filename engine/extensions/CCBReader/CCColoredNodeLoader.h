#pragma once
// The colour, opacity and blendFunc handling that the loaders of coloured nodes share: the
// node made is a TNode (setColor, setOpacity, setBlendFunc), and properties of other names go
// on to TBase. The colour and opacity property names differ by node type, so each loader
// passes its own; blendFunc is always "blendFunc".
#include <cstring>

#include "extensions/CCBReader/CCNodeLoader.h"

namespace cocos2d {
namespace extension {

template <class TBase, class TNode>
class CCColoredNodeLoader : public TBase {
protected:
    explicit CCColoredNodeLoader(const char* colorProperty = "color", const char* opacityProperty = "opacity")
        : m_colorProperty(colorProperty), m_opacityProperty(opacityProperty) {}

    void onHandlePropTypeColor3(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                ccColor3B pCCColor3B, CCBReader* pCCBReader) override {
        if (std::strcmp(pPropertyName, m_colorProperty) == 0) {
            static_cast<TNode*>(pNode)->setColor(pCCColor3B);
        } else {
            TBase::onHandlePropTypeColor3(pNode, pParent, pPropertyName, pCCColor3B, pCCBReader);
        }
    }

    void onHandlePropTypeByte(CCNode* pNode, CCNode* pParent, const char* pPropertyName, unsigned char pByte,
                              CCBReader* pCCBReader) override {
        if (std::strcmp(pPropertyName, m_opacityProperty) == 0) {
            static_cast<TNode*>(pNode)->setOpacity(pByte);
        } else {
            TBase::onHandlePropTypeByte(pNode, pParent, pPropertyName, pByte, pCCBReader);
        }
    }

    void onHandlePropTypeBlendFunc(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                   ccBlendFunc pCCBlendFunc, CCBReader* pCCBReader) override {
        if (std::strcmp(pPropertyName, "blendFunc") == 0) {
            static_cast<TNode*>(pNode)->setBlendFunc(pCCBlendFunc);
        } else {
            TBase::onHandlePropTypeBlendFunc(pNode, pParent, pPropertyName, pCCBlendFunc, pCCBReader);
        }
    }

private:
    const char* m_colorProperty;
    const char* m_opacityProperty;
};

}  // namespace extension
}  // namespace cocos2d
