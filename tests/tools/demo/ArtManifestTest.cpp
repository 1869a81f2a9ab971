/*
 * Checks the demo's art manifest all the way from its text to files the engine can load. Rejected
 * texts must give an exact message and leave the manifest's lists empty. Accepted ones go through
 * parseManifest, which fills a Manifest, and some then through writeManifest, which puts the files
 * in a temporary folder. The written files are read back through cocos2d and DragonBones instead
 * of being compared byte by byte. Tests that load by relative path point the shared file utils at
 * that folder, so writing has to come before loading.
 */
#include "ArtManifest.h"

#include "TempDir.h"
#include "dragonbones/AnimationEvent.h"
#include "dragonbones/CCDragonBones.h"
#include "dragonbones/Cocos2dxFactory.h"
#include "dragonbones/Cocos2dxTextureAtlas.h"
#include "dragonbones/FrameEvent.h"
#include "dragonbones/TextureAtlasData.h"
#include "layers_scenes_transitions_nodes/CCScene.h"
#include "particle_nodes/CCParticleSystemQuad.h"
#include "platform/CCFileUtils.h"
#include "testing/TestDriver.h"
#include "textures/CCImage.h"
#include "textures/CCPlistValue.h"
#include "textures/CCPlistXml.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

// One rejected manifest: text is the whole input with its newlines, and error is the complete
// message, which has to match exactly.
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
    EXPECT_TRUE(manifest.images.empty() && manifest.sheets.empty() && manifest.blobs.empty() &&
                manifest.armatures.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Lines, ArtManifestBad,
    ::testing::Values(
        BadCase{"picture a.png 1 1 0,0,0", "line 1: unknown kind \"picture\""},
        BadCase{"image a.png 1 1", "line 1: image takes NAME WIDTH HEIGHT COLOUR"},
        BadCase{"image a.gif 1 1 0,0,0", "line 1: an image must end in .png or .jpg"},
        BadCase{"image ../a.png 1 1 0,0,0", "line 1: bad path \"../a.png\""},
        BadCase{"image /tmp/a.png 1 1 0,0,0", "line 1: bad path \"/tmp/a.png\""},
        BadCase{"image a.png 0 1 0,0,0", "line 1: sizes must be whole numbers from 1 to 2048"},
        BadCase{"image a.png 1 4096 0,0,0", "line 1: sizes must be whole numbers from 1 to 2048"},
        BadCase{"image a.png 1 1 0,0,256", "line 1: bad colour \"0,0,256\""},
        BadCase{"image a.png 1 1 0,0", "line 1: bad colour \"0,0\""},
        BadCase{"\nframe f.png 1 1 0,0,0", "line 2: frame outside a sheet"},
        BadCase{"sheet s.plist\nframe a/f.png 1 1 0,0,0", "line 2: a frame name has no folder"},
        BadCase{"sheet s.plist\nframe f.png 1 1 0,0,0\nframe f.png 2 2 0,0,0",
                "line 3: frame \"f.png\" twice in one sheet"},
        BadCase{"sheet s.png", "line 1: bad sheet path \"s.png\""},
        BadCase{"sheet s.plist", "s.plist: a sheet needs at least one frame"},
        BadCase{"blob m.mp4 -1", "line 1: bytes must be from 0 to 1048576"},
        BadCase{"armature hero 24 8 8 1,2,3", "line 1: bad armature \"hero\" (FOLDER/NAME)"},
        BadCase{"armature fx/h<x 24 8 8 1,2,3", "line 1: bad armature \"fx/h<x\" (FOLDER/NAME)"},
        BadCase{"armature fx/h 0 8 8 1,2,3", "line 1: the frame rate must be a whole number from 1 to 120"},
        BadCase{"armature fx/h 24 8 8", "line 1: armature takes FOLDER/NAME RATE WIDTH HEIGHT COLOUR"},
        BadCase{"armature fx/h 24 8 8 1,2,3", "fx/h: an armature needs at least one movement"},
        BadCase{"movement stand 10 loop", "line 1: movement outside an armature"},
        BadCase{"armature fx/h 24 8 8 1,2,3\nsheet s.plist\nframe f.png 1 1 0,0,0\nmovement a 2 once",
                "line 4: movement outside an armature"},
        BadCase{"armature fx/h 24 8 8 1,2,3\nframe f.png 1 1 0,0,0", "line 2: frame outside a sheet"},
        BadCase{"armature fx/h 24 8 8 1,2,3\nmovement a 0 once",
                "line 2: frames must be whole numbers from 1 to 10000"},
        BadCase{"armature fx/h 24 8 8 1,2,3\nmovement a 5 twice", "line 2: a movement is loop or once"},
        BadCase{"armature fx/h 24 8 8 1,2,3\nmovement a 5 once s@5",
                "line 2: bad label \"s@5\" (LABEL@FRAME, frames from 0 to 4)"},
        BadCase{"armature fx/h 24 8 8 1,2,3\nmovement a 5 once s",
                "line 2: bad label \"s\" (LABEL@FRAME, frames from 0 to 4)"},
        BadCase{"armature fx/h 24 8 8 1,2,3\nmovement a 5 once s@2 b@2", "line 2: two labels on frame 2"},
        BadCase{"armature fx/h 24 8 8 1,2,3\nmovement a 5 once\nmovement a 6 loop",
                "line 3: movement \"a\" twice in one armature"},
        BadCase{"armature fx/h 24 8 8 1,2,3\nmovement a 5 once\narmature fx/h 24 8 8 1,2,3",
                "line 3: armature \"fx/h\" twice"}));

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
    // Neither the comment line nor the one after the colour adds an entry or disturbs the values
    // before it.
    ASSERT_EQ(manifest.images.size(), 1u);
    EXPECT_EQ(manifest.images[0].path, "a/b.jpg");
    // Three colour numbers leave out the alpha, which then becomes 255; the frame below gives a
    // fourth number, 9, and keeps it.
    EXPECT_EQ(manifest.images[0].colour.a, 255);
    ASSERT_EQ(manifest.sheets.size(), 1u);
    ASSERT_EQ(manifest.sheets[0].frames.size(), 1u);
    EXPECT_EQ(manifest.sheets[0].frames[0].colour.a, 9);
    // The manifest text does not name the sheet's texture: its path is the plist path with the
    // ending changed to .png.
    EXPECT_EQ(demoart::texturePath(manifest.sheets[0]), "s/s.png");
    ASSERT_EQ(manifest.blobs.size(), 1u);
    EXPECT_EQ(manifest.blobs[0].bytes, 16);
}

