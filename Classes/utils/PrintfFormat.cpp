#include "PrintfFormat.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "platform/CCCommon.h"

namespace printf_format {

namespace {

// First buffer size; the buffer doubles from here until the text fits.
constexpr size_t kFirstCapacity = 100;

// One conversion as written after its '%'.
struct Conversion {
    bool starWidth = false;
    bool starPrecision = false;
    bool numbered = false;    // "%1$d"
    const char* length = "";  // "", "hh", "h", "l", "ll", "q", "L", "j", "z", "Z" or "t"
    char letter = '\0';
};

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Reads the conversion starting at `p` (just after the '%'); returns the position of its
// letter, which is the terminating null for a format that ends early.
const char* parse(const char* p, Conversion* c) {
    const char* digits = p;
    while (isDigit(*digits)) ++digits;
    c->numbered = digits != p && *digits == '$';
    if (c->numbered) p = digits + 1;
    while (*p != '\0' && std::strchr("-+ #0'I", *p) != nullptr) ++p;
    if (*p == '*') {
        c->starWidth = true;
        ++p;
    }
    while (isDigit(*p)) ++p;
    if (*p == '.') {
        ++p;
        if (*p == '*') {
            c->starPrecision = true;
            ++p;
        }
        while (isDigit(*p)) ++p;
    }
    static const char* const kLengths[] = {"hh", "ll", "h", "l", "q", "L", "j", "z", "Z", "t"};
    for (const char* length : kLengths) {
        size_t n = std::strlen(length);
        if (std::strncmp(p, length, n) == 0) {
            c->length = length;
            p += n;
            break;
        }
    }
    c->letter = *p;
    return p;
}

// The integer size a length modifier asks for.
size_t integerSize(const std::string& length) {
    if (length == "l") return sizeof(long);
    if (length == "ll" || length == "q" || length == "L") return sizeof(long long);
    if (length == "j") return sizeof(intmax_t);
    if (length == "z" || length == "Z") return sizeof(size_t);
    if (length == "t") return sizeof(ptrdiff_t);
    return sizeof(int);  // none, h and hh: the argument arrives promoted to int
}

bool isInteger(const Arg& arg, size_t size) {
    return arg.kind == Arg::Integer && arg.size == size;
}

// Whether `arg` fits the conversion's letter; sets `why` when the letter itself is refused.
bool fitsLetter(const Conversion& c, const Arg& arg, const char** why) {
    const std::string length = c.length;
    switch (c.letter) {
        case 'd':
        case 'i':
        case 'o':
        case 'u':
        case 'x':
        case 'X':
            return isInteger(arg, integerSize(length));
        case 'c':
            if (length == "") return isInteger(arg, sizeof(int));
            if (length == "l") return isInteger(arg, sizeof(wint_t));
            break;
        case 'f':
        case 'F':
        case 'e':
        case 'E':
        case 'g':
        case 'G':
        case 'a':
        case 'A':
            if (length == "" || length == "l") return arg.kind == Arg::Floating;
            if (length == "L") return arg.kind == Arg::LongDouble;
            break;
        case 's':
            if (length == "") return arg.kind == Arg::Text;
            if (length == "l") return arg.kind == Arg::WideText;
            break;
        case 'p':
            if (length == "")
                return arg.kind == Arg::Pointer || arg.kind == Arg::Text || arg.kind == Arg::WideText;
            break;
        default:
            break;
    }
    *why = "a length that does not fit its conversion";
    return false;
}

// Walks the format; on failure sets `why` and returns false.
bool check(const char* format, const Arg* args, size_t count, const char** why) {
    size_t next = 0;
    auto take = [&](const Arg** arg) {
        if (next >= count) {
            *why = "too few arguments";
            return false;
        }
        *arg = &args[next++];
        return true;
    };
    const Arg* arg = nullptr;
    for (const char* p = format; *p != '\0'; ++p) {
        if (*p != '%') continue;
        if (p[1] == '%') {
            ++p;
            continue;
        }
        Conversion c;
        p = parse(p + 1, &c);
        if (c.numbered) {
            *why = "numbered arguments";
            return false;
        }
        if (c.letter == 'n') {
            *why = "a writing conversion (%n)";
            return false;
        }
        if (c.letter == '\0' || std::strchr("diouxXcfFeEgGaAspm", c.letter) == nullptr) {
            *why = "a malformed conversion";
            return false;
        }
        for (bool star : {c.starWidth, c.starPrecision}) {
            if (!star) continue;
            if (!take(&arg)) return false;
            if (!isInteger(*arg, sizeof(int))) {
                *why = "an argument of the wrong type";
                return false;
            }
        }
        if (c.letter == 'm') continue;  // the text of errno; reads no argument
        if (!take(&arg)) return false;
        if (!fitsLetter(c, *arg, why)) {
            if (*why == nullptr) *why = "an argument of the wrong type";
            return false;
        }
    }
    return true;
}

}  // namespace

std::string vformat(const char* who, const char* format, va_list args) {
    if (format == nullptr) {
        cocos2d::CCLog("%s: null format, nothing formatted", who);
        return std::string();
    }
    std::string result(kFirstCapacity, '\0');
    for (;;) {
        va_list attempt;
        va_copy(attempt, args);
        int n = std::vsnprintf(&result[0], result.size(), format, attempt);
        va_end(attempt);
        if (n < 0) {
            // The C library could not encode the output (a wide character outside the
            // current locale); it will fail the same way at any size.
            cocos2d::CCLog("%s: cannot encode the output of format \"%s\"", who, format);
            return std::string();
        }
        if (static_cast<size_t>(n) < result.size()) {
            result.resize(static_cast<size_t>(n));
            return result;
        }
        result.resize(result.size() * 2);
    }
}

std::string formatChecked(const char* who, const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string result = vformat(who, format, args);
    va_end(args);
    return result;
}

bool fits(const char* who, const char* format, const Arg* args, size_t count) {
    if (format == nullptr) {
        cocos2d::CCLog("%s: null format, nothing formatted", who);
        return false;
    }
    const char* why = nullptr;
    if (check(format, args, count, &why)) return true;
    cocos2d::CCLog("%s: %s in format \"%s\", nothing formatted", who, why, format);
    return false;
}

}  // namespace printf_format
