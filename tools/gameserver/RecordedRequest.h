#pragma once
// One request as the local game server received it: what the test inspects.
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "FormBody.h"

namespace wz::gameserver {

struct RecordedRequest {
    std::string method;
    // The path as sent, e.g. "/meskw/bag/sell".
    std::string path;
    // Module and action of a "/meskw/<module>/<action>" path; empty for other paths.
    std::string module;
    std::string action;
    // Header lines, names as sent, sorted by name.
    std::vector<std::pair<std::string, std::string>> headers;
    // The body bytes exactly as they arrived.
    std::string body;
    // The body decoded as a form, in body order.
    FormFields form;
    // The decoded positional values p0, p1, ...
    std::vector<std::string> params;

    // The value of a header, names compared ignoring case; empty when absent.
    std::string header(const std::string& name) const;
    bool hasHeader(const std::string& name) const;
    // The decoded value of p<index>, if sent.
    std::optional<std::string> param(std::size_t index) const;
    // One log line: method, path and the decoded values, secrets masked.
    std::string logLine() const;
};

}  // namespace wz::gameserver
