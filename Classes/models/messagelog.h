#pragma once
// Log lines for protocol messages. A full message dump (its text form) appears only with the
// setting "debug.dump_messages" on, and even then secret fields (tokens, passwords, device
// and microblog account ids) read "***"; otherwise one line names the message and its size.
// Login replies and tokens never reach the log in the clear.
#include <google/protobuf/message.h>

#include "mesk.pb.h"

#include <cstddef>
#include <string>

namespace messagelog {

// The setting that turns full dumps on (off unless set).
extern const char* const kDumpSetting;

// The message's text form with every secret string field, at any depth, replaced by "***".
std::string maskedText(const google::protobuf::Message& message);
// Whether a field of this name holds a secret.
bool isSecretField(const std::string& name);
// Whether full dumps are on (read from the settings at each call).
bool dumpsOn();
// Logs the message under `what` ("reply", "header"): a masked dump, or a short line with the
// number of bytes it was read from.
void logMessage(const char* what, const google::protobuf::Message& message, std::size_t wireBytes);

// Logs a reply header: its result, prompt and badge count, or with dumps on its masked text
// form; with a message read behind it, that message too, on the same short line.
void logReply(const RespHead& head, const google::protobuf::Message* message, std::size_t messageBytes);

}  // namespace messagelog
