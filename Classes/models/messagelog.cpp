/*
 * Turns protobuf messages into log lines: masked text dumps, or one-line summaries. Both logging
 * functions ask the setting anew at each call and build a dump only when it is on. The dump comes
 * from a private copy that is walked by reflection, has its secret strings overwritten and is then
 * printed, so the caller's message stays untouched.
 */
#include "messagelog.h"

#include "Settings.h"
#include "platform/CCCommon.h"

#include <google/protobuf/descriptor.h>
#include <google/protobuf/reflection.h>
#include <google/protobuf/text_format.h>

#include <algorithm>
#include <cctype>
#include <memory>

namespace messagelog {

const char* const kDumpSetting = "debug.dump_messages";

namespace {

using google::protobuf::Descriptor;
using google::protobuf::FieldDescriptor;
using google::protobuf::Message;
using google::protobuf::Reflection;

// Parts of field names that mark a secret, compared in lower case.
const char* const kSecretNameParts[] = {"token",   "psword",   "password", "secret",
                                        "session", "deviceid", "weiboid",  "thirdpartyid"};

// Overwrites the message it is given, so pass it a copy. It calls itself for nested messages.
void maskInPlace(Message* message) {
    const Descriptor* descriptor = message->GetDescriptor();
    const Reflection* reflection = message->GetReflection();
    for (int i = 0; i < descriptor->field_count(); ++i) {
        const FieldDescriptor* field = descriptor->field(i);
        if (field->cpp_type() == FieldDescriptor::CPPTYPE_STRING && isSecretField(field->name())) {
            if (field->is_repeated()) {
                for (int j = 0; j < reflection->FieldSize(*message, field); ++j)
                    reflection->SetRepeatedString(message, field, j, "***");
            } else if (reflection->HasField(*message, field)) {
                // Setting an unset field would make it appear in the dump, hence the presence
                // check.
                reflection->SetString(message, field, "***");
            }
        } else if (field->cpp_type() == FieldDescriptor::CPPTYPE_MESSAGE) {
            if (field->is_repeated()) {
                for (int j = 0; j < reflection->FieldSize(*message, field); ++j)
                    maskInPlace(reflection->MutableRepeatedMessage(message, field, j));
            } else if (reflection->HasField(*message, field)) {
                // MutableMessage creates a missing sub-message, so without the presence check a
                // type that contains itself would recurse without end.
                maskInPlace(reflection->MutableMessage(message, field));
            }
        }
    }
}

}  // namespace

// Matches anywhere in the name: "SessionKey" becomes "sessionkey", which contains "session", so it
// counts as secret.
bool isSecretField(const std::string& name) {
    std::string lower(name);
    // std::tolower is undefined for negative values, hence the unsigned char.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    for (const char* part : kSecretNameParts)
        if (lower.find(part) != std::string::npos) return true;
    return false;
}

std::string maskedText(const Message& message) {
    // New() makes an empty message of the same concrete type, which the caller must delete.
    std::unique_ptr<Message> copy(message.New());
    copy->CopyFrom(message);
    maskInPlace(copy.get());
    std::string text;
    google::protobuf::TextFormat::PrintToString(*copy, &text);
    return text;
}

bool dumpsOn() {
    return wz::Settings::instance().getBool(kDumpSetting, false);
}

void logMessage(const char* what, const Message& message, std::size_t wireBytes) {
    if (dumpsOn()) {
        cocos2d::CCLog("%s %s:\n%s", what, message.GetTypeName().c_str(), maskedText(message).c_str());
    } else {
        cocos2d::CCLog("%s %s: %zu bytes", what, message.GetTypeName().c_str(), wireBytes);
    }
}

// A null message means only the head is logged; messageBytes is then unused.
void logReply(const RespHead& head, const google::protobuf::Message* message, std::size_t messageBytes) {
    if (dumpsOn()) {
        cocos2d::CCLog("reply head:\n%s", maskedText(head).c_str());
        if (message)
            cocos2d::CCLog("reply %s:\n%s", message->GetTypeName().c_str(), maskedText(*message).c_str());
    } else if (message) {
        // A success: nothing to say of the prompt.
        cocos2d::CCLog("reply %s: %zu bytes, result %d", message->GetDescriptor()->name().c_str(),
                       messageBytes, head.result());
    } else {
        cocos2d::CCLog("reply head: result %d, prompt \"%s\", %d badge counts", head.result(),
                       head.prompt().c_str(), head.headnumlist_size());
    }
}

}  // namespace messagelog
