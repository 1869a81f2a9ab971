/*
 * Checks three pieces that turn data into text or back: the row format of RecordFile, the URL
 * parser and builder, and the random device identifier. The first two are tried with a round trip
 * and then with broken input, which has to be refused as a whole and not read in part. The
 * identifier is matched against its pattern and compared with those of other providers.
 */
#include "RecordFile.h"
#include "RandomDeviceIdProvider.h"
#include "Url.h"

#include <gtest/gtest.h>

#include <regex>
#include <set>

namespace {

using wzplatform::RecordFile;
using wzplatform::Url;

TEST(RecordFileTest, AnyFieldsRoundTripAndDamagedFilesAreRefused) {
    // The odd fields are an empty one at the end of a row, a row with just an empty field, and
    // "%41", which must not come back as "A". The length 8 is given because a plain C string would
    // stop at the NUL byte.
    const std::vector<RecordFile::Row> rows = {
        {"plain", "two words", ""},
        {"%41", std::string("nul\0byte", 8), "tab\tcr\rlf\n", "del\x7f", "名字"},
        {""},
    };
    // Gives a header line and one line for each of the 3 rows, hence the 4 newlines counted below.
    std::string text = RecordFile::format("magic/1", rows);
    std::vector<RecordFile::Row> back;
    std::string error;
    ASSERT_TRUE(RecordFile::parse("magic/1", text, back, error)) << error;
    EXPECT_EQ(rows, back);
    // Each row stays on its own line whatever its bytes.
    EXPECT_EQ(4, std::count(text.begin(), text.end(), '\n'));

    const std::string damaged[] = {
        text.substr(0, text.size() - 1),          // torn last line
        text.substr(0, text.find('\n') + 1),      // rows missing
        "other/1" + text.substr(text.find(' ')),  // another format
        "magic/1 -1\n",
        "magic/1 \n",
        "magic/1 1\nraw\tbyte\n",
        "magic/1 1\nend%4\n",
    };
    // back still holds the good rows when the loop starts, so finding it empty shows that a failed
    // parse clears its output.
    for (const std::string& bad : damaged) {
        EXPECT_FALSE(RecordFile::parse("magic/1", bad, back, error)) << bad;
        EXPECT_FALSE(error.empty());
        EXPECT_TRUE(back.empty());
    }
}

TEST(UrlTest, PartsAndQueryAreSplitAndDecoded) {
    struct Case {
        const char* text;
        const char* scheme;
        const char* host;
        const char* path;
        const char* param;
    };
    // The fragment after '#' is not part of a value, and a name without '=' such as "id2" does no
    // harm. In the last case %E5%90%8D are the three UTF-8 bytes of one character and %20 is a
    // space.
    const Case cases[] = {
        {"wzchat://chatshare/reply?id=3", "wzchat", "chatshare", "/reply", "3"},
        {"wzmicroblog://reply?id=12&x=y#frag", "wzmicroblog", "reply", "", "12"},
        {"a+b.c-d://h", "a+b.c-d", "h", "", ""},
        {"s://h/p?id=%E5%90%8D%20x&id2", "s", "h", "/p", "名 x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::optional<Url> url = Url::parse(c.text);
        ASSERT_TRUE(url.has_value());
        EXPECT_EQ(c.scheme, url->scheme);
        EXPECT_EQ(c.host, url->host);
        EXPECT_EQ(c.path, url->path);
        EXPECT_EQ(c.param, url->param("id"));
    }
    // In order: no "://", a scheme that starts with a digit, an empty scheme, an escape cut short,
    // and one with a digit that is not hex.
    for (const char* bad : {"no scheme", "1x://h", "://h", "s://h?id=%4", "s://h?id=%G0"}) {
        EXPECT_FALSE(Url::parse(bad).has_value()) << bad;
    }
    // Left unescaped, the '&' and '=' in the first value would split it into a second parameter.
    std::string built = Url::build("s", "h", "/p", {{"a b", "c&d=e"}, {"n", "名"}});
    std::optional<Url> url = Url::parse(built);
    ASSERT_TRUE(url.has_value());
    EXPECT_EQ("c&d=e", url->param("a b"));
    EXPECT_EQ("名", url->param("n"));
}

TEST(DeviceIdTest, IdentifierIsARandomUuidStableForItsProvider) {
    // The fixed 4 is the UUID version for random identifiers, and 8, 9, A or B carries the variant
    // bits. Lower case does not match.
    const std::regex uuid("[0-9A-F]{8}-[0-9A-F]{4}-4[0-9A-F]{3}-[89AB][0-9A-F]{3}-[0-9A-F]{12}");
    wzplatform::RandomDeviceIdProvider provider;
    std::string id = provider.identifier();
    EXPECT_TRUE(std::regex_match(id, uuid)) << id;
    EXPECT_EQ(id, provider.identifier());
    std::set<std::string> seen{id};
    for (int i = 0; i < 50; ++i) {
        std::string other = wzplatform::RandomDeviceIdProvider().identifier();
        EXPECT_TRUE(std::regex_match(other, uuid)) << other;
        EXPECT_TRUE(seen.insert(other).second) << "repeated " << other;
    }
}

}  // namespace
