#include "RpSpriteFrameCache.h"

#include <gtest/gtest.h>

#include "HookFixture.h"
#include "ResTestSupport.h"
#include "sprite_nodes/CCSpriteFrame.h"
#include "textures/CCTexture2D.h"
#include "textures/CCTextureCache.h"

using cocos2d::CCRect;
using cocos2d::CCSpriteFrame;
using cocos2d::CCSpriteFrameCache;
using cocos2d::CCTextureCache;
using restest::SheetFrame;
using restest::Where;

namespace {

// Two frames, the second trimmed, offset and rotated; names carry a prefix so that sheets
// of one test do not share frame names.
std::vector<SheetFrame> framesOf(const std::string& prefix) {
    return {{prefix + "a.png", 0, 0, 2, 2, 0, 0, false, 2, 2},
            {prefix + "b.png", 2, 0, 2, 1, 1, -1, true, 3, 4}};
}

class SheetHooksTest : public restest::HookFixture {
protected:
    CCSpriteFrameCache* frames() { return CCSpriteFrameCache::sharedSpriteFrameCache(); }
    CCTextureCache* textures() { return CCTextureCache::sharedTextureCache(); }
    std::set<std::string> loaded() { return frames()->loadedSheetNames(); }

    void expectFrames(const std::string& prefix, const std::string& textureKey) {
        for (const SheetFrame& f : framesOf(prefix)) {
            SCOPED_TRACE(f.name);
            CCSpriteFrame* frame = frames()->spriteFrameByName(f.name.c_str());
            ASSERT_NE(nullptr, frame);
            EXPECT_TRUE(frame->getRect().equals(CCRect(f.x, f.y, f.width, f.height)));
            EXPECT_TRUE(frame->getOffset().equals(cocos2d::CCPoint(f.offsetX, f.offsetY)));
            EXPECT_TRUE(frame->getOriginalSize().equals(cocos2d::CCSize(f.sourceWidth, f.sourceHeight)));
            EXPECT_EQ(f.rotated, frame->isRotated());
            EXPECT_EQ(f.name, frame->getDebugName());
            EXPECT_EQ(textures()->textureForKey(textureKey.c_str()), frame->getTexture());
        }
    }
};

class SheetSourcesTest : public SheetHooksTest, public ::testing::WithParamInterface<Where> {};

}  // namespace

// The binary twin wins over the ".plist" (left loose beside it, with other frames), is
// recorded under its own name, and a second call loads nothing again.
TEST_P(SheetSourcesTest, PlistNameReadsItsTpbTwin) {
    put(GetParam(), "bag/bag.tpb", restest::tpbSheet(framesOf("")));
    put(GetParam(), "bag/bag.png", restest::pngBytes(4, 2));
    put(Where::kPackage, "other/unrelated.txt", "x");
    start();
    put(Where::kLoose, "bag/bag.plist",
        restest::plistSheet({{"fromplist.png", 0, 0, 1, 1, 0, 0, false, 1, 1}}));
    ASSERT_NE(nullptr, dynamic_cast<cocos2d::RpSpriteFrameCache*>(frames()));

    frames()->addSpriteFramesWithFile("bag/bag.plist");
    EXPECT_EQ(2u, frames()->frameCount());
    expectFrames("", "bag/bag.png");
    EXPECT_EQ(std::set<std::string>{"bag/bag.tpb"}, loaded());

    textures()->removeAllTextures();
    frames()->addSpriteFramesWithFile("bag/bag.plist");
    EXPECT_EQ(0u, textures()->count());
    EXPECT_EQ(2u, frames()->frameCount());
}

INSTANTIATE_TEST_SUITE_P(Where, SheetSourcesTest, ::testing::Values(Where::kPackage, Where::kLoose),
                         [](const ::testing::TestParamInfo<Where>& info) {
                             return info.param == Where::kPackage ? "Package" : "Loose";
                         });

