/*
 * Builds the body of each kind of answer when the Reply is made and keeps it with its HTTP status
 * and content type. The factories that take a header or a message serialise it and frame it
 * through ReplyFrame; raw bodies, empty bodies and error pages skip that step. truncatedTo and
 * delayedBy return changed copies, so calls can be chained and a shared reply stays as it was.
 */
#include "Reply.h"

#include "ReplyFrame.h"
#include "ServerLog.h"

namespace wz::gameserver {

namespace {
const char* const kFramedType = "application/octet-stream";
const char* const kPageType = "text/html";

// Result code of the header that stands in for one too large to frame.
constexpr int kResultServerFault = 500;

// A header over 65535 bytes cannot be announced, so the client gets a short header with result 500
// and no message instead. The second frameReply goes unchecked because that small header fits.
std::string framedBody(const RespHead& head, const std::string& messageBytes) {
    std::string body;
    if (frameReply(head, messageBytes, &body)) return body;
    serverLog("reply header of " + std::to_string(head.ByteSizeLong()) +
              " bytes does not fit its 16-bit length");
    RespHead fault;
    fault.set_result(kResultServerFault);
    fault.set_prompt("reply header too long");
    frameReply(fault, std::string(), &body);
    return body;
}

std::string messageBytes(const google::protobuf::Message& message) {
    // Partial on purpose: tests serve incomplete messages to see the client cope.
    return message.SerializePartialAsString();
}
}  // namespace

Reply::Reply(int status, std::string body, std::string contentType)
    : status_(status), body_(std::move(body)), contentType_(std::move(contentType)) {}

Reply Reply::ok(const google::protobuf::Message& message) {
    RespHead head;
    head.set_result(kResultOk);
    return framed(head, message);
}

Reply Reply::framed(const RespHead& head, const google::protobuf::Message& message) {
    Reply reply(200, framedBody(head, messageBytes(message)), kFramedType);
    reply.messageType_ = message.GetTypeName();
    return reply;
}

Reply Reply::headOnly(const RespHead& head) {
    return Reply(200, framedBody(head, std::string()), kFramedType);
}

// The refusal sits in the header's result alone; the HTTP status stays 200.
Reply Reply::failure(int result, const std::string& prompt) {
    RespHead head;
    head.set_result(result);
    head.set_prompt(prompt);
    return headOnly(head);
}

Reply Reply::headless(const google::protobuf::Message& message) {
    Reply reply(200, frameHeadless(messageBytes(message)), kFramedType);
    reply.messageType_ = message.GetTypeName();
    return reply;
}

Reply Reply::emptyBody() {
    return Reply(200, std::string(), kFramedType);
}

Reply Reply::httpError(int status, const std::string& page) {
    const std::string text = page.empty() ? "<html><body><h1>" + std::to_string(status) +
                                                " Internal Server Error</h1></body></html>"
                                          : page;
    return Reply(status, text, kPageType);
}

Reply Reply::raw(const std::string& body, int status) {
    return Reply(status, body, kFramedType);
}

Reply Reply::truncatedTo(std::size_t bytes) const {
    Reply cut = *this;
    // The guard matters because resize would pad a shorter body with zero bytes. The length prefix
    // is not rewritten: cut to 1 byte, a frame is one that splitReply refuses.
    if (bytes < cut.body_.size()) cut.body_.resize(bytes);
    return cut;
}

Reply Reply::delayedBy(std::chrono::milliseconds delay) const {
    Reply later = *this;
    later.delay_ = delay;
    return later;
}

}  // namespace wz::gameserver
