/*
 * Pairs one retain of the request with one release, so the request stays alive as long as its
 * response.
 */
#include "network/CCHttpResponse.h"

#include "network/CCHttpRequest.h"

namespace cocos2d {
namespace extension {

CCHttpResponse::CCHttpResponse(CCHttpRequest* request) : m_pHttpRequest(request) {
    if (m_pHttpRequest) m_pHttpRequest->retain();
}

CCHttpResponse::~CCHttpResponse() {
    if (m_pHttpRequest) m_pHttpRequest->release();
}

}  // namespace extension
}  // namespace cocos2d
