#pragma once
// Small HTTP helpers for the game server's tests: a real client on 127.0.0.1.
#include <string>
#include <utility>
#include <vector>

#include "mesk.pb.h"

namespace gstest {

struct Answer {
    bool connected = false;
    int status = 0;
    std::string body;
};

// POSTs a form body to the server, as the game client does.
Answer post(int port, const std::string& path, const std::string& body);
// GETs a path.
Answer get(int port, const std::string& path);
// Sends these exact request bytes on a fresh connection and returns everything
// the server sends back until it closes.
std::string rawExchange(int port, const std::string& request);

// Splits a framed reply body into its header and message; false when malformed.
bool decode(const std::string& body, RespHead* head, google::protobuf::Message* message);

}  // namespace gstest