TEST(ArtManifestTest, LayoutWrapsRowsWithoutOverlap) {
    demoart::Sheet sheet;
    sheet.plistPath = "s.plist";
    // The two trailing zeros are x and y, the fields layoutSheet fills in.
    sheet.frames.push_back({"a.png", 1500, 10, {}, 0, 0});
    sheet.frames.push_back({"b.png", 600, 30, {}, 0, 0});
    sheet.frames.push_back({"c.png", 100, 20, {}, 0, 0});
    demoart::layoutSheet(sheet);
    EXPECT_EQ(sheet.frames[0].x, 0);
    EXPECT_EQ(sheet.frames[1].x, 0);  // 1500 + 2 + 600 is wider than a row
    EXPECT_EQ(sheet.frames[1].y, 10 + demoart::kFramePadding);
    // c.png still fits on the second row: it starts at 600 + 2 = 602 and ends at 702.
    EXPECT_EQ(sheet.frames[2].x, 600 + demoart::kFramePadding);
    EXPECT_EQ(sheet.frames[2].y, sheet.frames[1].y);
    // The width is that of the widest row, 1500 against 702, with no padding after the last frame.
    // The height is the second row's top, 10 + 2 = 12, plus its tallest frame, 30, so 42.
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

    // Decodes a written file with the engine's own image loader, so a file with the right name but
    // unreadable content fails here. The relative path in each message tells which call failed.
    auto decode = [&](const std::string& relative, int w, int h) {
        std::string bytes = wztest::readFile(dir.path() / relative);
        cocos2d::CCImage* image = new cocos2d::CCImage();
        EXPECT_TRUE(image->initWithImageData(bytes.data(), static_cast<int>(bytes.size()))) << relative;
        EXPECT_EQ(image->getWidth(), w) << relative;
        EXPECT_EQ(image->getHeight(), h) << relative;
        // An object made with new starts with one reference, which this gives back. The checks
        // above are EXPECTs, which do not return, so a mismatch still reaches this line.
        image->release();
    };
    decode("a/b.jpg", 10, 20);
    decode("c.png", 3, 4);
    // Two frames side by side: 8 + 2 + 5 = 15 wide, and as tall as the taller one, 7.
    decode("s/s.png", 8 + demoart::kFramePadding + 5, 7);

    std::string plist = wztest::readFile(dir.path() / "s/s.plist");
    cocos2d::CCPlistValue root;
    ASSERT_TRUE(cocos2d::CCPlistXml::parse(plist.data(), plist.size(), root));
    const cocos2d::CCPlistValue* frames = root.find("frames");
    ASSERT_NE(frames, nullptr);
    ASSERT_NE(frames->find("g.png"), nullptr);
    // The rectangle reads {{x,y},{width,height}}: g.png starts after the 8 pixels of f.png and 2
    // of padding, at x 10.
    EXPECT_EQ(frames->find("g.png")->find("frame")->asString(), "{{10,0},{5,7}}");
    // The name has no folder, although the sheet was declared as s/s.plist: the texture lies
    // beside the plist.
    EXPECT_EQ(root.find("metadata")->find("textureFileName")->asString(), "s.png");
    EXPECT_EQ(wztest::readFile(dir.path() / "m.mp4").size(), 16u);
}

