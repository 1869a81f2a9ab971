/*
 * Formats, splits, trims and replaces text, and turns a time into a local date. Split passes each
 * piece through Trim, while formatting hands its argument list to the shared printf helper. Trim
 * and ReplaceAll edit the caller's string and return a reference to it, so that string must
 * outlive the result.
 */
#include "StringUtil.h"

#include <cstdarg>
#include <cstring>
#include <ctime>

#include "PrintfFormat.h"
#include "platform/CCCommon.h"

namespace {

// The only characters Trim removes.
constexpr const char* kTrimmed = " \t\r\n";

// strftime's buffer for a date.
constexpr size_t kDateBufferSize = 100;

}  // namespace

std::string StringUtil::Format(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string result = printf_format::vformat("StringUtil::Format", format, args);
    va_end(args);
    return result;
}

void StringUtil::Split(std::vector<std::string>& out, const std::string& text, char delimiter) {
    out.clear();
    size_t start = 0;
    for (;;) {
        // For "a,", the first pass finds the comma at 1 and stores "a"; the second starts at 2,
        // the end of the text, finds nothing and stores "". Storing before the exit test is what
        // keeps that last piece.
        size_t found = text.find(delimiter, start);
        std::string piece =
            text.substr(start, found == std::string::npos ? std::string::npos : found - start);
        out.push_back(std::move(Trim(piece)));
        if (found == std::string::npos) return;
        start = found + 1;
    }
}

std::string& StringUtil::Trim(std::string& text) {
    size_t first = text.find_first_not_of(kTrimmed);
    if (first == std::string::npos) {
        text.clear();
        return text;
    }
    size_t last = text.find_last_not_of(kTrimmed);
    // The tail goes first, because erasing the front would shift the index in last. With " ab ",
    // first is 1 and last is 2: erase(3) leaves " ab", then erase(0, 1) leaves "ab".
    text.erase(last + 1);
    text.erase(0, first);
    return text;
}

std::string& StringUtil::ReplaceAll(std::string& text, const char* pattern, const char* replacement) {
    if (pattern == nullptr || replacement == nullptr || *pattern == '\0') {
        // An empty pattern matches everywhere and would never stop.
        cocos2d::CCLog("StringUtil::ReplaceAll: empty or null pattern or replacement, text left as it is");
        return text;
    }
    const size_t patternLength = std::strlen(pattern);
    const size_t replacementLength = std::strlen(replacement);
    size_t pos = text.find(pattern, 0, patternLength);
    while (pos != std::string::npos) {
        text.replace(pos, patternLength, replacement, replacementLength);
        // Skips the inserted text: replacing "a" with "aa" in "ba" gives "baa" and resumes at 3,
        // where a search from 1 would match forever.
        pos = text.find(pattern, pos + replacementLength, patternLength);
    }
    return text;
}

std::string StringUtil::formatDate(long seconds) {
    const std::time_t t = static_cast<std::time_t>(seconds);
    std::tm local{};
    // localtime_r does not promise to read TZ again; tzset makes it behave like localtime.
    tzset();
    if (localtime_r(&t, &local) == nullptr) {
        cocos2d::CCLog("StringUtil::formatDate: %ld seconds is no calendar date", seconds);
        return std::string();
    }
    char buffer[kDateBufferSize];
    // strftime returns the length without the terminating null, so the string gets just the date's
    // characters.
    size_t n = std::strftime(buffer, sizeof buffer, "%Y-%m-%d", &local);
    return std::string(buffer, n);
}
