#include "Utils.h"

namespace {

// Chapter numerals, indexed by value.
constexpr const char* kNumerals[] = {"零", "一", "二", "三", "四", "五", "六", "七", "八", "九", "十"};
constexpr int kNumeralCount = static_cast<int>(sizeof kNumerals / sizeof kNumerals[0]);

}  // namespace

std::string Utils::getNum2Charater(int n) {
    if (n < 0 || n >= kNumeralCount) return std::string();
    return kNumerals[n];
}