TEST(ArtManifestTest, AParticleFileStartsASystemWithItsTexture) {
    wztest::TempDir dir;
    demoart::Manifest manifest;
    std::string error;
    ASSERT_TRUE(demoart::parseManifest("image p/dot.png 8 8 255,255,255\n"
                                       "particle p/glow.plist dot.png\n",
                                       manifest, error))
        << error;
    ASSERT_TRUE(demoart::writeManifest(manifest, dir.str(), error)) << error;
    cocos2d::headless::TestDriver driver;
    const std::string previousRoot = cocos2d::CCFileUtils::sharedFileUtils()->getDefaultResourceRootPath();
    cocos2d::CCFileUtils::sharedFileUtils()->setDefaultResourceRootPath(dir.str());
    // The path is relative, so it is found only because the resource root now points at the
    // temporary folder.
    cocos2d::CCParticleSystemQuad* system = cocos2d::CCParticleSystemQuad::create("p/glow.plist");
    ASSERT_NE(system, nullptr);
    EXPECT_GT(system->getTotalParticles(), 0u);
    // The particle line says dot.png while the image was written as p/dot.png, so the texture
    // loads only if the name is resolved against the settings file's folder.
    EXPECT_NE(system->getTexture(), nullptr) << "the texture beside the settings file";
    cocos2d::CCFileUtils::sharedFileUtils()->setDefaultResourceRootPath(previousRoot);
}

// The written armature plays on the manual clock with its labels and its end on their
// frames: 24 frames a second, so 12 frames take 0.5 s.
class Listener : public cocos2d::CCObject {
public:
    // Turns one event into a line such as "6 movementFrameEvent a". The signature is the one
    // callfuncND_selector needs, with the event arriving as an untyped pointer.
    void heard(cocos2d::CCNode*, void* data) {
        auto* event = static_cast<dragonBones::Event*>(data);
        std::string line = std::to_string(*frame) + " " + event->getType();
        // The type decides the cast: only a movement frame event is read as a FrameEvent, the
        // class that has the label.
        if (event->getType() == dragonBones::FrameEvent::MOVEMENT_FRAME_EVENT)
            line += " " + static_cast<dragonBones::FrameEvent*>(event)->getFrameLabel();
        lines.push_back(line);
    }
    // Points at the test's own loop counter and is not owned. It has to be set before the first
    // event, since heard reads through it to stamp each line with the frame at that moment.
    int* frame = nullptr;
    std::vector<std::string> lines;
};

