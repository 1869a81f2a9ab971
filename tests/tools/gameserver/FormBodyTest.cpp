// Decoding of the client's form bodies into positional values.
#include "FormBody.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using wz::gameserver::decodeValue;
using wz::gameserver::FormFields;
using wz::gameserver::parseFormBody;
using wz::gameserver::positionalParams;

// Each row starts with its own counter, so `malformed` is the number of percent signs in that one
// value that start no accepted escape: "%41%E5%20" counts three and comes back unchanged.
TEST(FormBody, ValuesAreRawWithOnlyTheClientsEscapesDecoded) {
    struct Case {
        std::string in;
        std::string out;
        int malformed;
    };
    // Decoding is a single pass: in "%2541" the "%25" becomes "%" and the "41" behind it is not
    // looked at again. The explicit length 4 keeps the NUL in the expected string, which would
    // otherwise end after two characters.
    const std::vector<Case> cases = {
        {"1234", "1234", 0},
        {"{hiredFriendCharId:2001}", "{hiredFriendCharId:2001}", 0},
        {"101,102,0", "101,102,0", 0},
        {"\xe5\xb0\x8f", "\xe5\xb0\x8f", 0},
        {"a+b c", "a+b c", 0},
        {"%2B%26%3D%25", "+&=%", 0},
        {"%2b%3d", "+=", 0},
        {"%09%1F%00x", std::string("\t\x1f\0x", 4), 0},
        // Escapes the client never writes are raw text.
        {"%41%E5%20", "%41%E5%20", 3},
        {"100%", "100%", 1},
        {"%4", "%4", 1},
        {"%zz1", "%zz1", 1},
        {"%2541", "%41", 0},
        {"", "", 0},
    };
    for (const Case& c : cases) {
        int malformed = 0;
        EXPECT_EQ(decodeValue(c.in, &malformed), c.out) << c.in;
        EXPECT_EQ(malformed, c.malformed) << c.in;
    }
}

// The body is split before values are decoded, so "x%26p2%3Dy" stays inside p1. Fields keep the
// order of the body, while the positional values follow the index and stop at the first gap:
// "p0=1&p2=3" gives only "1".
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
        {"p0=\xe5\xb0\x8f+x", {{"p0", "\xe5\xb0\x8f+x"}}, {"\xe5\xb0\x8f+x"}},
        {"p0={a:1}&p1=x%26p2%3Dy", {{"p0", "{a:1}"}, {"p1", "x&p2=y"}}, {"{a:1}", "x&p2=y"}},
    };
    for (const Case& c : cases) {
        const FormFields fields = parseFormBody(c.body);
        EXPECT_EQ(fields, c.fields) << c.body;
        EXPECT_EQ(positionalParams(fields), c.params) << c.body;
    }
}

}  // namespace
