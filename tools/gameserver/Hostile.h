#pragma once
// A server that answers like a careless or hostile peer, for tests: the replies it would
// send as successes instead say no inside their message, or carry no message at all, while
// the header still says success. A client must act on neither.
#include <string>

#include "Reply.h"

namespace wz::gameserver {

enum class Hostility {
    kNone,
    // Header 200, the message with its `result` set to kHostileResult (where it has one).
    kRefuseInMessage,
    // Header 200 and an empty message: every field left out.
    kEmptyMessage,
};

// The refusal a hostile server writes into a message's `result`.
constexpr int kHostileResult = 7;

// What a hostile server sends in place of `reply`. Only a framed reply whose header says
// success changes; a refused header, an error page, raw bytes and a headerless reply go as
// they are, and so does a message without a `result` field under kRefuseInMessage.
Reply hostileReply(const Reply& reply, Hostility mode);

// Every action but the server list and the log-in: what a hostile server turns hostile, so
// that a player still logs in and meets it everywhere else.
bool afterLogIn(const std::string& module, const std::string& action);

// "refuse" and "empty", as the command line names the modes; false for anything else.
bool parseHostility(const std::string& name, Hostility* mode);

}  // namespace wz::gameserver
