/*
 * Checks text measuring without any font: widths follow from the kind of character and the font
 * size, heights from the number of lines. A table of texts runs through layout and then through
 * measure, which must agree on width and height. A second table feeds raw bytes to the UTF-8
 * decoder that text of this kind depends on, including broken sequences. Malformed input must give
 * replacement characters and never run past the end of the string.
 */
#include "textures/CCTextMetrics.h"

#include <gtest/gtest.h>

using cocos2d::CCTextLayout;
using cocos2d::CCTextMetrics;

namespace {

TEST(CCTextMetricsTest, SizesAndLineBreaks) {
    // Height is this value times the number of lines, and a closing line feed counts as a further
    // empty line: "ab\ncdef\n" is three lines high.
    const float h20 = 20 * CCTextMetrics::kLineHeightFactor;
    // Narrow characters take half the font size and wide ones all of it, so "x10金币" at size 30 is
    // 3 * 15 + 2 * 30 = 105. A maxWidth of 0 means no limit. The expected width is that of the
    // widest line after wrapping: "aa   bb" is 70 wide at size 20, but with a limit of 50 it
    // breaks, loses its spaces and measures 20.
    struct Case {
        const char* what;
        std::string text;
        float fontSize;
        float maxWidth;
        float width;
        float height;
        std::vector<std::string> lines;
    } cases[] = {
        {"empty", "", 20, 0, 0, 0, {}},
        {"ASCII is half wide", "abcd", 20, 0, 40, h20, {"abcd"}},
        {"CJK is one wide", "金币", 20, 0, 40, h20, {"金币"}},
        {"mixed", "x10金币", 30, 0, 105, 30 * CCTextMetrics::kLineHeightFactor, {"x10金币"}},
        {"full-width forms and kana",
         "ＡＢかな",
         10,
         0,
         40,
         10 * CCTextMetrics::kLineHeightFactor,
         {"ＡＢかな"}},
        {"line feeds", "ab\ncdef\n", 20, 0, 40, 3 * h20, {"ab", "cdef", ""}},
        {"no limit: no wrap", "aaaa bbbb", 20, 0, 90, h20, {"aaaa bbbb"}},
        {"wrap at the last space", "aaaa bbbb", 20, 60, 40, 2 * h20, {"aaaa", "bbbb"}},
        {"spaces at the break dropped", "aa   bb", 20, 50, 20, 2 * h20, {"aa", "bb"}},
        {"long word cut", "abcdefgh", 20, 30, 30, 3 * h20, {"abc", "def", "gh"}},
        {"word cut after a wrap", "a bcdefgh", 20, 30, 30, 4 * h20, {"a", "bcd", "efg", "h"}},
        {"wide text breaks anywhere", "一二三四五", 20, 50, 40, 3 * h20, {"一二", "三四", "五"}},
        {"exact fit stays", "abc", 20, 30, 30, h20, {"abc"}},
        {"a character wider than the limit stands alone", "金金", 20, 5, 20, 2 * h20, {"金", "金"}},
        {"leading spaces are no break point", "  aaaa", 20, 40, 40, 2 * h20, {"  aa", "aa"}},
        {"control and combining characters take no width", "e\xcc\x81\t", 20, 0, 10, h20, {"e\xcc\x81\t"}},
        {"bad bytes are narrow replacements", "a\xff\xc3", 20, 0, 30, h20, {"a\xff\xc3"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CCTextLayout layout = CCTextMetrics::layout(c.text, c.fontSize, c.maxWidth);
        EXPECT_FLOAT_EQ(c.width, layout.width);
        EXPECT_FLOAT_EQ(c.height, layout.height);
        std::vector<std::string> lines;
        for (const auto& l : layout.lines) lines.push_back(l.text);
        EXPECT_EQ(c.lines, lines);
        // The start value of -1 cannot be a result, so an output that measure leaves untouched is
        // noticed even for empty text, where 0 is expected.
        float w = -1, h = -1;
        CCTextMetrics::measure(c.text, c.fontSize, c.maxWidth, w, h);
        EXPECT_FLOAT_EQ(layout.width, w);
        EXPECT_FLOAT_EQ(layout.height, h);
    }
}

TEST(CCTextMetricsTest, DecodingNeverReadsPastTheEnd) {
    struct Case {
        // Some byte strings are written as two literals because the letter a is also a hex digit
        // and would be taken into the escape before it.
        std::string bytes;
        std::vector<char32_t> codes;
    } cases[] = {
        {"A", {U'A'}},
        {"\xc3\xa9", {0xE9}},
        {"\xe9\x87\x91", {0x91D1}},
        {"\xf0\x9f\x98\x80", {0x1F600}},
        {"\xc3", {0xFFFD}},                                      // truncated
        {"\xe9\x87", {0xFFFD, 0xFFFD}},                          // truncated: each byte replaced
        {"\xc0\xaf", {0xFFFD, 0xFFFD}},                          // overlong
        {"\xed\xa0\x80", {0xFFFD, 0xFFFD, 0xFFFD}},              // surrogate
        {"\xf4\x90\x80\x80", {0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD}},  // above U+10FFFF
        {"\x80"
         "a",
         {0xFFFD, U'a'}},  // stray continuation
        {"\xc3"
         "a",
         {0xFFFD, U'a'}},  // lead byte without its continuation
    };
    for (const Case& c : cases) {
        std::vector<char32_t> codes;
        // decode moves this position itself. It has to advance by at least one byte per call, or
        // the loop below would not end.
        size_t pos = 0;
        while (pos < c.bytes.size()) codes.push_back(CCTextMetrics::decode(c.bytes, pos));
        EXPECT_EQ(c.codes, codes);
        // The position must land exactly on the end. In the truncated cases, stepping by the
        // length the lead byte promises would overshoot it.
        EXPECT_EQ(c.bytes.size(), pos);
    }
    EXPECT_TRUE(CCTextMetrics::isWide(0x4E00));
    EXPECT_TRUE(CCTextMetrics::isWide(0xAC00));
    EXPECT_FALSE(CCTextMetrics::isWide(U'a'));
    // The replacement character is narrow, which matches the table above: "a" and two bad bytes at
    // size 20 measure 3 * 10 = 30.
    EXPECT_FALSE(CCTextMetrics::isWide(0xFFFD));
}

}  // namespace
