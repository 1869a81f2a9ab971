/*
 * Checks that plist XML is read into a CCPlistValue tree and written back without loss. The tests
 * parse a realistic sprite sheet, then single values of the different kinds, then malformed input,
 * and finally feed the writer's output to the parser and compare trees. A failed parse has a fixed
 * contract, checked here for text and for files: it returns false, sets the output value to null
 * and logs one line. The parser takes a pointer and a length, so literals are passed without their
 * terminating zero.
 */
#include "textures/CCPlistXml.h"

#include "LogCapture.h"
#include "TempDir.h"

#include <gtest/gtest.h>

using cocos2d::CCPlistValue;
using cocos2d::CCPlistXml;
using visualtest::LogCapture;

namespace {

// A sprite sheet as TexturePacker writes it (frame dictionary format 2).
const char kSheet[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple Computer//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0">
    <dict>
        <key>frames</key>
        <dict>
            <key>gold.png</key>
            <dict>
                <key>frame</key>
                <string>{{2,2},{40,38}}</string>
                <key>offset</key>
                <string>{0,-1}</string>
                <key>rotated</key>
                <true/>
                <key>sourceColorRect</key>
                <string>{{0,2},{40,38}}</string>
                <key>sourceSize</key>
                <string>{40,40}</string>
            </dict>
            <key>blue.png</key>
            <dict>
                <key>frame</key>
                <string>{{44,2},{30,30}}</string>
                <key>rotated</key>
                <false/>
            </dict>
        </dict>
        <key>metadata</key>
        <dict>
            <key>format</key>
            <integer>2</integer>
            <key>realTextureFileName</key>
            <string>main.png</string>
            <key>size</key>
            <string>{128,64}</string>
            <key>textureFileName</key>
            <string>main.png</string>
        </dict>
    </dict>
</plist>
)";

// LogCapture starts before the parse because a clean read must not log at all. Each pointer from
// find is null when its key is absent, so the ones used repeatedly are asserted first.
TEST(CCPlistXmlTest, ReadsASpriteSheet) {
    CCPlistValue root;
    LogCapture log;
    // sizeof works since kSheet is an array and not a pointer; the − 1 leaves out the terminating
    // zero, which is not part of the document.
    ASSERT_TRUE(CCPlistXml::parse(kSheet, sizeof kSheet - 1, root, "main.plist"));
    EXPECT_EQ(0u, log.count());
    ASSERT_TRUE(root.isDict());
    const CCPlistValue* frames = root.find("frames");
    ASSERT_TRUE(frames && frames->isDict());
    ASSERT_EQ(2u, frames->size());
    EXPECT_EQ("gold.png", frames->entries()[0].key);  // document order
    const CCPlistValue* gold = frames->find("gold.png");
    ASSERT_TRUE(gold);
    EXPECT_EQ("{{2,2},{40,38}}", gold->find("frame")->asString());
    EXPECT_TRUE(gold->find("rotated")->asBool());
    EXPECT_FALSE(frames->find("blue.png")->find("rotated")->asBool());
    // The blue frame has no offset key, and a missing key gives a null pointer, not an empty
    // value.
    EXPECT_EQ(nullptr, frames->find("blue.png")->find("offset"));
    EXPECT_EQ(2, root.find("metadata")->find("format")->asInteger());
    EXPECT_EQ("main.png", root.find("metadata")->find("textureFileName")->asString());
}

TEST(CCPlistXmlTest, ReadsEveryValueKind) {
    struct Case {
        const char* xml;
        CCPlistValue expected;
    };
    // Strings keep their spaces, while numbers may have spaces around them and base64 may be
    // broken by white space. A comment inside a string vanishes and CDATA is taken as it stands,
    // so the pieces join to parttwo<three>. A real stays a real even when it is written as 12.
    const Case cases[] = {
        {"<string>a &amp; b</string>", CCPlistValue::string("a & b")},
        {"<string>  two  spaces  </string>", CCPlistValue::string("  two  spaces  ")},
        {"<string/>", CCPlistValue::string("")},
        {"<string>part<!-- note -->two<![CDATA[<three>]]></string>", CCPlistValue::string("parttwo<three>")},
        {"<string>金币</string>", CCPlistValue::string("金币")},
        {"<integer> -42 </integer>", CCPlistValue::integer(-42)},
        {"<integer>+7</integer>", CCPlistValue::integer(7)},
        {"<integer>9223372036854775807</integer>", CCPlistValue::integer(INT64_MAX)},
        {"<real>0.5</real>", CCPlistValue::real(0.5)},
        {"<real>-1e3</real>", CCPlistValue::real(-1000)},
        {"<real>12</real>", CCPlistValue::real(12)},
        {"<true/>", CCPlistValue::boolean(true)},
        {"<false/>", CCPlistValue::boolean(false)},
        {"<date>2013-07-01T08:00:00Z</date>", CCPlistValue::date("2013-07-01T08:00:00Z")},
        {"<data>SGVs\n  bG8=</data>", CCPlistValue::data({'H', 'e', 'l', 'l', 'o'})},
        {"<data></data>", CCPlistValue::data({})},
        {"<array/>", CCPlistValue::array()},
        {"<dict/>", CCPlistValue::dict()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xml);
        // The values are bare elements, so each is wrapped in a plist root to make a full
        // document.
        std::string doc = std::string("<plist version=\"1.0\">") + c.xml + "</plist>";
        CCPlistValue v;
        ASSERT_TRUE(CCPlistXml::parse(doc.data(), doc.size(), v));
        EXPECT_TRUE(v == c.expected);
    }
    // Integers and reals convert to each other; other kinds give neutral values.
    EXPECT_EQ(3, CCPlistValue::real(3.9).asInteger());
    // Out of the 64-bit range, where a plain C++ cast would be undefined, so the conversion gives
    // 0.
    EXPECT_EQ(0, CCPlistValue::real(1e300).asInteger());
    EXPECT_EQ(5.0, CCPlistValue::integer(5).asReal());
    EXPECT_EQ("", CCPlistValue::integer(5).asString());
    // Text is not interpreted: the string "true" is not a boolean, so the answer is the neutral
    // false.
    EXPECT_FALSE(CCPlistValue::string("true").asBool());
    // A later duplicate key replaces the earlier value in place.
    const char dup[] =
        "<plist><dict><key>a</key><integer>1</integer><key>b</key><true/><key>a</key><integer>2</integer></"
        "dict></plist>";
    CCPlistValue v;
    ASSERT_TRUE(CCPlistXml::parse(dup, sizeof dup - 1, v));
    // Three keys were read but two entries remain: a keeps its first place and holds 2.
    ASSERT_EQ(2u, v.size());
    EXPECT_EQ("a", v.entries()[0].key);
    EXPECT_EQ(2, v.find("a")->asInteger());
}

TEST(CCPlistXmlTest, BadFilesGiveNullAndOneLogLine) {
    std::string deep;
    // The loop runs kMaxDepth + 2 times, which is past the limit. The closing loop matches it, so
    // the document is well formed and the depth is its sole fault.
    for (int i = 0; i <= CCPlistXml::kMaxDepth + 1; ++i) deep += "<array>";
    for (int i = 0; i <= CCPlistXml::kMaxDepth + 1; ++i) deep += "</array>";
    struct Case {
        // The text is a std::string and not a pointer because one case is built from deep, and the
        // binary one is given with its exact length of 11 bytes.
        const char* what;
        std::string text;
    } cases[] = {
        {"empty", ""},
        {"not XML", "<plist><dict>"},
        {"binary plist", std::string("bplist00\xd1\x01\x02", 11)},
        {"no value", "<plist version=\"1.0\"></plist>"},
        {"unknown element", "<plist><dictionary/></plist>"},
        {"value without a key", "<plist><dict><string>x</string></dict></plist>"},
        {"key without a value", "<plist><dict><key>x</key></dict></plist>"},
        {"bad integer", "<plist><integer>12abc</integer></plist>"},
        {"empty integer", "<plist><integer/></plist>"},
        {"integer out of range", "<plist><integer>99999999999999999999</integer></plist>"},
        {"bad real", "<plist><real>1,5</real></plist>"},
        {"bad base64", "<plist><data>SGV*bG8=</data></plist>"},
        {"data after the padding", "<plist><data>SGVsbG8=QQ</data></plist>"},
        {"too deep", "<plist>" + deep + "</plist>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Starts out with a value, so that the null check below proves the parser cleared it and
        // did not merely leave it untouched.
        CCPlistValue v = CCPlistValue::string("left over");
        LogCapture log;
        EXPECT_FALSE(CCPlistXml::parse(c.text.data(), c.text.size(), v, "bad.plist"));
        EXPECT_TRUE(v.isNull());
        ASSERT_EQ(1u, log.count());
        // The name passed to the parser must appear in the message, or nobody could tell which
        // file is bad.
        EXPECT_NE(std::string::npos, log.last().find("bad.plist")) << log.last();
    }
}

TEST(CCPlistXmlTest, WrittenFilesReadBackTheSameTree) {
    CCPlistValue root = CCPlistValue::dict();
    // XML readers turn a raw \r\n into \n, so the carriage return survives only if it is written
    // as a character reference. The markup characters need escaping too.
    root.set("text", CCPlistValue::string("<a & b> \"q\" 'x'\r\nline\ttab 金币"));
    root.set("empty", CCPlistValue::string(""));
    // Would come back empty if the reader dropped text made up of white space.
    root.set("spaces", CCPlistValue::string("   "));
    // The smallest value has a magnitude one larger than INT64_MAX, so it cannot be read as a
    // positive number and then negated.
    root.set("int", CCPlistValue::integer(INT64_MIN));
    root.set("real", CCPlistValue::real(0.1));
    // The smallest positive double; it and 0.1 come back equal only if enough digits are written.
    root.set("tiny", CCPlistValue::real(5e-324));
    root.set("yes", CCPlistValue::boolean(true));
    root.set("no", CCPlistValue::boolean(false));
    root.set("when", CCPlistValue::date("2013-07-01T08:00:00Z"));
    // Base64 works in groups of three bytes. Lengths 0 to 4 cover no data, two padding signs, one,
    // none, and a second group; the bytes from 0xF0 up have the high bit set, which would expose a
    // sign error.
    for (size_t n : {0, 1, 2, 3, 4}) {
        std::vector<unsigned char> bytes(n);
        for (size_t i = 0; i < n; ++i) bytes[i] = static_cast<unsigned char>(0xF0 + i);
        root.set("data" + std::to_string(n), CCPlistValue::data(bytes));
    }
    CCPlistValue list = CCPlistValue::array();
    list.push(CCPlistValue::integer(1));
    list.push(CCPlistValue::dict());
    list.push(CCPlistValue::array());
    root.set("list", list);
    root.set("a & <key>", CCPlistValue::string("escaped key"));

    // Nulls have no plist form: the written file leaves them out.
    CCPlistValue withNulls = root;
    CCPlistValue listWithNull = list;
    listWithNull.push(CCPlistValue());
    withNulls.set("list", listWithNull);
    withNulls.set("nothing", CCPlistValue());

    std::string text = CCPlistXml::write(withNulls);
    CCPlistValue back;
    ASSERT_TRUE(CCPlistXml::parse(text.data(), text.size(), back)) << text;
    // Compared with root and not withNulls, since both the null list item and the null entry are
    // dropped in writing.
    EXPECT_TRUE(back == root) << text;

    // The second round trip starts from XML that the writer did not produce itself.
    CCPlistValue sheet;
    ASSERT_TRUE(CCPlistXml::parse(kSheet, sizeof kSheet - 1, sheet));
    std::string again = CCPlistXml::write(sheet);
    CCPlistValue sheetBack;
    ASSERT_TRUE(CCPlistXml::parse(again.data(), again.size(), sheetBack));
    EXPECT_TRUE(sheet == sheetBack);
}

TEST(CCPlistXmlTest, FilesAreReadThroughFileUtils) {
    wztest::TempDir dir;
    dir.write("sheet.plist", kSheet);
    CCPlistValue v;
    ASSERT_TRUE(CCPlistXml::parseFile((dir.str() + "/sheet.plist").c_str(), v));
    EXPECT_TRUE(v.find("frames"));
    LogCapture log;
    // v still holds the sheet from the successful read, so the null check shows that a missing
    // file clears it as well.
    EXPECT_FALSE(CCPlistXml::parseFile((dir.str() + "/missing.plist").c_str(), v));
    EXPECT_TRUE(v.isNull());
    EXPECT_EQ(1u, log.count());
}

}  // namespace
