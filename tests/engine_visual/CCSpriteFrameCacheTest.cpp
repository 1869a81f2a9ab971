/*
 * Checks how sprite sheets turn into named frames: parsing of geometry text, the plist formats 0
 * to 3, finding the texture, and the bookkeeping of loaded sheets. The tests write pictures and
 * plists through the fixture's assets, load them into the shared cache and look frames up by name.
 * Two records have to stay in step, the frames by name and the set of loaded sheets, because a
 * sheet in that set is not read again. A frame already cached under a name wins over one from a
 * later sheet. The last test swaps in a cache subclass and creates a sprite through it.
 */
#include "sprite_nodes/CCSpriteFrameCache.h"

#include <gtest/gtest.h>

#include "LogCapture.h"
#include "VisualTestSupport.h"
#include "sprite_nodes/CCNS.h"
#include "sprite_nodes/CCSprite.h"
#include "sprite_nodes/CCSpriteFrame.h"
#include "textures/CCTexture2D.h"
#include "textures/CCTextureCache.h"

using namespace cocos2d;
using visualtest::LogCapture;
using visualtest::SheetFrame;

namespace {

struct SpriteFrameCacheTest : ::testing::Test, visualtest::VisualTest {
    CCSpriteFrameCache* cache = CCSpriteFrameCache::sharedSpriteFrameCache();

