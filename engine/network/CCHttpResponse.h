#pragma once
// The answer to one CCHttpRequest, handed to the request's callback on the main thread.
// It retains its request. The callback only borrows it; one that keeps it retains it.
//
// Response code: the HTTP status, or -1 when the transfer failed before any status arrived
// (refused connection, time-out, bad address); then the body is empty and the error
// buffer says why. A transfer that broke after its status keeps the status, an empty body
// and the error text.
#include <string>
#include <vector>

#include "cocoa/CCObject.h"

namespace cocos2d {
namespace extension {

class CCHttpRequest;

class CCHttpResponse : public CCObject {
public:
    explicit CCHttpResponse(CCHttpRequest* request);
    ~CCHttpResponse() override;

    CCHttpRequest* getHttpRequest() const { return m_pHttpRequest; }
    // The transfer completed with a status of 200 to 299.
    bool isSucceed() const { return m_succeed; }
    std::vector<char>* getResponseData() { return &m_responseData; }
    int getResponseCode() const { return m_responseCode; }
    // Empty unless the transfer failed; names the kind of failure, never the address.
    const char* getErrorBuffer() const { return m_errorBuffer.c_str(); }

    void setSucceed(bool value) { m_succeed = value; }
    void setResponseData(std::vector<char> data) { m_responseData = std::move(data); }
    void setResponseCode(int value) { m_responseCode = value; }
    void setErrorBuffer(const char* value) { m_errorBuffer = value ? value : ""; }

private:
    CCHttpRequest* m_pHttpRequest;  // retained
    bool m_succeed = false;
    std::vector<char> m_responseData;
    int m_responseCode = -1;
    std::string m_errorBuffer;
};

}  // namespace extension
}  // namespace cocos2d
