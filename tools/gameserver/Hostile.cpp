#include "Hostile.h"

#include "ReplyFrame.h"
#include "ServerLog.h"

#include <memory>

#include <google/protobuf/descriptor.h>
#include <google/protobuf/dynamic_message.h>
#include <google/protobuf/message.h>

namespace wz::gameserver {

namespace {

using google::protobuf::Descriptor;
using google::protobuf::DescriptorPool;
using google::protobuf::FieldDescriptor;
using google::protobuf::Message;
using google::protobuf::MessageFactory;

// The message with its result set to the refusal; false when it has no int32 result field
// or its bytes do not parse (a truncated frame, say).
bool refusedMessage(const std::string& type, const std::string& bytes, std::string* refused) {
    const Descriptor* descriptor = DescriptorPool::generated_pool()->FindMessageTypeByName(type);
    if (!descriptor) return false;
    const FieldDescriptor* result = descriptor->FindFieldByName("result");
    if (!result || result->is_repeated() || result->cpp_type() != FieldDescriptor::CPPTYPE_INT32)
        return false;
    std::unique_ptr<Message> message(MessageFactory::generated_factory()->GetPrototype(descriptor)->New());
    if (!message->ParsePartialFromString(bytes)) return false;
    message->GetReflection()->SetInt32(message.get(), result, kHostileResult);
    *refused = message->SerializePartialAsString();
    return true;
}

}  // namespace

Reply hostileReply(const Reply& reply, Hostility mode) {
    if (mode == Hostility::kNone || reply.status() != 200) return reply;
    std::string headBytes, messageBytes;
    if (!splitReply(reply.body(), &headBytes, &messageBytes) || headBytes.empty()) return reply;
    RespHead head;
    if (!head.ParseFromString(headBytes) || head.result() != kResultOk) return reply;

    std::string changed;
    if (mode == Hostility::kRefuseInMessage) {
        if (reply.messageType().empty() || !refusedMessage(reply.messageType(), messageBytes, &changed))
            return reply;
    }
    std::string body;
    if (!frameReply(head, changed, &body)) return reply;
    return Reply::raw(body).delayedBy(reply.delay());
}

bool afterLogIn(const std::string& module, const std::string& action) {
    return !(module == "gate" && action == "servers") && !(module == "user" && action == "loginByPPToken");
}

bool parseHostility(const std::string& name, Hostility* mode) {
    if (name == "refuse") {
        *mode = Hostility::kRefuseInMessage;
    } else if (name == "empty") {
        *mode = Hostility::kEmptyMessage;
    } else {
        return false;
    }
    return true;
}

}  // namespace wz::gameserver
