/*
 * Checks a printf-style formatter that compares each argument with its conversion at run time, and
 * the lookup of Chinese numerals. One table holds calls whose arguments fit and the text they
 * give. The other holds calls that must be refused, each with an empty result and one log line.
 * The numeral test covers the whole supported range and values on both sides of it.
 */
#include "Utils.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>

#include "LogCapture.h"
#include "StringUtil.h"

namespace {

using utilstest::LogCapture;

// A scoped enumeration does not convert to int by itself, while the plain one below does. Both
// must be accepted for %d.
enum class Kind : int { Hero = 3 };
enum Slot { kSlotFirst = 1 };

struct FormatCase {
    const char* name;
    std::string got;
    std::string want;
};

TEST(UtilsFormatTest, FormatsFittingArguments) {
    const std::string chapter = "第三章";
    int value = 0;
    // How %p prints is left to the C library, so those rows only check that some text comes out.
    // 2.25 lies exactly between 2.2 and 2.3 and rounds to the even digit. The star row takes width
    // 6 and precision 2 from the arguments, giving two blanks before 3.14.
    const FormatCase cases[] = {
        {"request value", Utils::Format("%d", 1001), "1001"},
        {"negative", Utils::Format(std::string("%d"), INT_MIN), "-2147483648"},
        {"64-bit id", Utils::Format("%lld", static_cast<long long>(INT64_MAX)), "9223372036854775807"},
        {"std::string as text", Utils::Format("%s %s", chapter, "名字"), "第三章 名字"},
        {"char, bool and short promote", Utils::Format("%c%d%hd", 'x', true, static_cast<short>(-3)), "x1-3"},
        {"enumerations", Utils::Format("%d-%d", Kind::Hero, kSlotFirst), "3-1"},
        {"float promotes", Utils::Format("%.2f", 1.5f), "1.50"},
        {"long double", Utils::Format("%.1Lf", 2.25L), "2.2"},
        {"star width and precision", Utils::Format("[%*.*f]", 6, 2, 3.14159), "[  3.14]"},
        {"size", Utils::Format("%zu", sizeof(int32_t)), "4"},
        {"pointer", Utils::Format("%p", static_cast<void*>(nullptr)).empty() ? "empty" : "text", "text"},
        {"object pointer", Utils::Format("%p", &value).empty() ? "empty" : "text", "text"},
        {"text to %p", Utils::Format("%p", "abc").empty() ? "empty" : "text", "text"},
        {"percent only", Utils::Format("100%%"), "100%"},
        {"extra arguments are ignored", Utils::Format("%d", 1, 2), "1"},
        {"long result", Utils::Format("%s", std::string(250, 'z')), std::string(250, 'z')},
    };
    for (const auto& c : cases) EXPECT_EQ(c.want, c.got) << c.name;
}

struct MismatchCase {
    const char* name;
    std::string got;
};

// A format known only at run time cannot be checked by the compiler; a mismatch would be
// undefined behaviour, so it is refused and logged.
TEST(UtilsFormatTest, RefusesArgumentsThatDoNotFit) {
    // The capture has to exist before the table, because the refused calls run, and log, while the
    // table is being initialised.
    LogCapture log;
    int written = 0;
    const MismatchCase cases[] = {
        {"number for %s", Utils::Format("%s", 5)},
        {"text for %d", Utils::Format("%d", std::string("5"))},
        {"64-bit for %d", Utils::Format("%d", 5LL)},
        {"int for %lld", Utils::Format("%lld", 5)},
        {"int for %f", Utils::Format("%f", 5)},
        {"double for %d", Utils::Format("%d", 2.0)},
        {"double for %Lf", Utils::Format("%Lf", 2.0)},
        {"too few", Utils::Format("%d-%d", 1)},
        {"none for star width", Utils::Format("%*d", 3)},
        {"nullptr for %s", Utils::Format("%s", nullptr)},
        {"pointer for %s", Utils::Format("%s", &written)},
        {"writing conversion", Utils::Format("%n", &written)},
        {"numbered argument", Utils::Format("%1$d", 1)},
        {"trailing percent", Utils::Format("50%", 1)},
        {"unknown conversion", Utils::Format("%y", 1)},
        {"length on %p", Utils::Format("%lp", &written)},
        {"length on %s", Utils::Format("%hs", "a")},
    };
    for (const auto& c : cases) EXPECT_EQ("", c.got) << c.name;
    // One line for each row: a call that logged twice, or failed silently, would upset the count.
    EXPECT_EQ(sizeof cases / sizeof cases[0], log.lines().size());
    // Had %n been carried out, it would have stored a character count through this pointer.
    EXPECT_EQ(0, written);
}

TEST(UtilsNumeralTest, ChapterNumeralsFromZeroToTen) {
    // The index is the number itself, so the entries must stay in order from 0 to 10. Anything
    // outside that range gives an empty string.
    const char* const want[] = {"零", "一", "二", "三", "四", "五", "六", "七", "八", "九", "十"};
    for (int n = 0; n <= 10; ++n) EXPECT_EQ(want[n], Utils::getNum2Charater(n)) << n;
    for (int n : {-1, 11, 100, INT_MIN, INT_MAX}) EXPECT_EQ("", Utils::getNum2Charater(n)) << n;
    EXPECT_EQ("第三章 密林", StringUtil::Format("第%s章 %s", Utils::getNum2Charater(3).c_str(), "密林"));
}

}  // namespace
