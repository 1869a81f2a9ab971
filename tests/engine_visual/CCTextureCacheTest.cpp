/*
 * Exercises the texture cache on image files written for each test: lookup by name, failed loads,
 * removal, format choice and replacement of the shared cache. The fixture builds a resource folder
 * and an engine driver, and the tests load through the cache and then read back its keys, counts
 * and textures. Reference counts matter throughout, because the cache, the autorelease pool and
 * the test itself can each hold a texture.
 */
#include "textures/CCTextureCache.h"

#include <gtest/gtest.h>

#include "LogCapture.h"
#include "VisualTestSupport.h"
#include "sprite_nodes/CCSprite.h"
#include "textures/CCTexture2D.h"

using namespace cocos2d;
using visualtest::LogCapture;

namespace {

// The bases are built before the member, so the folder and the driver exist when the shared cache
// is fetched. The pointer is read once and does not follow a later setSharedTextureCache.
struct TextureCacheTest : ::testing::Test, visualtest::VisualTest {
    CCTextureCache* cache = CCTextureCache::sharedTextureCache();
};

TEST_F(TextureCacheTest, CachesUnderTheNameAsGivenWithTheImageSize) {
    assets.png("ui/a.png", 12, 7);
    CCTexture2D* t = cache->addImage("ui/a.png");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->getPixelsWide(), 12u);
    EXPECT_EQ(t->getPixelsHigh(), 7u);
    EXPECT_FLOAT_EQ(t->getContentSize().width, 12);
    EXPECT_FLOAT_EQ(t->getContentSize().height, 7);
    EXPECT_EQ(t->getDebugName(), "ui/a.png");
    EXPECT_EQ(cache->addImage("ui/a.png"), t);
    EXPECT_EQ(cache->textureForKey("ui/a.png"), t);
    // Another spelling of the same file is another entry.
    CCTexture2D* other = cache->addImage("ui/../ui/a.png");
    ASSERT_NE(other, nullptr);
    EXPECT_NE(other, t);
    // The keys come back in the order they were added; sorted by bytes, "ui/../ui/a.png" would be
    // first, as '.' comes before 'a'.
    EXPECT_EQ(cache->allKeys(), (std::vector<std::string>{"ui/a.png", "ui/../ui/a.png"}));
}

TEST_F(TextureCacheTest, MissingOrCorruptImageGivesNullWithOneLogLine) {
    assets.text("bad.png", "not a png at all");
    for (const char* name : {"missing.png", "bad.png", ""}) {
        // A new capture on each pass empties the stored lines, so the count below belongs to this
        // name alone.
        LogCapture log;
        EXPECT_EQ(cache->addImage(name), nullptr) << name;
        EXPECT_EQ(log.count(), 1u) << name;
        EXPECT_EQ(cache->textureForKey(name), nullptr);
    }
    EXPECT_EQ(cache->addImage(nullptr), nullptr);
    EXPECT_EQ(cache->count(), 0u);
}

TEST_F(TextureCacheTest, RemovalKeepsTexturesOthersHold) {
    assets.png("a.png", 2, 2);
    assets.png("b.png", 2, 2);
    assets.png("c.png", 2, 2);
    CCTexture2D* a = cache->addImage("a.png");
    cache->addImage("b.png");
    cache->addImage("c.png");
    // This reference is what separates a from b and c, which only the cache holds once the pool
    // has drained.
    a->retain();
    driver.advanceFrames(1);  // drains the pool
    cache->removeUnusedTextures();
    EXPECT_EQ(cache->allKeys(), std::vector<std::string>{"a.png"});
    cache->removeTexture(a);
    EXPECT_EQ(cache->count(), 0u);
    // The one reference left is the test's own retain, given back on the next line.
    EXPECT_EQ(a->retainCount(), 1u);
    a->release();

    cache->addImage("b.png");
    cache->removeTextureForKey("b.png");
    EXPECT_EQ(cache->textureForKey("b.png"), nullptr);
}

TEST_F(TextureCacheTest, FormatComesFromTheExtension) {
    struct Case {
        const char* name;
        CCImage::EImageFormat format;
    } cases[] = {
        {"a.png", CCImage::kFmtPng},   {"A.PNG", CCImage::kFmtPng},     {"b.jpg", CCImage::kFmtJpg},
        {"b.jpeg", CCImage::kFmtJpg},  {"c.webp", CCImage::kFmtWebp},   {"d.tif", CCImage::kFmtTiff},
        {"d.tiff", CCImage::kFmtTiff}, {"e.pvr", CCImage::kFmtUnKnown}, {"png", CCImage::kFmtUnKnown}};
    // The match ignores case, and a name without a dot, such as "png", has no extension.
    for (const Case& c : cases) EXPECT_EQ(CCTextureCache::formatForName(c.name), c.format) << c.name;
}

// A client cache that loads every name from one file, as a resource hook would redirect names.
class RedirectingCache : public CCTextureCache {
public:
    CCTexture2D* addImage(const char* path) override {
        // Counted before the lookup, so cache hits are included.
        ++calls;
        std::string key(path);
        if (CCTexture2D* cached = textureForKey(path)) return cached;
        CCTexture2D* t = loadImage("real.png", CCImage::kFmtPng, key);
        cacheTexture(t, key);
        return t;
    }
    int calls = 0;
};

TEST_F(TextureCacheTest, AnInstalledCacheServesEveryEngineLoad) {
    assets.png("real.png", 5, 3);
    RedirectingCache* mine = new RedirectingCache();
    CCTextureCache::setSharedTextureCache(mine);
    // The test gives up its own reference from new; the installed cache is still used below, so it
    // now lives by the reference the setter took.
    mine->release();
    ASSERT_EQ(CCTextureCache::sharedTextureCache(), mine);

    CCSprite* sprite = CCSprite::create("anything.png");
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(mine->calls, 1);
    EXPECT_FLOAT_EQ(sprite->getContentSize().width, 5);
    EXPECT_EQ(mine->textureForKey("anything.png"), sprite->getTexture());

    // Null takes the custom cache out, so later tests do not load through it; mine must not be
    // used after this.
    CCTextureCache::setSharedTextureCache(nullptr);
    EXPECT_EQ(dynamic_cast<RedirectingCache*>(CCTextureCache::sharedTextureCache()), nullptr);
}

}  // namespace
