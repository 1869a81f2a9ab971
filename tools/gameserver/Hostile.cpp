/*
 * Turns a successful framed reply into one that is wrong in a chosen way, to see how a client
 * copes. hostileReply splits the frame, changes only the message part and frames it again under
 * the same header. Fields are found by name through protobuf reflection, so the message types need
 * no code of their own here. Where a mode cannot apply, the reply comes back as it was, so a
 * caller cannot take a change for granted.
 */
#include "Hostile.h"

#include "ReplyFrame.h"
#include "ServerLog.h"

#include <algorithm>
#include <cctype>
#include <memory>
#include <set>
#include <string>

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
    // The generated pool knows only types linked into the program; any other name gives null.
    const Descriptor* descriptor = DescriptorPool::generated_pool()->FindMessageTypeByName(type);
    if (!descriptor) return false;
    const FieldDescriptor* result = descriptor->FindFieldByName("result");
    // Reflection aborts the program when a setter does not fit the field's type, so the type is
    // checked before SetInt32.
    if (!result || result->is_repeated() || result->cpp_type() != FieldDescriptor::CPPTYPE_INT32)
        return false;
    std::unique_ptr<Message> message(MessageFactory::generated_factory()->GetPrototype(descriptor)->New());
    // The partial forms accept a message that lacks required fields, both here and when it is
    // written back.
    if (!message->ParsePartialFromString(bytes)) return false;
    message->GetReflection()->SetInt32(message.get(), result, kHostileResult);
    *refused = message->SerializePartialAsString();
    return true;
}

std::string lowered(const std::string& name) {
    std::string out = name;
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
    return out;
}

// Accepts single integer fields named "id" or ending in "Id". Case matters: "userId" passes, while
// "paid" and a bare "Id" do not.
bool isIdField(const FieldDescriptor* field) {
    const std::string& name = field->name();
    const bool integer = field->cpp_type() == FieldDescriptor::CPPTYPE_INT32 ||
                         field->cpp_type() == FieldDescriptor::CPPTYPE_INT64;
    return integer && !field->is_repeated() &&
           (name == "id" || (name.size() > 2 && name.compare(name.size() - 2, 2, "Id") == 0));
}

// What a success takes or gives and the balances it leaves, by field name in lower case.
bool isChargeField(const Descriptor* owner, const FieldDescriptor* field) {
    static const std::set<std::string> charges = {"cost",          "costlan",           "price",
                                                  "currency",      "consumelan",        "gainmoney",
                                                  "goldofuser",    "usergold",          "userlan",
                                                  "userlancoin",   "userenergy",        "userrobenergy",
                                                  "hiremoney",     "hirecurrency",      "extrarobcost",
                                                  "resetneedcost", "resetneedcurrency", "resetneedlancoin",
                                                  "goldtotal"};
    static const std::set<std::string> balances = {"gold", "lancoin", "robcoin"};
    const std::string name = lowered(field->name());
    // The first set counts in any message. The plain balance names count only in Characters, so a
    // "gold" field elsewhere is left alone.
    return charges.count(name) || (owner->name() == "Characters" && balances.count(name));
}

