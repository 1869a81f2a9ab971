/*
 * Turns text into a positive int, with 0 for whatever it rejects.
 */
#include "replyid.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

namespace wzplatform {

int parseReplyId(const std::string& text) {
    // strtol would skip blanks and accept a sign, so the first character must be a digit.
    if (text.empty() || text[0] < '0' || text[0] > '9') return 0;
    errno = 0;
    char* end = nullptr;
    long value = std::strtol(text.c_str(), &end, 10);
    // "12x" stops at the x and gives 0.
    if (*end != '\0' || errno == ERANGE || value <= 0 || value > INT_MAX) return 0;
    return static_cast<int>(value);
}

}  // namespace wzplatform
