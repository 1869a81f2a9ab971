/*
 * Holds a stencil node beside its children and passes on to it the life-cycle calls and visits
 * that CCNode gives to children alone. The stencil enters after the node and exits before it.
 * setStencil() keeps the same pairing when the stencil changes while the node is running.
 */
#include "misc_nodes/CCClippingNode.h"

#include <cstdio>

#include "platform/CCPlatformMacros.h"

namespace cocos2d {

CCClippingNode::CCClippingNode() = default;

CCClippingNode::~CCClippingNode() {
    // Someone else may still hold the stencil after the release, so it must not be left in the
    // running state.
    if (m_pStencil && m_pStencil->isRunning()) m_pStencil->onExit();
    CC_SAFE_RELEASE(m_pStencil);
}

CCClippingNode* CCClippingNode::create() {
    return create(nullptr);
}

CCClippingNode* CCClippingNode::create(CCNode* pStencil) {
    CCClippingNode* node = new CCClippingNode();
    if (node->init(pStencil)) {
        node->autorelease();
        return node;
    }
    delete node;
    return nullptr;
}

bool CCClippingNode::init() {
    return init(nullptr);
}

bool CCClippingNode::init(CCNode* pStencil) {
    if (!CCNode::init()) return false;
    setStencil(pStencil);
    m_fAlphaThreshold = 1;
    m_bInverted = false;
    return true;
}

std::string CCClippingNode::describe() {
    char buf[80];
    std::snprintf(buf, sizeof buf, " inverted=%d alphaThreshold=%g", m_bInverted ? 1 : 0, m_fAlphaThreshold);
    return CCNode::describe() + " stencil=" + (m_pStencil ? m_pStencil->typeName() : std::string("none")) +
           buf;
}

void CCClippingNode::onEnter() {
    CCNode::onEnter();
    if (m_pStencil) m_pStencil->onEnter();
}

void CCClippingNode::onEnterTransitionDidFinish() {
    CCNode::onEnterTransitionDidFinish();
    if (m_pStencil) m_pStencil->onEnterTransitionDidFinish();
}

void CCClippingNode::onExitTransitionDidStart() {
    if (m_pStencil) m_pStencil->onExitTransitionDidStart();
    CCNode::onExitTransitionDidStart();
}

void CCClippingNode::onExit() {
    if (m_pStencil) m_pStencil->onExit();
    CCNode::onExit();
}

void CCClippingNode::visit() {
    // A hidden node skips its stencil too, not just its children.
    if (!m_bVisible) return;
    if (m_pStencil) m_pStencil->visit();
    CCNode::visit();
}

void CCClippingNode::setStencil(CCNode* pStencil) {
    if (pStencil == m_pStencil) return;
    // Retaining the new stencil first keeps it alive even if releasing the old one drops the last
    // other reference to it.
    CC_SAFE_RETAIN(pStencil);
    if (m_pStencil) {
        if (m_pStencil->isRunning()) m_pStencil->onExit();
        m_pStencil->release();
    }
    m_pStencil = pStencil;
    // Before the node runs, the stencil is just stored and enters later with onEnter().
    if (m_pStencil && m_bRunning) m_pStencil->onEnter();
}

}  // namespace cocos2d
