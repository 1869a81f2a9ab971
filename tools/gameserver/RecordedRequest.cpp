#include "RecordedRequest.h"

#include <algorithm>
#include <cctype>

namespace wz::gameserver {

namespace {
bool sameIgnoringCase(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// Values that carry a credential and so never reach a log: from this index on,
// every value of the action is masked.
struct SecretParams {
    const char* module;
    const char* action;
    std::size_t firstMasked;
};
const SecretParams kSecretParams[] = {
    {"user", "loginByPPToken", 1},  // the store-platform login token (and its extra)
};
const char* const kMask = "***";

bool masked(const RecordedRequest& r, std::size_t index) {
    for (const SecretParams& s : kSecretParams)
        if (r.module == s.module && r.action == s.action && index >= s.firstMasked) return true;
    return false;
}

// Keeps a log line on one line whatever bytes a value holds.
std::string printable(const std::string& text) {
    static const char* const hex = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : text) {
        if (c < 0x20 || c == 0x7f) {
            out += "\\x";
            out += hex[c >> 4];
            out += hex[c & 0xf];
        } else {
            out.push_back(static_cast<char>(c));
        }
    }
    return out;
}
}  // namespace

std::string RecordedRequest::header(const std::string& name) const {
    for (const auto& h : headers)
        if (sameIgnoringCase(h.first, name)) return h.second;
    return std::string();
}

bool RecordedRequest::hasHeader(const std::string& name) const {
    return std::any_of(headers.begin(), headers.end(),
                       [&](const auto& h) { return sameIgnoringCase(h.first, name); });
}

std::optional<std::string> RecordedRequest::param(std::size_t index) const {
    if (index < params.size()) return params[index];
    return std::nullopt;
}

std::string RecordedRequest::logLine() const {
    std::string line = method + " " + printable(path);
    for (std::size_t i = 0; i < params.size(); ++i)
        line +=
            " p" + std::to_string(i) + "=" + (masked(*this, i) ? std::string(kMask) : printable(params[i]));
    return line;
}

}  // namespace wz::gameserver
