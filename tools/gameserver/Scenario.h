#pragma once
// A folder of replies in protobuf text format, one file per action, served by a
// GameServer. The file format is described in README.md beside this file.
#include <string>
#include <vector>

#include "Reply.h"

namespace wz::gameserver {

class GameServer;

class Scenario {
public:
    // Reads one reply file. `port` replaces every "${port}" in the text. On
    // failure returns false and says why in `error` ("line 3: ...").
    static bool parseReply(const std::string& text, int port, Reply* reply, std::string* error);

    // Registers every "<module>/<action>.txt", every sequence "<module>/<action>.<n>.txt" and
    // every case "<module>/<action>.<case>[.<n>].txt" below `folder` with the server. A broken
    // file is logged and answered with a failed header naming it. Returns false, with a log
    // line, when the folder cannot be read.
    static bool install(const std::string& folder, GameServer& server, int port);
};

}  // namespace wz::gameserver
