// Decoding of the client's form bodies into positional values.
#include "FormBody.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using wz::gameserver::FormFields;
using wz::gameserver::parseFormBody;
using wz::gameserver::percentDecode;
using wz::gameserver::positionalParams;

TEST(FormBody, PercentDecodingKeepsMalformedEscapesAsSent) {
    struct Case {
        std::string in;
        std::string out;
        int malformed;
    };
    const std::vector<Case> cases = {
        {"1234", "1234", 0},
        {"%E5%B0%8F", "\xe5\xb0\x8f", 0},
        {"a+b%20c", "a b c", 0},
        {"%2B%26%3D", "+&=", 0},
        {"%2b", "+", 0},
        {"100%", "100%", 1},
        {"%4", "%4", 1},
        {"%zz1", "%zz1", 1},
        {"%00x", std::string("\0x", 2), 0},
        {"", "", 0},
    };
    for (const Case& c : cases) {
        int malformed = 0;
        EXPECT_EQ(percentDecode(c.in, &malformed), c.out) << c.in;
        EXPECT_EQ(malformed, c.malformed) << c.in;
    }
}

TEST(FormBody, BodiesSplitIntoFieldsAndPositionalValues) {
    struct Case {
        std::string body;
        FormFields fields;
        std::vector<std::string> params;
    };
    const std::vector<Case> cases = {
        {"", {}, {}},
        {"p0=1234&p1=7", {{"p0", "1234"}, {"p1", "7"}}, {"1234", "7"}},
        {"p0=1234&p1=&p2=x", {{"p0", "1234"}, {"p1", ""}, {"p2", "x"}}, {"1234", "", "x"}},
        {"p0=-1&p1=4294967297", {{"p0", "-1"}, {"p1", "4294967297"}}, {"-1", "4294967297"}},
        {"p0=1&p2=3", {{"p0", "1"}, {"p2", "3"}}, {"1"}},
        {"p1=2&p0=1", {{"p1", "2"}, {"p0", "1"}}, {"1", "2"}},
        {"p0=a%3Db&&p1", {{"p0", "a=b"}, {"p1", ""}}, {"a=b", ""}},
        {"p0=12,30,0", {{"p0", "12,30,0"}}, {"12,30,0"}},
        {"p0=%E5%B0%8F+x", {{"p0", "\xe5\xb0\x8f x"}}, {"\xe5\xb0\x8f x"}},
    };
    for (const Case& c : cases) {
        const FormFields fields = parseFormBody(c.body);
        EXPECT_EQ(fields, c.fields) << c.body;
        EXPECT_EQ(positionalParams(fields), c.params) << c.body;
    }
}

}  // namespace