    // Looks a frame up and compares all its geometry. The ASSERT leaves only this helper when the
    // frame is missing; the calling test carries on.
    void expectFrame(const char* name, CCRect rect, CCPoint offset, CCSize original, bool rotated) {
        CCSpriteFrame* f = cache->spriteFrameByName(name);
        ASSERT_NE(f, nullptr) << name;
        EXPECT_TRUE(f->getRect().equals(rect)) << name;
        EXPECT_TRUE(f->getOffset().equals(offset)) << name;
        EXPECT_TRUE(f->getOriginalSize().equals(original)) << name;
        EXPECT_EQ(f->isRotated(), rotated) << name;
        EXPECT_EQ(f->getDebugName(), name);
    }
};

TEST_F(SpriteFrameCacheTest, GeometryTextParsesOrGivesZero) {
    EXPECT_TRUE(CCRectFromString("{{1,2},{30,40.5}}").equals(CCRect(1, 2, 30, 40.5f)));
    EXPECT_TRUE(CCPointFromString("{-3, 4}").equals(CCPoint(-3, 4)));
    EXPECT_TRUE(CCSizeFromString("{7,8}").equals(CCSize(7, 8)));
    // Bad text gives a zero rect as a whole, with no partly read values. The list covers empty
    // text, a valid point that is no rect, a size with one number, letters, and a pair too many.
    for (const char* bad : {"", "{1,2}", "{{1,2},{3}}", "{a,b}", "{{1,2},{3,4},{5,6}}"}) {
        EXPECT_TRUE(CCRectFromString(bad).equals(CCRectZero)) << bad;
    }
    EXPECT_TRUE(CCPointFromString(nullptr).equals(CCPointZero));
    EXPECT_TRUE(CCSizeFromString("{1}").equals(CCSizeZero));
}

// The four frame-dictionary formats describe the same frame: rect (2,4,10,6) of a 16×16
// picture, trimmed with offset (1,-1).
TEST_F(SpriteFrameCacheTest, ReadsEveryFrameFormat) {
    // The sheet's metadata names no texture, so s.png is found by its name, which matches s.plist
    // in the same folder.
    assets.png("sheets/s.png", 32, 32);
    for (int format = 0; format <= 3; ++format) {
        SCOPED_TRACE(format);
        CCPlistValue frame = CCPlistValue::dict();
        // Only formats 2 and 3 carry a rotation key here, so frames from formats 0 and 1 are
        // expected to be unrotated.
        bool rotated = format >= 2;
        switch (format) {
            case 0:
                frame.set("x", CCPlistValue::integer(2));
                frame.set("y", CCPlistValue::integer(4));
                frame.set("width", CCPlistValue::integer(10));
                frame.set("height", CCPlistValue::integer(6));
                frame.set("offsetX", CCPlistValue::real(1));
                frame.set("offsetY", CCPlistValue::real(-1));
                frame.set("originalWidth", CCPlistValue::integer(16));
                frame.set("originalHeight", CCPlistValue::integer(-16));  // stored negative by old tools
                break;
            case 1:
            // Formats 1 and 2 share their keys and differ only in the rotation flag added at the
            // end.
            case 2:
                frame.set("frame", CCPlistValue::string("{{2,4},{10,6}}"));
                frame.set("offset", CCPlistValue::string("{1,-1}"));
                frame.set("sourceSize", CCPlistValue::string("{16,16}"));
                if (format == 2) frame.set("rotated", CCPlistValue::boolean(true));
                break;
            case 3: {
                frame.set("spriteSize", CCPlistValue::string("{10,6}"));
                frame.set("spriteOffset", CCPlistValue::string("{1,-1}"));
                frame.set("spriteSourceSize", CCPlistValue::string("{16,16}"));
                frame.set("textureRect", CCPlistValue::string("{{2,4},{10,6}}"));
                frame.set("textureRotated", CCPlistValue::boolean(true));
                // Format 3 can list further names for a frame; the alias is looked up after
                // loading.
                CCPlistValue aliases = CCPlistValue::array();
                aliases.push(CCPlistValue::string("alias.png"));
                frame.set("aliases", aliases);
                break;
            }
        }
        CCPlistValue root = CCPlistValue::dict();
        CCPlistValue frames = CCPlistValue::dict();
        frames.set("f.png", frame);
        root.set("frames", frames);
        CCPlistValue metadata = CCPlistValue::dict();
        metadata.set("format", CCPlistValue::integer(format));
        root.set("metadata", metadata);
        assets.plist("sheets/s.plist", root);

        // Every round writes to the same path, so the cache has to be emptied first. Otherwise the
        // sheet would count as loaded, or the old f.png would stay, and the check would see the
        // previous format's frame.
        cache->removeSpriteFrames();
        cache->addSpriteFramesWithFile("sheets/s.plist");
        // The same expectation serves all four formats. For format 0 it also shows that a stored
        // height of -16 is read as 16.
        expectFrame("f.png", CCRect(2, 4, 10, 6), CCPoint(1, -1), CCSize(16, 16), rotated);
        // Comparing pointers shows that the frame uses the texture held by the texture cache and
        // not a second copy of it.
        EXPECT_EQ(cache->spriteFrameByName("f.png")->getTexture(),
                  CCTextureCache::sharedTextureCache()->textureForKey("sheets/s.png"));
        if (format == 3) {
            // An alias leads to the very same frame object.
            EXPECT_EQ(cache->spriteFrameByName("alias.png"), cache->spriteFrameByName("f.png"));
        }
    }
}

TEST_F(SpriteFrameCacheTest, LoadsOnceKeepsCachedFramesAndRemovesWhatTheSheetLists) {
    assets.png("bag/bag.png", 64, 64);
    assets.png("bag/other.png", 64, 64);
    assets.sheet("bag/bag.plist", {{"a.png", CCRect(0, 0, 8, 8), CCPoint(), CCSize(8, 8)},
                                   {"b.png", CCRect(8, 0, 8, 8), CCPoint(), CCSize(8, 8)}});
    assets.sheet("bag/other.plist", {{"b.png", CCRect(1, 1, 2, 2), CCPoint(), CCSize(2, 2)},
                                     {"c.png", CCRect(3, 3, 2, 2), CCPoint(), CCSize(2, 2)}});
    CCSpriteFrame* keep = CCSpriteFrame::create("bag/bag.png", CCRect(0, 0, 1, 1));
    // Cached before any sheet is loaded, under a name that bag.plist also lists.
    cache->addSpriteFrame(keep, "a.png");

    cache->addSpriteFramesWithFile("bag/bag.plist");
    EXPECT_TRUE(cache->isSheetLoaded("bag/bag.plist"));
    EXPECT_EQ(cache->spriteFrameByName("a.png"), keep);  // the earlier frame stays
    // Both sheets list b.png. The one from bag.plist is already cached and stays, and only c.png
    // is new, which makes three frames: a, b and c.
    cache->addSpriteFramesWithFile("bag/other.plist");
    EXPECT_TRUE(cache->spriteFrameByName("b.png")->getRect().equals(CCRect(8, 0, 8, 8)));
    EXPECT_EQ(cache->frameCount(), 3u);

    // A second load of a loaded sheet reads nothing, even when the file changed.
    assets.sheet("bag/bag.plist", {{"new.png", CCRect(0, 0, 1, 1), CCPoint(), CCSize(1, 1)}});
    cache->addSpriteFramesWithFile("bag/bag.plist");
    EXPECT_EQ(cache->frameCount(), 3u);

    // Removal goes by the names the sheet lists, not by where a frame came from: b.png was loaded
    // from bag.plist and goes all the same. bag.plist still counts as loaded, so loading it again
    // would not bring b.png back.
    cache->removeSpriteFramesFromFile("bag/other.plist");
    EXPECT_FALSE(cache->isSheetLoaded("bag/other.plist"));
    EXPECT_TRUE(cache->isSheetLoaded("bag/bag.plist"));
    EXPECT_EQ(cache->frameCount(), 1u);  // b.png and c.png went; a.png stays
    EXPECT_EQ(cache->loadedSheetNames(), std::set<std::string>{"bag/bag.plist"});
}

TEST_F(SpriteFrameCacheTest, TextureComesFromMetadataBesideTheSheet) {
    assets.png("ui/atlas.png", 16, 16);
    // The last argument is the texture name written to the metadata. It is taken relative to the
    // sheet's own folder, so atlas.png becomes ui/atlas.png.
    assets.sheet("ui/sheet.plist", {{"x.png", CCRect(0, 0, 4, 4), CCPoint(), CCSize(4, 4)}}, "atlas.png");
    cache->addSpriteFramesWithFile("ui/sheet.plist");
    ASSERT_NE(cache->spriteFrameByName("x.png"), nullptr);
    EXPECT_EQ(cache->spriteFrameByName("x.png")->getTexture()->getDebugName(), "ui/atlas.png");
    // Without a metadata name only the last extension is replaced; the dot in the folder name b.c
    // is left alone.
    EXPECT_EQ(CCSpriteFrameCache::textureNameForSheet("a/b.c/d.plist", ""), "a/b.c/d.png");
    EXPECT_EQ(CCSpriteFrameCache::textureNameForSheet("d.plist", "t.png"), "t.png");
}

TEST_F(SpriteFrameCacheTest, BrokenSheetsAddNothingWithOneLogLine) {
    assets.sheet("notex.plist",
                 {{"n.png", CCRect(0, 0, 1, 1), CCPoint(), CCSize(1, 1)}});  // notex.png absent
    // The text breaks off with its elements still open, so it cannot be parsed.
    assets.text("corrupt.plist", "<plist><dict><key>frames</key>");
    assets.png("fmt.png", 4, 4);
    CCPlistValue root = CCPlistValue::dict();
    root.set("frames", CCPlistValue::dict());
    CCPlistValue metadata = CCPlistValue::dict();
    // Format 9 lies outside the supported 0 to 3. The picture for this sheet exists, so the format
    // is the one thing left to fail.
    metadata.set("format", CCPlistValue::integer(9));
    root.set("metadata", metadata);
    assets.plist("fmt.plist", root);

    for (const char* sheet : {"missing.plist", "corrupt.plist", "notex.plist", "fmt.plist"}) {
        LogCapture log;
        cache->addSpriteFramesWithFile(sheet);
        // For the unknown format the loaded state is left unchecked; the other three must not
        // count as loaded, so that a later try reads them again.
        if (std::string(sheet) != "fmt.plist") {
            EXPECT_FALSE(cache->isSheetLoaded(sheet)) << sheet;
        }
        EXPECT_EQ(cache->frameCount(), 0u) << sheet;
        // The texture failure logs the image and the sheet.
        EXPECT_EQ(log.count(), std::string(sheet) == "notex.plist" ? 2u : 1u) << sheet;
    }
    LogCapture log;
    EXPECT_EQ(cache->spriteFrameByName("nothing.png"), nullptr);
    EXPECT_EQ(log.count(), 1u);
    // The same capture goes on counting. Creating a sprite from an unknown name adds one line and
    // not two, so the miss is reported in one place only.
    EXPECT_EQ(CCSprite::createWithSpriteFrameName("nothing.png"), nullptr);
    EXPECT_EQ(log.count(), 2u);
}

TEST_F(SpriteFrameCacheTest, RemovingSingleOrUnusedFramesForgetsLoadedSheets) {
    assets.png("s.png", 16, 16);
    assets.sheet("s.plist", {{"a.png", CCRect(0, 0, 4, 4), CCPoint(), CCSize(4, 4)},
                             {"b.png", CCRect(4, 0, 4, 4), CCPoint(), CCSize(4, 4)}});
    cache->addSpriteFramesWithFile("s.plist");
    CCSpriteFrame* held = cache->spriteFrameByName("a.png");
    // This extra reference is what makes a.png count as used; b.png is held by the cache alone
    // once the pool is drained. Without the drain, references still waiting in the pool could make
    // b.png look used too.
    held->retain();
    driver.advanceFrames(1);  // drains the pool
    cache->removeUnusedSpriteFrames();
    EXPECT_EQ(cache->frameCount(), 1u);
    // Dropping even one frame clears the loaded mark, since otherwise the next load would be
    // skipped and b.png could not come back.
    EXPECT_FALSE(cache->isSheetLoaded("s.plist"));
    cache->addSpriteFramesWithFile("s.plist");  // reloads what went
    EXPECT_EQ(cache->frameCount(), 2u);
    // The reload restored b.png but did not replace the a.png that was still cached.
    EXPECT_EQ(cache->spriteFrameByName("a.png"), held);
    cache->removeSpriteFrameByName("b.png");
    EXPECT_EQ(cache->frameCount(), 1u);
    EXPECT_TRUE(cache->loadedSheetNames().empty());
    held->release();
}

// A client cache reading another sheet form: it overrides the file entry points and
// uses the protected dictionary and loaded set.
class BinarySheetCache : public CCSpriteFrameCache {
public:
    // The name serves only as the key in the loaded set; no sheet file is opened, so any name
    // works.
    void addSpriteFramesWithFile(const char* name) override {
        if (isSheetLoaded(name)) return;
        CCTexture2D* texture = CCTextureCache::sharedTextureCache()->addImage("bin.png");
        CCSpriteFrame* frame = CCSpriteFrame::createWithTexture(texture, CCRect(0, 0, 3, 3));
        // No plist loader runs here, so the debug name is set by hand. The sprite later reports it
        // as its display frame name, and it matches the dictionary key.
        frame->setDebugName("bin_frame.png");
        m_pSpriteFrames->setObject(frame, "bin_frame.png");
        // isSheetLoaded answers from this set, so without the insert each call would build the
        // frame again.
        m_loadedFileNames.insert(name);
    }
};

TEST_F(SpriteFrameCacheTest, AnInstalledCacheServesSpriteCreation) {
    assets.png("bin.png", 3, 3);
    BinarySheetCache* mine = new BinarySheetCache();
    CCSpriteFrameCache::setSharedSpriteFrameCache(mine);
    // Gives up the reference from new. The installed cache stays alive through the shared slot,
    // which is why mine can still be used below.
    mine->release();
    // Goes through the accessor because the fixture's cache member was set before the swap and
    // still points to the earlier cache.
    CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile("any.plist");
    CCSprite* sprite = CCSprite::createWithSpriteFrameName("bin_frame.png");
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getDisplayFrameName(), "bin_frame.png");
    EXPECT_TRUE(mine->isSheetLoaded("any.plist"));
}

}  // namespace
