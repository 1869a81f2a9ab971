/*
 * Turns a raw request body into name/value pairs, and those into an indexed parameter list. The
 * body is cut at "&" and each chunk at its first "=" before either half is decoded, so an escaped
 * separator never splits a value. Positional values are then looked up by decoded name, whatever
 * their order in the body.
 */
#include "FormBody.h"

#include <algorithm>

namespace wz::gameserver {

namespace {
int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The bytes a client writes as %XX; any other escape-looking text is a raw value.
bool isEscaped(int byte) {
    // The test for byte >= 0 keeps -1, which stands for no valid pair of hex digits, out of the
    // control range.
    return byte == '&' || byte == '=' || byte == '%' || byte == '+' || (byte >= 0 && byte < 0x20);
}
}  // namespace

std::string decodeValue(const std::string& text, int* malformed) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        const bool room = c == '%' && i + 2 < text.size();
        const int hi = room ? hexValue(text[i + 1]) : -1;
        const int lo = room ? hexValue(text[i + 2]) : -1;
        const int byte = hi < 0 || lo < 0 ? -1 : hi << 4 | lo;
        // "%26" becomes "&" and skips its two digits; "%41" is valid hex but not a listed escape,
        // so its three characters are kept and the "%" is counted.
        if (isEscaped(byte)) {
            out.push_back(static_cast<char>(byte));
            i += 2;
        } else {
            if (c == '%' && malformed) ++*malformed;
            out.push_back(c);
        }
    }
    return out;
}

FormFields parseFormBody(const std::string& body, int* malformed) {
    FormFields fields;
    std::size_t start = 0;
    // The last chunk sets start to size + 1, which ends the loop; an empty body gives one empty
    // chunk, which is skipped.
    while (start <= body.size()) {
        std::size_t end = body.find('&', start);
        if (end == std::string::npos) end = body.size();
        const std::string chunk = body.substr(start, end - start);
        if (!chunk.empty()) {
            const std::size_t eq = chunk.find('=');
            if (eq == std::string::npos)
                fields.emplace_back(decodeValue(chunk, malformed), std::string());
            else
                fields.emplace_back(decodeValue(chunk.substr(0, eq), malformed),
                                    decodeValue(chunk.substr(eq + 1), malformed));
        }
        start = end + 1;
    }
    return fields;
}

std::vector<std::string> positionalParams(const FormFields& fields) {
    std::vector<std::string> params;
    for (;;) {
        const std::string name = "p" + std::to_string(params.size());
        // The first pair of a repeated name wins.
        const auto it =
            std::find_if(fields.begin(), fields.end(), [&](const auto& f) { return f.first == name; });
        if (it == fields.end()) break;
        params.push_back(it->second);
    }
    return params;
}

}  // namespace wz::gameserver
