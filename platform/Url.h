#pragma once
// A URL by which another app reopens the game, split the way the shell routes it:
// "scheme://host/path?name=value&name=value#fragment". Query names and values are
// percent-decoded; a malformed escape makes the whole URL unreadable.
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace wzplatform {

class Url {
public:
    using Query = std::vector<std::pair<std::string, std::string>>;

    static std::optional<Url> parse(const std::string& text);
    static std::string build(const std::string& scheme, const std::string& host, const std::string& path,
                             const Query& query = {});
    // Percent-encoding of everything but the unreserved characters.
    static std::string encode(const std::string& text);
    static bool decode(const std::string& text, std::string& out);

    // The named query value, or the fallback.
    std::string param(const std::string& name, const std::string& fallback = "") const;

    std::string scheme;
    std::string host;
    std::string path;  // with its leading "/", or empty
    std::map<std::string, std::string> query;
};

}  // namespace wzplatform
