/*
 * Checks the reading of plist sprite sheets. Small XML sheets are built from a format number, a
 * frames fragment and a texture name, then parsed into a PlistSheet. Sheets of formats 1 to 3 must
 * all end up as the same frame record, and unusable ones must fail with an error text.
 */
#include "plistsheet.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Wraps the frames in a whole sheet. An empty texture leaves the textureFileName key out
// altogether and does not write an empty string.
std::string sheet(int format, const std::string& frames, const std::string& texture = "bag.png") {
    std::string meta = "<key>format</key><integer>" + std::to_string(format) + "</integer>";
    if (!texture.empty()) meta += "<key>textureFileName</key><string>" + texture + "</string>";
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\"><dict>"
           "<key>frames</key><dict>" +
           frames + "</dict><key>metadata</key><dict>" + meta + "</dict></dict></plist>";
}

// The numbers all differ, so a swapped pair such as x and y, or offset and size, cannot pass
// unnoticed.
const char kFormat2Frame[] =
    "<key>icon.png</key><dict>"
    "<key>frame</key><string>{{2,4},{30,40}}</string>"
    "<key>offset</key><string>{-1,3}</string>"
    "<key>rotated</key><true/>"
    "<key>sourceColorRect</key><string>{{0,0},{30,40}}</string>"
    "<key>sourceSize</key><string>{32,46}</string></dict>";

}  // namespace

TEST(PlistSheetTest, ReadsTheFrameKeysOfFormatsOneToThree) {
    struct Case {
        int format;
        std::string frames;
        bool rotated;
    };
    // Formats 1 and 2 share one fragment and differ in the expected rotation alone. Format 3
    // spells the same values under other key names, with the size given both on its own and inside
    // textureRect.
    const Case cases[] = {
        {2, kFormat2Frame, true},
        // Format 1 has no rotation: a stray key is ignored.
        {1, kFormat2Frame, false},
        {3,
         "<key>icon.png</key><dict>"
         "<key>aliases</key><array/>"
         "<key>spriteOffset</key><string>{-1,3}</string>"
         "<key>spriteSize</key><string>{30,40}</string>"
         "<key>spriteSourceSize</key><string>{32,46}</string>"
         "<key>textureRect</key><string>{{2,4},{30,40}}</string>"
         "<key>textureRotated</key><true/></dict>",
         true},
    };
    for (const Case& c : cases) {
        respack::PlistSheet out;
        std::string error;
        ASSERT_TRUE(respack::parsePlistSheet(sheet(c.format, c.frames), out, error)) << c.format << error;
        EXPECT_EQ("bag.png", out.textureName);
        ASSERT_EQ(1u, out.frames.size());
        const cocos2d::RpTpbFrame& f = out.frames[0];
        EXPECT_EQ("icon.png", f.name);
        EXPECT_EQ(2, f.x);
        EXPECT_EQ(4, f.y);
        EXPECT_EQ(30, f.width);
        EXPECT_EQ(40, f.height);
        EXPECT_EQ(-1, f.offsetX);
        EXPECT_EQ(3, f.offsetY);
        EXPECT_EQ(c.rotated, f.rotated) << c.format;
        EXPECT_EQ(32, f.sourceWidth);
        EXPECT_EQ(46, f.sourceHeight);
    }
    // A sheet that names no texture is still valid; the name is left empty for the caller to deal
    // with.
    respack::PlistSheet out;
    std::string error;
    ASSERT_TRUE(respack::parsePlistSheet(sheet(2, kFormat2Frame, ""), out, error));
    EXPECT_EQ("", out.textureName);
}

TEST(PlistSheetTest, RejectsWhatTheBinarySheetCannotHold) {
    // 70000 does not fit in 16 bits, whose largest value is 65535. The other keys are complete, so
    // the number is the reason for the refusal.
    const std::string outOfRange =
        "<key>big.png</key><dict><key>frame</key><string>{{70000,0},{1,1}}</string>"
        "<key>offset</key><string>{0,0}</string><key>sourceSize</key><string>{1,1}</string></dict>";
    // Has a frame but neither offset nor sourceSize. They are required, not taken as zero.
    const std::string missing =
        "<key>half.png</key><dict><key>frame</key><string>{{1,1},{2,2}}</string></dict>";
    // The second entry is well-formed XML with no frames. Formats 0 and 4 lie just outside the
    // range that is read, and use a frame that parses under format 2.
    const std::string cases[] = {
        "not xml at all",        "<plist><dict><key>metadata</key><dict/></dict></plist>",
        sheet(0, kFormat2Frame), sheet(4, kFormat2Frame),
        sheet(2, outOfRange),    sheet(2, missing),
    };
    for (const std::string& xml : cases) {
        respack::PlistSheet out;
        std::string error;
        EXPECT_FALSE(respack::parsePlistSheet(xml, out, error)) << xml;
        EXPECT_FALSE(error.empty());
    }
}
