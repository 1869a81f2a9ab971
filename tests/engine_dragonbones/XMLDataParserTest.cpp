/*
 * Checks how atlas and skeleton XML become data objects. Each test loads a literal document with
 * pugixml, passes its root element to the parser and inspects the returned object, which the
 * caller owns. Atlas numbers are divided by a scale and cut to whole numbers, and an atlas without
 * a name or image path gives null. The skeleton test follows one document through armature, bones,
 * movements and frames.
 */
#include "dragonbones/XMLDataParser.h"

#include <gtest/gtest.h>

#include <memory>

#include "dragonbones/SkeletonData.h"
#include "dragonbones/TextureAtlasData.h"

using dragonBones::Rectangle;
using dragonBones::TextureAtlasData;
using dragonBones::XMLDataParser;

namespace {

// The XML document is destroyed on return, so the parsed data must hold its own copies and not
// refer to nodes.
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
    // The scale divides: 10.9 / 2 = 5.45 gives 5, 3 / 2 = 1.5 gives 1, 5 / 2 = 2.5 gives 2 and 7 /
    // 2 = 3.5 gives 3.
    EXPECT_EQ(Rectangle(5, 1, 2, 3), *data->getRect("a"));
    // Out-of-range or unreadable numbers become 0 rather than undefined values.
    EXPECT_EQ(Rectangle(0, -1, 0, 4), *data->getRect("b"));
}

TEST(XMLDataParserTest, AtlasWithoutNameOrImagePathGivesNothing) {
    // Covers a missing name, a missing image path and a name that is present but empty, which
    // counts as missing.
    for (const char* xml : {"<TextureAtlas imagePath=\"a.png\"/>", "<TextureAtlas name=\"a\"/>",
                            "<TextureAtlas name=\"\" imagePath=\"a.png\"/>"}) {
        EXPECT_EQ(nullptr, parse(xml)) << xml;
    }
}

TEST(XMLDataParserTest, SkeletonMovementsFramesAndBones) {
    pugi::xml_document document;
    ASSERT_TRUE(document.load_string(
        "<dragonBones name=\"hero\" frameRate=\"24\">"
        "<armature name=\"hero\"><b name=\"body\"><d name=\"hero_body\"/></b><b name=\"arm\" "
        "parent=\"body\"/>"
        "</armature>"
        "<animation name=\"hero\">"
        "<mov name=\"stand\" dr=\"24\" to=\"6\" lp=\"1\"><b name=\"body\"><f dr=\"24\"/></b><f "
        "dr=\"24\"/></mov>"
        "<mov name=\"attack\" dr=\"12\"><f dr=\"5\"/><f dr=\"0\" evt=\"a\"/><f dr=\"7\" evt=\"b\"/></mov>"
        "<mov name=\"win\" dr=\"0\"/>"
        "</animation></dragonBones>"));
    std::string error;
    std::unique_ptr<dragonBones::SkeletonData> data(
        XMLDataParser::parseSkeletonData(document.document_element(), error));
    ASSERT_NE(nullptr, data) << error;
    EXPECT_EQ("hero", data->name);
    EXPECT_EQ(24.0f, data->frameRate);
    const dragonBones::ArmatureData* armature = data->getArmature("hero");
    ASSERT_NE(nullptr, armature);
    ASSERT_EQ(2u, armature->bones.size());
    // The display name comes from the d element nested in the bone, the parent from the bone's own
    // attribute.
    EXPECT_EQ("hero_body", armature->bones[0].display);
    EXPECT_EQ("body", armature->bones[1].parent);
    const dragonBones::AnimationData* animation = data->getAnimation("hero");
    ASSERT_NE(nullptr, animation);
    ASSERT_EQ(3u, animation->movements.size());
    const dragonBones::MovementData* stand = animation->getMovement("stand");
    ASSERT_NE(nullptr, stand);
    EXPECT_TRUE(stand->loop);
    EXPECT_EQ(6, stand->durationTo);
    EXPECT_EQ(1u, stand->frames.size());  // bone timelines are not movement frames
    const dragonBones::MovementData* attack = animation->getMovement("attack");
    ASSERT_NE(nullptr, attack);
    // This movement has no lp attribute, and without one it does not loop.
    EXPECT_FALSE(attack->loop);
    ASSERT_EQ(3u, attack->frames.size());
    // A frame starts at the sum of the durations before it. The first lasts 5, so the second
    // starts at 5; that one lasts 0, so the third starts at 5 too. Frames sharing a start must
    // both be kept, in document order, or one of the events would be lost.
    EXPECT_EQ(5, attack->frames[1].start);
    EXPECT_EQ("a", attack->frames[1].event);
    EXPECT_EQ(5, attack->frames[2].start);
    EXPECT_EQ("b", attack->frames[2].event);
    // A movement with duration 0 and no frames is still registered.
    EXPECT_EQ(0, animation->getMovement("win")->duration);
    EXPECT_EQ(nullptr, data->getArmature("other"));
}
