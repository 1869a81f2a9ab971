/*
 * Splits a URL into scheme, host, path and query, and builds one from raw parts. parse() cuts off
 * the scheme, then the fragment and the query, and only then divides host from path; each query
 * name and value goes through decode(). build() passes names and values through encode(), so they
 * survive the round trip, but joins scheme, host and path as they are.
 */
#include "Url.h"

#include <cctype>

namespace wzplatform {

namespace {

bool isUnreserved(unsigned char c) {
    return std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~';
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

bool isSchemeText(const std::string& scheme) {
    if (scheme.empty() || !std::isalpha(static_cast<unsigned char>(scheme[0]))) return false;
    for (char ch : scheme) {
        unsigned char c = static_cast<unsigned char>(ch);
        if (!std::isalnum(c) && c != '+' && c != '-' && c != '.') return false;
    }
    return true;
}

}  // namespace

std::string Url::encode(const std::string& text) {
    static const char hex[] = "0123456789ABCDEF";
    std::string out;
    for (char ch : text) {
        // A plain char may be negative, which std::isalnum must not be given and which would spoil
        // the table index below.
        unsigned char c = static_cast<unsigned char>(ch);
        if (isUnreserved(c)) {
            out += ch;
        } else {
            out += '%';
            // The byte 0xE6 has the halves 14 and 6 and becomes "%E6".
            out += hex[c >> 4];
            out += hex[c & 0xF];
        }
    }
    return out;
}

bool Url::decode(const std::string& text, std::string& out) {
    out.clear();
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out += text[i];
            continue;
        }
        // Both digits must be there: in "a%4" i is 1 and the size 3, so 1 + 2 >= 3 rejects it. On
        // failure out keeps what was decoded so far.
        if (i + 2 >= text.size()) return false;
        int hi = hexValue(text[i + 1]);
        int lo = hexValue(text[i + 2]);
        if (hi < 0 || lo < 0) return false;
        out += static_cast<char>((hi << 4) | lo);
        i += 2;
    }
    return true;
}

std::optional<Url> Url::parse(const std::string& text) {
    std::size_t sep = text.find("://");
    if (sep == std::string::npos) return std::nullopt;
    Url url;
    url.scheme = text.substr(0, sep);
    if (!isSchemeText(url.scheme)) return std::nullopt;
    std::string rest = text.substr(sep + 3);
    // The fragment goes first, so a "?" inside it cannot start a query.
    std::size_t hash = rest.find('#');
    if (hash != std::string::npos) rest.erase(hash);
    std::string queryText;
    std::size_t question = rest.find('?');
    if (question != std::string::npos) {
        queryText = rest.substr(question + 1);
        rest.erase(question);
    }
    std::size_t slash = rest.find('/');
    // Without a slash the count is npos, and the whole rest is the host.
    url.host = rest.substr(0, slash);
    if (slash != std::string::npos) url.path = rest.substr(slash);
    std::size_t start = 0;
    while (start < queryText.size()) {
        std::size_t amp = queryText.find('&', start);
        std::string pair =
            queryText.substr(start, amp == std::string::npos ? std::string::npos : amp - start);
        if (!pair.empty()) {
            std::size_t eq = pair.find('=');
            std::string name;
            std::string value;
            if (!decode(pair.substr(0, eq), name)) return std::nullopt;
            if (eq != std::string::npos && !decode(pair.substr(eq + 1), value)) return std::nullopt;
            // A repeated name keeps its last value, and a name without "=" is stored with an empty
            // one.
            url.query[name] = value;
        }
        if (amp == std::string::npos) break;
        start = amp + 1;
    }
    return url;
}

std::string Url::build(const std::string& scheme, const std::string& host, const std::string& path,
                       const Query& query) {
    std::string text = scheme + "://" + host + path;
    for (std::size_t i = 0; i < query.size(); ++i) {
        text += i == 0 ? '?' : '&';
        text += encode(query[i].first) + "=" + encode(query[i].second);
    }
    return text;
}

std::string Url::param(const std::string& name, const std::string& fallback) const {
    auto it = query.find(name);
    return it != query.end() ? it->second : fallback;
}

}  // namespace wzplatform
