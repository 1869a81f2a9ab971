#pragma once
// The printf machinery behind StringUtil::Format and Utils::Format: the growing buffer,
// and a run-time check of the arguments for a format that is only known at run time
// (a literal format is checked by the compiler instead). Internal to this folder.
#include <cstdarg>
#include <cstddef>
#include <cwchar>
#include <string>
#include <type_traits>

namespace printf_format {

// Formats into a buffer that starts at 100 bytes and doubles until the text fits.
// A null format or an output the C library cannot encode is logged with `who` and gives
// an empty string.
std::string vformat(const char* who, const char* format, va_list args);

// Formats without a check of its own; only for callers that ran fits() first.
std::string formatChecked(const char* who, const char* format, ...);

// What a conversion finds in the argument list once the call has promoted it.
struct Arg {
    enum Kind : unsigned char { Integer, Floating, LongDouble, Text, WideText, Pointer };
    Kind kind;
    unsigned char size;  // bytes, for integers
};

// True when every conversion of `format` reads an argument of the matching kind and size,
// in order. Arguments beyond the last conversion are allowed, as in C. Writing
// conversions (%n), numbered arguments ("%1$d") and malformed conversions never fit.
// A failure is logged with `who` and the format.
bool fits(const char* who, const char* format, const Arg* args, size_t count);

template <typename T>
inline constexpr bool kUnsupported = false;

// The value handed to the C library for one argument: strings as their characters,
// enumerations as their underlying integer, nullptr as a null void pointer.
inline const char* pass(const std::string& s) {
    return s.c_str();
}

template <typename T>
auto pass(const T& v) {
    if constexpr (std::is_array_v<T>) {
        return static_cast<const std::remove_extent_t<T>*>(v);
    } else if constexpr (std::is_enum_v<T>) {
        return static_cast<std::underlying_type_t<T>>(v);
    } else if constexpr (std::is_null_pointer_v<T>) {
        return static_cast<const void*>(nullptr);
    } else if constexpr (std::is_same_v<T, float>) {
        return static_cast<double>(v);
    } else if constexpr (std::is_arithmetic_v<T>) {
        return v;
    } else if constexpr (std::is_pointer_v<T> && std::is_object_v<std::remove_pointer_t<T>>) {
        return v;
    } else if constexpr (std::is_pointer_v<T> && std::is_void_v<std::remove_pointer_t<T>>) {
        return v;
    } else {
        static_assert(kUnsupported<T>, "printf arguments are numbers, enumerations, pointers and strings");
        return 0;
    }
}

template <typename P>
constexpr Arg argOfPassed() {
    using Pointee = std::remove_cv_t<std::remove_pointer_t<P>>;
    if constexpr (std::is_integral_v<P>) {
        return {Arg::Integer, static_cast<unsigned char>(sizeof(P) < sizeof(int) ? sizeof(int) : sizeof(P))};
    } else if constexpr (std::is_same_v<P, long double>) {
        return {Arg::LongDouble, sizeof(P)};
    } else if constexpr (std::is_floating_point_v<P>) {
        return {Arg::Floating, sizeof(P)};
    } else if constexpr (std::is_same_v<Pointee, char> || std::is_same_v<Pointee, signed char> ||
                         std::is_same_v<Pointee, unsigned char>) {
        return {Arg::Text, sizeof(P)};
    } else if constexpr (std::is_same_v<Pointee, wchar_t>) {
        return {Arg::WideText, sizeof(P)};
    } else {
        return {Arg::Pointer, sizeof(P)};
    }
}

// The kind of an argument of type T as a conversion will read it.
template <typename T>
constexpr Arg argOf() {
    return argOfPassed<decltype(pass(std::declval<const T&>()))>();
}

}  // namespace printf_format
