/*
 * Checks which image file the shared texture cache decodes for a requested name, under which key
 * it keeps the texture, and what a failed load leaves behind. Both tests write their files with
 * put(), call start(), and then ask the cache, judging by the returned texture's width, the cached
 * keys or count, and the captured log. One test sends a single name through packaged, loose and
 * writable files; the other runs several names against one cache.
 */
#include "RpTextureCache.h"

#include <gtest/gtest.h>

#include "HookFixture.h"
#include "ResTestSupport.h"
#include "textures/CCTexture2D.h"

using cocos2d::CCTexture2D;
using cocos2d::CCTextureCache;
using restest::Where;

namespace {

// The PNG and its WebP twin differ in size, so a texture shows which one was decoded.
const unsigned kPngWidth = 4, kPngHeight = 2;
const unsigned kWebpWidth = 6, kWebpHeight = 3;

// One row says which of the twins exist. Both share a single place, so a row cannot put the PNG in
// one place and the WebP in another.
struct ImageCase {
    const char* what;
    bool png;
    bool webp;
    Where where;
    unsigned width;   // 0: no texture
    const char* key;  // the one key cached
};

// Googletest finds this by argument-dependent lookup, so it must stay in the namespace of
// ImageCase; without it a failing case is printed as raw bytes.
void PrintTo(const ImageCase& c, std::ostream* os) {
    *os << c.what;
}

class TextureHooksTest : public restest::HookFixture, public ::testing::WithParamInterface<ImageCase> {
protected:
    CCTextureCache* cache() { return CCTextureCache::sharedTextureCache(); }
};

class TextureNamesTest : public restest::HookFixture {};

const ImageCase kImageCases[] = {
    {"WebpOnlyPacked", false, true, Where::kPackage, kWebpWidth, "main/gold.webp"},
    {"WebpOnlyLoose", false, true, Where::kLoose, kWebpWidth, "main/gold.webp"},
    {"WebpOnlyWritable", false, true, Where::kWritable, kWebpWidth, "main/gold.webp"},
    {"PngPacked", true, false, Where::kPackage, kPngWidth, "main/gold.png"},
    {"PngLoose", true, false, Where::kLoose, kPngWidth, "main/gold.png"},
    {"BothThePngWins", true, true, Where::kPackage, kPngWidth, "main/gold.png"},
    {"Neither", false, false, Where::kLoose, 0, nullptr},
};

}  // namespace

TEST_P(TextureHooksTest, PngFallsBackToWebpAndIsDecodedOnce) {
    const ImageCase& c = GetParam();
    if (c.png) put(c.where, "main/gold.png", restest::pngBytes(kPngWidth, kPngHeight));
    if (c.webp) put(c.where, "main/gold.webp", restest::webpBytes(kWebpWidth, kWebpHeight));
    // Gives the loose, writable and empty rows a packaged file too, one that has nothing to do
    // with the requested name.
    put(Where::kPackage, "other/unrelated.txt", "x");
    start();
    // Proves that start() put the derived cache behind the shared accessor; otherwise the checks
    // below would exercise a different class.
    ASSERT_NE(nullptr, dynamic_cast<cocos2d::RpTextureCache*>(cache()));

    restest::LogCapture log;
    CCTexture2D* first = cache()->addImage("main/gold.png");
    // With neither twin present the whole attempt, fallback included, costs one log line and
    // leaves no key behind.
    if (!c.width) {
        EXPECT_EQ(nullptr, first);
        EXPECT_EQ(0u, cache()->count());
        EXPECT_EQ(1u, log.lines().size());
        return;
    }
    ASSERT_NE(nullptr, first);
    EXPECT_EQ(c.width, first->getPixelsWide());
    EXPECT_EQ(std::vector<std::string>{c.key}, cache()->allKeys());
    // Asking again, by either name, finds the one texture: nothing is decoded again.
    EXPECT_EQ(first, cache()->addImage("main/gold.png"));
    // In the WebP rows this asks for "main/gold.webp" directly, so the fallback must have cached
    // under the very key a direct request looks up.
    EXPECT_EQ(first, cache()->addImage(c.key));
    EXPECT_EQ(1u, cache()->count());
    // A missing PNG that the WebP replaces is not an error, so the fallback has to stay silent.
    EXPECT_TRUE(log.lines().empty());
}

// The row's text becomes part of the test name, so it must be unique and hold only letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Sources, TextureHooksTest, ::testing::ValuesIn(kImageCases),
                         [](const ::testing::TestParamInfo<ImageCase>& info) { return info.param.what; });

// Names other than a lower-case ".png" are loaded and cached as the caller spells them
// (apart from the ".webp" fallback of a ".PNG" that is missing); a damaged image caches nothing.
TEST_F(TextureNamesTest, OtherNamesAndDamagedImages) {
    const std::string png = restest::pngBytes(kPngWidth, kPngHeight);
    const std::string webp = restest::webpBytes(kWebpWidth, kWebpHeight);
    put(Where::kPackage, "a/direct.webp", webp);
    put(Where::kPackage, "UI/Big.PNG", png);
    put(Where::kPackage, "UI/Small.PNG.webp", webp);
    put(Where::kPackage, "a/icon", png);  // no extension: the format comes from the bytes
    // A PNG's signature and IHDR chunk take 33 bytes, so 40 keep the image size readable but lose
    // the pixel data.
    put(Where::kPackage, "a/broken.png", png.substr(0, 40));
    put(Where::kLoose, "a/garbage.webp", "not an image");
    start();
    struct Case {
        const char* name;
        unsigned width;  // 0: no texture
        const char* key;
    };
    const Case cases[] = {
        {"a/direct.webp", kWebpWidth, "a/direct.webp"},
        {"UI/Big.PNG", kPngWidth, "UI/Big.PNG"},
        {"UI/Small.PNG", kWebpWidth, "UI/Small.PNG.webp"},
        {"a/icon", kPngWidth, "a/icon"},
        {"a/broken.png", 0, nullptr},
        {"a/garbage.webp", 0, nullptr},
        {"", 0, nullptr},
    };
    CCTextureCache* cache = CCTextureCache::sharedTextureCache();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        restest::LogCapture log;
        // The cases share one cache that is not emptied between them, so each is measured against
        // the count just before it: one more on success, unchanged on failure.
        unsigned before = cache->count();
        CCTexture2D* texture = cache->addImage(c.name);
        if (!c.width) {
            EXPECT_EQ(nullptr, texture);
            EXPECT_EQ(before, cache->count());
            EXPECT_EQ(1u, log.lines().size());
            continue;
        }
        ASSERT_NE(nullptr, texture);
        EXPECT_EQ(c.width, texture->getPixelsWide());
        EXPECT_EQ(texture, cache->textureForKey(c.key));
        EXPECT_EQ(before + 1, cache->count());
    }
    EXPECT_EQ(nullptr, cache->addImage(nullptr));
}
