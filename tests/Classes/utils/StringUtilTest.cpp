/*
 * Checks the string helpers mostly through tables: each row holds an input and the wanted text,
 * and one loop runs them all. Formatting, trimming, splitting, replacing and date output each get
 * their own group. Refused input has to leave exactly one log line, which a LogCapture created
 * just before the call counts. The date tests also change the process time zone, so their fixture
 * restores it afterwards.
 */
#include "StringUtil.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <ctime>
#include <optional>

#include "LogCapture.h"

namespace {

using utilstest::LogCapture;

struct FormatCase {
    const char* name;
    std::string got;
    std::string want;
};

TEST(StringUtilFormatTest, FormatsLikePrintf) {
    // The results are computed while the table is built; the loop only compares them. The
    // countdown row splits 3661 seconds into 1 hour, 1 minute and 1 second. The 64-bit row uses
    // 2^53 + 1, which a detour through double would round.
    const FormatCase cases[] = {
        {"integer", StringUtil::Format("%d", 7), "7"},
        {"negative", StringUtil::Format("%d", -42), "-42"},
        {"zone label", StringUtil::Format("%d区", 3), "3区"},
        {"zone label with blank", StringUtil::Format("%d 区", 12), "12 区"},
        {"server address", StringUtil::Format("%s:%d/meskw", "http://10.0.0.1", 8080),
         "http://10.0.0.1:8080/meskw"},
        {"countdown", StringUtil::Format("%02d:%02d:%02d", 3661 / 3600, (3661 % 3600) / 60, 3661 % 3600 % 60),
         "01:01:01"},
        {"stage title", StringUtil::Format("%s%s%d-%d", "普通", "X", 2, 5), "普通X2-5"},
        {"music path", StringUtil::Format("music/%s", "战斗.mp3"), "music/战斗.mp3"},
        {"64-bit", StringUtil::Format("%lld", 9007199254740993LL), "9007199254740993"},
        {"percent", StringUtil::Format("100%%"), "100%"},
        {"empty", StringUtil::Format("%s", ""), ""},
    };
    for (const auto& c : cases) EXPECT_EQ(c.want, c.got) << c.name;
}

// The buffer starts at 100 bytes and doubles; results on either side of each size must
// come out whole.
TEST(StringUtilFormatTest, LongResultsGrowTheBuffer) {
    // The terminator needs a byte too: 99 characters just fill 100 bytes, while 100 characters
    // need the next size. The pairs 199 and 200, and 399 and 400, straddle the later sizes in the
    // same way.
    for (size_t length : {0u, 1u, 98u, 99u, 100u, 101u, 199u, 200u, 250u, 399u, 400u, 401u, 10000u}) {
        std::string text(length, 'x');
        // Three bytes replace three bytes, so the length under test stays the same while a
        // multi-byte character sits in the middle.
        if (length > 3) text.replace(length / 2, 3, "中");  // three UTF-8 bytes
        EXPECT_EQ(text, StringUtil::Format("%s", text.c_str())) << length;
        // The suffix adds two bytes, so here the text of 98 is the one that reaches 100 and
        // crosses the first size.
        EXPECT_EQ(text + "!7", StringUtil::Format("%s!%d", text.c_str(), 7)) << length;
    }
}

// A conversion the C library cannot encode fails at every size; it must end with a log
// line instead of growing the buffer for ever.
TEST(StringUtilFormatTest, UnencodableOutputIsLoggedAndEmpty) {
    LogCapture log;
    // %ls converts wide characters to the encoding of the current locale. A program starts in the
    // "C" locale, which has no encoding for these characters, so the conversion fails whatever the
    // buffer size.
    EXPECT_EQ("", StringUtil::Format("%ls", L"\u00e9\u4e2d"));
    ASSERT_EQ(1u, log.lines().size());
    EXPECT_NE(std::string::npos, log.lines()[0].find("StringUtil::Format"));
}

TEST(StringUtilFormatTest, NullFormatIsLoggedAndEmpty) {
    LogCapture log;
    const char* none = nullptr;
    EXPECT_EQ("", StringUtil::Format(none, 0));
    EXPECT_EQ(1u, log.lines().size());
}

struct TrimCase {
    std::string text;
    std::string want;
};

TEST(StringUtilTrimTest, RemovesOnlySpaceTabReturnAndNewline) {
    // The last row gives its lengths explicitly because a plain literal would end at the zero
    // byte: five bytes go in, and three come out with the zero still in the middle.
    const TrimCase cases[] = {
        {"  a b\t\r\n", "a b"},
        {" \t", ""},
        {"", ""},
        {"\n\r\t ", ""},
        {"a", "a"},
        {"\t中文 名字\n", "中文 名字"},
        {"\va\f", "\va\f"},                          // vertical tab and form feed stay
        {"\u3000中文\u3000", "\u3000中文\u3000"},    // ideographic spaces stay
        {"\xc2\xa0x\xc2\xa0", "\xc2\xa0x\xc2\xa0"},  // no-break spaces stay
        {std::string(" a\0b ", 5), std::string("a\0b", 3)},
    };
    for (const auto& c : cases) {
        std::string text = c.text;
        std::string& result = StringUtil::Trim(text);
        // Trim changes its argument in place and returns a reference to that same string, not to a
        // copy.
        EXPECT_EQ(&text, &result);
        EXPECT_EQ(c.want, text) << '"' << c.text << '"';
    }
}

struct SplitCase {
    std::string text;
    char delimiter;
    std::vector<std::string> want;
};

TEST(StringUtilSplitTest, CutsAtEveryDelimiterAndTrimsEachPiece) {
    // A text with n delimiters gives n + 1 pieces, so "a," ends in an empty piece and an empty
    // text still gives one. Cutting comes before trimming: with a blank as delimiter, "a b  c"
    // keeps an empty piece between its two neighbouring blanks.
    const SplitCase cases[] = {
        {"1,2,3", ',', {"1", "2", "3"}},
        {" 101 , 102,103 ", ',', {"101", "102", "103"}},
        {"a,,b", ',', {"a", "", "b"}},
        {"a,", ',', {"a", ""}},
        {",", ',', {"", ""}},
        {"", ',', {""}},
        {"   ", ',', {""}},
        {"no delimiter", ',', {"no delimiter"}},
        {"12.5,30; 40,50 ;", ';', {"12.5,30", "40,50", ""}},
        {"第一章;\t第二章\r\n;第三章", ';', {"第一章", "第二章", "第三章"}},
        {"a b  c", ' ', {"a", "b", "", "c"}},
    };
    for (const auto& c : cases) {
        // The old entry must be gone afterwards: Split replaces the contents of the vector and
        // does not append.
        std::vector<std::string> out = {"left over"};
        StringUtil::Split(out, c.text, c.delimiter);
        EXPECT_EQ(c.want, out) << '"' << c.text << '"';
    }
}

struct ReplaceCase {
    std::string text;
    const char* pattern;
    const char* replacement;
    std::string want;
    // True for a call that is refused: the text stays as it was and exactly one line is logged.
    bool logged;
};

TEST(StringUtilReplaceAllTest, ReplacesEveryOccurrence) {
    // The search runs from left to right and goes on behind the inserted text. For "aaa" with "aa"
    // to "ba", the first two letters become "ba" and the single "a" left over no longer matches,
    // giving "baa".
    const ReplaceCase cases[] = {
        {"第一行\\n第二行\\n第三行", "\\n", "\n", "第一行\n第二行\n第三行", false},
        {"\\n\\n", "\\n", "\n", "\n\n", false},
        {"a-b-c", "-", "", "abc", false},
        {"aaaa", "aa", "b", "bb", false},
        {"nothing here", "\\n", "\n", "nothing here", false},
        {"", "x", "y", "", false},
        {"攻击+10", "+", "＋", "攻击＋10", false},
        // A replacement holding the pattern is not scanned again.
        {"x", "x", "xy", "xy", false},
        {"xx", "x", "yx", "yxyx", false},
        {"aaa", "aa", "ba", "baa", false},
        // An empty pattern would match everywhere; the text stays and the call is logged.
        {"abc", "", "-", "abc", true},
        {"abc", nullptr, "-", "abc", true},
        {"abc", "b", nullptr, "abc", true},
    };
    for (const auto& c : cases) {
        // A new capture for each row empties the list, so the count below belongs to this call
        // alone.
        LogCapture log;
        std::string text = c.text;
        std::string& result = StringUtil::ReplaceAll(text, c.pattern, c.replacement);
        EXPECT_EQ(&text, &result);
        EXPECT_EQ(c.want, text) << '"' << c.text << '"';
        EXPECT_EQ(c.logged ? 1u : 0u, log.lines().size()) << '"' << c.text << '"';
    }
}

// Sets TZ for one test and puts the old value back.
class StringUtilFormatDateTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (const char* tz = std::getenv("TZ")) saved_ = tz;
    }
    void TearDown() override {
        if (saved_) {
            ::setenv("TZ", saved_->c_str(), 1);
        } else {
            ::unsetenv("TZ");
        }
        ::tzset();
    }
    // Only the environment changes here, without tzset(), so formatDate itself has to pick up the
    // new zone on its next call.
    static void useZone(const char* tz) { ::setenv("TZ", tz, 1); }