// The texture of a ".tpb": the stored name in the sheet's folder, or the sheet's own name
// with ".png"; either falls back to ".webp". Without its texture a sheet adds nothing and
// stays unrecorded, so a later call, once the texture is there, loads it.
TEST_F(SheetHooksTest, TpbTextureNameAndFallback) {
    struct Case {
        const char* folder;
        const char* storedTexture;
        const char* present;  // the texture file put beside the sheet, or null
        const char* key;      // the texture the frames use
    };
    const Case cases[] = {
        {"own", "", "own/bag.png", "own/bag.png"},
        {"ownwebp", "", "ownwebp/bag.webp", "ownwebp/bag.webp"},
        {"stored", "sheet.png", "stored/sheet.png", "stored/sheet.png"},
        {"storedwebp", "sheet.png", "storedwebp/sheet.webp", "storedwebp/sheet.webp"},
        {"late", "", nullptr, "late/bag.png"},
    };
    auto image = [](const std::string& name) {
        bool webp = name.size() > 5 && name.compare(name.size() - 5, 5, ".webp") == 0;
        return webp ? restest::webpBytes(2, 2) : restest::pngBytes(2, 2);
    };
    for (const Case& c : cases) {
        std::string folder = c.folder;
        put(Where::kPackage, folder + "/bag.tpb", restest::tpbSheet(framesOf(folder), c.storedTexture));
        if (c.present) put(Where::kPackage, c.present, image(c.present));
    }
    start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder);
        std::string folder = c.folder;
        std::string sheet = folder + "/bag.plist";
        if (!c.present) {
            restest::LogCapture log;
            frames()->addSpriteFramesWithFile(sheet.c_str());
            EXPECT_EQ(1u, log.lines().size());
            EXPECT_FALSE(frames()->isSheetLoaded(folder + "/bag.tpb"));
            put(Where::kLoose, c.key, restest::pngBytes(2, 2));
        }
        unsigned before = frames()->frameCount();
        frames()->addSpriteFramesWithFile(sheet.c_str());
        EXPECT_EQ(before + 2, frames()->frameCount());
        EXPECT_TRUE(frames()->isSheetLoaded(folder + "/bag.tpb"));
        expectFrames(folder, c.key);
    }
}

