#pragma once
// One answer of the local game server: an HTTP status, the body bytes and an
// optional wait before it is sent. The body is built when the reply is made, so a
// Reply is a plain value that handlers may copy and share between threads.
#include <chrono>
#include <cstddef>
#include <string>

#include "mesk.pb.h"

namespace wz::gameserver {

// Result code of a successful reply header.
constexpr int kResultOk = 200;

class Reply {
public:
    // A framed reply: header with result 200, then the message.
    static Reply ok(const google::protobuf::Message& message);
    // A framed reply with the given header and message.
    static Reply framed(const RespHead& head, const google::protobuf::Message& message);
    // A framed reply with the header alone (no message bytes).
    static Reply headOnly(const RespHead& head);
    // A header with this result and prompt and no message: a refused action.
    static Reply failure(int result, const std::string& prompt);
    // The message behind a zero header length.
    static Reply headless(const google::protobuf::Message& message);
    // Status 200 with an empty body.
    static Reply emptyBody();
    // An HTTP error page, status 500 unless told otherwise.
    static Reply httpError(int status = 500, const std::string& page = std::string());
    // Any bytes as the whole body.
    static Reply raw(const std::string& body, int status = 200);

    // This reply with its body cut to the first `bytes` bytes (a malformed frame).
    Reply truncatedTo(std::size_t bytes) const;
    // This reply sent only after the serving thread has waited `delay`.
    Reply delayedBy(std::chrono::milliseconds delay) const;

    int status() const { return status_; }
    const std::string& body() const { return body_; }
    const std::string& contentType() const { return contentType_; }
    std::chrono::milliseconds delay() const { return delay_; }
    // The full name of the message type behind the header ("SellItemResp"); empty for a reply
    // without a message (a header alone, an error page, raw bytes).
    const std::string& messageType() const { return messageType_; }

private:
    Reply(int status, std::string body, std::string contentType);

    int status_;
    std::string body_;
    std::string contentType_;
    std::chrono::milliseconds delay_{0};
    std::string messageType_;
};

}  // namespace wz::gameserver
