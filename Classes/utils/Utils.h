#pragma once
// Screen helpers without state: formatting with a format held in a string, the Chinese
// numerals of chapter titles, and the screenshot the sharing features send.
#include <string>
#include <vector>

#include "PrintfFormat.h"

class Utils {
public:
    // printf-style formatting with a format known only at run time. Each argument is
    // checked against its conversion before anything is formatted; a mismatch (a string
    // for %d, a 64-bit integer for %d, too few arguments, %n) is logged and gives an
    // empty string. std::string arguments are passed as their characters.
    template <typename... Args>
    static std::string Format(const std::string& format, const Args&... args);

    // The Chinese numeral of n for 0 to 10 ("零" to "十"); empty for any other n.
    static std::string getNum2Charater(int n);

    // Renders the running scene into a window-sized canvas and saves it as kScreenshotFile
    // (PNG) in the engine's writable folder, then logs that folder. Nothing is saved when the
    // window has no size (logged by the canvas).
    static void ScreenShoot();
    static constexpr const char* kScreenshotFile = "share.png";

    // Appends the three holes of a battle grid line to `out` (not cleared): codes 1 to 3 the
    // rows 1-2-3, 4-5-6, 7-8-9, codes 4 to 6 the columns 1-4-7, 2-5-8, 3-6-9, others nothing.
    static void getBattleHorizontalVerticalTargetsByPos(int lineCode, std::vector<int>& out);
    // Appends a, b and c to `out`, in that order.
    static void pushTargetHole(std::vector<int>& out, int a, int b, int c);
};

template <typename... Args>
std::string Utils::Format(const std::string& format, const Args&... args) {
    static constexpr printf_format::Arg kinds[sizeof...(Args) + 1] = {printf_format::argOf<Args>()...,
                                                                      {printf_format::Arg::Integer, 0}};
    if (!printf_format::fits("Utils::Format", format.c_str(), kinds, sizeof...(Args))) return std::string();
    return printf_format::formatChecked("Utils::Format", format.c_str(), printf_format::pass(args)...);
}
