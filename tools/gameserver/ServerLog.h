#pragma once
// The local game server's log: one line per event, to stderr unless a sink is
// set. Safe to call from any thread.
#include <functional>
#include <string>

namespace wz::gameserver {

using LogSink = std::function<void(const std::string& line)>;

void serverLog(const std::string& line);
// Replaces the sink; an empty function restores stderr. Returns the old sink.
LogSink setServerLogSink(LogSink sink);

}  // namespace wz::gameserver
