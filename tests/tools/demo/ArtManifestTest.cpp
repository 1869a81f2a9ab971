#include "ArtManifest.h"

#include "TempDir.h"
#include "textures/CCImage.h"
#include "textures/CCPlistValue.h"
#include "textures/CCPlistXml.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct BadCase {
    const char* text;
    const char* error;
};

class ArtManifestBad : public ::testing::TestWithParam<BadCase> {};

TEST_P(ArtManifestBad, NamesTheLineAndTheReason) {
    demoart::Manifest manifest;
    std::string error;
    EXPECT_FALSE(demoart::parseManifest(GetParam().text, manifest, error));
    EXPECT_EQ(error, GetParam().error);
    EXPECT_TRUE(manifest.images.empty() && manifest.sheets.empty() && manifest.blobs.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Lines, ArtManifestBad,
    ::testing::Values(BadCase{"picture a.png 1 1 0,0,0", "line 1: unknown kind \"picture\""},
                      BadCase{"image a.png 1 1", "line 1: image takes NAME WIDTH HEIGHT COLOUR"},
                      BadCase{"image a.gif 1 1 0,0,0", "line 1: an image must end in .png or .jpg"},
                      BadCase{"image ../a.png 1 1 0,0,0", "line 1: bad path \"../a.png\""},
                      BadCase{"image /tmp/a.png 1 1 0,0,0", "line 1: bad path \"/tmp/a.png\""},
                      BadCase{"image a.png 0 1 0,0,0", "line 1: sizes must be whole numbers from 1 to 2048"},
                      BadCase{"image a.png 1 4096 0,0,0",
                              "line 1: sizes must be whole numbers from 1 to 2048"},
                      BadCase{"image a.png 1 1 0,0,256", "line 1: bad colour \"0,0,256\""},
                      BadCase{"image a.png 1 1 0,0", "line 1: bad colour \"0,0\""},
                      BadCase{"\nframe f.png 1 1 0,0,0", "line 2: frame outside a sheet"},
                      BadCase{"sheet s.plist\nframe a/f.png 1 1 0,0,0", "line 2: a frame name has no folder"},
                      BadCase{"sheet s.plist\nframe f.png 1 1 0,0,0\nframe f.png 2 2 0,0,0",
                              "line 3: frame \"f.png\" twice in one sheet"},
                      BadCase{"sheet s.png", "line 1: bad sheet path \"s.png\""},
                      BadCase{"sheet s.plist", "s.plist: a sheet needs at least one frame"},
                      BadCase{"blob m.mp4 -1", "line 1: bytes must be from 0 to 1048576"}));

TEST(ArtManifestTest, ParsesEveryKindWithCommentsAndAlpha) {
    demoart::Manifest manifest;
    std::string error;
    ASSERT_TRUE(
        demoart::parseManifest("# art\n"
                               "image a/b.jpg 10 20 1,2,3   # loose\n"
                               "sheet s/s.plist\n"
                               "frame f.png 4 5 6,7,8,9\n"
                               "blob m.mp4 16\n",
                               manifest, error))
        << error;
    ASSERT_EQ(manifest.images.size(), 1u);
    EXPECT_EQ(manifest.images[0].path, "a/b.jpg");
    EXPECT_EQ(manifest.images[0].colour.a, 255);
    ASSERT_EQ(manifest.sheets.size(), 1u);
    ASSERT_EQ(manifest.sheets[0].frames.size(), 1u);
    EXPECT_EQ(manifest.sheets[0].frames[0].colour.a, 9);
    EXPECT_EQ(demoart::texturePath(manifest.sheets[0]), "s/s.png");
    ASSERT_EQ(manifest.blobs.size(), 1u);
    EXPECT_EQ(manifest.blobs[0].bytes, 16);
}

TEST(ArtManifestTest, LayoutWrapsRowsWithoutOverlap) {
    demoart::Sheet sheet;
    sheet.plistPath = "s.plist";
    sheet.frames.push_back({"a.png", 1500, 10, {}, 0, 0});
    sheet.frames.push_back({"b.png", 600, 30, {}, 0, 0});
    sheet.frames.push_back({"c.png", 100, 20, {}, 0, 0});
    demoart::layoutSheet(sheet);
    EXPECT_EQ(sheet.frames[0].x, 0);
    EXPECT_EQ(sheet.frames[1].x, 0);  // 1500 + 2 + 600 is wider than a row
    EXPECT_EQ(sheet.frames[1].y, 10 + demoart::kFramePadding);
    EXPECT_EQ(sheet.frames[2].x, 600 + demoart::kFramePadding);
    EXPECT_EQ(sheet.frames[2].y, sheet.frames[1].y);
    EXPECT_EQ(sheet.width, 1500);
    EXPECT_EQ(sheet.height, 12 + 30);
}

TEST(ArtManifestTest, WrittenFilesDecodeWithTheirSizesAndFrames) {
    wztest::TempDir dir;
    demoart::Manifest manifest;
    std::string error;
    ASSERT_TRUE(
        demoart::parseManifest("image a/b.jpg 10 20 100,50,25\n"
                               "image c.png 3 4 1,2,3,128\n"
                               "sheet s/s.plist\n"
                               "frame f.png 8 6 255,0,0\n"
                               "frame g.png 5 7 0,255,0\n"
                               "blob m.mp4 16\n",
                               manifest, error));
    ASSERT_TRUE(demoart::writeManifest(manifest, dir.str(), error)) << error;

    auto decode = [&](const std::string& relative, int w, int h) {
        std::string bytes = wztest::readFile(dir.path() / relative);
        cocos2d::CCImage* image = new cocos2d::CCImage();
        EXPECT_TRUE(image->initWithImageData(bytes.data(), static_cast<int>(bytes.size()))) << relative;
        EXPECT_EQ(image->getWidth(), w) << relative;
        EXPECT_EQ(image->getHeight(), h) << relative;
        image->release();
    };
    decode("a/b.jpg", 10, 20);
    decode("c.png", 3, 4);
    decode("s/s.png", 8 + demoart::kFramePadding + 5, 7);

    std::string plist = wztest::readFile(dir.path() / "s/s.plist");
    cocos2d::CCPlistValue root;
    ASSERT_TRUE(cocos2d::CCPlistXml::parse(plist.data(), plist.size(), root));
    const cocos2d::CCPlistValue* frames = root.find("frames");
    ASSERT_NE(frames, nullptr);
    ASSERT_NE(frames->find("g.png"), nullptr);
    EXPECT_EQ(frames->find("g.png")->find("frame")->asString(), "{{10,0},{5,7}}");
    EXPECT_EQ(root.find("metadata")->find("textureFileName")->asString(), "s.png");
    EXPECT_EQ(wztest::readFile(dir.path() / "m.mp4").size(), 16u);
}

}  // namespace