// Which route a name takes, and what bad sheets leave behind.
TEST_F(SheetHooksTest, SheetChoiceAndBadSheets) {
    const std::string png = restest::pngBytes(4, 4);
    const std::string tpb = restest::tpbSheet(framesOf("t-"));
    const std::string plist = restest::plistSheet(framesOf("p-"));
    // A "." in the folder part: the extension test fails, so the ".plist" is read.
    put(Where::kPackage, "v1.0/bag.tpb", tpb);
    put(Where::kLoose, "v1.0/bag.plist", plist);
    put(Where::kLoose, "v1.0/bag.png", png);
    // An upper-case extension is neither switched nor read.
    put(Where::kPackage, "up/BAG.tpb", tpb);
    put(Where::kLoose, "up/BAG.PLIST", plist);
    put(Where::kLoose, "up/BAG.png", png);
    // ".plist" sheets are loose files only.
    put(Where::kPackage, "packed/bag.plist", plist);
    put(Where::kPackage, "packed/bag.png", png);
    put(Where::kLoose, "loose/bag.plist", plist);
    put(Where::kLoose, "loose/bag.png", png);
    put(Where::kPackage, "direct/bag.tpb", tpb);
    put(Where::kPackage, "direct/bag.png", png);
    // The last record cut short by one byte, and a sheet too short for its header.
    put(Where::kPackage, "cut/bag.tpb", tpb.substr(0, tpb.size() - 1));
    put(Where::kPackage, "cut/bag.png", png);
    put(Where::kPackage, "short/bag.tpb", "tpb");
    put(Where::kPackage, "short/bag.png", png);
    start();

    struct Case {
        const char* name;
        const char* recorded;  // null: nothing loaded, one log line
        const char* firstFrame;
        unsigned frames;
    };
    const Case cases[] = {
        {"v1.0/bag.plist", "v1.0/bag.plist", "p-a.png", 2},
        {"up/BAG.PLIST", nullptr, nullptr, 0},
        {"packed/bag.plist", nullptr, nullptr, 0},
        {"loose/bag.plist", "loose/bag.plist", "p-a.png", 2},
        {"direct/bag.tpb", "direct/bag.tpb", "t-a.png", 2},
        {"cut/bag.plist", "cut/bag.tpb", "t-a.png", 1},
        {"short/bag.plist", nullptr, nullptr, 0},
        {"missing/bag.plist", nullptr, nullptr, 0},
        {"noextension", nullptr, nullptr, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        frames()->removeSpriteFrames();
        restest::LogCapture log;
        frames()->addSpriteFramesWithFile(c.name);
        EXPECT_EQ(c.frames, frames()->frameCount());
        if (!c.recorded) {
            EXPECT_TRUE(loaded().empty());
            EXPECT_EQ(1u, log.lines().size());
            continue;
        }
        EXPECT_EQ(std::set<std::string>{c.recorded}, loaded());
        EXPECT_NE(nullptr, frames()->spriteFrameByName(c.firstFrame));
    }
}

// A frame already cached under a name stays; the sheet's other frames are added.
TEST_F(SheetHooksTest, CachedFramesAreKept) {
    put(Where::kPackage, "bag/bag.tpb", restest::tpbSheet(framesOf("")));
    put(Where::kPackage, "bag/bag.png", restest::pngBytes(4, 2));
    put(Where::kPackage, "old.png", restest::pngBytes(1, 1));
    start();
    CCSpriteFrame* old =
        CCSpriteFrame::createWithTexture(textures()->addImage("old.png"), CCRect(0, 0, 1, 1));
    frames()->addSpriteFrame(old, "a.png");

    frames()->addSpriteFramesWithFile("bag/bag.plist");
    EXPECT_EQ(old, frames()->spriteFrameByName("a.png"));
    EXPECT_NE(nullptr, frames()->spriteFrameByName("b.png"));
    EXPECT_EQ(2u, frames()->frameCount());
}

// Removal makes the same choice as loading: exactly the frames the ".tpb" names go, and
// the ".tpb" name is forgotten; other sheets stay.
TEST_F(SheetHooksTest, RemovalFollowsTheSameChoice) {
    put(Where::kPackage, "bag/bag.tpb", restest::tpbSheet(framesOf("bag-")));
    put(Where::kPackage, "bag/bag.png", restest::pngBytes(4, 2));
    start();
    put(Where::kLoose, "hub/hub.plist", restest::plistSheet(framesOf("hub-")));
    put(Where::kLoose, "hub/hub.png", restest::pngBytes(4, 2));
    frames()->addSpriteFramesWithFile("bag/bag.plist");
    frames()->addSpriteFramesWithFile("hub/hub.plist");
    ASSERT_EQ(4u, frames()->frameCount());
    ASSERT_EQ((std::set<std::string>{"bag/bag.tpb", "hub/hub.plist"}), loaded());

    frames()->removeSpriteFramesFromFile("bag/bag.plist");
    EXPECT_EQ(2u, frames()->frameCount());
    EXPECT_EQ(std::set<std::string>{"hub/hub.plist"}, loaded());
    expectFrames("hub-", "hub/hub.png");

    frames()->removeSpriteFramesFromFile("hub/hub.plist");
    EXPECT_EQ(0u, frames()->frameCount());
    EXPECT_TRUE(loaded().empty());

    // Loading again after removal reads the sheet again.
    frames()->addSpriteFramesWithFile("bag/bag.plist");
    EXPECT_EQ(2u, frames()->frameCount());
    restest::LogCapture log;
    frames()->removeSpriteFramesFromFile("missing/none.plist");
    EXPECT_EQ(1u, log.lines().size());
    EXPECT_EQ(2u, frames()->frameCount());
}
