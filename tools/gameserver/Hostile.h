#pragma once
// A server that answers like a careless or hostile peer, for tests: the replies it would
// send as successes instead say no inside their message, carry no message at all, name other
// records than the ones asked, or leave out what they charge, while the header still says
// success. A client must act on none of them.
#include <string>

#include "Reply.h"

namespace wz::gameserver {

enum class Hostility {
    kNone,
    // Header 200, the message with its `result` set to kHostileResult (where it has one).
    kRefuseInMessage,
    // Header 200 and an empty message: every field left out.
    kEmptyMessage,
    // Every id the message names (a field "id" or "...Id", in the message and every record it
    // carries) names the neighbour record, id + 1: another record, in the demo's data one the
    // player mostly holds.
    kOtherRecord,
    // The same ids plus kHostileIdOffset: records nobody holds.
    kUnknownRecord,
    // The cost, price, currency and balance fields are left out (a character's gold, premium
    // coin and rob coin among them); what the reply gives stays.
    kNoCharge,
};

// The refusal a hostile server writes into a message's `result`.
constexpr int kHostileResult = 7;
// What kUnknownRecord adds to an id: no record of the demo's data goes this high.
constexpr int kHostileIdOffset = 900000;

// What a hostile server sends in place of `reply`. Only a framed reply whose header says
// success changes; a refused header, an error page, raw bytes and a headerless reply go as
// they are, and so does a message without a `result` field under kRefuseInMessage and a
// message the other modes find nothing to change in.
Reply hostileReply(const Reply& reply, Hostility mode);

// Every action but the server list and the log-in: what a hostile server turns hostile, so
// that a player still logs in and meets it everywhere else.
bool afterLogIn(const std::string& module, const std::string& action);

// "refuse", "empty", "other", "unknown" and "nocharge", as the command line names the modes;
// false for anything else.
bool parseHostility(const std::string& name, Hostility* mode);

}  // namespace wz::gameserver