TEST(ArtManifestTest, ArmaturesWriteASkeletonAndAnAtlasThatPlayOnTheirFrames) {
    wztest::TempDir dir;
    demoart::Manifest manifest;
    std::string error;
    ASSERT_TRUE(
        demoart::parseManifest("armature effects/hero_a 24 80 135 200,60,40\n"
                               "movement stand 24 loop\n"
                               "movement attack 12 once b@9 a@6\n"
                               "movement skill 10 once s@0\n"
                               "armature props/sheep_prop 20 60 40 240,240,240\n"
                               "movement sheep_prop 8 loop\n",
                               manifest, error))
        << error;
    ASSERT_EQ(2u, manifest.armatures.size());
    EXPECT_EQ("hero_a", demoart::armatureName(manifest.armatures[0]));
    // The manifest gives b@9 before a@6.
    EXPECT_EQ("a", manifest.armatures[0].movements[1].labels[0].name);  // sorted by frame
    ASSERT_TRUE(demoart::writeManifest(manifest, dir.str(), error)) << error;
    for (const char* file : {"effects/hero_a_skeleton.xml", "effects/hero_a_texture.xml",
                             "effects/hero_a_texture.png", "props/sheep_prop_skeleton.xml"}) {
        EXPECT_TRUE(std::filesystem::exists(dir.path() / file)) << file;
    }

    cocos2d::headless::TestDriver driver;
    const std::string previousRoot = cocos2d::CCFileUtils::sharedFileUtils()->getDefaultResourceRootPath();
    cocos2d::CCFileUtils::sharedFileUtils()->setDefaultResourceRootPath(dir.str());
    cocos2d::CCScene* scene = cocos2d::CCScene::create();
    driver.runScene(scene);
    dragonBones::CCDragonBones* hero = dragonBones::CCDragonBones::create(
        "effects/hero_a_skeleton.xml", "effects/hero_a_texture.xml", "hero_a", "hero_a", "");
    ASSERT_NE(nullptr, hero);
    const dragonBones::Cocos2dxTextureAtlas* atlas = static_cast<dragonBones::Cocos2dxTextureAtlas*>(
        dragonBones::Cocos2dxFactory::factory()->getTextureAtlas("hero_a"));
    ASSERT_NE(nullptr, atlas);
    // Here the image path carries the folder of the atlas file, ready to load from the resource
    // root.
    EXPECT_EQ("effects/hero_a_texture.png", atlas->getTextureAtlasData()->imagePath);
    // The armature's WIDTH and HEIGHT, 80 and 135, become one atlas region at the origin, named
    // after the armature with _body added.
    EXPECT_EQ(dragonBones::Rectangle(0, 0, 80, 135), *atlas->getTextureAtlasData()->getRect("hero_a_body"));
    // The movements keep the order of their manifest lines.
    EXPECT_EQ((std::vector<std::string>{"stand", "attack", "skill"}),
              hero->getAnimation()->getMovementList());

    int frame = 0;
    Listener listener;
    listener.frame = &frame;
    for (const std::string* type :
         {&dragonBones::AnimationEvent::COMPLETE, &dragonBones::AnimationEvent::LOOP_COMPLETE,
          &dragonBones::FrameEvent::MOVEMENT_FRAME_EVENT}) {
        hero->addEventListener(*type, "test", &listener, callfuncND_selector(Listener::heard));
    }
    scene->addChild(hero);
    hero->gotoAndPlay("attack");
    // The counter goes up before each advance, so the first advance counts as frame 1. Twelve
    // advances run one frame past the expected end at 11, which would expose a second completion.
    for (; frame < 12; driver.advanceFrames(1)) ++frame;
    // Frame n is at (n - 1) × 0.05 s: "a" at 6/24 s, "b" at 9/24 s, the end at 0.5 s.
    EXPECT_EQ((std::vector<std::string>{"6 movementFrameEvent a", "9 movementFrameEvent b", "11 complete"}),
              listener.lines);
    // The same listener serves both movements, so the lines of the attack have to go before the
    // next comparison; resetting the counter restarts the numbering.
    listener.lines.clear();
    frame = 0;
    hero->gotoAndPlay("stand");
    // 24 frames at 24 a second last 1 s, reached on frame 21 at 20 × 0.05 s. A looping movement
    // reports loopComplete there and no complete.
    for (; frame < 22; driver.advanceFrames(1)) ++frame;
    EXPECT_EQ((std::vector<std::string>{"21 loopComplete"}), listener.lines);
    // The second armature has another folder and another rate, and its one movement shares its
    // name; here it only has to build.
    EXPECT_NE(nullptr, dragonBones::CCDragonBones::create("props/sheep_prop_skeleton.xml",
                                                          "props/sheep_prop_texture.xml", "sheep_prop",
                                                          "sheep_prop", ""));
    cocos2d::CCFileUtils::sharedFileUtils()->setDefaultResourceRootPath(previousRoot);
}

}  // namespace
