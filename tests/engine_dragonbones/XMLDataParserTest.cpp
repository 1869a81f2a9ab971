#include "dragonbones/XMLDataParser.h"

#include <gtest/gtest.h>

#include <memory>

#include "dragonbones/TextureAtlasData.h"

using dragonBones::Rectangle;
using dragonBones::TextureAtlasData;
using dragonBones::XMLDataParser;

namespace {

std::unique_ptr<TextureAtlasData> parse(const char* xml, float scale = 1.0f) {
    pugi::xml_document document;
    EXPECT_TRUE(document.load_string(xml));
    return std::unique_ptr<TextureAtlasData>(
        XMLDataParser::parseTextureAtlasData(document.document_element(), scale));
}

}  // namespace

TEST(XMLDataParserTest, ReadsRegionsTruncatedAfterScaling) {
    auto data = parse(
        "<TextureAtlas name=\"hero\" imagePath=\"hero.png\">"
        "<SubTexture name=\"a\" x=\"10.9\" y=\"3\" width=\"5\" height=\"7\"/>"
        "<SubTexture name=\"b\" x=\"1e30\" y=\"-2\" width=\"nonsense\" height=\"8\"/>"
        "<Other name=\"ignored\"/>"
        "</TextureAtlas>",
        2.0f);
    ASSERT_NE(nullptr, data);
    EXPECT_EQ("hero", data->name);
    EXPECT_EQ("hero.png", data->imagePath);
    ASSERT_EQ(2u, data->getRects().size());
    EXPECT_EQ(Rectangle(5, 1, 2, 3), *data->getRect("a"));
    // Out-of-range or unreadable numbers become 0 rather than undefined values.
    EXPECT_EQ(Rectangle(0, -1, 0, 4), *data->getRect("b"));
}

TEST(XMLDataParserTest, AtlasWithoutNameOrImagePathGivesNothing) {
    for (const char* xml : {"<TextureAtlas imagePath=\"a.png\"/>", "<TextureAtlas name=\"a\"/>",
                            "<TextureAtlas name=\"\" imagePath=\"a.png\"/>"}) {
        EXPECT_EQ(nullptr, parse(xml)) << xml;
    }
}