private:
    // Empty when TZ was not set at all. That differs from TZ set to an empty text, so TearDown
    // removes the variable in the first case and restores it in the second.
    std::optional<std::string> saved_;
};

struct DateCase {
    const char* zone;
    long seconds;
    const char* want;
};

TEST_F(StringUtilFormatDateTest, FormatsTheLocalDate) {
    // POSIX zone rules, so no zone database is needed.
    const DateCase cases[] = {
        {"UTC0", 0, "1970-01-01"},           {"JST-9", 0, "1970-01-01"},          // east of UTC
        {"EST5", 0, "1969-12-31"},                                                // west of UTC
        {"UTC0", -1, "1969-12-31"},          {"UTC0", 1700000000, "2023-11-14"},  // 22:13:20 UTC
        {"JST-9", 1700000000, "2023-11-15"}, {"EST5", 1700000000, "2023-11-14"},
        {"UTC0", 951782400, "2000-02-29"},
    };
    for (const auto& c : cases) {
        useZone(c.zone);
        EXPECT_EQ(c.want, StringUtil::formatDate(c.seconds)) << c.zone << ' ' << c.seconds;
    }
}

TEST_F(StringUtilFormatDateTest, TimeBeyondTheCalendarIsLoggedAndEmpty) {
    useZone("UTC0");
    LogCapture log;
    // With a 64-bit long, this many seconds lead to a year too large for the int that struct tm
    // keeps it in, so there is no date to format.
    EXPECT_EQ("", StringUtil::formatDate(LONG_MAX));
    EXPECT_EQ(1u, log.lines().size());
}

}  // namespace
