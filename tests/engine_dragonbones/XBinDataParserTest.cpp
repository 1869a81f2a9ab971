/*
 * Checks the reading of binary atlas data, with input made by the encoder and then altered. A file
 * is a four-byte header, the atlas name, the image path and then region records up to the end;
 * each string has a length byte in front. The tests cover the folder prefix, data cut at each
 * possible length, repeated regions and rejected input.
 */
#include "dragonbones/XBinDataParser.h"

#include <gtest/gtest.h>

#include <memory>

#include "ResTestSupport.h"
#include "dragonbones/TextureAtlasData.h"

using dragonBones::Rectangle;
using dragonBones::TextureAtlasData;
using dragonBones::XBinDataParser;

namespace {

std::vector<unsigned char> atlasBytes(const std::string& name, const std::string& imagePath,
                                      const std::map<std::string, Rectangle>& rects) {
    TextureAtlasData data;
    data.name = name;
    data.imagePath = imagePath;
    for (const auto& r : rects) data.addRect(r.first, r.second);
    std::vector<unsigned char> bytes;
    EXPECT_TRUE(XBinDataParser::encode(data, bytes));
    return bytes;
}

}  // namespace

TEST(XBinDataParserTest, ReadsNameRegionsAndPrefixesTheFirstFolder) {
    // Each rectangle field takes two of the record's 8 bytes, so 65535 is the largest value that
    // fits. A region with an empty name is valid, unlike an atlas with one.
    const std::map<std::string, Rectangle> rects = {
        {"arm", Rectangle(0, 0, 65535, 1)}, {"head", Rectangle(10, 20, 30, 40)}, {"", Rectangle(1, 2, 3, 4)}};
    const std::vector<unsigned char> bytes = atlasBytes("qianggou", "qianggou_texture.png", rects);
    struct Case {
        const char* file;
        const char* imagePath;
    };
    const Case cases[] = {
        {"qianggou/qianggou_texture.xbin", "qianggou/qianggou_texture.png"},
        {"qianggou_texture.xbin", "qianggou_texture.png"},
        // The first "/" decides, not the last.
        {"effects/deep/x.xbin", "effects/qianggou_texture.png"},
    };
    for (const Case& c : cases) {
        // The parser hands over ownership of its result. The file name is used for the folder
        // prefix; the content comes from the bytes alone.
        std::unique_ptr<TextureAtlasData> data(
            XBinDataParser::parseTextureAtlasData(bytes.data(), bytes.size(), c.file));
        ASSERT_NE(nullptr, data) << c.file;
        EXPECT_EQ("qianggou", data->name);
        EXPECT_EQ(c.imagePath, data->imagePath) << c.file;
        EXPECT_EQ(rects, data->getRects());
    }
}

TEST(XBinDataParserTest, CutDataRegistersNothingOrTheWholeRecords) {
    const std::vector<unsigned char> bytes =
        atlasBytes("ab", "img.png", {{"r1", Rectangle(1, 1, 1, 1)}, {"r22", Rectangle(2, 2, 2, 2)}});
    // Header 4, length byte 1, "ab" 2, length byte 1 and "img.png" 7 make 15. The records then end
    // at 26 and 38.
    const size_t pathEnd = 4 + 1 + 2 + 1 + 7;
    const size_t recordEnds[] = {pathEnd + 1 + 2 + 8, pathEnd + 1 + 2 + 8 + 1 + 3 + 8};
    // Ties the offsets worked out by hand to the encoder, so a change of format fails here and not
    // in the loop.
    ASSERT_EQ(recordEnds[1], bytes.size());
    restest::LogCapture log;
    for (size_t cut = 0; cut <= bytes.size(); ++cut) {
        std::unique_ptr<TextureAtlasData> data(
            XBinDataParser::parseTextureAtlasData(bytes.data(), cut, "a/b.xbin"));
        // Until the whole image path is there, nothing at all.
        if (cut < pathEnd) {
            EXPECT_EQ(nullptr, data) << cut;
            continue;
        }
        ASSERT_NE(nullptr, data) << cut;
        // A record counts once its last byte is there: a cut at 25 gives 0 regions, 26 and 37 give
        // 1, and 38 gives 2.
        size_t whole = (cut >= recordEnds[0] ? 1 : 0) + (cut >= recordEnds[1] ? 1 : 0);
        EXPECT_EQ(whole, data->getRects().size()) << cut;
    }
    EXPECT_TRUE(log.contains("cut off"));
}

TEST(XBinDataParserTest, LaterRegionOfTheSameNameWinsAndEmptyNamesRegisterNothing) {
    std::vector<unsigned char> bytes = atlasBytes("n", "i.png", {{"dup", Rectangle(1, 1, 1, 1)}});
    std::vector<unsigned char> second = atlasBytes("n", "i.png", {{"dup", Rectangle(9, 8, 7, 6)}});
    // The last 12 bytes are one whole record: a length byte, "dup" and 8 bytes of rectangle. No
    // earlier byte needs changing, since records are read until the data ends.
    bytes.insert(bytes.end(), second.end() - 12, second.end());
    std::unique_ptr<TextureAtlasData> data(
        XBinDataParser::parseTextureAtlasData(bytes.data(), bytes.size(), "x.xbin"));
    ASSERT_NE(nullptr, data);
    ASSERT_NE(nullptr, data->getRect("dup"));
    EXPECT_EQ(Rectangle(9, 8, 7, 6), *data->getRect("dup"));

    // A valid header, a name of length 0 and the complete path "a.p": the empty name alone causes
    // the rejection.
    const unsigned char noName[] = {'x', 'b', 'n', 1, 0, 3, 'a', '.', 'p'};
    std::string name;
    EXPECT_FALSE(XBinDataParser::readAtlasName(noName, sizeof(noName), name));
    EXPECT_EQ(nullptr, XBinDataParser::parseTextureAtlasData(noName, sizeof(noName), "x.xbin"));
    EXPECT_EQ(nullptr, XBinDataParser::parseTextureAtlasData(nullptr, 50, "x.xbin"));
}