// Changes the message in place for the record modes and kNoCharge; true when anything changed.
bool rewrite(Message* message, Hostility mode) {
    const google::protobuf::Reflection* reflection = message->GetReflection();
    const Descriptor* descriptor = message->GetDescriptor();
    bool changed = false;
    for (int i = 0; i < descriptor->field_count(); ++i) {
        const FieldDescriptor* field = descriptor->field(i);
        if (field->cpp_type() == FieldDescriptor::CPPTYPE_MESSAGE) {
            if (field->is_repeated()) {
                // The |= always makes the call; a short-circuit || would stop rewriting after the
                // first element that changed.
                for (int j = 0; j < reflection->FieldSize(*message, field); ++j)
                    changed |= rewrite(reflection->MutableRepeatedMessage(message, field, j), mode);
            } else if (reflection->HasField(*message, field)) {
                // Only a submessage that is present is entered, as MutableMessage would create a
                // missing one and so change the reply.
                changed |= rewrite(reflection->MutableMessage(message, field), mode);
            }
            continue;
        }
        if (field->is_repeated() || !reflection->HasField(*message, field)) continue;
        if (mode == Hostility::kNoCharge) {
            if (!isChargeField(descriptor, field)) continue;
            reflection->ClearField(message, field);
            changed = true;
            continue;
        }
        if (!isIdField(field)) continue;
        // With kOtherRecord id 2001 becomes 2002, a neighbouring record; otherwise the larger
        // shift of kHostileIdOffset is used.
        const long long by = mode == Hostility::kOtherRecord ? 1 : kHostileIdOffset;
        if (field->cpp_type() == FieldDescriptor::CPPTYPE_INT32) {
            const int id = reflection->GetInt32(*message, field);
            // An id of 0 stays 0, so a field that refers to nothing does not begin to name a
            // record.
            if (id == 0) continue;
            reflection->SetInt32(message, field, static_cast<int>(id + by));
        } else {
            const long long id = reflection->GetInt64(*message, field);
            if (id == 0) continue;
            reflection->SetInt64(message, field, id + by);
        }
        changed = true;
    }
    return changed;
}

// The message rewritten for the record modes and kNoCharge; false when its bytes do not parse
// or nothing in it changes.
bool rewrittenMessage(const std::string& type, const std::string& bytes, Hostility mode, std::string* out) {
    const Descriptor* descriptor = DescriptorPool::generated_pool()->FindMessageTypeByName(type);
    if (!descriptor) return false;
    std::unique_ptr<Message> message(MessageFactory::generated_factory()->GetPrototype(descriptor)->New());
    // A message without a matching field counts as failure, so the caller sends the original bytes
    // and not a re-encoded copy.
    if (!message->ParsePartialFromString(bytes) || !rewrite(message.get(), mode)) return false;
    *out = message->SerializePartialAsString();
    return true;
}

}  // namespace

Reply hostileReply(const Reply& reply, Hostility mode) {
    if (mode == Hostility::kNone || reply.status() != 200) return reply;
    std::string headBytes, messageBytes;
    if (!splitReply(reply.body(), &headBytes, &messageBytes) || headBytes.empty()) return reply;
    RespHead head;
    // Only a reply whose header reports success is changed; one that already fails passes through.
    if (!head.ParseFromString(headBytes) || head.result() != kResultOk) return reply;

    // Stays empty for kEmptyMessage, which matches neither branch below, so the header is framed
    // with no message bytes.
    std::string changed;
    if (mode == Hostility::kRefuseInMessage) {
        if (reply.messageType().empty() || !refusedMessage(reply.messageType(), messageBytes, &changed))
            return reply;
    } else if (mode != Hostility::kEmptyMessage) {
        if (reply.messageType().empty() ||
            !rewrittenMessage(reply.messageType(), messageBytes, mode, &changed))
            return reply;
    }
    std::string body;
    if (!frameReply(head, changed, &body)) return reply;
    // The new reply is built from the body bytes alone, so the delay of the original has to be set
    // again.
    return Reply::raw(body).delayedBy(reply.delay());
}

bool afterLogIn(const std::string& module, const std::string& action) {
    // Module and action are compared as a pair: "servers" in a module other than "gate" still
    // gives true.
    return !(module == "gate" && action == "servers") && !(module == "user" && action == "loginByPPToken");
}

// An unknown name returns false and leaves *mode untouched. No name stands for kNone.
bool parseHostility(const std::string& name, Hostility* mode) {
    if (name == "refuse") {
        *mode = Hostility::kRefuseInMessage;
    } else if (name == "empty") {
        *mode = Hostility::kEmptyMessage;
    } else if (name == "other") {
        *mode = Hostility::kOtherRecord;
    } else if (name == "unknown") {
        *mode = Hostility::kUnknownRecord;
    } else if (name == "nocharge") {
        *mode = Hostility::kNoCharge;
    } else {
        return false;
    }
    return true;
}

}  // namespace wz::gameserver
