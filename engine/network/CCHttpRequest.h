#pragma once
// One HTTP request for CCHttpClient: method, URL, header lines, body bytes, a text tag,
// opaque user data and the response callback. Created with one reference owned by the
// creator. The callback's target is retained from setResponseCallback until the request
// is destroyed, and the client holds the request until it has dispatched the response,
// so a target that closes meanwhile still gets its call. Main thread only; a request is
// not changed while it is in flight (the client has copied what it sends).
#include <string>
#include <vector>

#include "cocoa/CCHttpSelector.h"
#include "cocoa/CCObject.h"

namespace cocos2d {
namespace extension {

class CCHttpRequest : public CCObject {
public:
    enum HttpRequestType {
        kHttpGet,
        kHttpPost,
        kHttpUnkown,
    };

    CCHttpRequest();
    ~CCHttpRequest() override;

    void setRequestType(HttpRequestType type) { m_eRequestType = type; }
    HttpRequestType getRequestType() const { return m_eRequestType; }

    void setUrl(const char* url) { m_sUrl = url ? url : ""; }
    const char* getUrl() const { return m_sUrl.c_str(); }

    // The body: `len` bytes copied from `buffer` (null gives an empty body).
    void setRequestData(const char* buffer, unsigned int len);
    char* getRequestData() { return m_requestData.empty() ? nullptr : m_requestData.data(); }
    int getRequestDataSize() const { return static_cast<int>(m_requestData.size()); }

    // Empty until set.
    void setTag(const char* tag) { m_sTag = tag ? tag : ""; }
    const char* getTag() const { return m_sTag.c_str(); }

    // Not owned and never dereferenced by the client.
    void setUserData(void* userData) { m_pUserData = userData; }
    void* getUserData() const { return m_pUserData; }

    // The callback is a member of the target taking (CCHttpClient*, CCHttpResponse*),
    // wrapped with httpresponse_selector. A new target replaces (and releases) the old one.
    void setResponseCallback(CCObject* target, SEL_HttpResponse selector);
    CCObject* getTarget() const { return m_pTarget; }
    SEL_HttpResponse getSelector() const { return m_pSelector; }

    // Whole header lines, "name:value".
    void setHeaders(std::vector<std::string> headers) { m_headers = std::move(headers); }
    std::vector<std::string> getHeaders() const { return m_headers; }

private:
    HttpRequestType m_eRequestType = kHttpUnkown;
    std::string m_sUrl;
    std::vector<char> m_requestData;
    std::string m_sTag;
    void* m_pUserData = nullptr;
    CCObject* m_pTarget = nullptr;  // retained
    SEL_HttpResponse m_pSelector = nullptr;
    std::vector<std::string> m_headers;
};

}  // namespace extension
}  // namespace cocos2d
