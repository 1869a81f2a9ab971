#pragma once
// Text helpers shared by every screen: printf-style formatting, splitting at a
// separator, trimming, in-place replacement and local dates. Stateless.
#include <string>
#include <vector>

class StringUtil {
public:
    // printf-style formatting into a string of any length. The compiler checks the
    // arguments against a literal format. Bad input (a null format, a conversion the C
    // library cannot encode) is logged and gives an empty string.
    static std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));

    // Clears `out`, then appends every piece of `text` between `delimiter`s, each trimmed.
    // Empty pieces are kept: "a,,b" gives three pieces, "a," two, "" one.
    static void Split(std::vector<std::string>& out, const std::string& text, char delimiter);

    // Removes leading and trailing space, tab, carriage return and line feed (only those
    // four) in place; returns `text`.
    static std::string& Trim(std::string& text);

    // Replaces every occurrence of `pattern` in `text` in place, searching on after each
    // inserted replacement, so a replacement holding the pattern is never rescanned.
    // An empty or null pattern (or a null replacement) leaves `text` as it is. Returns `text`.
    static std::string& ReplaceAll(std::string& text, const char* pattern, const char* replacement);

    // The local date of `seconds` since the epoch as "%Y-%m-%d"; empty when the time
    // cannot be represented as a calendar date.
    static std::string formatDate(long seconds);
};
