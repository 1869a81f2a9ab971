#pragma once
// Log lines for protocol messages. A full message dump (its text form) appears only with the
// setting "debug.dump_messages" on, and even then secret fields (tokens, passwords, device
// and microblog account ids) read "***"; otherwise one line names the message and its size.
// Login replies and tokens never reach the log in the clear.
#include <google/protobuf/message.h>

#include <cstddef>
#include <string>

namespace messagelog {

// The setting that turns full dumps on (off unless set).
extern const char* const kDumpSetting;

// The message's text form with every secret string field, at any depth, replaced by "***".
std::string maskedText(const google::protobuf::Message& message);
// Whether a field of this name holds a secret.
bool isSecretField(const std::string& name);
// Logs the message under `what` ("reply", "header"): a masked dump, or a short line with the
// number of bytes it was read from.
void logMessage(const char* what, const google::protobuf::Message& message, std::size_t wireBytes);

}  // namespace messagelog
