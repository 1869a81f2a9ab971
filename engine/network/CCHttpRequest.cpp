/*
 * Holds a request's body bytes and callback target, keeping the target's reference count balanced.
 */
#include "network/CCHttpRequest.h"

namespace cocos2d {
namespace extension {

CCHttpRequest::CCHttpRequest() = default;

CCHttpRequest::~CCHttpRequest() {
    if (m_pTarget) m_pTarget->release();
}

void CCHttpRequest::setRequestData(const char* buffer, unsigned int len) {
    if (buffer && len > 0)
        m_requestData.assign(buffer, buffer + len);
    else
        m_requestData.clear();
}

void CCHttpRequest::setResponseCallback(CCObject* target, SEL_HttpResponse selector) {
    // Retained before the old target is released, so setting the same target again cannot destroy
    // it.
    if (target) target->retain();
    if (m_pTarget) m_pTarget->release();
    m_pTarget = target;
    m_pSelector = selector;
}

}  // namespace extension
}  // namespace cocos2d
