#pragma once
// Shows its children only where its stencil node has content (or, inverted, only where it has
// none), counting stencil pixels whose alpha is above the threshold (1: every drawn pixel).
// The stencil is retained, not a child; it lives in the clipping node's space, enters and exits
// with it (so its actions run), and is visited before the children.
//
// Headless: nothing is masked; the stencil, the inversion and the threshold are observable,
// and the dump shows them.
#include <string>

#include "base_nodes/CCNode.h"

namespace cocos2d {

class CCClippingNode : public CCNode {
public:
    CCClippingNode();
    ~CCClippingNode() override;

    // Autoreleased.
    static CCClippingNode* create();
    static CCClippingNode* create(CCNode* pStencil);
    bool init() override;
    virtual bool init(CCNode* pStencil);

    std::string describe() override;

    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExitTransitionDidStart() override;
    void onExit() override;
    void visit() override;

    CCNode* getStencil() const { return m_pStencil; }
    void setStencil(CCNode* pStencil);
    GLfloat getAlphaThreshold() const { return m_fAlphaThreshold; }
    void setAlphaThreshold(GLfloat fAlphaThreshold) { m_fAlphaThreshold = fAlphaThreshold; }
    bool isInverted() const { return m_bInverted; }
    void setInverted(bool bInverted) { m_bInverted = bInverted; }

protected:
    CCNode* m_pStencil = nullptr;  // retained
    GLfloat m_fAlphaThreshold = 1;
    bool m_bInverted = false;
};

}  // namespace cocos2d
